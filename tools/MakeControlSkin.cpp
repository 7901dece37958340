// Draws the built-in control texture, a 256 x 256 skin whose artwork lies exactly at the
// rectangles of the default elements, and writes it as a DDS image embedded in a C++ source (the
// build runs it) or as a PNG to look at. The art is light and carries alpha, since the controls'
// state colours multiply it.
// Run: make_control_skin --embed ControlSkin.cpp | --png skin.png
#include "gui/DefaultElements.h"
#include "platform/Image.h"
#include "tools/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Paints one transparent picture and saves it in one of two forms. The positions come from the
// rows in default_elements::kRows, looked up by RectOf, so the artwork follows when a rectangle is
// moved there. Draw calls the shape methods of Skin, which overwrite pixels instead of blending
// them, so the order of the calls is part of the picture: a panel has to come before the mark on
// top of it. main then hands the image to SavePng, or encodes it and lets WriteEmbedded print the
// bytes as an array.
constexpr int kSize = 256;

struct Skin {
    platform::Image image{kSize, kSize, std::vector<uint32_t>(size_t{kSize} * kSize, 0)};

    // Drops pixels outside the picture, so the shapes need no clipping of their own. The old value
    // is replaced, alpha included.
    void Put(int x, int y, uint32_t colour) {
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) image.pixels[static_cast<size_t>(y) * kSize + x] = colour;
    }

    // A rounded box with a vertical gradient and a border of `border` pixels.
    void Panel(const platform::Rect& r, uint32_t top, uint32_t bottom, uint32_t edge, int radius, int border = 1) {
        // Makes the last row reach exactly `bottom`: 10 rows divide by 9. The minimum of 1
        // prevents a division by zero for a single row.
        const double height = std::max(1, platform::RectHeight(r) - 1);
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                // dx and dy measure how far the pixel lies outside the box shrunk by `radius`;
                // both are 0 in the middle. With radius 8, the pixel 2 in and 2 down from the
                // corner has dx = dy = 6 and distance 8.49, just inside the 8.5 limit; one further
                // left gives 9.22 and is left out.
                const int dx = std::max({r.left + radius - x, x - (r.right - 1 - radius), 0});
                const int dy = std::max({r.top + radius - y, y - (r.bottom - 1 - radius), 0});
                const double distance = std::sqrt(double(dx * dx + dy * dy));
                if (distance > radius + 0.5) continue;
                // The first test is the ring in the corners, the others the straight sides. Radius
                // 8 and border 2 colour distances above 6.5.
                const bool onEdge = ((dx > 0 || dy > 0) && distance > radius - border + 0.5) || x < r.left + border ||
                                    x >= r.right - border || y < r.top + border || y >= r.bottom - border;
                Put(x, y, onEdge ? edge : Mix(top, bottom, (y - r.top) / height));
            }
        }
    }

    void Fill(const platform::Rect& r, uint32_t colour) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) Put(x, y, colour);
    }

    // Pixels are tested at their centres, hence the 0.5. The loops run a pixel wider because the
    // casts cut fractions off.
    void Disc(double cx, double cy, double radius, uint32_t colour) {
        for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
            for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= radius * radius) Put(x, y, colour);
            }
    }

    // A triangle pointing up (or down) centred in the rectangle.
    void Arrow(const platform::Rect& r, bool up, uint32_t colour) {
        const int cx = (r.left + r.right) / 2;
        // A rectangle 16 wide gives half = 4: five rows, 1, 3, 5, 7 and 9 pixels wide. Row 0 is
        // the tip, placed lowest when pointing down.
        const int half = std::max(2, platform::RectWidth(r) / 4);
        const int top = (r.top + r.bottom) / 2 - half / 2;
        for (int row = 0; row <= half; ++row) {
            const int y = up ? top + row : top + half - row;
            for (int x = cx - row; x <= cx + row; ++x) Put(x, y, colour);
        }
    }

    // Each stroke is 41 overlapping discs along a line. Coordinates are fractions of the
    // rectangle, so the mark scales with it, and the second stroke starts where the first ends.
    void Check(const platform::Rect& r, uint32_t colour) {
        const double w = platform::RectWidth(r), h = platform::RectHeight(r);
        const auto stroke = [&](double x0, double y0, double x1, double y1) {
            for (int i = 0; i <= 40; ++i) {
                const double t = i / 40.0;
                Disc(r.left + (x0 + (x1 - x0) * t) * w, r.top + (y0 + (y1 - y0) * t) * h, w * 0.09, colour);
            }
        };
        stroke(0.22, 0.52, 0.42, 0.74);
        stroke(0.42, 0.74, 0.80, 0.26);
    }
};

// The first matching row wins. The fallback is static because a reference to it is returned.
const platform::Rect& RectOf(DXUTControlType type, unsigned index) {
    for (const DefaultElementRow& row : default_elements::kRows) {
        if (row.type == type && row.index == index) return row.textureRect;
    }
    static const platform::Rect none;
    return none;
}

