// Object variables and names, processes, destruction, random numbers, debug drawing, the window.
#include "app/Conversions.h"
#include "app/Globals.h"
#include "platform/Framework.h"
#include "platform/MessageBox.h"
#include "scene/LuaScene.h"
#include "script/LuaArgs.h"
#include "script/LuaPlay.h"
#include "script/LuaProcess.h"
#include "script/Random.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cmath>

namespace {

LuaObject* ObjectAt(const LuaArgs& args, int index) {
    return TheScriptManager ? TheScriptManager->Find(args.Id(index)) : nullptr;
}

template <typename T>
T* ObjectAs(const LuaArgs& args, int index) {
    return TheScriptManager ? TheScriptManager->FindAs<T>(args.Id(index)) : nullptr;
}

template <typename Map, typename Push>
int PushVariable(lua_State* L, const Map& variables, const LuaArgs& args, Push push) {
    if (!args.IsText(2)) return PushNil(L);
    const auto it = variables.find(args.Text(2));
    if (it == variables.end()) return PushNil(L);
    push(it->second);
    return 1;
}

void MarkDead(LuaObject* object) {
    if (!object) return;
    object->dead = true;
    if (auto* scene = object->owner) scene->members.erase(object->id);
}

// r mod m in the sense of truncating division, computed wide so no range a script passes can
// divide by zero or overflow. An empty range (m = 0) is read as the single value it starts at.
double RandomInRange(long long low, long long m, int r) { return static_cast<double>(low + (m == 0 ? 0 : r % m)); }

}  // namespace

int ScriptManager::GetScript(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = ObjectAt(args, 1);
    return object ? PushText(L, object->script) : PushNil(L);
}

int ScriptManager::SetScript(lua_State* L) {
    const LuaArgs args(L);
    if (LuaObject* object = ObjectAt(args, 1)) object->script = args.Text(2);
    return 0;
}

int ScriptManager::GetType(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = ObjectAt(args, 1);
    return object ? PushText(L, object->type) : PushNil(L);
}

int ScriptManager::SetType(lua_State* L) {
    const LuaArgs args(L);
    if (LuaObject* object = ObjectAt(args, 1)) object->type = args.Text(2);
    return 0;
}

int ScriptManager::GetNumber(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = ObjectAt(args, 1);
    if (!object) return PushNil(L);
    return PushVariable(L, object->numbers, args, [L](double value) { lua_pushnumber(L, value); });
}

int ScriptManager::SetNumber(lua_State* L) {
    const LuaArgs args(L);
    LuaObject* object = ObjectAt(args, 1);
    const double value = args.Number(3);
    if (object && args.IsText(2) && !std::isnan(value)) object->numbers[args.Text(2)] = value;
    return 0;
}

int ScriptManager::GetBoolean(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = ObjectAt(args, 1);
    if (!object) return PushNil(L);
    return PushVariable(L, object->booleans, args, [L](bool value) { lua_pushboolean(L, value); });
}

int ScriptManager::SetBoolean(lua_State* L) {
    const LuaArgs args(L);
    LuaObject* object = ObjectAt(args, 1);
    if (object && args.IsText(2)) object->booleans[args.Text(2)] = args.Bool(3);
    return 0;
}

int ScriptManager::GetString(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = ObjectAt(args, 1);
    if (!object) return PushNil(L);
    return PushVariable(L, object->strings, args, [L](const std::string& value) { PushText(L, value); });
}

int ScriptManager::SetString(lua_State* L) {
    const LuaArgs args(L);
    LuaObject* object = ObjectAt(args, 1);
    if (object && args.IsText(2)) object->strings[args.Text(2)] = args.Text(3);
    return 0;
}

int ScriptManager::NewGlobalProcess(lua_State* L) {
    const LuaArgs args(L);
    if (!TheScriptManager || !ThePlay) return PushNil(L);
    auto* process = new LuaProcess(args.Text(1), args.Text(2));
    const int id = process->id;
    TheScriptManager->Register(process);
    ThePlay->processes.ids.insert(id);
    TheScriptManager->CallInit(process);
    lua_pushnumber(L, id);
    return 1;
}

int ScriptManager::NewSceneProcess(lua_State* L) {
    const LuaArgs args(L);
    if (!TheScriptManager || !ObjectAs<LuaScene>(args, 3)) return PushNil(L);
    const int sceneId = args.Id(3);
    auto* process = new LuaProcess(args.Text(1), args.Text(2));
    const int id = process->id;
    TheScriptManager->Register(process);
    ObjectAs<LuaScene>(args, 3)->processes.ids.insert(id);
    TheScriptManager->CallInit(process);
    // _Init may have destroyed the scene or the process: look both up again.
    auto* scene = TheScriptManager->FindAs<LuaScene>(sceneId);
    LuaObject* made = TheScriptManager->Find(id);
    if (scene && made) {
        made->owner = scene;
        scene->members.insert(id);
    }
    lua_pushnumber(L, id);
    return 1;
}

