#pragma once
#include <list>
#include <set>

// A set of object ids whose objects are updated each frame, in ascending id order. The objects
// live in the registry; the managers of processes, actors and props also carry out their deferred
// destruction, at a point where no walk over the ids is disturbed.
class Manager {
public:
    virtual void Update(float dt);

    std::set<int> ids;
    std::list<int> deadIds;

protected:
    Manager() = default;
    ~Manager() = default;
    // Deletes every member at once: the owner is going away.
    void DestroyAll();
    // Drops the subscriptions of a member, deletes it and erases its id everywhere.
    void Remove(int id);
};
