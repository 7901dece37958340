// Object variables and names, processes, destruction, random numbers, debug drawing, the window.
#include "platform/Framework.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "scene/Layer.h"
#include "script/LuaArgs.h"
#include "script/LuaPlay.h"
#include "script/LuaProcess.h"
#include "script/ObjectCreation.h"
#include "script/Random.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cmath>
#include <memory>

namespace {

// Shared by GetNumber, GetBoolean and GetString: looks up the name in argument 2 and hands the
// value to `push`, which knows its Lua type. A name that is not text or was never set gives nil.
template <typename Map, typename Push>
int PushVariable(lua_State* L, const Map& variables, const LuaArgs& args, Push push) {
    if (!args.IsText(2)) return PushNil(L);
    // find, not operator[], so that asking for an unset variable does not create it.
    const auto it = variables.find(args.Text(2));
    if (it == variables.end()) return PushNil(L);
    push(it->second);
    return 1;
}

// r mod m in the sense of truncating division, computed wide so no range a script passes can
// divide by zero or overflow. An empty range (m = 0) is read as the single value it starts at.
double RandomInRange(long long low, long long m, int r) { return static_cast<double>(low + (m == 0 ? 0 : r % m)); }

int GetScript(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = FindObject<LuaObject>(args.Id(1));
    return object ? PushText(L, object->script) : PushNil(L);
}

// Changes only the callback prefix. _Init is not run again, and UpdateFunction notices the new
// name at the next update and rebuilds <script>_Update from it.
int SetScript(lua_State* L) {
    const LuaArgs args(L);
    if (LuaObject* object = FindObject<LuaObject>(args.Id(1))) object->script = args.Text(2);
    return 0;
}

int GetType(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = FindObject<LuaObject>(args.Id(1));
    return object ? PushText(L, object->type) : PushNil(L);
}

// The type is only a label: the typed lookups read `kind`, which is fixed at construction, so a
// new type does not change which functions accept the object.
int SetType(lua_State* L) {
    const LuaArgs args(L);
    if (LuaObject* object = FindObject<LuaObject>(args.Id(1))) object->type = args.Text(2);
    return 0;
}

// Numbers, strings and booleans live in separate maps, so one name can hold a value of each kind
// at once and each getter sees only its own.
int GetNumber(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = FindObject<LuaObject>(args.Id(1));
    if (!object) return PushNil(L);
    return PushVariable(L, object->numbers, args, [L](double value) { PushNumber(L, value); });
}

int SetNumber(lua_State* L) {
    const LuaArgs args(L);
    LuaObject* object = FindObject<LuaObject>(args.Id(1));
    const double value = args.Number(3);
    // A NaN is not stored; the variable keeps its earlier value, or stays unset.
    if (object && args.IsText(2) && !std::isnan(value)) object->numbers[args.Text(2)] = value;
    return 0;
}

int GetBoolean(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = FindObject<LuaObject>(args.Id(1));
    if (!object) return PushNil(L);
    return PushVariable(L, object->booleans, args, [L](bool value) { PushBool(L, value); });
}

int SetBoolean(lua_State* L) {
    const LuaArgs args(L);
    LuaObject* object = FindObject<LuaObject>(args.Id(1));
    if (object && args.IsText(2)) object->booleans[args.Text(2)] = args.Bool(3);
    return 0;
}

int GetString(lua_State* L) {
    const LuaArgs args(L);
    const LuaObject* object = FindObject<LuaObject>(args.Id(1));
    if (!object) return PushNil(L);
    return PushVariable(L, object->strings, args, [L](const std::string& value) { PushText(L, value); });
}

int SetString(lua_State* L) {
    const LuaArgs args(L);
    LuaObject* object = FindObject<LuaObject>(args.Id(1));
    if (object && args.IsText(2)) object->strings[args.Text(2)] = args.Text(3);
    return 0;
}

// The new process's _Init runs inside this call, before the calling script has received the id.
int NewGlobalProcess(lua_State* L) {
    const LuaArgs args(L);
    if (!ThePlay) return PushNil(L);
    return PushId(L, CreateObject(std::make_unique<LuaProcess>(args.Text(1), args.Text(2)), ThePlay->processes));
}

// Only marks the object, so a process can delete itself from its own _Update. ProcessManager later
// removes it, or restarts it under the same id if a next process is set. The lookup admits every
// kind, which lets DestroyStar share this function.
int DeleteGlobalProcess(lua_State* L) {
    const LuaArgs args(L);
    if (LuaObject* object = FindObject<LuaObject>(args.Id(1))) object->dead = true;
    return 0;
}

// Ids of other kinds are ignored. The names stay set after a restart, so a later deletion starts
// the same script again unless they are changed; an empty script name makes the deletion final.
int SetNextProcess(lua_State* L) {
    const LuaArgs args(L);
    if (auto* process = FindObject<LuaProcess>(args.Id(1))) process->SetNextProcess(args.Text(2), args.Text(3));
    return 0;
}

// Each form that succeeds takes exactly one draw, so the forms a script uses, and their order,
// decide what a seeded game replays.
int Random(lua_State* L) {
    const LuaArgs args(L);
    if (args.IsNumber(1) && args.IsNumber(2)) {
        const long long low = args.Int(1);
        const long long high = args.Int(2);
        // Both ends are included: Random(3, 7) has m = 5, and a draw of 12 gives 3 + 12 % 5 = 5.
        // Draws end at 32767, so a wider range never yields more than low + 32767.
        PushNumber(L, RandomInRange(low, high - low + 1, RandomDraw()));
    } else if (args.Count() == 1 && args.IsNumber(1)) {
        // From 1 to the argument: Random(6) with a draw of 17 gives 1 + 17 % 6 = 6. Random(0)
        // gives 1.
        PushNumber(L, RandomInRange(1, args.Int(1), RandomDraw()));
    } else if (args.Count() == 0) {
        // A fraction from 0 to 1, both included, as the largest draw is 32767.
        PushNumber(L, RandomDraw() * (1.0 / 32767.0));
    } else {
        // Arguments that fit no form give 0 without a draw, so the sequence does not move.
        PushNumber(L, 0);
    }
    return 1;
}

int RandomSeed(lua_State* L) {
    const LuaArgs args(L);
    // The fraction is dropped first, so 7.9 seeds like 7.
    const double seed = std::trunc(args.Number(1));
    // Modulo 2^32, so every finite seed has its state; NaN and the infinities seed 0.
    const double wrapped = std::isfinite(seed) ? std::fmod(seed, 4294967296.0) : 0.0;
    // fmod keeps the sign of the seed, so a negative remainder is moved up by 2^32 to fit the
    // unsigned state: -1 becomes 4294967295.
    RandomSetState(static_cast<uint32_t>(static_cast<long long>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped)));
    return 0;
}

