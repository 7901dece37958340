// The edit box's text store: editing within its limit, surrogate pairs kept whole, and caret x
// positions, hit tests and word stops measured in its font.
#include "GuiFakes.h"
#include "gui/CUniBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

const std::u16string kPair = u"\U0001F600";  // one character, two units
// The halves of kPair, for the calls that take a single unit.
constexpr char16_t kHigh = 0xD83D;
constexpr char16_t kLow = 0xDE00;

TEST(UniBuffer, EditsKeepTheTextWithinItsLimitAndFreeOfNul) {
    CUniBuffer buffer;
    // The sv suffix keeps the literal's full length, so the NUL really reaches the buffer, which
    // cuts the text there and still reports success.
    EXPECT_TRUE(buffer.SetText(u"ab\0cd"sv));
    EXPECT_EQ(buffer.GetText(), u"ab");
    EXPECT_FALSE(buffer.InsertChar(-1, u'x'));
    // With two characters, position 2 is the end and takes an insertion; 3 is already outside.
    EXPECT_FALSE(buffer.InsertChar(3, u'x'));
    EXPECT_FALSE(buffer.InsertChar(1, u'\0'));
    EXPECT_TRUE(buffer.InsertChar(2, u'c'));
    // Only ">>" goes in. The text is then five long, which puts position 6 below out of range.
    EXPECT_TRUE(buffer.InsertString(0, u">>\0lost"sv));
    EXPECT_FALSE(buffer.InsertString(6, u"x"));
    EXPECT_EQ(buffer.GetText(), u">>abc");
    // The end is a place to insert at but holds no character to remove, so 5 fails here where
    // InsertChar would accept it.
    EXPECT_FALSE(buffer.RemoveChar(5));
    EXPECT_FALSE(buffer.RemoveChar(-1));
    EXPECT_TRUE(buffer.RemoveChar(0));
    // The text is ">abc" here. A negative start counts as 0, so ">a" goes; the next call starts at
    // the end of "bc" and removes nothing.
    buffer.RemoveRange(-3, 2);
    buffer.RemoveRange(2, 99);
    EXPECT_EQ(buffer.GetText(), u"bc");
    EXPECT_TRUE(buffer.ReplaceChar(1, u'z'));
    EXPECT_FALSE(buffer.ReplaceChar(2, u'z'));
    EXPECT_EQ(buffer.GetText(), u"bz");
    buffer.Clear();
    EXPECT_FALSE(buffer.RemoveChar(0));
    EXPECT_EQ(buffer.GetTextSize(), 0);
}

TEST(UniBuffer, ATextHoldsAtMost65534UnitsAndWhatWouldPassIsRefusedWhole) {
    CUniBuffer buffer;
    const std::u16string full(CUniBuffer::kMaxTextSize, u'a');
    // One unit too many refuses the whole text and does not cut it to fit, so the buffer stays
    // empty.
    EXPECT_FALSE(buffer.SetText(full + u"a"));
    EXPECT_EQ(buffer.GetTextSize(), 0);
    EXPECT_TRUE(buffer.SetText(full));
    EXPECT_FALSE(buffer.InsertChar(0, u'b'));
    EXPECT_FALSE(buffer.InsertString(0, u"b"));
    EXPECT_EQ(buffer.GetBufferSize(), CUniBuffer::kMaxBufferSize);
    // -1 asks for the next larger size, and at the largest size there is none.
    EXPECT_FALSE(buffer.SetBufferSize(-1));

    buffer.RemoveRange(0, 2);  // room for two units
    // Three units do not fit in the room for two, and none of them is inserted.
    EXPECT_FALSE(buffer.InsertString(0, u"xyz"));
    EXPECT_TRUE(buffer.InsertString(0, u"xy"));
    buffer.RemoveRange(0, 1);  // room for one unit: half a pair does not go in, nor its second half
    // A high surrogate needs room for its partner as well. The low one fails at position 0 because
    // nothing stands before it.
    EXPECT_FALSE(buffer.InsertChar(0, kHigh));
    EXPECT_FALSE(buffer.InsertChar(0, kLow));
    EXPECT_TRUE(buffer.InsertChar(0, u'c'));
    EXPECT_EQ(buffer.GetText().substr(0, 3), u"cya");
}

