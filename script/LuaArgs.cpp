/*
 * Moves values between the Lua stack and C++. The argument count is fixed at construction and the
 * readers compare their index with it, so a missing argument gets a default without touching the
 * stack. The numeric readers build on Number and differ in how they narrow or refuse its result;
 * the text readers build on Text. CueValues and CueValuesKeepingBooleans share one loop that
 * gathers the remaining arguments. The push functions return how many results they left, which a
 * script function can return to Lua directly.
 */
#include "script/LuaArgs.h"

#include "common/Color.h"
#include "platform/Text.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

// Converting NaN or an out-of-range double to int is undefined in C++, so those cases are settled
// before the cast. 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    if (value <= low) return std::numeric_limits<int>::min();
    if (value >= high) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// Construct this before pushing anything: whatever is on the stack at this moment counts as an
// argument.
LuaArgs::LuaArgs(lua_State* L) : L_(L), count_(lua_gettop(L)) {}

bool LuaArgs::IsNumber(int index) const { return index <= count_ && lua_isnumber(L_, index); }

bool LuaArgs::IsText(int index) const {
    if (index > count_) return false;
    const int type = lua_type(L_, index);
    return type == LUA_TSTRING || type == LUA_TNUMBER;
}

bool LuaArgs::IsBoolean(int index) const { return index <= count_ && lua_type(L_, index) == LUA_TBOOLEAN; }

int LuaArgs::Int(int index) const { return TruncateToInt(Number(index)); }

// lua_tonumber does not alter the stack, so a numeric string is still a string for a later Text or
// IsText.
double LuaArgs::Number(int index) const { return index <= count_ ? lua_tonumber(L_, index) : 0.0; }

// Narrowing a double beyond the float range is undefined in C++, so the limits are compared as
// doubles first.
float LuaArgs::Float(int index) const {
    const double value = Number(index);
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    constexpr double limit = std::numeric_limits<float>::max();
    if (value > limit) return std::numeric_limits<float>::infinity();
    if (value < -limit) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Lua's truth applies: 0 and the empty string are true.
bool LuaArgs::Bool(int index) const { return index <= count_ && lua_toboolean(L_, index); }

std::string LuaArgs::Text(int index) const {
    if (index > count_) return std::string();
    const int type = lua_type(L_, index);
    if (type == LUA_TSTRING) return std::string(lua_tostring(L_, index));  // up to the first zero byte
    if (type == LUA_TNUMBER) {
        // Formatted here, as Lua writes numbers: lua_tolstring would turn the argument itself into
        // a string.
        char text[64];
        std::snprintf(text, sizeof text, LUA_NUMBER_FMT, lua_tonumber(L_, index));
        return text;
    }
    return std::string();
}

std::u16string LuaArgs::WideText(int index) const { return platform::Utf8ToUtf16(Text(index)); }

std::optional<std::string> LuaArgs::Name(int index) const {
    if (!IsText(index)) return std::nullopt;
    return Text(index);
}

// IsNumber must be asked first, since Number alone cannot tell a missing argument from a given 0.
std::optional<double> LuaArgs::GivenNumber(int index) const {
    if (!IsNumber(index)) return std::nullopt;
    const double value = Number(index);
    if (std::isnan(value)) return std::nullopt;
    return value;
}

// The test follows the narrowing, so 1e39, finite as a double, is refused too.
std::optional<float> LuaArgs::FiniteFloat(int index) const {
    const float value = Float(index);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> LuaArgs::GivenFiniteFloat(int index) const {
    return IsNumber(index) ? FiniteFloat(index) : std::nullopt;
}

std::optional<float> LuaArgs::WholeFloat(int index) const {
    // Truncated while still a double: 1.99999999 gives 1, although the nearest float is already 2.
    const double value = std::trunc(Number(index));
    // Written as a negated comparison so that NaN, which compares false, is refused as well.
    if (!(std::abs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<float> LuaArgs::GivenWholeFloat(int index) const {
    return IsNumber(index) ? WholeFloat(index) : std::nullopt;
}

// An empty range, with last below first, counts as finite.
bool LuaArgs::AllFinite(int first, int last) const {
    for (int index = first; index <= last; ++index)
        if (!FiniteFloat(index)) return false;
    return true;
}

std::optional<std::vector<Vector>> LuaArgs::Points(int first) const {
    std::vector<Vector> points;
    // With first = 2 and six arguments, pairs start at 2 and 4 and argument 6 is dropped. No pair
    // at all gives an empty vector, not a refusal.
    for (int index = first; index < count_; index += 2) {
        const auto x = FiniteFloat(index), y = FiniteFloat(index + 1);
        if (!x || !y) return std::nullopt;
        points.push_back(Vector{*x, *y, 0});
    }
    return points;
}

float LuaArgs::ColorChannel(int index) const { return static_cast<float>(ColorByte(Number(index))); }

ScriptArgs LuaArgs::CueValues(int first) const { return Values(first, false); }

ScriptArgs LuaArgs::CueValuesKeepingBooleans(int first) const { return Values(first, true); }

// The number test precedes the text test, so the string "12" becomes the double 12. Arguments 5,
// nil, "a", true yield 5, "a", 1, or 5, "a", true when booleans are kept.
ScriptArgs LuaArgs::Values(int first, bool keepBooleans) const {
    ScriptArgs values;
    for (int index = first; index <= count_; ++index) {
        if (keepBooleans && IsBoolean(index)) {
            values.push_back(Bool(index));
        } else if (IsNumber(index)) {
            values.push_back(Number(index));
        } else if (IsText(index)) {
            values.push_back(Text(index));
        } else if (IsBoolean(index)) {
            values.push_back(Bool(index) ? 1 : 0);
        }
    }
    return values;
}

int PushNil(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

int PushNumber(lua_State* L, double value) {
    lua_pushnumber(L, value);
    return 1;
}

int PushBool(lua_State* L, bool value) {
    lua_pushboolean(L, value);
    return 1;
}

int PushText(lua_State* L, const std::string& text) {
    // Copied first: the push may run a collection step, whose finalizers may run script functions
    // that replace or free the very string passed in (an object's variable, a name).
    const std::string copy = text;
    // Pushed with its length, so zero bytes inside the text survive.
    lua_pushlstring(L, copy.data(), copy.size());
    return 1;
}

int PushXY(lua_State* L, double x, double y) {
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    return 2;
}

int PushXY(lua_State* L, Vector v) { return PushXY(L, v.x, v.y); }

int PushId(lua_State* L, int id) { return id == 0 ? PushNil(L) : PushNumber(L, id); }
