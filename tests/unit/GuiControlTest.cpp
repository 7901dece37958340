// Elements, blend colours, default elements, and what statics and pictures draw.
#include "GuiFakes.h"
#include "gui/CDXUTElement.h"
#include "gui/CDXUTPicture.h"
#include "gui/CDXUTStatic.h"
#include "gui/DefaultElements.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the drawing side of the controls from the bottom up: colours that blend over time, the
// elements that hold them, the default elements a dialog gives to a control, and finally the draw
// calls. The drawing tests clear the recorded calls, draw, and compare what was recorded. A frame
// that shows no control still records two calls, so in a full frame a control's own calls start at
// index 1. Tests that call the dialog's draw methods directly have no such frame calls and count
// from 0.
constexpr uint32_t W = 0xFFFFFFFF;

TEST(BlendColor, InitGivesEveryStateTheColourButDisabledAndHidden) {
    DXUTBlendColor color;
    color.Init(W);
    // Index 1 is the disabled colour and index 2 the hidden one. Both are fixed defaults; the
    // other four entries take the argument.
    EXPECT_EQ(color.states, (std::array<uint32_t, 6>{W, 0xC8808080, 0, W, W, W}));
    EXPECT_EQ(color.current, (DXUTColor{1, 1, 1, 1}));
    // An alpha of 0x80 is 128 of 255, about 0.502, so an expectation of exactly 0.5 would fail.
    color.Init(0x80FF0000);
    EXPECT_EQ(color.current, (DXUTColor{1, 0, 0, 128 / 255.0f}));
}

TEST(BlendColor, TheDistanceLeftShrinksByTheRatePerThirtiethOfASecondWhateverTheFrameRate) {
    struct Case {
        float rate;
        int frames;
        float frameSeconds;
        float left;  // of the distance, after the frames
    };
    // The part left is the rate to the power of 30 times the seconds. A quarter of a second is 7.5
    // thirtieths, so 0.7 leaves about 0.069, whether it passes in one frame or in four of 0.0625.
    // A rate of 0 arrives at once in any positive time, but 0 to the power 0 is 1, so a frame of
    // no length moves nothing.
    for (const Case& c : {Case{0.7f, 1, 0.25f, std::pow(0.7f, 7.5f)}, Case{0.7f, 4, 0.0625f, std::pow(0.7f, 7.5f)},
                          Case{0.8f, 2, 0.125f, std::pow(0.8f, 7.5f)}, Case{0.0f, 1, 0.0625f, 0.0f},
                          Case{0.5f, 3, 0.0f, 1.0f}, Case{0.0f, 1, 0.0f, 1.0f}}) {
        DXUTBlendColor color;
        color.Init(W);  // hidden is transparent black: every channel falls from 1 to 0
        for (int i = 0; i < c.frames; ++i) color.Blend(DXUTState::Hidden, c.frameSeconds, c.rate);
        EXPECT_NEAR(color.current.a, c.left, 1e-5) << c.rate << " " << c.frames;
        EXPECT_NEAR(color.current.r, c.left, 1e-5);
    }
}

TEST(BlendColor, BadStatesAndTimesLeaveTheColourAlone) {
    DXUTBlendColor color;
    color.Init(W);
    // There are six states, so 6 is the first index past the end.
    color.Blend(6, 0.25f);
    color.Blend(-1, 0.25f);
    color.Blend(DXUTState::Hidden, -1.0f, 0.0f);  // 0 to a negative power is infinite
    // NaN fails every ordered comparison, so a guard that only rejects times below zero would let
    // it through and spoil all channels.
    color.Blend(DXUTState::Hidden, NAN);
    EXPECT_EQ(color.current, (DXUTColor{1, 1, 1, 1}));
}

TEST(BlendColor, ChannelsPackRoundedAndHeldToTheirRange) {
    // 0.5 x 255 is 127.5, which rounds up to 0x80.
    EXPECT_EQ(ArgbFromColor({1, 0, 0.5f, 1}), 0xFFFF0080u);
    // 2 is held to 0xFF, -1 and NaN become 0, and an alpha of 0.001 x 255 = 0.255 rounds down to
    // 0.
    EXPECT_EQ(ArgbFromColor({2, -1, NAN, 0.001f}), 0x00FF0000u);
}

TEST(Element, RefreshFadesBothColoursInFromHidden) {
    CDXUTElement element;
    element.SetTexture(2, nullptr);
    element.SetFont(1, 0xFF102030);
    EXPECT_EQ(element.textureRect, platform::Rect{});
    EXPECT_EQ(element.textFormat, 0x5u);
    // Refresh sets the current colours to those of the hidden state, here transparent black, so
    // later blends fade in from nothing.
    element.Refresh();
    EXPECT_EQ(element.textureColor.current, (DXUTColor{}));
    EXPECT_EQ(element.fontColor.current, (DXUTColor{}));
}

