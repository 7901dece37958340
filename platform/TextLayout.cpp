/*
 * Turns UTF-16 text into glyph positions, caret edges, caret hits and word starts. LayoutText
 * splits the text into lines and walks each one twice, first for its width and then to place
 * glyphs, while MeasureLine walks its whole input once as a single line. Both go through WalkLine,
 * which takes characters from CharacterAt and advances from AdvanceAt, so a change to either
 * shifts drawing and caret together. HitTest works on the edges MeasureLine returns and needs no
 * font. AnalyseWords stands apart, classifying units without measuring. No state is kept between
 * calls.
 */
#include "platform/TextLayout.h"

#include "platform/Font.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsLineBreak(char16_t unit) { return unit == u'\n' || unit == u'\r'; }

// One character of a text: its code and the units it takes.
struct Character {
    char32_t code;
    int units;
};

// Needs i below text.size(). A pair joins ten bits from each unit: D83D DE00 gives 0x10000 + (0x3D
// << 10) + 0x200 = 0x1F600. At least one unit is always taken, so a walk over broken text still
// ends.
Character CharacterAt(std::u16string_view text, size_t i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        return {0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), 2};
    }
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return {kReplacement, 1};
    return {unit, 1};
}

// The pen's advance for a character at pen position x: the one rule that drawing and measuring share.
int AdvanceAt(Font& font, char32_t code, int x, unsigned format) {
    if (code == u'\t') {
        if (!(format & dt::ExpandTabs)) return font.Advance(u' ');
        // At least 1, since the next line divides by it; 64 bits keep the next stop from
        // overflowing when x is near the int limit.
        const int64_t tab = std::max(font.TabWidth(), 1);
        // With a tab width of 32, x = 40 advances 24 to reach 64; x = 32 already stands on a stop
        // and advances a full 32 to the next.
        return ClampToInt((x / tab + 1) * tab - x);
    }
    // Line breaks left in a single line end up here too, so they take no width.
    if (code < 0x20 || code == 0x7F) return 0;
    return font.Advance(code);
}

bool Visible(char32_t code) { return code > 0x20 && code != 0x7F; }

// Walks one line from x = 0 and calls visit(character, first unit, x, advance) for each character.
template <typename Visit>
int WalkLine(Font& font, std::u16string_view line, unsigned format, Visit&& visit) {
    int x = 0;
    for (size_t i = 0; i < line.size();) {
        const Character character = CharacterAt(line, i);
        const int advance = AdvanceAt(font, character.code, x, format);
        visit(character, i, x, advance);
        // The visitor has already seen x as the leading edge; moving the pen earlier would shift
        // every glyph and caret edge by one character.
        x = SaturatedAdd(x, advance);
        i += static_cast<size_t>(character.units);
    }
    return x;
}

// The lines of a text: split at "\r\n", "\n" and "\r", or the whole text for a single line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text, unsigned format) {
    std::vector<std::u16string_view> lines;
    if (format & dt::SingleLine) {
        lines.push_back(text);
        return lines;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i])) continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the '\n' of "\r\n", which would otherwise end a second, empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // The rest after the last break, even when empty: "a\n" gives two lines and an empty text
    // gives one, so the result never lacks a line.
    lines.push_back(text.substr(start));
    return lines;
}

int SaturatedMul(int a, size_t b) {
    // Capping b at INT_MAX keeps the product within 2^62 in magnitude, so it fits 64 bits before
    // the clamp.
    return ClampToInt(int64_t{a} * static_cast<int64_t>(std::min<size_t>(b, INT_MAX)));
}

// Floor division, so that a block larger than its rectangle is centred the same way as a smaller
// one; the shift cannot overflow where a negation of the int range's lower end would.
int HalfOf(int value) { return value >> 1; }

int LineLeft(const Rect& rect, int width, unsigned format) {
    if (format & dt::Center) return SaturatedAdd(rect.left, HalfOf(SaturatedSub(RectWidth(rect), width)));
    if (format & dt::Right) return SaturatedSub(rect.right, width);
    return rect.left;
}

int BlockTop(const Rect& rect, int height, unsigned format) {
    if (format & dt::VCenter) return SaturatedAdd(rect.top, HalfOf(SaturatedSub(RectHeight(rect), height)));
    if (format & dt::Bottom) return SaturatedSub(rect.bottom, height);
    return rect.top;
}

bool IsWhiteSpace(char16_t unit) {
    return unit == u' ' || unit == u'\t' || IsLineBreak(unit) || unit == 0x0B || unit == 0x0C || unit == 0xA0 ||
           unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F ||
           unit == 0x205F || unit == 0x3000;
}

