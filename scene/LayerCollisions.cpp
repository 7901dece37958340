#include "scene/LayerCollisions.h"

#include "regions/Region.h"
#include "scene/BroadPhase.h"
#include "scene/Layer.h"
#include "scene/LuaActor.h"
#include "scene/LuaProp.h"
#include "scene/Sprite.h"
#include "script/CueManager.h"
#include "script/ScriptManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kActorCollision = "ActorCollision";
const char* const kPropCollision = "PropCollision";
const char* const kRegionCollision = "RegionCollision";

// What a candidate takes part with: an actor's region whatever its flag, a prop's only while active.
const Region* AnyRegion(const Sprite& sprite) { return sprite.region; }
const Region* ActiveRegion(const Sprite& sprite) {
    return sprite.region && sprite.region->active ? sprite.region : nullptr;
}

// Only actors of this layer subscribe to the actor and prop passes.
const Region* OwnActorRegion(const Layer& layer, int id) {
    if (!layer.actors.ids.count(id)) return nullptr;
    const auto* actor = FindObject<LuaActor>(id);
    return actor ? actor->region : nullptr;
}

// Any sprite of any layer or scene, a star included, subscribes to the region pass.
const Region* AnySpriteRegion(int id) {
    const Sprite* sprite = FindObject<Sprite>(id);
    return sprite ? sprite->region : nullptr;
}

// The values are built before the delivery: the handler may delete `other`. True when the pair
// overlapped and a handler may have run.
template <typename MakeValues>
bool TestAndWhisper(int subscriber, const Region& own, const Region& other, const char* cue, MakeValues makeValues) {
    Vector2 normal;
    Vector2 point;
    if (!own.Collides(other, &normal, &point)) return false;
    TheCueManager->WhisperCue(subscriber, cue, makeValues(point, normal));
    return true;
}

bool WhisperSpriteContact(int subscriber, const Region& own, int id, const Region& other, const char* cue) {
    return TestAndWhisper(subscriber, own, other, cue, [&](Vector2 point, Vector2 normal) {
        return ScriptArgs{id, other.number, point.x, point.y, normal.x, normal.y};
    });
}

// A candidate of the actor or prop pass. The pointer is good while the registry has not changed
// since the snapshot; the region is read from the sprite at each test, as a handler may replace it.
struct Candidate {
    int id;
    const Sprite* sprite;
};

// What one pass works with, kept from pass to pass so a frame allocates nothing once it has grown.
// Passes never run inside one another: no script function starts one.
struct PassScratch {
    std::vector<Candidate> snapshot;
    std::vector<BroadBox> boxes;
    std::vector<uint32_t> boxCandidate;  // the snapshot position of each box
    std::vector<uint32_t> found;
    BroadPhase grid;
};

PassScratch& Scratch() {
    static PassScratch scratch;
    return scratch;
}

bool broadPhaseEnabled = true;

template <typename T>
void TakeSnapshot(const IdSet& ids, std::vector<Candidate>& snapshot) {
    snapshot.clear();
    for (const int id : ids)
        if (const T* object = FindObject<T>(id)) snapshot.push_back({id, object});
}

// Every point of the region, and the circle the pre-test of Collides uses, widened by a hair so
// that no rounding can make two boxes miss where the exact test finds a contact.
BroadBox ReachOf(const Region& region) {
    const float slack = 1e-3f + 1e-5f * (std::fabs(region.centre.x) + std::fabs(region.centre.y) + region.radius);
    return BroadBox{std::min(region.centre.x - region.radius, region.boxMin.x) - slack,
                    std::min(region.centre.y - region.radius, region.boxMin.y) - slack,
                    std::max(region.centre.x + region.radius, region.boxMax.x) + slack,
                    std::max(region.centre.y + region.radius, region.boxMax.y) + slack};
}

// Regions of fewer than three points collide with nothing and are left out.
void BuildGrid(PassScratch& scratch, const Region* (*regionOf)(const Sprite&)) {
    scratch.boxes.clear();
    scratch.boxCandidate.clear();
    for (uint32_t at = 0; at < scratch.snapshot.size(); ++at) {
        const Region* region = regionOf(*scratch.snapshot[at].sprite);
        if (!region || region->points.size() < 3) continue;
        scratch.boxes.push_back(ReachOf(*region));
        scratch.boxCandidate.push_back(at);
    }
    scratch.grid.Build(scratch.boxes);
}

// The subscriber's candidates after `after`, everything looked up again: a handler has changed the
// registry, so the snapshot may hold objects that are gone and miss ones that came.
template <typename T>
void WalkLive(const Layer& layer, const char* cue, const IdSet& ids, const Region* (*regionOf)(const Sprite&),
              int subscriber, int after) {
    const Region* own = nullptr;
    bool handlerRan = true;
    int last = after;
    for (auto it = ids.upper_bound(last); it != ids.end(); it = ids.upper_bound(last)) {
        last = *it;
        if (handlerRan) {
            if (layer.retired) return;
            own = OwnActorRegion(layer, subscriber);
            if (!own) return;
        }
        handlerRan = false;
        const T* object = last == subscriber ? nullptr : FindObject<T>(last);
        const Region* other = object ? regionOf(*object) : nullptr;
        if (other) handlerRan = WhisperSpriteContact(subscriber, *own, last, *other, cue);
    }
}

