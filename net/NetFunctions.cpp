// Networking: starting and ending it, hosting, connecting and disconnecting over TCP, sending cues
// to every connection, to all but one address or to one, and UDP ports and datagrams.
#include "net/NetManager.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"

#include <lua.hpp>

namespace {

// Without a manager the && stops before the call and the result is false; the other functions with
// a boolean result do the same.
int NetInit(lua_State* L) { return PushBool(L, TheNetManager && TheNetManager->Startup()); }

// The manager object itself stays, so a later NetInit can start networking again.
int NetShutdown(lua_State*) {
    if (TheNetManager) TheNetManager->Shutdown();
    return 0;
}

// While a host is running, the answer is true whatever port is given, and the host keeps its old
// port.
int NetStartHost(lua_State* L) {
    const LuaArgs args(L);
    return PushBool(L, TheNetManager && TheNetManager->StartHost(args.Int(1)));
}

int NetEndHost(lua_State*) {
    if (TheNetManager) TheNetManager->EndHost();
    return 0;
}

// Attempts still under way are dropped too, but the listening socket stays open, so a host can go
// on accepting.
int NetDisconnect(lua_State*) {
    if (TheNetManager) TheNetManager->DisconnectAll();
    return 0;
}

// True means only that the attempt has begun; the outcome comes later as a cue such as
// "NetConnect" or "NetConnectFailed".
int NetConnect(lua_State* L) {
    const LuaArgs args(L);
    return PushBool(L, TheNetManager && TheNetManager->Connect(args.Text(1), args.Int(2)));
}

int NetShoutCue(lua_State* L) {
    const LuaArgs args(L);
    const auto cue = args.Name(1);
    // The empty address excludes nobody, so this is NetExcludeCue without an exception.
    if (TheNetManager && cue) TheNetManager->SendCueExcept(*cue, args.CueValuesKeepingBooleans(2), std::string());
    return 0;
}

// Addresses carry no port, so every connection from the given address is passed over, not just
// one.
int NetExcludeCue(lua_State* L) {
    const LuaArgs args(L);
    const auto cue = args.Name(2);
    if (TheNetManager && cue) TheNetManager->SendCueExcept(*cue, args.CueValuesKeepingBooleans(3), args.Text(1));
    return 0;
}

// Goes to the first connection with that address, even if several share it; when none has it,
// nothing is sent and the script is not told.
int NetWhisperCue(lua_State* L) {
    const LuaArgs args(L);
    const auto cue = args.Name(2);
    if (TheNetManager && cue) TheNetManager->SendCueTo(*cue, args.CueValuesKeepingBooleans(3), args.Text(1));
    return 0;
}

// Counts established connections only, not attempts still waiting for their outcome.
int NetConnectionCount(lua_State* L) { return PushNumber(L, TheNetManager ? TheNetManager->ConnectionCount() : 0); }

int UDPStartListen(lua_State* L) {
    const LuaArgs args(L);
    return PushBool(L, TheNetManager && TheNetManager->UDPStartListen(args.Int(1)));
}

int UDPStopListen(lua_State* L) {
    const LuaArgs args(L);
    if (TheNetManager) TheNetManager->UDPStopListen(args.Int(1));
    return 0;
}

int UDPBroadcast(lua_State* L) {
    const LuaArgs args(L);
    const auto cue = args.Name(2);
    if (TheNetManager && cue) TheNetManager->UDPBroadcast(args.Int(1), *cue, args.CueValuesKeepingBooleans(3));
    return 0;
}

// Host and port come first, so the cue is argument 3 and its values start at 4. An unresolved host
// is reported by the cue "UDPInvalidHost", not by a result.
int UDPSendTo(lua_State* L) {
    const LuaArgs args(L);
    const auto cue = args.Name(3);
    if (TheNetManager && cue)
        TheNetManager->UDPSendTo(args.Text(1), args.Int(2), *cue, args.CueValuesKeepingBooleans(4));
    return 0;
}

}  // namespace

// The functions above are local to this file, so a new one is reachable only once it is listed
// here, wrapped in Guarded like the rest.
std::vector<ScriptFunction> NetFunctions() {
    return {
        {"NetConnect", Guarded<NetConnect>},         {"NetConnectionCount", Guarded<NetConnectionCount>},
        {"NetDisconnect", Guarded<NetDisconnect>},   {"NetEndHost", Guarded<NetEndHost>},
        {"NetExcludeCue", Guarded<NetExcludeCue>},   {"NetInit", Guarded<NetInit>},
        {"NetShoutCue", Guarded<NetShoutCue>},       {"NetShutdown", Guarded<NetShutdown>},
        {"NetStartHost", Guarded<NetStartHost>},     {"NetWhisperCue", Guarded<NetWhisperCue>},
        {"UDPBroadcast", Guarded<UDPBroadcast>},     {"UDPSendTo", Guarded<UDPSendTo>},
        {"UDPStartListen", Guarded<UDPStartListen>}, {"UDPStopListen", Guarded<UDPStopListen>},
    };
}
