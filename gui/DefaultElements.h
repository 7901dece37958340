#pragma once
// The look every new control takes: one element per control type and element index, all on the
// built-in control texture (texture slot 0) and the dialog's font slot 0. The skin tool draws the
// built-in texture's artwork at exactly these rectangles.
#include "gui/CDXUTControl.h"
#include "platform/Rect.h"

#include <array>
#include <cstdint>

struct DefaultElementRow {
    DXUTControlType type;
    unsigned index;
    platform::Rect textureRect;  // in pixels of the 256 x 256 built-in texture
    unsigned textFormat;         // platform::dt flags
    // State colours in state order: normal, disabled, hidden, focus, mouse-over, pressed.
    std::array<uint32_t, 6> textureColors;
    std::array<uint32_t, 6> fontColors;
    uint32_t textureStart;  // the current texture colour a new control starts from
};

namespace default_elements {
constexpr uint32_t W = 0xFFFFFFFF;
constexpr uint32_t K = 0xFF000000;
// What Init gives white; also the colours of the parts a kind never draws.
constexpr std::array<uint32_t, 6> kPlain{W, 0xC8808080, 0, W, W, W};
constexpr std::array<uint32_t, 6> kBox{0x96FFFFFF, 0xC8808080, 0, 0xC8FFFFFF, W, W};
constexpr std::array<uint32_t, 6> kLabel{W, 0xC8C8C8C8, 0, W, W, W};
constexpr std::array<uint32_t, 6> kDark{K, 0xC8808080, 0, K, K, K};
constexpr std::array<uint32_t, 6> kButtonText{W, 0xC8808080, 0, W, K, W};
constexpr std::array<uint32_t, 6> kComboText{W, 0xC8C8C8C8, 0, W, K, K};
constexpr std::array<uint32_t, 6> kScrollPart{W, 0xFFC8C8C8, 0, W, W, W};
constexpr unsigned kTopLeft = 0x0;
constexpr unsigned kLeftMiddle = 0x4;
constexpr unsigned kCentred = 0x5;

using T = DXUTControlType;
constexpr DefaultElementRow kRows[] = {
    {T::Picture, 0, {0, 0, 100, 100}, kCentred, {W, 0xFFC8C8C8, 0, W, W, W}, kPlain, W},
    {T::Static, 0, {}, kCentred, kPlain, kLabel, W},
    {T::Button, 0, {0, 0, 136, 54}, kCentred, {0x96FFFFFF, 0xC8808080, 0, W, W, 0xC8FFFFFF}, kButtonText, W},
    {T::Button,
     1,
     {136, 0, 252, 54},
     kCentred,
     {0x00FFFFFF, 0xC8808080, 0, 0x1EFFFFFF, 0xA0FFFFFF, 0x3C000000},
     kButtonText,
     0x00FFFFFF},
    {T::CheckBox, 0, {0, 54, 27, 81}, kLeftMiddle, kBox, kLabel, W},
    {T::CheckBox, 1, {27, 54, 54, 81}, kLeftMiddle, kPlain, kLabel, W},
    {T::RadioButton, 0, {54, 54, 81, 81}, kLeftMiddle, kBox, kLabel, W},
    {T::RadioButton, 1, {81, 54, 108, 81}, kLeftMiddle, kPlain, kLabel, W},
    {T::ComboBox, 0, {7, 81, 247, 123}, kCentred, {0x96C8C8C8, 0x46C8C8C8, 0, 0xAAE6E6E6, W, W}, kComboText, W},
    {T::ComboBox,
     1,
     {98, 189, 151, 238},
     kCentred,
     {0x96FFFFFF, 0x46FFFFFF, 0, 0xC8FFFFFF, W, 0xFF969696},
     kComboText,
     W},
    {T::ComboBox, 2, {13, 123, 241, 160}, kTopLeft, kPlain, kDark, W},
    {T::ComboBox, 3, {12, 163, 239, 183}, kTopLeft, kPlain, kPlain, W},
    {T::Slider, 0, {1, 187, 93, 228}, kTopLeft, {0x96FFFFFF, 0x46FFFFFF, 0, 0xC8FFFFFF, W, W}, kPlain, W},
    {T::Slider, 1, {151, 193, 192, 234}, kTopLeft, kPlain, kPlain, W},
    {T::ScrollBar, 0, {196, 212, 218, 223}, kTopLeft, kScrollPart, kPlain, W},
    {T::ScrollBar, 1, {196, 192, 218, 212}, kTopLeft, kScrollPart, kPlain, W},
    {T::ScrollBar, 2, {196, 223, 218, 244}, kTopLeft, kScrollPart, kPlain, W},
    {T::ScrollBar, 3, {220, 192, 238, 234}, kTopLeft, kPlain, kPlain, W},
    {T::EditBox, 0, {14, 90, 241, 113}, kTopLeft, kPlain, kDark, W},
    {T::EditBox, 1, {8, 82, 14, 90}, kTopLeft, kPlain, kDark, W},
    {T::EditBox, 2, {14, 82, 241, 90}, kTopLeft, kPlain, kDark, W},
    {T::EditBox, 3, {241, 82, 246, 90}, kTopLeft, kPlain, kDark, W},
    {T::EditBox, 4, {8, 90, 14, 113}, kTopLeft, kPlain, kDark, W},
    {T::EditBox, 5, {241, 90, 246, 113}, kTopLeft, kPlain, kDark, W},
    {T::EditBox, 6, {8, 113, 14, 121}, kTopLeft, kPlain, kDark, W},
    {T::EditBox, 7, {14, 113, 241, 121}, kTopLeft, kPlain, kDark, W},
    {T::EditBox, 8, {241, 113, 246, 121}, kTopLeft, kPlain, kDark, W},
    {T::ListBox, 0, {13, 123, 241, 160}, kTopLeft, kPlain, kDark, W},
    {T::ListBox, 1, {16, 166, 240, 183}, kTopLeft, kPlain, kPlain, W},
};
}  // namespace default_elements

// The element a row describes: texture slot 0, font slot 0, its rectangle, format and colours.
CDXUTElement MakeDefaultElement(const DefaultElementRow& row);
