#pragma once
#include "scene/Sprite.h"
#include "script/LuaObject.h"

#include <string>

// A sprite on a layer that is updated only while it is dynamic; otherwise it stands still, runs no
// _Update and follows nothing, but still draws and collides.
class LuaProp : public LuaObject, public Sprite {
public:
    LuaProp(std::string script, std::string type);
    static bool IsKind(ObjectKind kind) { return kind == ObjectKind::Prop; }
    // Deletes the sprite's region, as an actor does.
    ~LuaProp() override;
    // As an actor's update, except that a prop is not placed on the point where a segment ends.
    void Update(float dt) override;

    bool dynamic = false;
};
