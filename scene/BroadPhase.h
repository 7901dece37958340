#pragma once
// A uniform grid over boxes, built anew for every collision pass, that answers which boxes may
// overlap a query box. It never leaves out a box that overlaps the query (touching edges count);
// it may give more, which the exact test then turns away. Its arrays are kept from pass to pass,
// so building allocates nothing once they have grown.
#include <cstddef>
#include <cstdint>
#include <vector>

struct BroadBox {
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
};

class BroadPhase {
public:
    // The boxes are numbered in the order given.
    void Build(const std::vector<BroadBox>& boxes);
    // The numbers of the boxes that overlap `query`, ascending, in `found` (emptied first).
    void Query(const BroadBox& query, std::vector<uint32_t>& found);

private:
    struct CellRange {
        int64_t x0, y0, x1, y1;
    };
    CellRange CellsOf(const BroadBox& box) const;
    size_t Bucket(int64_t x, int64_t y) const;
    // Every box tested one by one: for queries and boxes that span too many cells.
    void ScanAll(const BroadBox& query, std::vector<uint32_t>& found) const;

    std::vector<BroadBox> boxes_;
    double perCell_ = 1;  // cells per scene unit
    size_t bucketMask_ = 0;
    std::vector<uint32_t> bucketStart_;  // bucket b holds entries_[bucketStart_[b] .. bucketStart_[b + 1])
    std::vector<uint32_t> entries_;      // box numbers, by bucket
    std::vector<uint32_t> filled_;       // per bucket, the entries placed so far while building
    std::vector<CellRange> cells_;       // per box, the cells it covers; empty for a wide box
    std::vector<uint32_t> wide_;         // boxes spanning too many cells, or not finite: always tested
    std::vector<uint32_t> seen_;         // per box, the query that last found it
    uint32_t query_ = 0;
};
