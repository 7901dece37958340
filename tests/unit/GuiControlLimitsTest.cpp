// Every control at sizes and places a script may give (none, negative, at the ends of int), fed
// every message at points at the ends of the message range: nothing overflows and nothing is read
// past the items (the sanitizer build checks), and the selections name items or nothing. Their
// text is laid out and its glyphs placed by the real font, in dialogs up to the ends of int.
#include "GuiFakes.h"
#include "gui/CDXUTButton.h"
#include "gui/CDXUTCheckBox.h"
#include "gui/CDXUTComboBox.h"
#include "gui/CDXUTEditBox.h"
#include "gui/CDXUTListBox.h"
#include "gui/CDXUTRadioButton.h"
#include "gui/CDXUTSlider.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;

// Builds seven controls at each of eight geometries and drives them through the dialog: a draw to
// lay them out, then the focus, keys and mouse messages for each control in turn, with another
// draw and a check of the selections after each. The end of a pass hands the list and the combo
// box indices outside their items, empties them and checks again. Both pointers are set anew by
// each pass before its first check.
class ControlLimits : public ControlFixture {
protected:
    // What the scripts can read back names an item or nothing.
    void ExpectSelectionsWithinItems() {
        const DXUTListBoxItem* item = list->GetSelectedItem();
        EXPECT_TRUE(!item || (item >= list->GetItem(0) && item <= list->GetItem(list->GetSize() - 1)));
        EXPECT_GE(combo->GetSelectedIndex(), -1);
        // The cast keeps the comparison signed; against an unsigned count, -1 would turn into a
        // huge value and fail. With no items the two bounds leave only -1.
        EXPECT_LT(combo->GetSelectedIndex(), static_cast<int>(combo->GetNumItems()));
    }
    CDXUTComboBox* combo = nullptr;
    CDXUTListBox* list = nullptr;
};

TEST_F(ControlLimits, AnyGeometryAndAnyMessageAreOrdinary) {
    struct Geometry {
        int x, y, width, height;
    };
    const Geometry geometries[] = {
        {0, 0, 100, 60},
        {0, 0, 0, 0},
        {10, 10, 1, 1},
        {-50, -50, -100, -100},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {0, 0, INT_MAX, 5},
        {0, 0, 30, INT_MIN},
    };
    const int coordinates[] = {-32768, -1, 0, 5, 40, 32767};
    const uint32_t mouse[] = {msg::LButtonDown,   msg::MouseMove, msg::MouseWheel, msg::LButtonUp,
                              msg::LButtonDblClk, msg::MouseMove, msg::LButtonUp};
    const int keys[] = {vk::Up,   vk::Down,  vk::Prior, vk::Next,   vk::Home, vk::End,
                        vk::Left, vk::Right, vk::Space, vk::Return, 0x73};
    dialog.EnableNonUserEvents(true);
    for (const Geometry& g : geometries) {
        SCOPED_TRACE(std::to_string(g.x) + " " + std::to_string(g.width) + " " + std::to_string(g.height));
        dialog.AddButton(1, u"b", g.x, g.y, g.width, g.height);
        dialog.AddCheckBox(2, u"c", g.x, g.y, g.width, g.height, true);
        dialog.AddRadioButton(3, 0, u"r", g.x, g.y, g.width, g.height, true);
        dialog.AddComboBox(4, g.x, g.y, g.width, g.height, &combo);
        dialog.AddSlider(5, g.x, g.y, g.width, g.height, INT_MIN, INT_MAX, INT_MAX);
        dialog.AddSlider(6, g.x, g.y, g.width, g.height, 10, -10, 0);
        dialog.AddListBox(7, g.x, g.y, g.width, g.height, CDXUTListBox::kMultiSelection, &list);
        dialog.AddStatic(8, u"s", g.x, g.y, g.width, g.height);
        dialog.AddEditBox(9, u"some words to edit", g.x, g.y, g.width, g.height);
        dialog.AddPicture(10, g.x, g.y, g.width, g.height);
        for (int i = 0; i < 5; ++i) {
            combo->AddItem(u"item", "data");
            list->AddItem(u"item", "data");
        }
        list->SetScrollBarWidth(g.width);
        dialog.OnRender(0.25f);
        for (size_t i = 0; i < dialog.GetControlCount(); ++i) {
            dialog.RequestFocus(dialog.GetControlAt(i));
            for (const int key : keys) {
                KeyDown(key);
                KeyUp(key);
            }
            keysDown = {vk::Shift};
            KeyDown(vk::End);
            keysDown.clear();
            for (const int x : coordinates)
                for (const int y : coordinates)
                    for (const uint32_t message : mouse) {
                        // Both key flags, and the wheel's most negative notch count.
                        MouseAt(message, x, y, platform::mk::Shift | platform::mk::Control | (uint64_t{0x8000} << 16));
                    }
            now += 1;
            dialog.OnRender(0.25f);
            ExpectSelectionsWithinItems();
        }
        list->RemoveItem(INT_MAX);
        list->RemoveItem(INT_MIN);
        list->SelectItem(INT_MIN);
        list->SelectItem(INT_MAX);
        list->RemoveAllItems();
        dialog.MsgProc(Mouse(msg::LButtonUp, 0, 0));
        combo->SetSelectedByIndex(INT_MAX);
        combo->RemoveAllItems();
        dialog.OnRender(0.25f);
        ExpectSelectionsWithinItems();
        dialog.RemoveAllControls();
    }
}

