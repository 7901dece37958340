#include "script/LuaPlay.h"

#include "scene/LuaScene.h"
#include "script/ScriptManager.h"

LuaPlay* ThePlay = nullptr;
std::u16string GameTitle;

LuaPlay::LuaPlay() : LuaObject("Play", "LuaPlay", ObjectKind::Play) {}

// The game object has no Play_Update of its own. Without an active scene only the global
// processes run.
void LuaPlay::Update(float dt) {
    processes.Update(dt);
    if (LuaScene* scene = FindObject<LuaScene>(activeScene)) scene->Update(dt);
}

LuaPlay::~LuaPlay() = default;
