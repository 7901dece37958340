/*
 * Runs the two converters between UTF-8 and UTF-16 over tables of input and expected output. They
 * differ on bad input: decoding puts U+FFFD and stops at a NUL, while encoding puts "?" and
 * carries a NUL through.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char16_t Bad = 0xFFFD;

// A cut-off but valid start such as E2 82 gives one replacement. ED A0 80 gives three, because A0
// cannot follow ED and each byte then fails alone.
TEST(Utf8ToUtf16, DecodesAndReplacesEachMaximalSubpart) {
    // The literal split before "A" ends the hex escape there, which would otherwise take the A as
    // another digit.
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        {std::string("a\0b", 3), u"a"},
        {std::string("\xE2\x82\0b", 4), {Bad}},
        {"\x80", {Bad}},
        {"\xFF\xF5", {Bad, Bad}},
        {"\xC0\xAF", {Bad, Bad}},                    // overlong '/'
        {"\xE0\x80\xAF", {Bad, Bad, Bad}},           // overlong '/'
        {"\xF0\x8F\xBF\xBF", {Bad, Bad, Bad, Bad}},  // overlong U+FFFF
        {"\xED\xA0\x80", {Bad, Bad, Bad}},           // surrogate D800
        {"\xF4\x90\x80\x80", {Bad, Bad, Bad, Bad}},  // above U+10FFFF
        {"\xE2\x82", {Bad}},
        {"\xE2\x82x", {Bad, u'x'}},
        {"\xF0\x9F\x98"
         "A\xC3",
         {Bad, u'A', Bad}},
        {"\xC3\xC3\xA9", {Bad, u'\u00E9'}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::Utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
}

TEST(Utf16ToUtf8, EncodesAndReplacesUnpairedSurrogates) {
    const struct {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"abc", "abc"},
        {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
        {{0xD83D, u'x'}, "?x"},
        {{0xDE00}, "?"},
        {{u'a', 0xD83D}, "a?"},
        {{0xDE00, 0xD83D}, "??"},
        {{0xD83D, 0xD83D, 0xDE00}, "?\xF0\x9F\x98\x80"},
        {{u'a', 0, u'b'}, std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::Utf16ToUtf8(c.utf16), c.utf8) << testing::PrintToString(c.utf8);
}

}  // namespace
