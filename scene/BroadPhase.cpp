#include "scene/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace {

// A box that covers more cells than this on a side is tested at every query instead.
constexpr int64_t kMaxCellsPerSide = 8;
// Far-away coordinates share the outermost cells; the box test still tells them apart.
constexpr double kMaxCell = 1e15;

bool Finite(const BroadBox& box) {
    return std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) && std::isfinite(box.maxY);
}

bool Overlap(const BroadBox& a, const BroadBox& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// The cell of a finite coordinate: monotonic, so overlapping intervals have overlapping cell ranges.
int64_t CellOf(float value, double perCell) {
    const double cell = std::clamp(static_cast<double>(value) * perCell, -kMaxCell, kMaxCell);
    const auto whole = static_cast<int64_t>(cell);  // toward zero; the floor is one less below it
    return whole - (cell < static_cast<double>(whole) ? 1 : 0);
}

}  // namespace

BroadPhase::CellRange BroadPhase::CellsOf(const BroadBox& box) const {
    return {CellOf(box.minX, perCell_), CellOf(box.minY, perCell_), CellOf(box.maxX, perCell_),
            CellOf(box.maxY, perCell_)};
}

size_t BroadPhase::Bucket(int64_t x, int64_t y) const {
    const uint64_t hash =
        static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(hash >> 20) & bucketMask_;
}

void BroadPhase::Build(const std::vector<BroadBox>& boxes) {
    boxes_ = boxes;
    wide_.clear();
    seen_.assign(boxes_.size(), query_);
    // Cells about the size of the boxes, so a box covers a few cells and a cell holds a few boxes.
    double sides = 0;
    size_t counted = 0;
    for (const BroadBox& box : boxes_) {
        if (!Finite(box)) continue;
        sides += std::max(box.maxX - box.minX, box.maxY - box.minY);
        ++counted;
    }
    const double mean = counted ? sides / static_cast<double>(counted) : 1;
    perCell_ = 1 / std::clamp(mean, 1e-3, 1e30);

    // Two passes over the cells each box covers: count per bucket, then place. A wide box keeps
    // an empty range, so the passes place it nowhere.
    size_t placements = 0;
    cells_.resize(boxes_.size());
    for (uint32_t i = 0; i < boxes_.size(); ++i) {
        CellRange& cells = cells_[i];
        cells = Finite(boxes_[i]) ? CellsOf(boxes_[i]) : CellRange{0, 0, -1, -1};
        if (cells.x1 < cells.x0 || cells.x1 - cells.x0 >= kMaxCellsPerSide || cells.y1 - cells.y0 >= kMaxCellsPerSide) {
            wide_.push_back(i);
            cells = CellRange{0, 0, -1, -1};
            continue;
        }
        placements += static_cast<size_t>((cells.x1 - cells.x0 + 1) * (cells.y1 - cells.y0 + 1));
    }
    size_t buckets = 16;
    while (buckets < 2 * placements) buckets *= 2;
    bucketMask_ = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);
    entries_.resize(placements);
    const auto eachPlacement = [&](auto place) {
        for (uint32_t i = 0; i < boxes_.size(); ++i) {
            const CellRange& cells = cells_[i];
            for (int64_t y = cells.y0; y <= cells.y1; ++y)
                for (int64_t x = cells.x0; x <= cells.x1; ++x) place(Bucket(x, y), i);
        }
    };
    eachPlacement([&](size_t bucket, uint32_t) { ++bucketStart_[bucket + 1]; });
    for (size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    filled_.assign(buckets, 0);
    eachPlacement([&](size_t bucket, uint32_t i) { entries_[bucketStart_[bucket] + filled_[bucket]++] = i; });
}

void BroadPhase::ScanAll(const BroadBox& query, std::vector<uint32_t>& found) const {
    for (uint32_t i = 0; i < boxes_.size(); ++i)
        if (Overlap(query, boxes_[i])) found.push_back(i);
}

void BroadPhase::Query(const BroadBox& query, std::vector<uint32_t>& found) {
    found.clear();
    if (boxes_.empty()) return;
    if (!Finite(query)) {
        ScanAll(query, found);
        return;
    }
    const CellRange cells = CellsOf(query);
    // A query over more cells than there are placements costs less as a scan of every box.
    const double covered = (static_cast<double>(cells.x1) - static_cast<double>(cells.x0) + 1) *
                           (static_cast<double>(cells.y1) - static_cast<double>(cells.y0) + 1);
    if (covered > static_cast<double>(entries_.size() + 16)) {
        ScanAll(query, found);
        return;
    }
    if (++query_ == 0) {  // the marks wrapped: none of them may look current
        seen_.assign(boxes_.size(), 0);
        query_ = 1;
    }
    const auto consider = [&](uint32_t i) {
        if (seen_[i] == query_) return;
        seen_[i] = query_;
        if (Overlap(query, boxes_[i])) found.push_back(i);
    };
    for (int64_t y = cells.y0; y <= cells.y1; ++y) {
        for (int64_t x = cells.x0; x <= cells.x1; ++x) {
            const size_t bucket = Bucket(x, y);
            for (uint32_t e = bucketStart_[bucket]; e < bucketStart_[bucket + 1]; ++e) consider(entries_[e]);
        }
    }
    for (const uint32_t i : wide_) consider(i);
    std::sort(found.begin(), found.end());
}
