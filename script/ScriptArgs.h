#pragma once
// The values a cue carries to its listeners, in order. Producers put int, long, unsigned int,
// float, double, bool or std::string in it; types Lua cannot take are skipped on delivery.
#include <boost/any.hpp>
#include <optional>
#include <string>
#include <vector>

using ScriptArgs = std::vector<boost::any>;

// Type tests in the order delivery applies them: the number types, then text, then truth values.
// The number, when the value holds one of the number types; each type is tested once.
std::optional<double> AnyNumber(const boost::any& value);
bool AnyIsString(const boost::any& value);
bool AnyIsBoolean(const boost::any& value);
// Call only after the matching test succeeded.
std::string AnyToString(const boost::any& value);
bool AnyToBool(const boost::any& value);
