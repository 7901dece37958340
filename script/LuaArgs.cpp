#include "script/LuaArgs.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    if (value <= low) return std::numeric_limits<int>::min();
    if (value >= high) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

LuaArgs::LuaArgs(lua_State* L) : L_(L), count_(lua_gettop(L)) {}

bool LuaArgs::IsNumber(int index) const { return index <= count_ && lua_isnumber(L_, index); }

bool LuaArgs::IsText(int index) const {
    if (index > count_) return false;
    const int type = lua_type(L_, index);
    return type == LUA_TSTRING || type == LUA_TNUMBER;
}

bool LuaArgs::IsBoolean(int index) const { return index <= count_ && lua_type(L_, index) == LUA_TBOOLEAN; }

int LuaArgs::Int(int index) const { return TruncateToInt(Number(index)); }

double LuaArgs::Number(int index) const { return index <= count_ ? lua_tonumber(L_, index) : 0.0; }

float LuaArgs::Float(int index) const {
    const double value = Number(index);
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    constexpr double limit = std::numeric_limits<float>::max();
    if (value > limit) return std::numeric_limits<float>::infinity();
    if (value < -limit) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::optional<float> LuaArgs::FiniteFloat(int index) const {
    const float value = Float(index);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> LuaArgs::WholeFloat(int index) const {
    const double value = std::trunc(Number(index));
    if (!(std::abs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(value);
}

bool LuaArgs::Bool(int index) const { return index <= count_ && lua_toboolean(L_, index); }

std::string LuaArgs::Text(int index) const {
    if (index > count_) return std::string();
    const int type = lua_type(L_, index);
    if (type == LUA_TSTRING) return std::string(lua_tostring(L_, index));  // up to the first zero byte
    if (type == LUA_TNUMBER) {
        char text[64];
        std::snprintf(text, sizeof text, LUA_NUMBER_FMT, lua_tonumber(L_, index));
        return text;
    }
    return std::string();
}

int PushNil(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

int PushText(lua_State* L, const std::string& text) {
    // Copied first: the push may run a collection step, whose finalizers may run script functions
    // that replace or free the very string passed in (an object's variable, a name).
    const std::string copy = text;
    lua_pushlstring(L, copy.data(), copy.size());
    return 1;
}

int PushXY(lua_State* L, double x, double y) {
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    return 2;
}
