#pragma once
// The sprites a layer draws in one frame, in painter's order: smaller foot line (position y +
// feet y) first, equal foot lines in the order they were collected, a NaN foot line first of all.
// The list is kept by its layer and refilled every frame, so collecting allocates nothing once it
// has grown.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class SpriteAnimation;

class DrawList {
    struct Entry {
        float foot;
        uint32_t order;
        SpriteAnimation* animation;
    };

public:
    DrawList() = default;
    DrawList(std::initializer_list<SpriteAnimation*> animations);

    // The foot line is read now, from the animation's position.
    void insert(SpriteAnimation* animation);
    void Sort();
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    size_t count(const SpriteAnimation* animation) const;

    class const_iterator {
    public:
        explicit const_iterator(const Entry* entry) : entry_(entry) {}
        SpriteAnimation* operator*() const { return entry_->animation; }
        const_iterator& operator++() {
            ++entry_;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return entry_ != other.entry_; }

    private:
        const Entry* entry_;
    };
    const_iterator begin() const { return const_iterator(entries_.data()); }
    const_iterator end() const { return const_iterator(entries_.data() + entries_.size()); }

private:
    std::vector<Entry> entries_;
};

// The layer's draw loop: sorts the list, then each animation's scene position becomes its screen
// position (minus the view origin, z 0), its quad is placed there, scaled and rotated when
// pending, and drawn, in painter's order.
void DrawCollected(DrawList& list, float originX, float originY);
