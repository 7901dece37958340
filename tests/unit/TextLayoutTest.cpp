/*
 * Checks text layout, caret edges, hit testing, word stops and font sizes. The layout tests share
 * a fake font of fixed widths, so each expected position can be worked out by hand. LayoutText
 * fills a TextLayout owned by the caller with glyphs and bounds, while MeasureLine gives the caret
 * edges that HitTest then searches. The font tests at the end load real faces and depend on what
 * is installed on the machine.
 */
#include "platform/TextLayout.h"

#include "GuiFakes.h"
#include "platform/Font.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using platform::Rect;
namespace dt = platform::dt;

// Height 14, ascent 11, every character 8 wide, tab stops every 64.
FixedAdvanceFont font;

// Collects the glyphs' left edges in drawing order, so that a whole line can be compared at once.
std::vector<int> Xs(const platform::TextLayout& layout) {
    std::vector<int> xs;
    for (const platform::PlacedGlyph& glyph : layout.glyphs) xs.push_back(glyph.x);
    return xs;
}

// Centring halves the room left over: (100 - 24) / 2 = 38 puts the left edge at 138, and (40 - 14)
// / 2 = 13 puts the top at 63. Right and bottom take the block's size off the far edge: 200 - 24 =
// 176 and 90 - 14 = 76.
TEST(TextLayout, AlignsEachLineAndTheBlockInTheRectangle) {
    struct Case {
        unsigned format;
        Rect bounds;
    };
    const Rect rect{100, 50, 200, 90};  // 100 x 40; "abc" is 24 x 14
    for (const Case& c :
         {Case{dt::Left | dt::Top, {100, 50, 124, 64}}, Case{dt::Center, {138, 50, 162, 64}},
          Case{dt::Right, {176, 50, 200, 64}}, Case{dt::VCenter, {100, 63, 124, 77}},
          Case{dt::Bottom | dt::Right, {176, 76, 200, 90}}, Case{dt::Center | dt::VCenter, {138, 63, 162, 77}}}) {
        platform::TextLayout layout;
        platform::LayoutText(font, u"abc", rect, c.format, layout);
        EXPECT_EQ(layout.bounds, c.bounds) << c.format;
        ASSERT_EQ(layout.glyphs.size(), 3u);
        EXPECT_EQ(layout.glyphs[0].x, c.bounds.left);
        // The baseline lies the font's ascent of 11 below the top of the line.
        EXPECT_EQ(layout.glyphs[0].baseline, c.bounds.top + 11);
    }
    // Centring a block larger than its rectangle rounds toward the top left too.
    platform::TextLayout layout;
    // The room is -1 both ways, and half of it rounds down to -1; division toward zero would give
    // 0.
    platform::LayoutText(font, u"abc", {0, 0, 23, 13}, dt::Center | dt::VCenter, layout);
    EXPECT_EQ(layout.bounds, (Rect{-1, -1, 23, 13}));
}

// Rectangles of any size and place: centring halves the room left, rounding down, whatever it
// is, and every position is held to the int range.
TEST(TextLayout, PlacesAndSizesAtTheEndsOfTheIntRangeStayInIt) {
    struct Case {
        Rect rect;
        unsigned format;
        Rect bounds;
    };
    const int kMin = INT_MIN, kMax = INT_MAX;
    // In the first case the room would be -2^31 - 24, which no int holds. It is held at -2^31
    // before it is halved, so the left edge is -2^30 and not -2^30 - 12. In the last case the left
    // edge stops at kMin and the width is then added to that.
    const Case cases[] = {
        {{0, 0, kMin, 20}, dt::Center, {-(1 << 30), 0, -(1 << 30) + 24, 14}},
        {{0, 0, 80, kMin}, dt::VCenter, {0, -(1 << 30), 24, -(1 << 30) + 14}},
        {{kMax - 10, 0, kMax, 20}, dt::Left, {kMax - 10, 0, kMax, 14}},
        {{0, kMax - 5, 80, kMax}, dt::Top, {0, kMax - 5, 24, kMax}},
        {{kMin, 0, kMin + 10, 20}, dt::Right, {kMin, 0, kMin + 24, 14}},
    };
    for (const Case& c : cases) {
        platform::TextLayout layout;
        platform::LayoutText(font, u"abc", c.rect, c.format, layout);
        EXPECT_EQ(layout.bounds, c.bounds) << c.rect.left << " " << c.rect.right << " " << c.rect.bottom;
    }
    // The glyph past the end of the range stands on its end.
    platform::TextLayout layout;
    platform::LayoutText(font, u"abc", {kMax - 10, 0, kMax, 20}, dt::Left, layout);
    // The third glyph would stand at kMax + 6.
    EXPECT_EQ(Xs(layout), (std::vector<int>{kMax - 10, kMax - 2, kMax}));
    // A line longer than the range ends on its end, tabs and all, and can still be hit.
    FixedAdvanceFont wide(14, 11, 1 << 30);
    // Each character is 2^30 wide, so the second one already ends past the range. The tab and the
    // last "x" are left with no width at kMax, and a hit at kMax - 1 falls on character 1.
    const platform::CaretEdges edges = platform::MeasureLine(wide, u"xx\tx", dt::ExpandTabs);
    EXPECT_EQ(edges.leading, (std::vector<int>{0, 1 << 30, kMax, kMax}));
    EXPECT_EQ(edges.width, kMax);
    EXPECT_EQ(platform::HitTest(edges, kMax - 1).position, 1);
}