// Letters and digits beyond ASCII count as word characters too, so accented words stay whole.
bool IsWordCharacter(char16_t unit) {
    // Surrogates pass the last test, so a character outside the Basic Multilingual Plane counts as
    // part of a word. 0xD7 and 0xF7 are the multiplication and division signs, standing among the
    // accented letters.
    return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
           unit == u'_' ||
           (unit >= 0xC0 && unit != 0xD7 && unit != 0xF7 && !IsWhiteSpace(unit) &&
            !(unit >= 0x2000 && unit <= 0x2BFF) && !(unit >= 0x3000 && unit <= 0x303F));
}

enum class WordClass { Space, Word, Other };

WordClass ClassOf(char16_t unit) {
    if (IsWhiteSpace(unit)) return WordClass::Space;
    if (IsWordCharacter(unit)) return WordClass::Word;
    return WordClass::Other;
}

}  // namespace

void LayoutText(Font& font, std::u16string_view text, const Rect& rect, unsigned format, TextLayout& layout) {
    layout.glyphs.clear();
    const std::vector<std::u16string_view> lines = SplitLines(text, format);
    const int lineHeight = font.Height();
    const int top = BlockTop(rect, SaturatedMul(lineHeight, lines.size()), format);
    layout.bounds = {};
    bool first = true;
    for (size_t row = 0; row < lines.size(); ++row) {
        // The width must be known before the left edge can be set, hence a walk that places
        // nothing.
        const int width = WalkLine(font, lines[row], format, [](const Character&, size_t, int, int) {});
        const int left = LineLeft(rect, width, format);
        const int lineTop = SaturatedAdd(top, SaturatedMul(lineHeight, row));
        const int baseline = SaturatedAdd(lineTop, font.Ascent());
        // x counts from the line's start and left is added only on placing, so tab stops do not
        // depend on the alignment or the rectangle.
        WalkLine(font, lines[row], format, [&](const Character& character, size_t, int x, int) {
            if (Visible(character.code)) layout.glyphs.push_back({character.code, SaturatedAdd(left, x), baseline});
        });
        const Rect line{left, lineTop, SaturatedAdd(left, width), SaturatedAdd(lineTop, lineHeight)};
        // The first line replaces the empty box; merging with it would stretch the bounds to x =
        // 0.
        if (first) {
            layout.bounds = line;
            first = false;
        } else {
            layout.bounds = {std::min(layout.bounds.left, line.left), layout.bounds.top,
                             std::max(layout.bounds.right, line.right), line.bottom};
        }
    }
}

// Line breaks are not split here: they are zero-width characters that still have their own
// entries, so indices match the text's units.
CaretEdges MeasureLine(Font& font, std::u16string_view text, unsigned format) {
    CaretEdges edges;
    edges.leading.resize(text.size());
    edges.trailing.resize(text.size());
    edges.width = WalkLine(font, text, format, [&](const Character& character, size_t first, int x, int advance) {
        for (size_t unit = first; unit < first + static_cast<size_t>(character.units); ++unit) {
            edges.leading[unit] = x;
            edges.trailing[unit] = SaturatedAdd(x, advance);
        }
    });
    return edges;
}

CaretHit HitTest(const CaretEdges& edges, int x) {
    const int count = static_cast<int>(edges.leading.size());
    if (count == 0) return {};
    if (x < 0) return {0, false};
    if (x >= edges.width) return {count - 1, true};
    for (int i = 0; i < count; ++i) {
        const int leading = edges.leading[i];
        const int trailing = edges.trailing[i];
        // A zero-width character has equal edges and never matches. Both units of a surrogate pair
        // match, and the search returns the first.
        if (x >= leading && x < trailing) {
            // The half is rounded up: for edges 10 and 15 it is (5 + 1) / 2 = 3, so x = 12 is
            // leading and x = 13 trailing. A character one pixel wide is always hit as leading.
            return {i, int64_t{x} - leading >= (int64_t{trailing} - leading + 1) / 2};
        }
    }
    // Only zero-width characters stand at x: the last of them.
    return {count - 1, true};
}

std::vector<CharAttributes> AnalyseWords(std::u16string_view text) {
    std::vector<CharAttributes> attributes(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const WordClass kind = ClassOf(text[i]);
        attributes[i].whiteSpace = kind == WordClass::Space;
        // The second unit of a surrogate pair continues its character.
        const bool continues = i > 0 && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1]);
        // A stop falls where the class changes to something other than space: "ab, c" has stops at
        // 0, 2 and 4.
        attributes[i].wordStop = kind != WordClass::Space && !continues && (i == 0 || ClassOf(text[i - 1]) != kind);
    }
    return attributes;
}

}  // namespace platform
