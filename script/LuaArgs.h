#pragma once
// The one way script functions read their arguments. Nothing here raises a Lua error or trusts a
// type: a missing argument reads as 0, false or "", a number used as an id or count is truncated
// toward zero with NaN as 0 and out-of-range values clamped, texts end at their first zero byte.
#include <optional>
#include <string>

struct lua_State;

class LuaArgs {
public:
    explicit LuaArgs(lua_State* L);

    int Count() const { return count_; }
    // lua_isnumber: a number, or a string Lua reads as one.
    bool IsNumber(int index) const;
    // A Lua string or number: what lua_isstring says, without converting anything in place.
    bool IsText(int index) const;
    bool IsBoolean(int index) const;

    // Truncated toward zero to a 32-bit int.
    int Int(int index) const;
    int Id(int index) const { return Int(index); }
    double Number(int index) const;  // 0 for what is not a number
    float Float(int index) const;
    // The float when it is finite; nothing for NaN, the infinities and numbers beyond the float
    // range, which no position, size or colour may take. What is not a number reads as 0.
    std::optional<float> FiniteFloat(int index) const;
    // The number truncated toward zero, as a float; nothing for NaN and what lies beyond the
    // float range. What is not a number reads as 0.
    std::optional<float> WholeFloat(int index) const;
    bool Bool(int index) const;  // the truth of the value: nil and false are false
    // A string up to its first zero byte, or a number as Lua writes it; "" for anything else.
    std::string Text(int index) const;

private:
    lua_State* L_;
    int count_;
};

// [-0, +1] The results every family pushes; each returns the count pushed.
int PushNil(lua_State* L);
int PushText(lua_State* L, const std::string& text);
int PushXY(lua_State* L, double x, double y);  // [-0, +2]

// Truncation toward zero with NaN as 0 and the ends of the int range for what lies beyond them.
int TruncateToInt(double value);
