#pragma once
// Only .cpp files include this: it brings in Lua.
#include <lua.hpp>

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace detail {

// The body of a protected call, behind one C function that every call shares.
struct ProtectedBody {
    void (*run)(void* body, lua_State* L);
    void* body;
};

inline int RunProtectedBody(lua_State* L) {
    const auto* body = static_cast<const ProtectedBody*>(lua_touserdata(L, 1));
    lua_pop(L, 1);
    body->run(body->body, L);
    return 0;
}

// The registry key of RunProtectedBody, once it is stored there.
inline char protectedBodyKey;

}  // namespace detail

// [-0, +0] Stores the function every protected call runs in the registry, so a call need not make
// a new closure (lua_cpcall makes one per call, an allocation and later a collection each time).
// Itself protected; without it the calls still work, through lua_cpcall.
inline void PrepareProtectedCalls(lua_State* L) {
    const auto store = [](lua_State* state) {
        lua_pushlightuserdata(state, &detail::protectedBodyKey);
        lua_pushcfunction(state, &detail::RunProtectedBody);
        lua_rawset(state, LUA_REGISTRYINDEX);
        return 0;
    };
    if (lua_cpcall(L, store, nullptr) != 0) lua_pop(L, 1);
}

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
    detail::ProtectedBody call{[](void* b, lua_State* state) { (*static_cast<Body*>(b))(state); }, &body};
    // Neither the raw lookup nor the two pushes can raise or allocate.
    lua_pushlightuserdata(L, &detail::protectedBodyKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    int status;
    if (lua_iscfunction(L, -1)) {
        lua_pushlightuserdata(L, &call);
        status = lua_pcall(L, 1, 0, 0);
    } else {
        lua_pop(L, 1);
        status = lua_cpcall(L, &detail::RunProtectedBody, &call);
    }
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