int DrawDebug(lua_State* L) {
    const LuaArgs args(L);
    DrawDebugEnabled = args.Bool(1);
    return 0;
}

int SetGameTitle(lua_State* L) {
    const LuaArgs args(L);
    GameTitle = platform::Utf8ToUtf16(args.Text(1));
    return 0;
}

int DisplayMessageBox(lua_State* L) {
    const LuaArgs args(L);
    platform::ShowCursor(true);
    // The box takes its title first, while the script passes the text first and the title second.
    const auto answer = platform::ShowMessageBox(args.Text(2), args.Text(1), platform::MessageBoxButtons::OkCancel);
    // Hidden again whether or not the cursor was visible before the call.
    platform::ShowCursor(false);
    PushBool(L, answer == platform::MessageBoxResult::Ok);
    return 1;
}

int CloseGame(lua_State*) {
    platform::CloseWindow();
    return 0;
}

int ToggleFullScreen(lua_State*) {
    platform::ToggleFullScreen();
    return 0;
}

}  // namespace

// Each name becomes the Lua global that scripts call. Guarded turns a std::exception, such as a
// failed allocation, into a call that returns no results.
std::vector<ScriptFunction> ObjectFunctions() {
    return {
        {"CloseGame", Guarded<CloseGame>},
        {"DeleteGlobalProcess", Guarded<DeleteGlobalProcess>},
        {"DestroyStar", Guarded<DeleteGlobalProcess>},
        {"DisplayMessageBox", Guarded<DisplayMessageBox>},
        {"DrawDebug", Guarded<DrawDebug>},
        {"GetBoolean", Guarded<GetBoolean>},
        {"GetNumber", Guarded<GetNumber>},
        {"GetScript", Guarded<GetScript>},
        {"GetString", Guarded<GetString>},
        {"GetType", Guarded<GetType>},
        {"NewGlobalProcess", Guarded<NewGlobalProcess>},
        {"Random", Guarded<Random>},
        {"RandomSeed", Guarded<RandomSeed>},
        {"SetBoolean", Guarded<SetBoolean>},
        {"SetGameTitle", Guarded<SetGameTitle>},
        {"SetNextProcess", Guarded<SetNextProcess>},
        {"SetNumber", Guarded<SetNumber>},
        {"SetScript", Guarded<SetScript>},
        {"SetString", Guarded<SetString>},
        {"SetType", Guarded<SetType>},
        {"ToggleFullScreen", Guarded<ToggleFullScreen>},
    };
}
