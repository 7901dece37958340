#pragma once
// A set of object ids kept as a sorted array: the managers' sets are walked every frame, and new
// ids are always the largest, so they are appended. Walks that call into Lua look up the next id
// afresh with upper_bound after every call, which no insertion or erasure can invalidate.
#include <algorithm>
#include <vector>

class IdSet {
public:
    using const_iterator = std::vector<int>::const_iterator;

    // True when the id was not in the set.
    bool insert(int id) {
        if (ids_.empty() || ids_.back() < id) {
            ids_.push_back(id);
            return true;
        }
        const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
        if (at != ids_.end() && *at == id) return false;
        ids_.insert(at, id);
        return true;
    }
    // True when the id was in the set.
    bool erase(int id) {
        const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
        if (at == ids_.end() || *at != id) return false;
        ids_.erase(at);
        return true;
    }
    // Many at once, in one pass: `sorted` ascending.
    void erase_sorted(const std::vector<int>& sorted) {
        if (sorted.empty()) return;
        const auto kept = std::remove_if(ids_.begin(), ids_.end(), [&sorted](int id) {
            return std::binary_search(sorted.begin(), sorted.end(), id);
        });
        ids_.erase(kept, ids_.end());
    }
    size_t count(int id) const { return std::binary_search(ids_.begin(), ids_.end(), id) ? 1 : 0; }
    const_iterator upper_bound(int id) const { return std::upper_bound(ids_.begin(), ids_.end(), id); }
    // The position of the first id above `id`, where `id` stood at `at` before a call that may
    // have changed the set: one comparison when it still stands there, a search otherwise.
    size_t after(size_t at, int id) const {
        if (at < ids_.size() && ids_[at] == id) return at + 1;
        return static_cast<size_t>(upper_bound(id) - ids_.begin());
    }
    int operator[](size_t at) const { return ids_[at]; }
    const_iterator begin() const { return ids_.begin(); }
    const_iterator end() const { return ids_.end(); }
    size_t size() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }
    void clear() { ids_.clear(); }

private:
    std::vector<int> ids_;
};