TEST(TextLayout, BreaksLinesUnlessSingleLineAndCentresEachLineOnItsOwn) {
    platform::TextLayout layout;
    // A line feed, a carriage return with a line feed and a lone carriage return each make one
    // break, which gives four lines and a height of 4 x 14 = 56. Each line is centred by its own
    // width: 16 gives 42, 32 gives 34 and 8 gives 46. The bounds follow the widest line.
    platform::LayoutText(font, u"ab\ncdef\r\ng\rh", {0, 0, 100, 100}, dt::Center, layout);
    ASSERT_EQ(layout.glyphs.size(), 8u);
    EXPECT_EQ(Xs(layout), (std::vector<int>{42, 50, 34, 42, 50, 58, 46, 46}));
    EXPECT_EQ(layout.glyphs[2].baseline, 14 + 11);
    EXPECT_EQ(layout.glyphs[7].baseline, 3 * 14 + 11);
    EXPECT_EQ(layout.bounds, (Rect{34, 0, 66, 56}));
    // The same layout is passed in again; the new call replaces the glyphs of the last one instead
    // of adding to them.
    platform::LayoutText(font, u"ab\ncd", {0, 0, 100, 100}, dt::SingleLine, layout);
    EXPECT_EQ(Xs(layout), (std::vector<int>{0, 8, 16, 24}));  // the break takes no room
    EXPECT_EQ(layout.bounds, (Rect{0, 0, 32, 14}));
}

TEST(TextLayout, TabsExpandToStopsFromTheLineStartOrAreOneSpace) {
    platform::TextLayout layout;
    // Stops count from the start of the line, not from x = 0. "b" stands at 64, and after it ends
    // at 72 the two tabs lead to 128 and 192; adding the left edge of 10 gives 74 and 202.
    platform::LayoutText(font, u"a\tb\t\tc", {10, 0, 400, 20}, dt::ExpandTabs, layout);
    EXPECT_EQ(Xs(layout), (std::vector<int>{10, 74, 202}));
    // Without ExpandTabs the tab is as wide as one space, so "b" stands at 10 + 8 + 8 = 26.
    platform::LayoutText(font, u"a\tb", {10, 0, 400, 20}, 0, layout);
    EXPECT_EQ(Xs(layout), (std::vector<int>{10, 26}));
    // Spaces take room but are not glyphs to draw.
    platform::LayoutText(font, u"a b", {0, 0, 400, 20}, 0, layout);
    EXPECT_EQ(Xs(layout), (std::vector<int>{0, 16}));
}

// A hit counts as trailing from the middle of a character on. The tab runs from 16 to 64 with its
// middle at 40, so 39 is its leading half and 40 its trailing half. Points beyond either end go to
// the first or last character.
TEST(TextLayout, CaretEdgesAndHitsFollowTheDrawnAdvances) {
    const platform::CaretEdges edges = platform::MeasureLine(font, u"ab\tc", dt::ExpandTabs);
    EXPECT_EQ(edges.leading, (std::vector<int>{0, 8, 16, 64}));
    EXPECT_EQ(edges.trailing, (std::vector<int>{8, 16, 64, 72}));
    EXPECT_EQ(edges.width, 72);
    struct Hit {
        int x;
        int position;
        bool trailing;
    };
    for (const Hit& hit :
         {Hit{-5, 0, false}, Hit{0, 0, false}, Hit{3, 0, false}, Hit{4, 0, true}, Hit{8, 1, false}, Hit{40, 2, true},
          Hit{39, 2, false}, Hit{71, 3, true}, Hit{72, 3, true}, Hit{500, 3, true}}) {
        const platform::CaretHit found = platform::HitTest(edges, hit.x);
        EXPECT_EQ(found.position, hit.position) << hit.x;
        EXPECT_EQ(found.trailing, hit.trailing) << hit.x;
    }
    // An empty line has no character to hit, and the position is 0.
    EXPECT_EQ(platform::HitTest(platform::MeasureLine(font, u"", 0), 10).position, 0);
}