int ScriptManager::DeleteGlobalProcess(lua_State* L) {
    const LuaArgs args(L);
    if (LuaObject* object = ObjectAt(args, 1)) object->dead = true;
    return 0;
}

int ScriptManager::DeleteSceneProcess(lua_State* L) {
    const LuaArgs args(L);
    LuaObject* object = ObjectAt(args, 1);
    if (object && object->owner) MarkDead(object);
    return 0;
}

int ScriptManager::SetNextProcess(lua_State* L) {
    const LuaArgs args(L);
    if (auto* process = ObjectAs<LuaProcess>(args, 1)) process->SetNextProcess(args.Text(2), args.Text(3));
    return 0;
}

int ScriptManager::DestroyActor(lua_State* L) {
    const LuaArgs args(L);
    MarkDead(ObjectAt(args, 1));
    return 0;
}

int ScriptManager::Random(lua_State* L) {
    const LuaArgs args(L);
    if (args.IsNumber(1) && args.IsNumber(2)) {
        const long long low = args.Int(1);
        const long long high = args.Int(2);
        lua_pushnumber(L, RandomInRange(low, high - low + 1, RandomDraw()));
    } else if (args.Count() == 1 && args.IsNumber(1)) {
        lua_pushnumber(L, RandomInRange(1, args.Int(1), RandomDraw()));
    } else if (args.Count() == 0) {
        lua_pushnumber(L, RandomDraw() * (1.0 / 32767.0));
    } else {
        lua_pushnumber(L, 0);
    }
    return 1;
}

int ScriptManager::RandomSeed(lua_State* L) {
    const LuaArgs args(L);
    const double seed = std::trunc(args.Number(1));
    // Modulo 2^32, so every finite seed has its state; NaN and the infinities seed 0.
    const double wrapped = std::isfinite(seed) ? std::fmod(seed, 4294967296.0) : 0.0;
    RandomSetState(static_cast<uint32_t>(static_cast<long long>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped)));
    return 0;
}

int ScriptManager::DrawDebug(lua_State* L) {
    const LuaArgs args(L);
    DrawDebugEnabled = args.Bool(1);
    return 0;
}

int ScriptManager::SetGameTitle(lua_State* L) {
    const LuaArgs args(L);
    GameTitle = StringToWString(args.Text(1));
    return 0;
}

int ScriptManager::DisplayMessageBox(lua_State* L) {
    const LuaArgs args(L);
    platform::ShowCursor(true);
    const auto answer = platform::ShowMessageBox(args.Text(2), args.Text(1), platform::MessageBoxButtons::OkCancel);
    platform::ShowCursor(false);
    lua_pushboolean(L, answer == platform::MessageBoxResult::Ok);
    return 1;
}

int ScriptManager::CloseGame(lua_State*) {
    platform::CloseWindow();
    return 0;
}

int ScriptManager::ToggleFullScreen(lua_State*) {
    platform::ToggleFullScreen();
    return 0;
}

std::vector<ScriptFunction> ObjectFunctions() {
    using S = ScriptManager;
    return {
        {"CloseGame", Guarded<S::CloseGame>},
        {"DeleteGlobalProcess", Guarded<S::DeleteGlobalProcess>},
        {"DeleteSceneProcess", Guarded<S::DeleteSceneProcess>},
        {"DestroyActor", Guarded<S::DestroyActor>},
        {"DestroyParticleSystem", Guarded<S::DestroyActor>},
        {"DestroyProp", Guarded<S::DestroyActor>},
        {"DestroyStar", Guarded<S::DeleteGlobalProcess>},
        {"DisplayMessageBox", Guarded<S::DisplayMessageBox>},
        {"DrawDebug", Guarded<S::DrawDebug>},
        {"GetBoolean", Guarded<S::GetBoolean>},
        {"GetNumber", Guarded<S::GetNumber>},
        {"GetScript", Guarded<S::GetScript>},
        {"GetString", Guarded<S::GetString>},
        {"GetType", Guarded<S::GetType>},
        {"NewGlobalProcess", Guarded<S::NewGlobalProcess>},
        {"NewSceneProcess", Guarded<S::NewSceneProcess>},
        {"Random", Guarded<S::Random>},
        {"RandomSeed", Guarded<S::RandomSeed>},
        {"SetBoolean", Guarded<S::SetBoolean>},
        {"SetGameTitle", Guarded<S::SetGameTitle>},
        {"SetNextProcess", Guarded<S::SetNextProcess>},
        {"SetNumber", Guarded<S::SetNumber>},
        {"SetScript", Guarded<S::SetScript>},
        {"SetString", Guarded<S::SetString>},
        {"SetType", Guarded<S::SetType>},
        {"ToggleFullScreen", Guarded<S::ToggleFullScreen>},
    };
}
