/*
 * Reads values through the pointer form of any_cast, which yields null on a mismatch instead of
 * throwing, so a wrong or empty value ends as nullopt, false or an empty string. Types must match
 * exactly: a const char* does not count as a std::string.
 */
#include "script/ScriptArgs.h"

namespace {

template <typename T>
bool Holds(const boost::any& value) {
    return boost::any_cast<T>(&value) != nullptr;
}

}  // namespace

// The cues the engine raises carry ints and floats most, the scripts' own doubles.
std::optional<double> AnyNumber(const boost::any& value) {
    if (const float* v = boost::any_cast<float>(&value)) return *v;
    if (const int* v = boost::any_cast<int>(&value)) return *v;
    if (const double* v = boost::any_cast<double>(&value)) return *v;
    // Beyond 2^53 a long may be rounded here.
    if (const long* v = boost::any_cast<long>(&value)) return static_cast<double>(*v);
    if (const unsigned char* v = boost::any_cast<unsigned char>(&value)) return *v;
    return std::nullopt;
}

bool AnyIsString(const boost::any& value) { return Holds<std::string>(value); }

bool AnyIsBoolean(const boost::any& value) { return Holds<bool>(value); }

std::string AnyToString(const boost::any& value) {
    const std::string* v = boost::any_cast<std::string>(&value);
    return v ? *v : std::string();
}

bool AnyToBool(const boost::any& value) {
    const bool* v = boost::any_cast<bool>(&value);
    // False also for a non-bool, hence the AnyIsBoolean test first.
    return v && *v;
}
