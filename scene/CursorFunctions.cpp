// The software mouse cursor: its animations, position, tint, visibility and the rectangle the
// system cursor is held to.
#include "app/Globals.h"
#include "platform/Framework.h"
#include "scene/MouseCursor.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Nothing for what is not a number, and for NaN and numbers beyond the float range.
std::optional<float> FiniteAt(const LuaArgs& args, int index) {
    return args.IsNumber(index) ? args.FiniteFloat(index) : std::nullopt;
}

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

}  // namespace

int ScriptManager::SetMCEnabled(lua_State* L) {
    const LuaArgs args(L);
    MouseCursorEnabled = args.Bool(1);
    return 0;
}

int ScriptManager::SetMCPos(lua_State* L) {
    const LuaArgs args(L);
    const auto x = FiniteAt(args, 1), y = FiniteAt(args, 2);
    if (!TheMouseCursor || !x || !y) return 0;
    TheMouseCursor->SetPosition({*x, *y, 0});
    // The system cursor goes there too, so the next frame move reads the same point back.
    platform::SetCursorPos({TruncateToInt(*x), TruncateToInt(*y)});
    return 0;
}

int ScriptManager::GetMCPos(lua_State* L) {
    if (!TheMouseCursor) return PushNil(L);
    lua_pushnumber(L, TheMouseCursor->position.x);
    lua_pushnumber(L, TheMouseCursor->position.y);
    return 2;
}

int ScriptManager::SetMCColor(lua_State* L) {
    const LuaArgs args(L);
    const bool withAlpha = args.Count() == 4;
    for (int index = 1; index <= (withAlpha ? 4 : 3); ++index)
        if (!args.IsNumber(index) || std::isnan(args.Number(index))) return 0;
    if (TheMouseCursor)
        TheMouseCursor->SetColor(args.Float(1), args.Float(2), args.Float(3), withAlpha ? args.Float(4) : 255.0f);
    return 0;
}

int ScriptManager::SetMCAnimation(lua_State* L) {
    const LuaArgs args(L);
    if (TheMouseCursor && args.IsText(1)) TheMouseCursor->SetAnimation(args.Text(1));
    return 0;
}

int ScriptManager::RegisterMCAnimations(lua_State* L) {
    const LuaArgs args(L);
    if (!TheMouseCursor) return 0;
    for (int index = 1; index <= args.Count(); ++index)
        if (args.IsText(index)) TheMouseCursor->RegisterAnimation(args.Text(index));
    TheMouseCursor->LoadTextures();
    return 0;
}

int ScriptManager::SetMCLocked(lua_State* L) {
    const LuaArgs args(L);
    platform::ClipCursor(args.Bool(1) ? std::optional(LockRectangle(args)) : std::nullopt);
    return 0;
}

std::vector<ScriptFunction> CursorFunctions() {
    using S = ScriptManager;
    return {
        {"GetMCPos", Guarded<S::GetMCPos>},
        {"RegisterMCAnimations", Guarded<S::RegisterMCAnimations>},
        {"SetMCAnimation", Guarded<S::SetMCAnimation>},
        {"SetMCColor", Guarded<S::SetMCColor>},
        {"SetMCEnabled", Guarded<S::SetMCEnabled>},
        {"SetMCLocked", Guarded<S::SetMCLocked>},
        {"SetMCPos", Guarded<S::SetMCPos>},
    };
}
