#pragma once
// Fonts for the GUI: a face name, a cell height and a weight give a face through fontconfig
// matching ("Arial" finds a metric-compatible face), rendered with FreeType into glyph atlases
// that live in device textures. Text is UTF-16 and is laid out by platform/TextLayout.h, the same
// code that measures it, so what is measured is what is drawn. Main thread only.
#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct TextLayout;

// Text format flags, with the values of the DT_ flags of the Windows DrawText family.
namespace dt {
constexpr unsigned Top = 0x0;
constexpr unsigned Left = 0x0;
constexpr unsigned Center = 0x1;
constexpr unsigned Right = 0x2;
constexpr unsigned VCenter = 0x4;
constexpr unsigned Bottom = 0x8;
constexpr unsigned SingleLine = 0x20;  // line breaks do not break the line
constexpr unsigned ExpandTabs = 0x40;  // tabs advance to the next stop of eight average characters
}  // namespace dt

class Font {
public:
    // The face that fontconfig matches best for the name and weight (400 regular, 700 bold, 0
    // regular), sized so that one line, ascent plus descent, is `height` pixels; a negative height
    // gives the em size instead, as Windows fonts take it. Null when no face can be loaded or the
    // size is not between 1 and 512 pixels.
    static std::unique_ptr<Font> Create(std::u16string_view face, int height, int weight);

    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int Height() const { return height_; }  // of one line
    int Ascent() const { return ascent_; }  // from the line's top to its baseline
    int TabWidth() const { return tabWidth_; }
    // The pen's advance in whole pixels.
    virtual int Advance(char32_t code) = 0;
    // Draws the glyphs of a layout in the colour (ARGB; the glyphs' coverage multiplies its
    // alpha), cut to the clip rectangle, as textured triangles through the device with the
    // device's current blend and texture-stage state.
    virtual void Draw(const TextLayout& layout, const Rect& clip, uint32_t color) = 0;
    // The atlas textures go with the device; the glyphs stay and are uploaded again on the next draw.
    virtual void ReleaseDeviceObjects() = 0;
    // The family of the face that was found ("Liberation Sans" for "Arial" on most systems).
    virtual std::string FamilyName() const = 0;

protected:
    Font(int height, int ascent, int tabWidth) : height_(height), ascent_(ascent), tabWidth_(tabWidth) {}

private:
    int height_;
    int ascent_;
    int tabWidth_;
};

// Lays the text out in the rectangle by the format and draws it cut to the rectangle.
void DrawText(Font& font, std::u16string_view text, const Rect& rect, unsigned format, uint32_t color);

}  // namespace platform
