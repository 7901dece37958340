#include "scene/LuaScene.h"

#include <utility>

LuaScene::LuaScene(std::string name_) : LuaObject(std::string(), "LuaScene"), name(std::move(name_)) {}

void LuaScene::Update(float dt) {
    processes.Update(dt);
    // Last, so the camera follows the positions the objects reached this frame.
    camera.Update(dt);
}