TEST(TextLayout, ASurrogatePairIsOneCharacterAndALoneSurrogateIsReplaced) {
    const std::u16string text = u"a\U0001F600b";
    const platform::CaretEdges edges = platform::MeasureLine(font, text, 0);
    // The edges are indexed by UTF-16 unit, so both halves of the pair repeat the same edges,
    // though the layout below has three glyphs for the four units.
    EXPECT_EQ(edges.leading, (std::vector<int>{0, 8, 8, 16}));
    EXPECT_EQ(edges.trailing, (std::vector<int>{8, 16, 16, 24}));
    platform::TextLayout layout;
    platform::LayoutText(font, text, {0, 0, 100, 20}, 0, layout);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[1].code, U'\U0001F600');
    const std::u16string lone{u'a', char16_t(0xD800), u'b'};
    platform::LayoutText(font, lone, {0, 0, 100, 20}, 0, layout);
    EXPECT_EQ(layout.glyphs[1].code, U'\uFFFD');
}

TEST(TextLayout, WordStopsMarkTheStartOfEveryWordAndWhiteSpaceIsMarked) {
    const std::u16string text = u"hello, wo_rld  42!?";
    const std::vector<platform::CharAttributes> attributes = platform::AnalyseWords(text);
    std::vector<size_t> stops;
    std::vector<size_t> spaces;
    for (size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].wordStop) stops.push_back(i);
        if (attributes[i].whiteSpace) spaces.push_back(i);
    }
    // A run of punctuation is a word of its own: the comma at 5 and "!?" at 17 are stops. The
    // underscore does not split "wo_rld", and white space is never a stop here, so the two spaces
    // lead to 15.
    EXPECT_EQ(stops, (std::vector<size_t>{0, 5, 7, 15, 17}));
    EXPECT_EQ(spaces, (std::vector<size_t>{6, 13, 14}));
    // Accented letters belong to their word.
    const std::vector<platform::CharAttributes> accented = platform::AnalyseWords(u"caf\u00e9 ol\u00e9");
    EXPECT_FALSE(accented[3].wordStop);
    EXPECT_TRUE(accented[5].wordStop);
}

TEST(Font, ArialFindsAMetricCompatibleFaceOfTheCellHeight) {
    const std::unique_ptr<platform::Font> arial = platform::Font::Create(u"Arial", 14, 400);
    ASSERT_TRUE(arial) << "no face for Arial: is fonts-liberation2 installed?";
    EXPECT_TRUE(arial->FamilyName() == "Liberation Sans" || arial->FamilyName() == "Arimo") << arial->FamilyName();
    EXPECT_EQ(arial->Height(), 14);
    // At a height of 14 the ascent is 14 x 1854 / 2288, about 11.3, which becomes 11.
    EXPECT_EQ(arial->Ascent(), 11);  // Arial's cell is 1854 ascent + 434 descent units
    // Liberation Sans has Arial's advances: "W" is wider than "i", digits are all alike.
    EXPECT_GT(arial->Advance(U'W'), arial->Advance(U'i'));
    EXPECT_EQ(arial->Advance(U'0'), arial->Advance(U'8'));
    EXPECT_GT(arial->TabWidth(), 8 * 4);
    const std::unique_ptr<platform::Font> bold = platform::Font::Create(u"Arial", 14, 700);
    ASSERT_TRUE(bold);
    EXPECT_GE(bold->Advance(U'a'), arial->Advance(U'a'));
    // A positive size is the height of the cell, a negative one the size of the em.
    const std::unique_ptr<platform::Font> em = platform::Font::Create(u"Arial", -12, 400);
    ASSERT_TRUE(em);
    EXPECT_EQ(em->Height(), 13);  // an em of 12 pixels gives a cell of 2288 / 2048 x 12
}

// Create answers a size it refuses with an empty pointer, whichever sign the size has, while an
// unknown name alone is no reason to refuse.
TEST(Font, SizesOutsideTheRangeGiveNoFont) {
    EXPECT_FALSE(platform::Font::Create(u"Arial", 0, 400));
    EXPECT_FALSE(platform::Font::Create(u"Arial", 513, 400));
    EXPECT_FALSE(platform::Font::Create(u"Arial", -100000, 400));
    // An unknown face still finds the system's default face.
    EXPECT_TRUE(platform::Font::Create(u"No Such Face Anywhere", 14, 400));
}

}  // namespace