platform::Image Draw() {
    using T = DXUTControlType;
    Skin skin;
    const uint32_t white = Argb(255, 255, 255, 255);
    const uint32_t light = Argb(255, 236, 238, 242);
    const uint32_t shade = Argb(255, 200, 204, 212);
    const uint32_t edge = Argb(255, 128, 134, 146);
    const uint32_t ink = Argb(255, 40, 44, 52);

    skin.Panel(RectOf(T::Button, 0), white, shade, edge, 8, 2);
    // Same outline as the button above, but white with alpha falling from 255 to 120, so the
    // texture itself holds the translucency.
    skin.Panel(RectOf(T::Button, 1), Argb(255, 255, 255, 255), Argb(120, 255, 255, 255), Argb(200, 255, 255, 255), 8,
               2);
    skin.Panel(RectOf(T::CheckBox, 0), white, light, edge, 3, 2);
    skin.Check(RectOf(T::CheckBox, 1), ink);
    const platform::Rect radio = RectOf(T::RadioButton, 0);
    // Half the width serves both axes and also places the dot below, so both radio rectangles need
    // to be square and of equal size.
    const double radioCentre = platform::RectWidth(radio) / 2.0;
    skin.Disc(radio.left + radioCentre, radio.top + radioCentre, radioCentre - 0.5, edge);
    // Covers the grey disc except for a ring 2 pixels wide.
    skin.Disc(radio.left + radioCentre, radio.top + radioCentre, radioCentre - 2.5, white);
    const platform::Rect dot = RectOf(T::RadioButton, 1);
    skin.Disc(dot.left + radioCentre, dot.top + radioCentre, radioCentre * 0.42, ink);

    // The combo box's main box frames the edit box's pieces: a grey border around a white field.
    skin.Panel(RectOf(T::ComboBox, 0), light, shade, edge, 3);
    for (unsigned piece = 1; piece <= 8; ++piece) skin.Fill(RectOf(T::EditBox, piece), shade);
    skin.Fill(RectOf(T::EditBox, 0), white);
    skin.Panel(RectOf(T::ListBox, 0), white, white, edge, 0);
    const platform::Rect comboSelection = RectOf(T::ComboBox, 3);
    const platform::Rect listSelection = RectOf(T::ListBox, 1);
    // One panel spans the bounding box of both selection rectangles, so anything lying between
    // them is painted too.
    skin.Panel(
        {std::min(comboSelection.left, listSelection.left), std::min(comboSelection.top, listSelection.top),
         std::max(comboSelection.right, listSelection.right), std::max(comboSelection.bottom, listSelection.bottom)},
        Argb(255, 74, 116, 214), Argb(255, 46, 82, 170), Argb(255, 36, 64, 140), 2);
    const platform::Rect dropButton = RectOf(T::ComboBox, 1);
    skin.Panel(dropButton, white, shade, edge, 4, 2);
    skin.Arrow(dropButton, false, ink);

    const platform::Rect track = RectOf(T::Slider, 0);
    const int middle = (track.top + track.bottom) / 2;
    // Only a bar 6 pixels high is drawn; the rest of the track's rectangle stays transparent.
    skin.Panel({track.left, middle - 3, track.right, middle + 3}, shade, light, edge, 2);
    const platform::Rect knob = RectOf(T::Slider, 1);
    skin.Panel(knob, white, shade, edge, 10, 2);

    skin.Fill(RectOf(T::ScrollBar, 0), Argb(255, 222, 225, 230));
    skin.Panel(RectOf(T::ScrollBar, 1), white, shade, edge, 3);
    skin.Arrow(RectOf(T::ScrollBar, 1), true, ink);
    skin.Panel(RectOf(T::ScrollBar, 2), white, shade, edge, 3);
    skin.Arrow(RectOf(T::ScrollBar, 2), false, ink);
    skin.Panel(RectOf(T::ScrollBar, 3), white, shade, edge, 5);
    return skin.image;
}

// The include in the written source matters: a namespace-scope const has internal linkage in C++
// unless an earlier declaration makes it extern.
bool WriteEmbedded(const std::vector<uint8_t>& dds, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "// Written by tools/MakeControlSkin at build time: the built-in control texture.\n"
           "#include \"gui/ControlSkin.h\"\n\n"
           "const uint8_t kControlSkinDds[] = {\n";
    for (size_t i = 0; i < dds.size(); ++i) {
        // No comma follows the last byte, and a line ends after each 32 values.
        out << static_cast<unsigned>(dds[i]) << (i + 1 < dds.size() ? "," : "");
        if (i % 32 == 31) out << '\n';
    }
    out << "};\nconst size_t kControlSkinDdsSize = sizeof(kControlSkinDds);\n";
    // A file that could not be opened also ends here as false.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong arguments, 1 a failed write.
    if (argc != 3 || (std::strcmp(argv[1], "--embed") != 0 && std::strcmp(argv[1], "--png") != 0)) {
        std::fprintf(stderr, "usage: make_control_skin --embed OUT.cpp | --png OUT.png\n");
        return 2;
    }
    const platform::Image skin = Draw();
    const bool written = std::strcmp(argv[1], "--png") == 0 ? platform::SavePng(skin, argv[2])
                                                            : WriteEmbedded(platform::EncodeDds(skin), argv[2]);
    if (!written) std::fprintf(stderr, "could not write %s\n", argv[2]);
    return written ? 0 : 1;
}
