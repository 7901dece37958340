#pragma once
// Text layout and measurement over a font's advances: where each glyph of a text goes in a
// rectangle, where the caret stands at each position of a line, which position lies under an x,
// and where words begin. Drawing and measuring share the line walk, so they always agree.
//
// Lines break at "\r\n", "\n" and "\r" unless the format has dt::SingleLine; with dt::ExpandTabs a
// tab moves the pen to the next multiple of the font's tab width from the line's start, without it
// a tab is as wide as a space. Other control characters take no room and draw nothing. A surrogate
// pair is one character; an unpaired surrogate is drawn as U+FFFD.
#include "platform/Rect.h"

#include <string_view>
#include <vector>

namespace platform {

class Font;

struct PlacedGlyph {
    char32_t code = 0;
    int x = 0;         // the pen position: the glyph's origin
    int baseline = 0;  // y of the baseline
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Rect bounds;  // the box of all lines: each line as wide as its advances, one font height tall
};

// Fills `layout` (its storage is reused) with the text placed in the rectangle: lines one font
// height apart, aligned left, centred (dt::Center) or right (dt::Right), and the block of lines at
// the top, centred (dt::VCenter) or at the bottom (dt::Bottom). Centring rounds toward the top left.
void LayoutText(Font& font, std::u16string_view text, const Rect& rect, unsigned format, TextLayout& layout);

// The caret edges of a text laid out as one line from x = 0, with the format's tab rule: for each
// UTF-16 unit the x of its character's leading and trailing edge (both units of a surrogate pair
// share them), and the width of the whole line.
struct CaretEdges {
    std::vector<int> leading;
    std::vector<int> trailing;
    int width = 0;
};
CaretEdges MeasureLine(Font& font, std::u16string_view text, unsigned format);

// The character under x on a measured line and whether x lies in its trailing half. Left of the
// line: the first unit, leading; at or right of its end: the last unit, trailing; an empty line
// gives position 0, leading.
struct CaretHit {
    int position = 0;
    bool trailing = false;
};
CaretHit HitTest(const CaretEdges& edges, int x);

// Word stops for moving the caret by words. A word is a run of letters, digits and underscores, or
// a run of other visible characters; a word stop marks the first unit of each word. White space is
// the space, the tab, the line breaks and the other Unicode spaces of the Basic Multilingual Plane.
struct CharAttributes {
    bool wordStop = false;
    bool whiteSpace = false;
};
std::vector<CharAttributes> AnalyseWords(std::u16string_view text);

}  // namespace platform
