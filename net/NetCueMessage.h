#pragma once
// The wire form of a cue between instances, shared by TCP (messages follow each other on the
// stream, framed by their length) and UDP (one message per datagram). Little-endian, packed:
//   u32 total length (these 4 bytes included) | u8 N | N name bytes | u8 C | T type bytes | values
// T is 1 for no values, else C / 4 rounded up; value i's 2-bit type code lies in type byte i / 4 at
// bit 2 * (i % 4): 0 nothing carried, 1 a double (8 bytes), 2 a boolean (1 byte), 3 a string
// (u8 length, then its bytes).
#include "script/ScriptArgs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

constexpr size_t kMaxCueTextLength = 255;  // a cue name, or one string value
constexpr size_t kMaxCueValues = 255;
// The shortest message (no name, no values) and the longest a correct encoder makes (a 255-byte
// name and 255 strings of 255 bytes).
constexpr uint32_t kMinCueMessageLength = 7;
constexpr uint32_t kMaxCueMessageLength = 65605;

// One encoded message. The bytes are shared by every send queue it was handed to.
struct OutMessage {
    std::shared_ptr<const unsigned char[]> buffer;
    uint32_t length = 0;
};

struct DecodedCue {
    std::string cue;
    ScriptArgs values;  // only double, bool and std::string
};

// Nothing for a cue that does not fit the format (a name or string over 255 bytes, more than 255
// values): it is refused whole rather than cut.
std::optional<OutMessage> EncodeCueMessage(const std::string& cue, const ScriptArgs& values);

// `body` is the message after its length field. Nothing when a field runs past its end; bytes
// after the last value are ignored.
std::optional<DecodedCue> DecodeCueMessage(std::span<const unsigned char> body);
