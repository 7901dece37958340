#pragma once
// The one way script functions read their arguments and push their results. Nothing here raises
// a Lua error or trusts a type. The plain readers never fail: a missing argument reads as 0, false
// or "", a number used as an id or count is truncated toward zero with NaN as 0 and out-of-range
// values clamped, texts end at their first zero byte. The readers that answer std::optional say in
// their name what they refuse:
//   Name      no string or number (a name that was not given is no name, while "" is one)
//   Finite    NaN, the infinities and numbers beyond the float range
//   Given     anything that is not a number (or a string Lua reads as one)
#include "common/Vector.h"
#include "script/ScriptArgs.h"

#include <optional>
#include <string>
#include <vector>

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
    // The number as a float; beyond the float range it becomes an infinity, NaN stays NaN.
    float Float(int index) const;
    bool Bool(int index) const;  // the truth of the value: nil and false are false
    // A string up to its first zero byte, or a number as Lua writes it; "" for anything else.
    std::string Text(int index) const;
    // Text as UTF-16 (invalid UTF-8 bytes become U+FFFD).
    std::u16string WideText(int index) const;

    // Text, but nothing for what is neither a string nor a number.
    std::optional<std::string> Name(int index) const;
    // The number when it is one and not NaN (infinities pass).
    std::optional<double> GivenNumber(int index) const;
    // The float when it is finite. What is not a number reads as 0, so it passes as 0.
    std::optional<float> FiniteFloat(int index) const;
    // FiniteFloat, but nothing for what is not a number.
    std::optional<float> GivenFiniteFloat(int index) const;
    // The number truncated toward zero, as a float; nothing for NaN and what lies beyond the float
    // range. What is not a number reads as 0.
    std::optional<float> WholeFloat(int index) const;
    // WholeFloat, but nothing for what is not a number.
    std::optional<float> GivenWholeFloat(int index) const;
    // True when Float of every argument from `first` to `last` is finite (missing ones read as 0).
    bool AllFinite(int first, int last) const;
    // (x, y) pairs from argument `first` on, one for every pair that starts before the last
    // argument, so a trailing unpaired argument is ignored. Nothing when a coordinate is not finite.
    std::optional<std::vector<Vector>> Points(int first) const;
    // A 0-255 colour channel: the low 8 bits of the number truncated toward zero, 0 for NaN and
    // the infinities.
    float ColorChannel(int index) const;
    // The values a cue carries, from argument `first` on: numbers (and strings Lua reads as
    // numbers) as doubles, other strings as text, booleans as the numbers 1 and 0; nil and the
    // other types are left out and the later values move up.
    ScriptArgs CueValues(int first) const;
    // CueValues, but booleans stay booleans (tested first), as the network cues carry them.
    ScriptArgs CueValuesKeepingBooleans(int first) const;

private:
    ScriptArgs Values(int first, bool keepBooleans) const;

    lua_State* L_;
    int count_;
};

// [-0, +1] The results every family pushes; each returns the count pushed.
int PushNil(lua_State* L);
int PushNumber(lua_State* L, double value);
int PushBool(lua_State* L, bool value);
int PushText(lua_State* L, const std::string& text);
int PushXY(lua_State* L, double x, double y);  // [-0, +2]
int PushXY(lua_State* L, Vector v);            // [-0, +2] x and y
// [-0, +1] The id of an object just made, or nil for 0 (nothing was made).
int PushId(lua_State* L, int id);

// Truncation toward zero with NaN as 0 and the ends of the int range for what lies beyond them.
int TruncateToInt(double value);