TEST(UniBuffer, StorageGrowsByDoublingUpToItsLargestSize) {
    CUniBuffer buffer(0);
    EXPECT_EQ(buffer.GetBufferSize(), 0);
    // -1 lets the buffer choose its growth, and from nothing it starts at 256.
    EXPECT_TRUE(buffer.SetBufferSize(-1));
    EXPECT_EQ(buffer.GetBufferSize(), 256);
    EXPECT_TRUE(buffer.SetBufferSize(100));  // less than twice the size: doubles
    EXPECT_EQ(buffer.GetBufferSize(), 512);
    // 2000 is more than twice 512, so the request itself is doubled to 4000.
    EXPECT_TRUE(buffer.SetBufferSize(2000));
    EXPECT_EQ(buffer.GetBufferSize(), 4000);
    // Doubling this request would overflow an int, so it has to be capped at the largest size.
    EXPECT_TRUE(buffer.SetBufferSize(1 << 30));
    EXPECT_EQ(buffer.GetBufferSize(), CUniBuffer::kMaxBufferSize);
}

TEST(UniBuffer, SurrogatePairsStayWhole) {
    CUniBuffer buffer;
    ASSERT_TRUE(buffer.SetText(u"a" + kPair + u"b"));  // units: a, high, low, b
    // Steps go over both units of the pair in either direction, and at the ends of the text they
    // stay put.
    EXPECT_EQ(buffer.NextCharPos(1), 3);
    EXPECT_EQ(buffer.PriorCharPos(3), 1);
    EXPECT_EQ(buffer.NextCharPos(3), 4);
    EXPECT_EQ(buffer.NextCharPos(4), 4);
    EXPECT_EQ(buffer.PriorCharPos(0), 0);
    EXPECT_FALSE(buffer.InsertChar(1, kLow));  // would follow "a": no pair to complete
    EXPECT_FALSE(buffer.InsertChar(3, kLow));  // would follow a whole pair
    // The low half would stand at the start of the text, with no high half before it.
    EXPECT_FALSE(buffer.ReplaceChar(0, kLow));

    // Position 1 is the high half, and its partner must go with it.
    EXPECT_TRUE(buffer.RemoveChar(1));
    EXPECT_EQ(buffer.GetText(), u"ab");
    // A pair typed as two units, the way characters arrive.
    EXPECT_TRUE(buffer.InsertChar(1, kHigh));
    // Between the two calls the text holds a lone high half; the low one is accepted because it
    // directly follows it.
    EXPECT_TRUE(buffer.InsertChar(2, kLow));
    EXPECT_EQ(buffer.GetText(), u"a" + kPair + u"b");
    EXPECT_TRUE(buffer.ReplaceChar(1, u'z'));  // the whole pair goes
    EXPECT_EQ(buffer.GetText(), u"azb");
    EXPECT_TRUE(buffer.ReplaceChar(1, kHigh));
    EXPECT_TRUE(buffer.InsertChar(2, kLow));
    EXPECT_EQ(buffer.GetText(), u"a" + kPair + u"b");
}

// Gives each test a node with a font 8 wide, but leaves attaching it to the test, so that the
// state without a font can be tested too. The buffer is declared after the node it points to and
// is therefore destroyed first.
class UniBufferMeasure : public ::testing::Test {
protected:
    void SetUp() override { node.font = std::make_unique<FixedAdvanceFont>(14, 11, 8); }
    DXUTFontNode node;
    CUniBuffer buffer;
};

