// The GUI drawn on the real device: sprites, rectangles and text land on the pixels the
// conventions promise, the scene's drawing state survives a dialog, and the dialog draws the same
// after a device loss.
#include "DeviceFixture.h"
#include "gui/CDXUTDialog.h"
#include "gui/CDXUTDialogResourceManager.h"
#include "gui/CDXUTEditBox.h"
#include "gui/CDXUTPicture.h"
#include "gui/CDXUTStatic.h"
#include "platform/Image.h"
#include "platform/Messages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

namespace device = platform::device;

uint32_t Texel(int column, int row) {
    return 0xFF000000u | static_cast<uint32_t>(0x20 + 0x40 * column) << 16 |
           static_cast<uint32_t>(0x20 + 0x40 * row) << 8 | 0x77;
}

uint32_t At(const device::FrameImage& frame, int x, int y) {
    return frame.pixels[static_cast<size_t>(y) * frame.width + x];
}

// The box of the pixels that differ from the background; empty when none do.
platform::Rect LitBox(const device::FrameImage& frame, uint32_t background) {
    platform::Rect box{frame.width, frame.height, 0, 0};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if (At(frame, x, y) == background) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    return platform::IsRectEmpty(box) ? platform::Rect{} : box;
}

class GuiDraw : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        std::vector<uint32_t> texels;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) texels.push_back(Texel(column, row));
        ASSERT_TRUE(platform::SavePng({4, 4, texels}, (game.Folder() / "texels.png").string()));
        manager.OnCreateDevice();
        dialog.Init(&manager);
        dialog.SetTexture(1, u"texels.png");
    }

    CDXUTPicture* AddImage(int id, platform::Rect at) {
        CDXUTPicture* picture = nullptr;
        dialog.AddPicture(id, at.left, at.top, platform::RectWidth(at), platform::RectHeight(at), &picture);
        picture->GetElement(0)->textureIndex = 1;
        picture->GetElement(0)->textureRect = {0, 0, 4, 4};
        return picture;
    }

    TempGame game{{}};
    CDXUTDialogResourceManager manager;
    CDXUTDialog dialog;
};

TEST_F(GuiDraw, SpritesLandTexelForPixelAndScaleIntoBlocks) {
    dialog.SetLocation(100, 50);
    AddImage(1, {10, 20, 14, 24});  // its own size
    AddImage(2, {30, 20, 38, 28});  // twice its size
    const platform::Rect fill{0, 40, 3, 42};
    device::Clear(0xFF000000);
    SetEngineState();
    dialog.OnRender(0.25f);
    dialog.DrawRect(&fill, 0xFFFF0000);

    const device::FrameImage frame = device::CaptureFrame();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(frame, 110 + x, 70 + y), Texel(x, y)) << x << "," << y;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(frame, 130 + x, 70 + y), Texel(x / 2, y / 2)) << x << "," << y;
    for (int y = 89; y <= 92; ++y)
        for (int x = 99; x <= 103; ++x) {
            const bool inside = x >= 100 && x < 103 && y >= 90 && y < 92;
            EXPECT_EQ(At(frame, x, y), inside ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
        }
    EXPECT_EQ(At(frame, 109, 70), 0xFF000000u);
    EXPECT_EQ(At(frame, 114, 73), 0xFF000000u);
}

// Artwork drawn smaller than its texels is minified linearly, so no row or column of it is
// dropped: each pixel of a 4 x 4 image drawn at 2 x 2 is the mean of the four texels it covers.
// The device's nearest filtering is back after the dialog.
TEST_F(GuiDraw, ArtworkDrawnSmallerIsMinifiedLinearlyOnlyWhileTheDialogDraws) {
    AddImage(1, {10, 20, 12, 22});
    device::Clear(0xFF000000);
    SetEngineState();
    dialog.OnRender(0.25f);
    EXPECT_EQ(device::GetDrawState().minFilter, platform::Filter::Point);
    const device::FrameImage frame = device::CaptureFrame();
    const auto mean = [](int column, int row) {
        uint32_t red = 0, green = 0;
        for (int y = row; y < row + 2; ++y)
            for (int x = column; x < column + 2; ++x) {
                red += Texel(x, y) >> 16 & 0xFF;
                green += Texel(x, y) >> 8 & 0xFF;
            }
        return std::pair{red / 4, green / 4};
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const uint32_t pixel = At(frame, 10 + x, 20 + y);
            const auto [red, green] = mean(2 * x, 2 * y);
            EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(red), 1) << x << "," << y;
            EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(green), 1) << x << "," << y;
        }
}

TEST_F(GuiDraw, TheSceneStateSurvivesADialog) {
    AddImage(1, {0, 0, 4, 4});
    dialog.AddStatic(2, u"Text", 0, 10, 100, 20);
    SetEngineState();
    // Unlike the dialog's own state, so that what comes back is seen to be the scene's.
    device::SetAlphaBlendEnable(false);
    device::SetTextureStage(platform::TextureStage{});
    const device::DrawState before = device::GetDrawState();
    dialog.OnRender(0.25f);
    const device::DrawState after = device::GetDrawState();
    EXPECT_EQ(after.alphaBlend, before.alphaBlend);
    EXPECT_EQ(after.texture, before.texture);
    EXPECT_EQ(after.stage.colorArg2, before.stage.colorArg2);
    const platform::Rect rect{0, 0, 2, 2};
    dialog.DrawRect(&rect, 0xFF00FF00);  // outside the dialog's frame: state kept as well
    EXPECT_EQ(device::GetDrawState().alphaBlend, false);
}

