/*
 * Records each sprite with the foot line it had when inserted, then sorts and draws from those
 * records. Moving a sprite between insert and DrawCollected therefore leaves its place in the
 * order unchanged.
 */
#include "scene/DrawList.h"

#include "scene/SpriteAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

DrawList::DrawList(std::initializer_list<SpriteAnimation*> animations) {
    for (SpriteAnimation* animation : animations) insert(animation);
}

void DrawList::insert(SpriteAnimation* animation) {
    const float foot = animation->position.y + animation->feet.y;
    // A NaN key would break the order's strict weakness; it sorts first instead.
    const float key = std::isnan(foot) ? -std::numeric_limits<float>::infinity() : foot;
    // The size before the push becomes the entry's order; std::sort is not stable, so Sort needs
    // it to separate equal foot lines.
    entries_.push_back({key, static_cast<uint32_t>(entries_.size()), animation});
}

void DrawList::Sort() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.foot < b.foot || (a.foot == b.foot && a.order < b.order);
    });
}

size_t DrawList::count(const SpriteAnimation* animation) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [animation](const Entry& entry) { return entry.animation == animation; }));
}

void DrawCollected(DrawList& list, float originX, float originY) {
    list.Sort();
    for (SpriteAnimation* animation : list) {
        // Overwrites the scene position, so an animation must be listed once per draw: x 500 with
        // origin 300 becomes 200, and a second entry would make it -100.
        animation->position = {animation->position.x - originX, animation->position.y - originY, 0};
        animation->PlaceQuad(animation->position.x, animation->position.y);
        if (animation->scalePending) animation->ApplyScale();
        if (animation->rotationPending) animation->ApplyRotation();
        animation->Draw();
    }
}
