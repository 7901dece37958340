/*
 * Checks the byte form of a cue, a name with a list of script values, in both directions. A table
 * of byte strings pins the encoder, the decoder is fed the encoder's own output, and the limits,
 * shortened messages and random damage probe what is refused. A message begins with its total
 * length in four bytes, lowest first, which the decoder does not take, so the tests strip it
 * first. Then come the name, the value count, the type bytes and the values.
 */
#include "net/NetCueMessage.h"
#include "tests/support/CueMessageCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    // Each byte is two hex digits and a separator, so the index moves by three; the condition lets
    // the last pair go without a trailing space.
    for (size_t at = 0; at + 1 < hex.size(); at += 3)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

// A refused cue comes back as no bytes, so a comparison fails cleanly where dereferencing the
// empty optional would be undefined.
Bytes Encode(const std::string& cue, const ScriptArgs& values) {
    const std::optional<OutMessage> message = EncodeCueMessage(cue, values);
    if (!message) return {};
    return Bytes(message->buffer.get(), message->buffer.get() + message->length);
}

// Needs at least the four length bytes: subspan(4) of a shorter vector, such as Encode's empty
// result for a refused cue, is undefined.
std::optional<DecodedCue> DecodeBody(const Bytes& message) {
    return DecodeCueMessage(std::span<const unsigned char>(message).subspan(4));
}

struct Encoding {
    const char* label;
    std::string cue;
    ScriptArgs values;
    const char* hex;
};

TEST(NetCueMessage, EncodesByteForByte) {
    // Types are packed two bits each, lowest first: 1 number, 2 boolean, 3 string, 0 nothing. For
    // "Hit" that is 1 + 2 * 4 + 3 * 16 = 57 = 0x39, and the leading 0x16 is 22, the size of the
    // entire message including its own four bytes.
    const std::vector<Encoding> encodings = {
        {"a number, a boolean and a string",
         "Hit",
         {2.5, true, std::string("ok")},
         "16 00 00 00 03 48 69 74 03 39 00 00 00 00 00 00 04 40 01 02 6f 6b"},
        {"no values: one zero type byte", "A", {}, "08 00 00 00 01 41 00 00"},
        {"four values fill one type byte", "", {true, false, true, false}, "0b 00 00 00 00 04 aa 01 00 01 00"},
        {"a fifth value starts a second type byte",
         "",
         {true, true, true, true, std::string("x")},
         "0e 00 00 00 00 05 aa 03 01 01 01 01 01 78"},
        {"eight values take two type bytes",
         "",
         {true, true, true, true, true, true, true, true},
         "10 00 00 00 00 08 aa aa 01 01 01 01 01 01 01 01"},
        {"an unsigned int is carried as nothing", "U", {5u, 7}, "10 00 00 00 01 55 02 04 00 00 00 00 00 00 1c 40"},
        {"an empty string is its zero length byte", "E", {std::string()}, "09 00 00 00 01 45 01 03 00"},
        {"float, long and unsigned char are numbers",
         "",
         {0.5f, 1L, static_cast<unsigned char>(2)},
         "1f 00 00 00 00 03 15 00 00 00 00 00 00 e0 3f 00 00 00 00 00 00 f0 3f 00 00 00 00 00 00 00 40"},
    };
    for (const Encoding& encoding : encodings) {
        EXPECT_EQ(Encode(encoding.cue, encoding.values), FromHex(encoding.hex)) << encoding.label;
    }
}