// The pixels of a colour and the ink: what is neither the background nor one of the given colours.
struct Coverage {
    platform::Rect of;   // the box of the pixels of the colour
    platform::Rect ink;  // the box of the other lit pixels
};
Coverage Cover(const device::FrameImage& frame, uint32_t color, uint32_t other) {
    Coverage coverage{{frame.width, frame.height, 0, 0}, {frame.width, frame.height, 0, 0}};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint32_t pixel = At(frame, x, y);
            if (pixel == 0xFF000000u || pixel == other) continue;
            platform::Rect& box = pixel == color ? coverage.of : coverage.ink;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    return coverage;
}

// The caret and the selection stand where the glyphs of Arial are drawn: the caret at the end just
// right of the last glyph, the selection of the last word from the caret before it to that end.
TEST_F(GuiDraw, TheCaretAndTheSelectionOfAnEditBoxStandAtTheGlyphs) {
    constexpr uint32_t kCaret = 0xFFFF0000;
    constexpr uint32_t kSelection = 0xFF28325C;
    CDXUTEditBox* box = nullptr;
    dialog.SetLocation(100, 100);
    dialog.AddEditBox(1, u"Hello, w\u00f6rld", 0, 0, 300, 34, &box);  // text in {109, 109, 391, 125}
    for (unsigned i = 0; i < box->GetElementCount(); ++i) box->GetElement(i)->textureColor.Init(0);  // no borders
    box->SetTextColor(0xFFFFFFFF);
    box->SetCaretColor(kCaret);
    dialog.RequestFocus(box);
    const auto draw = [&] {
        device::Clear(0xFF000000);
        SetEngineState();
        dialog.OnRender(0.25f);
        return device::CaptureFrame();
    };

    const Coverage atEnd = Cover(draw(), kCaret, kSelection);
    ASSERT_FALSE(platform::IsRectEmpty(atEnd.ink)) << "no text drawn";
    ASSERT_EQ(platform::RectWidth(atEnd.of), 2);
    EXPECT_EQ(atEnd.of.top, 109);
    EXPECT_EQ(atEnd.of.bottom, 125);
    const int endX = atEnd.of.left + 1;
    EXPECT_LE(atEnd.ink.right, endX + 1);
    EXPECT_GE(atEnd.ink.right, endX - 3);
    EXPECT_GE(atEnd.ink.left, 109);
    EXPECT_LE(atEnd.ink.left, 111);

    std::set<int> held{platform::vk::Shift, platform::vk::Control};
    manager.system.isKeyDown = [&held](int key) { return held.count(key) != 0; };
    dialog.MsgProc({platform::msg::KeyDown, platform::vk::Left, 1});
    const device::FrameImage selected = draw();
    const Coverage caret = Cover(selected, kCaret, kSelection);
    const Coverage selection = Cover(selected, kSelection, kCaret);
    ASSERT_EQ(platform::RectWidth(caret.of), 2);
    const int wordX = caret.of.left + 1;
    EXPECT_GT(wordX, atEnd.ink.left + 30);  // "Hello, " lies before it
    // The caret covers the selection's first column.
    EXPECT_EQ(selection.of, (platform::Rect{wordX + 1, 109, endX, 125}));
    // The last glyph ends where it did; its faintest edge may show over the selection's colour.
    EXPECT_NEAR(selection.ink.right, atEnd.ink.right, 1);
    EXPECT_LE(selection.ink.right, endX + 1);
}

TEST_F(GuiDraw, ArialTextStaysInsideItsRectangleAtItsAlignment) {
    CDXUTStatic* label = nullptr;
    dialog.SetLocation(200, 100);
    dialog.AddStatic(1, u"Proscenium", 0, 0, 300, 40, &label);
    device::Clear(0xFF000000);
    SetEngineState();
    dialog.OnRender(0.25f);
    const platform::Rect box = LitBox(device::CaptureFrame(), 0xFF000000);
    ASSERT_FALSE(platform::IsRectEmpty(box)) << "no text drawn";
    // Centred both ways in {200, 100, 500, 140}; the shadow reaches one pixel right and down.
    EXPECT_GE(box.left, 200);
    EXPECT_LE(box.right, 501);
    EXPECT_GE(box.top, 100);
    EXPECT_LE(box.bottom, 141);
    EXPECT_NEAR((box.left + box.right) / 2.0, 350, 4);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 120, 4);
    EXPECT_GT(platform::RectWidth(box), 50);

    // Cut to a rectangle smaller than the text.
    label->SetSize(30, 40);
    device::Clear(0xFF000000);
    SetEngineState();
    dialog.OnRender(0.25f);
    const platform::Rect cut = LitBox(device::CaptureFrame(), 0xFF000000);
    EXPECT_GE(cut.left, 200);
    EXPECT_LE(cut.right, 231);
}

TEST_F(GuiDraw, TheDialogDrawsTheSameAfterADeviceLoss) {
    AddImage(1, {10, 10, 18, 18});
    dialog.AddStatic(2, u"Lost and found", 0, 30, 200, 30);
    const auto draw = [&] {
        device::Clear(0xFF000000);
        SetEngineState();
        dialog.OnRender(0.25f);
        return device::CaptureFrame().pixels;
    };
    const std::vector<uint32_t> first = draw();
    manager.OnLostDevice();
    manager.OnResetDevice();
    EXPECT_EQ(draw(), first);
    manager.OnLostDevice();
    manager.OnDestroyDevice();
    manager.OnCreateDevice();
    manager.OnResetDevice();
    EXPECT_EQ(draw(), first);
}

}  // namespace
