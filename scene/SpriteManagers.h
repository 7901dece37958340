#pragma once
// The id sets of the sprites of a layer: its actors (and the game's stars) and its props.
#include "scene/DrawList.h"
#include "script/Manager.h"

struct ViewRect;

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

// Hands the sprite of every member, in ascending id order, to Sprite::Render.
void CollectVisible(const Manager& manager, DrawList& drawList, const ViewRect& view);
// Stops the registered sound cues of every member's sprite, in ascending id order.
void StopAllAudioCues(const Manager& manager);