TEST(NetCueMessage, DecodesWhatItEncodedAsDoublesBooleansAndStrings) {
    const std::optional<DecodedCue> decoded = DecodeBody(Encode("Mixed", {7, 5u, true, std::string(), -0.25}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->cue, "Mixed");
    // The unsigned int left no entry; the int arrives as a double.
    EXPECT_EQ(CueValuesText(decoded->values), "7(double) true(bool) (string) -0.25(double)");
    // Bytes after the last value are ignored.
    Bytes longer = Encode("Mixed", {1});
    // The length prefix still gives the old size; DecodeBody drops it, so the decoder just sees
    // three surplus bytes.
    longer.insert(longer.end(), {9, 9, 9});
    ASSERT_TRUE(DecodeBody(longer));
    EXPECT_EQ(CueValuesText(DecodeBody(longer)->values), "1(double)");
}

TEST(NetCueMessage, TheLimitsFitAndWhatLiesBeyondThemIsRefusedWhole) {
    const std::string longest(kMaxCueTextLength, 'w');
    const ScriptArgs widest(kMaxCueValues, longest);
    const std::optional<OutMessage> largest = EncodeCueMessage(longest, widest);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->length, kMaxCueMessageLength);
    const Bytes largestBytes(largest->buffer.get(), largest->buffer.get() + largest->length);
    const std::optional<DecodedCue> decoded = DecodeBody(largestBytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->cue, longest);
    EXPECT_EQ(decoded->values.size(), kMaxCueValues);
    EXPECT_EQ(Encode("", {}).size(), kMinCueMessageLength);

    // One step past each limit: a name one character too long, a string value one too long, then
    // one value too many.
    EXPECT_FALSE(EncodeCueMessage(longest + "w", {}));
    EXPECT_FALSE(EncodeCueMessage("Cue", {longest + "w"}));
    EXPECT_FALSE(EncodeCueMessage("Cue", ScriptArgs(kMaxCueValues + 1, 1)));
}

TEST(NetCueMessage, AMessageCutShortAtAnyFieldIsRejected) {
    // Every kind of field: name length and bytes, count, type bytes, a number, a boolean, a
    // string's length and bytes.
    const Bytes message = Encode("Cut", {1.5, true, std::string("text")});
    const std::span<const unsigned char> body = std::span<const unsigned char>(message).subspan(4);
    // Stops one short of the full size, so every proper prefix is tried, the empty one included.
    for (size_t size = 0; size < body.size(); ++size) {
        EXPECT_FALSE(DecodeCueMessage(body.first(size))) << "cut to " << size << " bytes";
    }
    EXPECT_TRUE(DecodeCueMessage(body));
    // Counts that claim more than is there.
    EXPECT_FALSE(DecodeCueMessage(FromHex("ff 41 00 00")));        // a name of 255 bytes
    EXPECT_FALSE(DecodeCueMessage(FromHex("00 ff 00")));           // 255 values, one type byte
    EXPECT_FALSE(DecodeCueMessage(FromHex("00 01 03 ff 41 41")));  // a string of 255 bytes
}

// Random inputs and damaged messages: the decoder never reads outside them, and what it accepts
// encodes back to a message that decodes to the same cue.
TEST(NetCueMessage, RandomAndDamagedBodiesDecodeSafely) {
    std::mt19937 random(7101);
    const std::vector<Bytes> seeds = {Encode("Hit", {2.5, true, std::string("ok")}), Encode("", {}),
                                      Encode("Many", ScriptArgs(9, std::string("abc")))};
    for (int round = 0; round < 20000; ++round) {
        Bytes body;
        if (round % 2 == 0) {
            body.resize(random() % 64);
            for (unsigned char& byte : body) byte = static_cast<unsigned char>(random());
        } else {
            const Bytes& seed = seeds[random() % seeds.size()];
            body.assign(seed.begin() + 4, seed.end());
            // One to three bytes are overwritten, possibly with the value they had; the emptiness
            // test keeps the modulo from dividing by zero.
            for (int flips = 1 + random() % 3; flips > 0 && !body.empty(); --flips)
                body[random() % body.size()] = static_cast<unsigned char>(random());
            // The new size lies between 0 and three above the old one: a body of 3 bytes ends with
            // 0 to 6, cut short or padded with zeros.
            body.resize(random() % (body.size() + 4));
        }
        const std::string failure = CheckDecodeRoundTrip(body);
        ASSERT_EQ(failure, "") << "round " << round;
    }
}

}  // namespace
