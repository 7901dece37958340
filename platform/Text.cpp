/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Going to UTF-16, the lead byte
 * decides how many bytes follow and which values the second may have, and the collected code is
 * then written as one or two units. Going back, surrogate pairs are joined before encoding. Broken
 * input is replaced in the output and never reported to the caller.
 */
#include "platform/Text.h"

namespace platform {
namespace {

constexpr char16_t Replacement = u'\uFFFD';

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// What a lead byte starts. The second byte has its own range because the narrower ranges after
// E0, ED, F0 and F4 exclude overlong forms, surrogates and code points above U+10FFFF.
struct Lead {
    int length;  // 0: the byte starts no sequence
    unsigned char secondMin, secondMax;
    char32_t bits;
};

// E0 and ED are tested before the range E1 to EF, which would otherwise take ED with too wide a
// second byte. Stray continuation bytes, C0, C1 and everything above F4 fall through to length 0.
Lead ClassifyLead(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF, char32_t(byte & 0x1F)};
    if (byte == 0xE0) return {3, 0xA0, 0xBF, 0};
    if (byte == 0xED) return {3, 0x80, 0x9F, 0xD};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF, char32_t(byte & 0x0F)};
    if (byte == 0xF0) return {4, 0x90, 0xBF, 0};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF, char32_t(byte & 0x07)};
    if (byte == 0xF4) return {4, 0x80, 0x8F, 4};
    return {0, 0, 0, 0};
}

void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        // U+1F600 leaves 0xF600 here; its upper ten bits, 0x3D, give D83D and its lower ten,
        // 0x200, give DE00.
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Surrogates are not checked for, so callers must replace them first. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A broken sequence becomes one U+FFFD for its longest valid beginning (its maximal subpart), and
// decoding resumes at the byte that broke it, as the Unicode standard recommends.
std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char16_t>(byte);
            ++i;
            continue;
        }
        const Lead lead = ClassifyLead(byte);
        char32_t code = lead.bits;
        // The lead byte counts as taken even when it starts no sequence, so each round moves on by
        // at least one byte. For E2 82 41 the loop stops with two taken: one U+FFFD goes out and
        // 41 is decoded afresh as 'A'.
        int taken = 1;
        for (; taken < lead.length && i + taken < text.size(); ++taken) {
            const auto next = static_cast<unsigned char>(text[i + taken]);
            const bool inRange = taken == 1 ? next >= lead.secondMin && next <= lead.secondMax : IsContinuation(next);
            if (!inRange) break;
            code = (code << 6) | (next & 0x3F);
        }
        if (taken == lead.length) {
            AppendUtf16(out, code);
        } else {
            out += Replacement;
        }
        i += taken;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            out += '?';
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace platform