class Controls : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        dialog.Init(&manager);
        // A place other than the origin shows whether the dialog's offset is applied: a control at
        // (10, 20) must draw at (110, 70).
        dialog.SetLocation(100, 50);
    }
    CDXUTDialog dialog;
};

TEST_F(Controls, EveryNewControlTakesTheDefaultElementsOfItsType) {
    const DXUTControlType types[] = {
        DXUTControlType::Button,    DXUTControlType::Static, DXUTControlType::CheckBox, DXUTControlType::RadioButton,
        DXUTControlType::ComboBox,  DXUTControlType::Slider, DXUTControlType::EditBox,  DXUTControlType::ListBox,
        DXUTControlType::ScrollBar, DXUTControlType::Picture};
    const std::map<DXUTControlType, size_t> counts = {
        {DXUTControlType::Button, 2},      {DXUTControlType::Static, 1},   {DXUTControlType::CheckBox, 2},
        {DXUTControlType::RadioButton, 2}, {DXUTControlType::ComboBox, 4}, {DXUTControlType::Slider, 2},
        {DXUTControlType::EditBox, 9},     {DXUTControlType::ListBox, 2},  {DXUTControlType::ScrollBar, 4},
        {DXUTControlType::Picture, 1}};
    for (const DXUTControlType type : types) {
        CDXUTControl control(&dialog, type);
        ASSERT_EQ(dialog.InitControl(&control), S_OK);
        // The counts are written out because the loop below compares only the rows it finds; a
        // type whose rows were lost from the table would pass it.
        ASSERT_EQ(control.GetElementCount(), counts.at(type)) << static_cast<int>(type);
        for (const DefaultElementRow& row : default_elements::kRows) {
            if (row.type != type) continue;
            const CDXUTElement* element = control.GetElement(row.index);
            EXPECT_EQ(element->textureIndex, 0u);
            EXPECT_EQ(element->fontIndex, 0u);
            EXPECT_EQ(element->textureRect, row.textureRect);
            EXPECT_EQ(element->textFormat, row.textFormat);
            EXPECT_EQ(element->textureColor.states, row.textureColors);
            EXPECT_EQ(element->fontColor.states, row.fontColors);
            EXPECT_EQ(ArgbFromColor(element->fontColor.current), row.fontColors[DXUTState::Normal]);
        }
    }
    // Spot checks against the table as written.
    CDXUTControl button(&dialog, DXUTControlType::Button);
    dialog.InitControl(&button);
    EXPECT_EQ(button.GetElement(1)->textureRect, (platform::Rect{136, 0, 252, 54}));
    // The button's second element starts with zero alpha, so at first only element 0 can be seen.
    EXPECT_EQ(ArgbFromColor(button.GetElement(1)->textureColor.current), 0x00FFFFFFu);
    EXPECT_EQ(ArgbFromColor(button.GetElement(0)->textureColor.current), W);
    EXPECT_EQ(button.GetElement(0)->fontColor.states[DXUTState::MouseOver], 0xFF000000u);
    CDXUTControl edit(&dialog, DXUTControlType::EditBox);
    dialog.InitControl(&edit);
    EXPECT_EQ(edit.GetElement(8)->textureRect, (platform::Rect{241, 113, 246, 121}));
    EXPECT_EQ(dialog.GetFont(0)->face, u"Arial");
    EXPECT_EQ(dialog.GetFont(0)->height, 14);
    EXPECT_EQ(dialog.GetFont(0)->weight, 400);
}

TEST_F(Controls, StateFollowsHiddenThenDisabledThenMouseOver) {
    CDXUTPicture* picture = nullptr;
    dialog.AddPicture(1, 0, 0, 10, 10, &picture);
    picture->OnMouseEnter();
    EXPECT_EQ(picture->GetState(), DXUTState::MouseOver);
    // Each step adds a condition without taking back the one before, so each check shows which of
    // them wins.
    picture->SetEnabled(false);
    EXPECT_EQ(picture->GetState(), DXUTState::Disabled);
    picture->SetVisible(false);
    EXPECT_EQ(picture->GetState(), DXUTState::Hidden);
    // Only the font colour changes; the picture's own tint must stay white.
    picture->SetTextColor(0xFF00FF00);
    EXPECT_EQ(picture->GetElement(0)->fontColor.states[DXUTState::Normal], 0xFF00FF00u);
    EXPECT_EQ(picture->GetElement(0)->textureColor.states[DXUTState::Normal], W);
}

