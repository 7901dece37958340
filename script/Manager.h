#pragma once
#include "scene/SpriteAnimation.h"

#include <list>
#include <set>

class LuaObject;
struct ViewRect;

// A set of object ids whose objects are updated each frame, in ascending id order. The objects
// live in the registry; the managers of processes, actors and props also carry out their deferred
// destruction, at a point where no walk over the ids is disturbed.
class Manager {
public:
    virtual void Update(float dt);
    // Hands every member's sprite, in ascending id order, to Sprite::Render.
    void CollectVisible(DrawSet& drawSet, const ViewRect& view) const;
    // Takes every member out of the registry at once (their subscriptions are dropped) and leaves
    // it to be freed at the safe point: the owner is retired under a walk.
    void ReleaseAll();

    std::set<int> ids;
    std::list<int> deadIds;  // filled and emptied within one update of an actor or prop manager

protected:
    Manager() = default;
    ~Manager() = default;
    // Deletes every member at once: the owner is going away.
    void DestroyAll();
    // Drops the subscriptions of a member, deletes it and erases its id everywhere.
    void Remove(int id);
    // Updates the live members that `wanted` admits, then removes the dead ones, after the walk so
    // the walk never meets an erased id. A member marked dead still takes part until then.
    void UpdateThenRemoveDead(float dt, bool (*wanted)(const LuaObject&));
};

// The actors of a layer, and the stars (never updated).
class ActorManager : public Manager {
public:
    ActorManager() = default;
    ActorManager(const ActorManager&) = delete;
    ActorManager& operator=(const ActorManager&) = delete;
    ~ActorManager() { DestroyAll(); }
    void Update(float dt) override;
};

// The props of a layer: only dynamic props are updated, every dead one is removed.
class PropManager : public Manager {
public:
    PropManager() = default;
    PropManager(const PropManager&) = delete;
    PropManager& operator=(const PropManager&) = delete;
    ~PropManager() { DestroyAll(); }
    void Update(float dt) override;
};
