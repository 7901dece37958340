#pragma once
// Only .cpp files include this: it brings in Lua.
#include <lua.hpp>

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace detail {

template <typename F>
int RunProtectedBody(lua_State* L) {
    F* body = static_cast<F*>(lua_touserdata(L, 1));
    lua_pop(L, 1);
    (*body)(L);
    return 0;
}

}  // namespace detail

// [-0, +(0|1)] Runs body(L) in protected mode, so no Lua API call inside it can reach the panic
// function: the lookup of a global under a strict metatable, an allocation failure, a Lua error of
// the called function. Returns the Lua status; on failure the error value is left on top of the
// stack, which is otherwise as it was. The body must leave the stack as it found it.
template <typename F>
int ProtectedCall(lua_State* L, F&& body) {
    using Body = std::remove_reference_t<F>;
#ifndef NDEBUG
    const int top = lua_gettop(L);
#endif
    const int status = lua_cpcall(L, &detail::RunProtectedBody<Body>, &body);
    assert(lua_gettop(L) == top + (status != 0 ? 1 : 0));
    return status;
}

// The text of an error value: strings and numbers as Lua writes them, anything else described by
// its type, since error() accepts any value. A string ends at its first zero byte, as every text
// the box shows does, and after at most `maxLength` bytes. [-0, +0]
inline std::string ErrorValueText(lua_State* L, int index, size_t maxLength) {
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING) {
        const char* text = lua_tostring(L, index);
        return std::string(text, strnlen(text, maxLength));
    }
    if (type == LUA_TNUMBER) {
        // Formatted here, as Lua writes numbers: lua_tolstring would turn the value itself into a
        // string and may allocate outside a protected call.
        char text[64];
        std::snprintf(text, sizeof text, LUA_NUMBER_FMT, lua_tonumber(L, index));
        return text;
    }
    return std::string("(error object is a ") + lua_typename(L, type) + " value)";
}
