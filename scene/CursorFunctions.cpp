// The software mouse cursor: its animations, position, tint, visibility and the rectangle the
// system cursor is held to.
#include "platform/Framework.h"
#include "scene/MouseCursor.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Window edges plus script offsets, summed wide so that no offset can overflow.
int Offset(int edge, int offset) {
    const int64_t sum = int64_t{edge} + offset;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Locked with the flag alone: the window shrunk by a typical frame and title bar, which leaves
// about its client area. With offsets: the window moved edge by edge, in the argument order
// bottom, top, left, right.
platform::Rect LockRectangle(const LuaArgs& args) {
    platform::Rect rect = platform::GetWindowRect();
    if (args.Count() == 1) return {rect.left + 5, rect.top + 25, rect.right - 5, rect.bottom - 5};
    rect.bottom = Offset(rect.bottom, args.Int(2));
    rect.top = Offset(rect.top, args.Int(3));
    rect.left = Offset(rect.left, args.Int(4));
    rect.right = Offset(rect.right, args.Int(5));
    return rect;
}

int SetMCEnabled(lua_State* L) {
    const LuaArgs args(L);
    MouseCursorEnabled = args.Bool(1);
    return 0;
}

int SetMCPos(lua_State* L) {
    const LuaArgs args(L);
    const auto x = args.GivenFiniteFloat(1), y = args.GivenFiniteFloat(2);
    if (!TheMouseCursor || !x || !y) return 0;
    TheMouseCursor->SetPosition({*x, *y, 0});
    // The system cursor goes there too, so the next frame move reads the same point back.
    platform::SetCursorPos({TruncateToInt(*x), TruncateToInt(*y)});
    return 0;
}

int GetMCPos(lua_State* L) { return TheMouseCursor ? PushXY(L, TheMouseCursor->position) : PushNil(L); }

int SetMCColor(lua_State* L) {
    const LuaArgs args(L);
    const bool withAlpha = args.Count() == 4;
    for (int index = 1; index <= (withAlpha ? 4 : 3); ++index)
        if (!args.GivenNumber(index)) return 0;
    if (TheMouseCursor)
        TheMouseCursor->SetColor(args.Float(1), args.Float(2), args.Float(3), withAlpha ? args.Float(4) : 255.0f);
    return 0;
}

int SetMCAnimation(lua_State* L) {
    const LuaArgs args(L);
    const auto name = args.Name(1);
    if (TheMouseCursor && name) TheMouseCursor->SetAnimation(*name);
    return 0;
}

int RegisterMCAnimations(lua_State* L) {
    const LuaArgs args(L);
    if (!TheMouseCursor) return 0;
    for (int index = 1; index <= args.Count(); ++index)
        if (const auto name = args.Name(index)) TheMouseCursor->RegisterAnimation(*name);
    TheMouseCursor->LoadTextures();
    return 0;
}

int SetMCLocked(lua_State* L) {
    const LuaArgs args(L);
    platform::ClipCursor(args.Bool(1) ? std::optional(LockRectangle(args)) : std::nullopt);
    return 0;
}

}  // namespace

std::vector<ScriptFunction> CursorFunctions() {
    return {
        {"GetMCPos", Guarded<GetMCPos>},
        {"RegisterMCAnimations", Guarded<RegisterMCAnimations>},
        {"SetMCAnimation", Guarded<SetMCAnimation>},
        {"SetMCColor", Guarded<SetMCColor>},
        {"SetMCEnabled", Guarded<SetMCEnabled>},
        {"SetMCLocked", Guarded<SetMCLocked>},
        {"SetMCPos", Guarded<SetMCPos>},
    };
}