TEST_F(UniBufferMeasure, CaretEdgesAndHitsFollowTheFont) {
    buffer.SetFontNode(&node);
    ASSERT_TRUE(buffer.SetText(u"ab" + kPair + u"c"));  // units: a b high low c; width 32
    struct Edge {
        int position;
        bool trailing;
        int x;
    };
    // Position 3, inside the pair, has the same leading edge as 2. Position 5 is the end of the
    // text, where both edges are the full width, 4 x 8 = 32.
    for (const Edge& e :
         {Edge{0, false, 0}, Edge{0, true, 8}, Edge{1, false, 8}, Edge{2, false, 16}, Edge{3, false, 16},
          Edge{2, true, 24}, Edge{4, false, 24}, Edge{5, false, 32}, Edge{5, true, 32}}) {
        // Starts at -1 so that an expected 0 proves the call wrote the result.
        int x = -1;
        EXPECT_EQ(buffer.CPtoX(e.position, e.trailing, &x), S_OK);
        EXPECT_EQ(x, e.x) << e.position << (e.trailing ? " trailing" : "");
    }
    // The text has five units, so 5 is the last valid position. A refused call still sets x to 0.
    for (const int outside : {-1, 6}) {
        int x = -1;
        EXPECT_EQ(buffer.CPtoX(outside, false, &x), E_INVALIDARG);
        EXPECT_EQ(x, 0);
    }
    struct Hit {
        int x;
        int position;
        bool trailing;
    };
    // The pair spans 16 to 24, so 20 is its middle and gives the trailing edge of its first unit,
    // 2 and never 3.
    for (const Hit& h : {Hit{-5, 0, false}, Hit{3, 0, false}, Hit{4, 0, true}, Hit{8, 1, false}, Hit{20, 2, true},
                         Hit{31, 4, true}, Hit{32, 4, true}, Hit{500, 4, true}}) {
        int position = -1;
        bool trailing = false;
        EXPECT_EQ(buffer.XtoCP(h.x, &position, &trailing), S_OK);
        EXPECT_EQ(position, h.position) << h.x;
        EXPECT_EQ(trailing, h.trailing) << h.x;
    }
    buffer.Clear();
    int position = -1;
    // Starts true so that the false expected below must have been written by the call.
    bool trailing = true;
    EXPECT_EQ(buffer.XtoCP(10, &position, &trailing), S_OK);
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(trailing);
}

TEST_F(UniBufferMeasure, ANewFontIsMeasuredAnewAndNoFontMeasuresNothing) {
    ASSERT_TRUE(buffer.SetText(u"abc"));
    int x = -1;
    // Without a font, measuring fails but still clears its results, and the word search gives back
    // the position it was given.
    EXPECT_EQ(buffer.CPtoX(3, false, &x), E_FAIL);
    EXPECT_EQ(x, 0);
    int position = -1;
    bool trailing = true;
    EXPECT_EQ(buffer.XtoCP(10, &position, &trailing), E_FAIL);
    EXPECT_EQ(position, 0);
    int stop = -1;
    buffer.GetNextItemPos(1, &stop);
    EXPECT_EQ(stop, 1);

    buffer.SetFontNode(&node);
    EXPECT_EQ(buffer.CPtoX(3, false, &x), S_OK);
    EXPECT_EQ(x, 24);
    // The node gets another font without a new SetFontNode call, so edges measured with the old
    // font must not be used again: 3 x 10 = 30, not 24.
    node.font = std::make_unique<FixedAdvanceFont>(14, 11, 10);  // as after a new device
    EXPECT_EQ(buffer.CPtoX(3, false, &x), S_OK);
    EXPECT_EQ(x, 30);
    node.font.reset();
    EXPECT_EQ(buffer.CPtoX(3, false, &x), E_FAIL);
}

TEST_F(UniBufferMeasure, WordStopsLieAtTheStartsOfWords) {
    buffer.SetFontNode(&node);
    struct Case {
        std::u16string text;
        int position;
        int prior;
        int next;
    };
    const Case cases[] = {
        {u"hello world", 0, 0, 6},
        {u"hello world", 3, 0, 6},
        {u"hello world", 6, 0, 11},
        {u"hello world", 11, 6, 11},
        {u"hello world", 8, 6, 11},
        {u"a  b", 0, 0, 3},
        {u"a  b", 4, 3, 4},
        {u"Hello, w\u00f6rld", 12, 7, 12},
        {u"Hello, w\u00f6rld", 7, 5, 12},
        {u"Hello, w\u00f6rld", 0, 0, 5},
        {u"Hello, w\u00f6rld", 5, 0, 7},
        {u"", 0, 0, 0},
        {u"x " + kPair + u" y", 5, 2, 6},
        {u"x " + kPair + u" y", 2, 0, 5},
        {u"a", 99, 0, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(buffer.SetText(c.text));
        int prior = -1;
        int next = -1;
        buffer.GetPriorItemPos(c.position, &prior);
        buffer.GetNextItemPos(c.position, &next);
        EXPECT_EQ(prior, c.prior) << c.position << " in text of " << c.text.size();
        EXPECT_EQ(next, c.next) << c.position << " in text of " << c.text.size();
    }
}

}  // namespace