TEST_F(Controls, SetElementGrowsTheListAndRefusesNoElement) {
    CDXUTControl control(&dialog, DXUTControlType::Static);
    CDXUTElement element;
    element.SetFont(3);
    EXPECT_EQ(control.SetElement(2, nullptr), E_INVALIDARG);
    // This control never went through InitControl. Setting index 2 gives it three elements, so the
    // slots before it are created too, and index 3 is past the end.
    EXPECT_EQ(control.SetElement(2, &element), S_OK);
    EXPECT_EQ(control.GetElementCount(), 3u);
    EXPECT_EQ(control.GetElement(2)->fontIndex, 3u);
    EXPECT_EQ(control.GetElement(3), nullptr);
}

TEST_F(Controls, AStaticDrawsItsTextWithAShadowInItsBox) {
    CDXUTStatic* label = nullptr;
    dialog.AddStatic(1, u"Hello", 10, 20, 120, 30, &label);
    calls.clear();
    dialog.OnRender(0.25f);
    // The frame's two calls, with the shadow at index 1 and the text at index 2: the shadow goes
    // first so that the text lies over it.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].kind, DrawCall::Text);
    EXPECT_EQ(calls[1].text, u"Hello");
    EXPECT_EQ(calls[1].rect, (platform::Rect{111, 71, 231, 101}));  // moved by (1, 1), in black
    EXPECT_EQ(calls[1].color, 0xFF000000u);
    EXPECT_EQ(calls[2].rect, (platform::Rect{110, 70, 230, 100}));
    EXPECT_EQ(calls[2].color, W);
    EXPECT_EQ(calls[2].format, 0x5u | platform::dt::ExpandTabs);

    // Disabled: the text fades toward its disabled colour; hidden: nothing at all.
    label->SetEnabled(false);
    calls.clear();
    // Ten seconds are 300 thirtieths, enough for the blend to reach its target, so exact colours
    // can be compared. The shadow stays black but takes the alpha of the text, 0xC8.
    dialog.OnRender(10.0f);
    EXPECT_EQ(calls[2].color, 0xC8C8C8C8u);
    EXPECT_EQ(calls[1].color, 0xC8000000u);
    label->SetVisible(false);
    calls.clear();
    dialog.OnRender(0.25f);
    // A hidden static vanishes in the very next frame, unlike a picture, which fades out first.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Controls, TextIsCutAtItsLimitAndAtItsFirstNul) {
    CDXUTStatic* label = nullptr;
    dialog.AddStatic(1, std::u16string(300, u'x'), 0, 0, 10, 10, &label);
    EXPECT_EQ(label->GetText().size(), 259u);
    // 258 units and a surrogate pair make 260, so the limit of 259 falls between the two halves of
    // the pair.
    std::u16string pair(258, u'x');
    pair += u"\U0001F600";
    label->SetText(pair);  // the pair would be cut in half: it goes whole
    EXPECT_EQ(label->GetText().size(), 258u);
    // The explicit length of 5 is needed: built from the literal alone, the string would already
    // end at the NUL and the cut in SetText would go untested.
    label->SetText(std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(label->GetText(), u"ab");
    calls.clear();
    // With the shadow off, the text itself is the first call. The last argument limits it to three
    // characters.
    dialog.DrawText(u"abcdef", label->GetElement(0), &label->GetBoundingBox(), false, 3);
    EXPECT_EQ(calls[0].text, u"abc");
}

TEST_F(Controls, APictureDrawsItsImageAndFadesOutWhenHiddenThenIsSkipped) {
    CDXUTPicture* picture = nullptr;
    dialog.AddPicture(1, 5, 6, 64, 32, &picture);
    calls.clear();
    dialog.OnRender(0.25f);
    ASSERT_EQ(calls.size(), 3u);
    const DrawCall& sprite = calls[1];
    EXPECT_EQ(sprite.kind, DrawCall::Sprite);
    EXPECT_EQ(sprite.texture, dialog.GetTexture(0)->texture.get());  // the built-in texture
    EXPECT_EQ(sprite.textureRect, (platform::Rect{0, 0, 100, 100}));
    EXPECT_EQ(sprite.rect, (platform::Rect{105, 56, 169, 88}));
    EXPECT_EQ(sprite.color, W);

    picture->SetVisible(false);
    int drawn = 0;
    // Five seconds in all. Frames with three calls still contain the sprite, and after the loop
    // the calls of the last frame remain for the check below.
    for (int frame = 0; frame < 20; ++frame) {
        calls.clear();
        dialog.OnRender(0.25f);
        if (calls.size() == 3) ++drawn;
    }
    EXPECT_GT(drawn, 0);   // still drawn while it fades
    EXPECT_LT(drawn, 20);  // and skipped once it is gone
    EXPECT_EQ(calls.size(), 2u);

    picture->SetVisible(true);
    calls.clear();
    // A short frame, under two thirtieths of a second, catches the fade part way; a long one would
    // reach full alpha and fail the upper bound.
    dialog.OnRender(0.0625f);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_GT(calls[1].color >> 24, 0u);
    EXPECT_LT(calls[1].color >> 24, 0xFFu);  // fading in from transparent
}

TEST_F(Controls, ADisabledPictureDarkensTowardLightGrey) {
    CDXUTPicture* picture = nullptr;
    dialog.AddPicture(1, 0, 0, 10, 10, &picture);
    picture->SetEnabled(false);
    calls.clear();
    dialog.OnRender(10.0f);
    // The sprite's disabled colour keeps full alpha, while the disabled text of a static is also
    // partly transparent.
    EXPECT_EQ(calls[1].color, 0xFFC8C8C8u);
}

TEST_F(Controls, SpritesWithNothingToDrawDrawNothing) {
    CDXUTPicture* picture = nullptr;
    dialog.AddPicture(1, 0, 0, 10, 10, &picture);
    CDXUTElement* image = picture->GetElement(0);
    calls.clear();
    // One rectangle has no width, the other has its right edge left of its left edge. Both count
    // as success, not as an error.
    const platform::Rect empty{5, 5, 5, 20};
    const platform::Rect inverted{20, 0, 10, 10};
    EXPECT_EQ(dialog.DrawSprite(image, &empty), S_OK);
    EXPECT_EQ(dialog.DrawSprite(image, &inverted), S_OK);
    // Now the target has an area but the source has none, which must also be a silent success.
    image->textureRect = {};
    const platform::Rect box{0, 0, 10, 10};
    EXPECT_EQ(dialog.DrawSprite(image, &box), S_OK);
    EXPECT_TRUE(calls.empty());
    // A slot without a texture: E_FAIL and nothing drawn.
    image->textureIndex = 7;
    // The source needs an area again, since an empty one has just been shown to return S_OK; only
    // the missing texture is left to cause the failure.
    image->textureRect = {0, 0, 4, 4};
    EXPECT_EQ(dialog.DrawSprite(image, &box), E_FAIL);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Controls, RectanglesAndLineStripsGoOnTheDialogAndDegenerateOnesDrawNothing) {
    const platform::Rect rect{20, 10, 120, 50};
    const platform::Rect flipped{120, 10, 20, 50};  // faces away
    // Swapping one pair of edges reverses the winding and the rectangle is culled; swapping both
    // pairs restores it. Three rectangles therefore give two calls, and the line strip is the
    // third.
    const platform::Rect turned{120, 50, 20, 10};   // faces front again
    dialog.DrawRect(&rect, 0xFFFF0000);
    dialog.DrawRect(&flipped, 0xFFFF0000);
    dialog.DrawRect(&turned, 0xFFFF0000);
    const platform::Point line[3] = {{0, 0}, {10, 0}, {10, 10}};
    dialog.DrawPolyLine(line, 3, 0xFF00FF00);
    // One point or none makes no segment, so neither call is recorded.
    dialog.DrawPolyLine(line, 1, 0xFF00FF00);
    dialog.DrawPolyLine(line, 0, 0xFF00FF00);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rect, (platform::Rect{120, 60, 220, 100}));
    EXPECT_EQ(calls[1].rect, (platform::Rect{120, 60, 220, 100}));
    EXPECT_EQ(calls[2].kind, DrawCall::PolyLine);
    EXPECT_EQ(calls[2].points, (std::vector<platform::Point>{{100, 50}, {110, 50}, {110, 60}}));
}

TEST_F(Controls, HugeCoordinatesSaturateInsteadOfOverflowing) {
    CDXUTPicture* picture = nullptr;
    dialog.SetLocation(INT_MAX, INT_MIN);
    dialog.AddPicture(1, INT_MAX, INT_MAX, INT_MAX, INT_MAX, &picture);
    // The right and bottom edges would be INT_MAX + INT_MAX; they stop at INT_MAX, which leaves a
    // box without area.
    EXPECT_EQ(picture->GetBoundingBox(), (platform::Rect{INT_MAX, INT_MAX, INT_MAX, INT_MAX}));
    calls.clear();
    dialog.OnRender(0.25f);
    // Moved by the dialog's location, the left edge becomes INT_MIN + INT_MAX = -1, while the top,
    // INT_MIN + INT_MIN, must be held at the limit.
    const platform::Rect rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    dialog.DrawRect(&rect, W);
    // Relative to the dialog, the point's y is 1 - INT_MIN = 2147483649, one more overflow to
    // survive, and no control takes the move.
    EXPECT_TRUE(dialog.MsgProc(Mouse(platform::msg::MouseMove, 1, 1)) == false);
}

}  // namespace
