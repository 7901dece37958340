#pragma once
// The decoder's promise, checked on any input; shared by the unit tests and the fuzzer.
#include "net/NetCueMessage.h"

#include <cstdio>
#include <span>
#include <string>

// Each value with its type: "7(double) true(bool) ok(string)".
inline std::string CueValuesText(const ScriptArgs& values) {
    std::string text;
    for (const boost::any& value : values) {
        if (!text.empty()) text += " ";
        if (const double* number = boost::any_cast<double>(&value)) {
            char digits[40];
            std::snprintf(digits, sizeof digits, "%.17g", *number);
            text += std::string(digits) + "(double)";
        } else if (const bool* truth = boost::any_cast<bool>(&value)) {
            text += *truth ? "true(bool)" : "false(bool)";
        } else if (const std::string* string = boost::any_cast<std::string>(&value)) {
            text += *string + "(string)";
        } else {
            text += "(other)";
        }
    }
    return text;
}

// "" when the body is rejected, or accepted as a cue that encodes back to a message no longer than
// the body was (nothing is made from nothing) and that decodes to the same cue; otherwise what
// went wrong.
inline std::string CheckDecodeRoundTrip(std::span<const unsigned char> body) {
    const std::optional<DecodedCue> decoded = DecodeCueMessage(body);
    if (!decoded) return "";
    const std::optional<OutMessage> again = EncodeCueMessage(decoded->cue, decoded->values);
    if (!again) return "an accepted cue does not encode";
    if (again->length - 4 > body.size()) return "the cue grew on the way through";
    const std::optional<DecodedCue> twice =
        DecodeCueMessage(std::span<const unsigned char>(again->buffer.get() + 4, again->length - 4));
    if (!twice) return "an encoded cue does not decode";
    if (twice->cue != decoded->cue || CueValuesText(twice->values) != CueValuesText(decoded->values))
        return "the cue changed on the way through";
    return "";
}