// The drawing renderer and a face of the machine, without a device: the text layout and the glyph
// placement run in full, and the device calls they end in do nothing.
class TextLimits : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        manager.OnDestroyDevice();
        manager.makeFont = platform::Font::Create;
        manager.makeRenderer = MakeDeviceRenderer;
        manager.OnCreateDevice();
        ASSERT_NE(dialog.GetFont(0), nullptr);
        ASSERT_NE(dialog.GetFont(0)->font, nullptr) << "no face for Arial on this machine";
    }
};

TEST_F(TextLimits, EveryKindDrawsItsTextAtAnyPlaceAndSize) {
    struct Geometry {
        int x, y, width, height;
    };
    const Geometry geometries[] = {
        {0, 0, 100, 30},
        {0, 0, INT_MIN, 20},
        {0, 0, 80, INT_MIN},
        {0, 0, INT_MIN, INT_MIN},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX - 20, INT_MAX - 20, 100, 30},
        {0, 0, INT_MAX, INT_MAX},
        {-50, -50, -100, -100},
    };
    const platform::Point places[] = {{0, 0},
                                      {INT_MAX - 20, 0},
                                      {0, INT_MAX - 20},
                                      {INT_MAX, INT_MAX},
                                      {INT_MIN, INT_MIN},
                                      {INT_MIN + 20, INT_MAX - 20}};
    const std::u16string text = u"Wide text\twith a tab\r\nand a second line";
    for (const platform::Point& place : places) {
        dialog.SetLocation(place.x, place.y);
        for (const Geometry& g : geometries) {
            SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y) + ": " + std::to_string(g.x) + " " +
                         std::to_string(g.y) + " " + std::to_string(g.width) + " " + std::to_string(g.height));
            CDXUTComboBox* combo = nullptr;
            CDXUTListBox* list = nullptr;
            CDXUTEditBox* edit = nullptr;
            dialog.AddStatic(1, text, g.x, g.y, g.width, g.height);
            dialog.AddButton(2, text, g.x, g.y, g.width, g.height);
            dialog.AddCheckBox(3, text, g.x, g.y, g.width, g.height, true);
            dialog.AddRadioButton(4, 0, text, g.x, g.y, g.width, g.height, true);
            dialog.AddComboBox(5, g.x, g.y, g.width, g.height, &combo);
            dialog.AddSlider(6, g.x, g.y, g.width, g.height, 0, 10, 5);
            dialog.AddEditBox(7, text + text + text, g.x, g.y, g.width, g.height, &edit);
            dialog.AddListBox(8, g.x, g.y, g.width, g.height, 0, &list);
            dialog.AddPicture(9, g.x, g.y, g.width, g.height);
            for (int i = 0; i < 3; ++i) {
                combo->AddItem(text);
                list->AddItem(text);
            }
            list->SelectItem(1);
            dialog.OnRender(0.25f);
            // The edit box with its caret at either end and a selection, the combo box open.
            dialog.RequestFocus(edit);
            dialog.OnRender(0.25f);
            keysDown = {vk::Shift};
            KeyDown(vk::Home);
            keysDown.clear();
            dialog.OnRender(0.25f);
            KeyDown(vk::Insert);
            dialog.OnRender(0.25f);
            dialog.RequestFocus(combo);
            KeyDown(0x73);  // F4 opens it
            dialog.OnRender(0.25f);
            dialog.RemoveAllControls();
        }
    }
}

}  // namespace
