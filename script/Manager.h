#pragma once
#include "script/IdSet.h"

#include <vector>

class LuaObject;

// A set of object ids whose objects are updated each frame, in ascending id order. The objects
// live in the registry; the managers of processes, actors and props also carry out their deferred
// destruction, at a point where no walk over the ids is disturbed.
class Manager {
public:
    virtual void Update(float dt);
    // Takes every member out of the registry at once (their subscriptions are dropped) and leaves
    // it to be freed at the safe point: the owner is retired under a walk.
    void ReleaseAll();

    IdSet ids;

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
