// List and combo box rows on the real device with the real "Arial": each row is exactly one font
// line tall, the selection bars cover exactly their rows, and the pointer finds the rows where the
// last draw put them.
#include "DeviceFixture.h"
#include "gui/CDXUTComboBox.h"
#include "gui/CDXUTDialog.h"
#include "gui/CDXUTDialogResourceManager.h"
#include "gui/CDXUTListBox.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace device = platform::device;
namespace msg = platform::msg;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr unsigned kRedSlot = 1;
constexpr unsigned kBlueSlot = 2;

uint32_t At(const device::FrameImage& frame, int x, int y) {
    return frame.pixels[static_cast<size_t>(y) * frame.width + x];
}

class ControlDraw : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        for (const auto& [name, color] : {std::pair{"red.png", kRed}, std::pair{"blue.png", kBlue}}) {
            ASSERT_TRUE(platform::SavePng({4, 4, std::vector<uint32_t>(16, color)}, (game.Folder() / name).string()));
        }
        manager.system.setMouseCapture = [](bool) {};
        manager.system.softwareCursorOn = [] { return true; };
        manager.OnCreateDevice();
        dialog.Init(&manager);
        dialog.SetLocation(100, 50);
        dialog.SetTexture(kRedSlot, u"red.png");
        dialog.SetTexture(kBlueSlot, u"blue.png");
    }
    void TearDown() override {
        dialog.RemoveAllControls();
    }

    // The element drawn in one solid colour, its text invisible.
    static void Paint(CDXUTElement* element, unsigned slot) {
        element->textureIndex = slot;
        element->textureRect = {0, 0, 4, 4};
        element->fontColor.states.fill(0);
        element->fontColor.current = {};
    }
    int LineHeight() { return dialog.GetFont(0)->font->Height(); }
    device::FrameImage Draw() {
        device::Clear(kBlack);
        SetEngineState();
        dialog.OnRender(0.25f);
        return device::CaptureFrame();
    }
    // The colours down one pixel column from `top` to `bottom`, as (colour, row count) runs.
    static std::vector<std::pair<uint32_t, int>> Runs(const device::FrameImage& frame, int x, int top, int bottom) {
        std::vector<std::pair<uint32_t, int>> runs;
        for (int y = top; y < bottom; ++y) {
            const uint32_t color = At(frame, x, y);
            if (runs.empty() || runs.back().first != color) runs.push_back({color, 0});
            ++runs.back().second;
        }
        return runs;
    }

    TempGame game{{}};
    CDXUTDialogResourceManager manager;
    CDXUTDialog dialog;
};

TEST_F(ControlDraw, ListRowsAreOneFontLineAndTheSelectionBarCoversItsRowExactly) {
    CDXUTListBox* list = nullptr;
    dialog.AddListBox(1, 10, 10, 150, 120, 0, &list);
    for (const char16_t* text : {u"Alpha", u"Beta", u"Gamma", u"Delta"}) list->AddItem(text);
    Paint(list->GetElement(0), kBlueSlot);
    Paint(list->GetElement(1), kRedSlot);
    list->SelectItem(1);
    const int line = LineHeight();
    ASSERT_GT(line, 8);
    // The text area starts 6 pixels into the box: screen row 66.
    const int top = 66;
    using Runs = std::vector<std::pair<uint32_t, int>>;
    EXPECT_EQ(this->Runs(Draw(), 150, top - 2, top + 4 * line),
              (Runs{{kBlue, 2 + line}, {kRed, line}, {kBlue, 2 * line}}));

    // A click in the middle of the third row, found by the line height of that draw.
    dialog.MsgProc({msg::LButtonDown, 0, platform::MakeLParam(150, top + 2 * line + line / 2)});
    dialog.MsgProc({msg::LButtonUp, 0, platform::MakeLParam(150, top + 2 * line + line / 2)});
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    const device::FrameImage frame = Draw();
    EXPECT_EQ(this->Runs(frame, 150, top - 2, top + 4 * line),
              (Runs{{kBlue, 2 + 2 * line}, {kRed, line}, {kBlue, line}}));
    // The bar spans the selection area, 6 pixels in from the box and from the scroll bar.
    EXPECT_EQ(At(frame, 115, top + 2 * line), kBlue);
    EXPECT_EQ(At(frame, 116, top + 2 * line), kRed);
    EXPECT_EQ(At(frame, 237, top + 2 * line), kRed);
    EXPECT_EQ(At(frame, 238, top + 2 * line), kBlue);
}

TEST_F(ControlDraw, TheOpenComboListHighlightsTheRowUnderThePointerTwoPixelsBeyondIt) {
    CDXUTComboBox* combo = nullptr;
    dialog.AddComboBox(1, 10, 10, 200, 30, &combo);
    for (const char16_t* text : {u"Small", u"Medium", u"Large"}) combo->AddItem(text);
    Paint(combo->GetElement(2), kBlueSlot);
    Paint(combo->GetElement(3), kRedSlot);
    dialog.MsgProc({msg::LButtonDown, 0, platform::MakeLParam(150, 75)});
    dialog.MsgProc({msg::LButtonUp, 0, platform::MakeLParam(150, 75)});
    ASSERT_TRUE(combo->IsOpened());
    const int line = LineHeight();
    // The drop-down {10, 37, 164, 167} under the box's lower 3 pixels, its text area from 13 pixels
    // below its top.
    const int listTop = 50 + 40;
    const int rows = 50 + 37 + 13;
    using Runs = std::vector<std::pair<uint32_t, int>>;
    EXPECT_EQ(this->Runs(Draw(), 150, listTop, rows + 2 * line),
              (Runs{{kBlue, 8}, {kRed, line + 4}, {kBlue, line - 2}}));

    dialog.MsgProc({msg::MouseMove, 0, platform::MakeLParam(150, rows + line + 1)});
    EXPECT_EQ(combo->GetFocusedIndex(), 1);
    const device::FrameImage frame = Draw();
    EXPECT_EQ(this->Runs(frame, 150, listTop, rows + 3 * line),
              (Runs{{kBlue, 8 + line}, {kRed, line + 4}, {kBlue, line - 2}}));
    EXPECT_EQ(At(frame, 109, rows + line), kBlack);
    EXPECT_EQ(At(frame, 110, rows + line), kRed);
    EXPECT_EQ(At(frame, 263, rows + line), kRed);
}

}  // namespace
