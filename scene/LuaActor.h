#pragma once
// The script objects that live on a layer: a LuaObject and a Sprite in one. A star is a LuaActor
// that belongs to no scene and is never updated.
#include "scene/Sprite.h"
#include "script/LuaObject.h"

#include <string>

class LuaActor : public LuaObject, public Sprite {
public:
    LuaActor(std::string script, std::string type);
    static bool IsKind(ObjectKind kind) { return kind == ObjectKind::Actor; }
    // Deletes the sprite's region. Actors are deleted by their manager, by the safe point or at
    // shutdown, never under a collision pass, so the region can go at once.
    ~LuaActor() override;
    // The sprite's motion, then <script>_Update, then following; a follow end lands on the point
    // and shouts "FollowLineEnd" as the last thing the update does.
    void Update(float dt) override;
};

// One step of following for the sprite of `id`, after its motion and script update. True when
// the segment or the path ended in this step: the follow mode is already None and the caller
// shouts "FollowLineEnd". `landOnPoint`: an actor is placed on the point a segment ends at; a
// prop stays where the last interpolation put it. A duration of 0 or less (or NaN) places the
// sprite on the point at once; an empty path or a cursor past its end ends following; a
// followed object that is gone, or is no sprite, stops following.
bool StepFollowing(Sprite& sprite, float dt, bool landOnPoint);

// The update of an object that is a sprite on a layer: its motion, then <script>_Update, then a
// step of following, which ends with the shout. Nothing more once _Update has retired the object.
void UpdateSceneSprite(LuaObject& object, Sprite& sprite, float dt, bool landOnPoint);

// Shouts "FollowLineEnd" with the id. A handler may destroy anything, so callers touch nothing
// of the object afterwards.
void ShoutFollowLineEnd(int id);