// Every candidate of the snapshot from position `from` on, in ascending id order, each pair tested
// against the live state; `last` is the id tested before `from`. Once a handler changes the
// registry the rest of the walk looks everything up again.
template <typename T>
void WalkSnapshot(const Layer& layer, const char* cue, const IdSet& ids, const Region* (*regionOf)(const Sprite&),
                  int subscriber, const Region* own, size_t from, int last, unsigned takenAt) {
    const std::vector<Candidate>& snapshot = Scratch().snapshot;
    for (size_t at = from; at < snapshot.size(); ++at) {
        if (takenAt != TheScriptManager->registryChanges) {
            WalkLive<T>(layer, cue, ids, regionOf, subscriber, last);
            return;
        }
        const Candidate& candidate = snapshot[at];
        last = candidate.id;
        const Region* other = candidate.id == subscriber ? nullptr : regionOf(*candidate.sprite);
        if (!other || !WhisperSpriteContact(subscriber, *own, candidate.id, *other, cue)) continue;
        if (layer.retired) return;
        own = OwnActorRegion(layer, subscriber);
        if (!own) return;
    }
}

// The actor pass or the prop pass: every actor of the layer that listens, against every candidate
// of `ids` in ascending order; the cues and their order are those of testing each pair against
// the live state. One snapshot of the candidates serves every subscriber until a handler changes
// the registry. The grid gives each subscriber the only candidates whose regions can touch its
// own, in the same ascending order, for as long as no handler changes a region or the registry;
// after a handler that did (it may have moved, turned, replaced or destroyed anything) the rest of
// that subscriber's walk is the exact one over the snapshot, and the grid is built again for the
// next subscriber.
template <typename T>
void RunSpritePass(const Layer& layer, const char* cue, const IdSet& ids, const Region* (*regionOf)(const Sprite&)) {
    const std::vector<int> subscribers = TheCueManager->GetListeners(cue);
    PassScratch& scratch = Scratch();
    bool taken = false;
    bool gridStale = true;
    unsigned takenAt = 0;
    for (const int subscriber : subscribers) {
        if (layer.retired) return;
        const Region* own = OwnActorRegion(layer, subscriber);
        if (!own) continue;
        if (!taken || takenAt != TheScriptManager->registryChanges) {
            TakeSnapshot<T>(ids, scratch.snapshot);
            takenAt = TheScriptManager->registryChanges;
            taken = true;
            gridStale = true;
        }
        if (!broadPhaseEnabled) {
            WalkSnapshot<T>(layer, cue, ids, regionOf, subscriber, own, 0, std::numeric_limits<int>::min(), takenAt);
            continue;
        }
        if (own->points.size() < 3) continue;  // collides with nothing
        if (gridStale) {
            BuildGrid(scratch, regionOf);
            gridStale = false;
        }
        scratch.grid.Query(ReachOf(*own), scratch.found);
        for (const uint32_t box : scratch.found) {
            const uint32_t at = scratch.boxCandidate[box];
            const Candidate& candidate = scratch.snapshot[at];
            if (candidate.id == subscriber) continue;
            const unsigned regionsBefore = Region::changes;
            if (!WhisperSpriteContact(subscriber, *own, candidate.id, *regionOf(*candidate.sprite), cue)) continue;
            if (layer.retired) return;
            // A handler that changed no region and no registered object leaves the grid true.
            if (Region::changes == regionsBefore && takenAt == TheScriptManager->registryChanges) continue;
            gridStale = true;
            own = OwnActorRegion(layer, subscriber);
            if (own) WalkSnapshot<T>(layer, cue, ids, regionOf, subscriber, own, at + 1, candidate.id, takenAt);
            break;
        }
    }
}

void DispatchActorCollisions(const Layer& layer) {
    RunSpritePass<LuaActor>(layer, kActorCollision, layer.actors.ids, AnyRegion);
}

void DispatchPropCollisions(const Layer& layer) {
    RunSpritePass<LuaProp>(layer, kPropCollision, layer.props.ids, ActiveRegion);
}

// Regions are walked by name, one step at a time, so a handler may add, replace or delete any of
// them: the next region is the one after the last name in the map as it stands.
void DispatchRegionCollisions(const Layer& layer) {
    const std::vector<int> subscribers = TheCueManager->GetListeners(kRegionCollision);
    for (const int subscriber : subscribers) {
        const Region* own = nullptr;
        bool handlerRan = true;
        // Copied only for a region that raised a cue, whose handler may have erased it: every frame
        // walks every region, and a long name would cost an allocation per step.
        std::string last;
        for (auto it = layer.regions.begin(); it != layer.regions.end();
             it = handlerRan ? layer.regions.upper_bound(last) : std::next(it)) {
            if (handlerRan) {
                if (layer.retired) return;
                own = AnySpriteRegion(subscriber);
                if (!own) break;
            }
            const Region* region = it->second;
            handlerRan =
                region && region->active &&
                TestAndWhisper(subscriber, *own, *region, kRegionCollision, [&](Vector2 point, Vector2 normal) {
                    last = it->first;
                    return ScriptArgs{last, region->type, region->number, point.x, point.y, normal.x, normal.y};
                });
        }
    }
}

}  // namespace

void DispatchCollisions(const Layer& layer) {
    if (!TheScriptManager || !TheCueManager) return;
    DispatchActorCollisions(layer);
    if (layer.retired) return;
    DispatchPropCollisions(layer);
    if (layer.retired) return;
    DispatchRegionCollisions(layer);
}

void SetCollisionBroadPhase(bool enabled) { broadPhaseEnabled = enabled; }
