// Draws every image of the demo game from shapes and gradients, and writes the sprite-definition
// scripts beside them, so the demo's content is all our own and can be made again at any time.
// Run: build/release/tools/make_demo_art examples/demo
#include "platform/Image.h"
#include "tools/Paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Paints pictures in memory and saves them as PNG files in a tree under the game folder. Still
// pictures come from functions that return a finished image; moving figures are functions that
// draw one frame, which Strip calls once per frame and stacks. Shapes overwrite what is below
// them, so each picture is built from back to front. WriteSprite saves a sprite's images together
// with the script that registers them, while overlays and the particle dot go straight to SavePng.
// main links the writes through `ok`, so the first one that returns false keeps the later ones
// from running.
constexpr double kPi = 3.14159265358979323846;

// Coordinates count from pixel edges: the centre of pixel (0, 0) is at (0.5, 0.5).
struct Point {
    double x, y;
};

// A transparent picture with the few shapes the demo needs; pixels outside it are ignored.
struct Canvas {
    Canvas(int width, int height)
        : image{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0)} {}

    // The shapes below rely on this clipping and may run over the border freely. The new colour
    // replaces the old one, alpha included, without blending.
    void Put(int x, int y, uint32_t colour) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
    }
    // x1 and y1 are excluded, so rectangles that share an edge value touch without overlapping.
    void Rect(int x0, int y0, int x1, int y1, uint32_t colour) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, colour);
    }
    void Ellipse(double cx, double cy, double rx, double ry, uint32_t colour) {
        for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
            for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
                // Scales the distance so that the rim lies at 1 on both axes; neither radius may
                // be 0.
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Put(x, y, colour);
            }
    }
    // A shape with a dark rim: the same ellipse drawn larger first.
    void OutlinedEllipse(double cx, double cy, double rx, double ry, uint32_t colour, uint32_t rim) {
        Ellipse(cx, cy, rx + 1.5, ry + 1.5, rim);
        Ellipse(cx, cy, rx, ry, colour);
    }
    // Even-odd fill, so any simple polygon works.
    void Polygon(const std::vector<Point>& points, uint32_t colour) {
        for (int y = 0; y < image.height; ++y) {
            // Each row is sampled along the line through its pixel centres.
            const double sy = y + 0.5;
            std::vector<double> crossings;
            for (size_t i = 0; i < points.size(); ++i) {
                const Point a = points[i], b = points[(i + 1) % points.size()];
                // An edge counts only if its ends lie on different sides of the line, with an end
                // exactly on it counted as above. A corner that the outline passes through is
                // therefore counted once, not twice, and a horizontal edge never gets as far as
                // the division by b.y - a.y.
                if ((a.y <= sy) != (b.y <= sy)) crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings pair up as entry and exit. A pixel is filled when its centre is at
            // or right of the entry and left of the exit: crossings 2.5 and 5.5 fill pixels 2, 3
            // and 4, and a shape starting at 5.5 goes on with pixel 5.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5)); x + 0.5 < crossings[i + 1]; ++x)
                    Put(x, y, colour);
        }
    }
    // Row y0 gets `top` and row y1 - 1 gets `bottom`; y1 itself is not painted. The divisor is at
    // least 1, so a single row works and takes `top`.
    void VerticalGradient(int y0, int y1, uint32_t top, uint32_t bottom) {
        for (int y = y0; y < y1; ++y)
            Rect(0, y, image.width, y + 1, Mix(top, bottom, double(y - y0) / std::max(1, y1 - y0 - 1)));
    }

    platform::Image image;
};

// A 5 x 7 capital alphabet, one row per byte, bit 4 the leftmost column.
const std::array<std::array<uint8_t, 7>, 26> kGlyphs = {{
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
}};

// Capitals and spaces, centred on `centreX`, each glyph cell `scale` pixels square per dot.
void Text(Canvas& canvas, const std::string& text, int centreX, int top, int scale, uint32_t colour) {
    // Five dots of glyph and one blank dot between letters.
    const int advance = 6 * scale;
    // The blank after the last letter is not counted in the width. Ten letters at scale 11 take 10
    // * 66 - 11 = 649 pixels, so centring on 400 starts them at 76.
    const int left = centreX - (static_cast<int>(text.size()) * advance - scale) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        // Other characters, lower case included, draw nothing but still take up a cell.
        if (text[i] < 'A' || text[i] > 'Z') continue;
        const auto& glyph = kGlyphs[static_cast<size_t>(text[i] - 'A')];
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph[static_cast<size_t>(row)] & (0x10 >> column)) {
                    const int x = left + static_cast<int>(i) * advance + column * scale;
                    canvas.Rect(x, top + row * scale, x + scale, top + (row + 1) * scale, colour);
                }
    }
}

void ShadowedText(Canvas& canvas, const std::string& text, int centreX, int top, int scale, uint32_t colour) {
    // Scale 11 shifts the shadow by 3 pixels, scale 4 by 1. The shadow has to be drawn first or it
    // would cover the letters.
    const int offset = std::max(1, scale / 3);
    Text(canvas, text, centreX + offset, top + offset, scale, Rgb(20, 10, 30));
    Text(canvas, text, centreX, top, scale, colour);
}

// Frames stacked top to bottom, as the sprite loader cuts them.
template <typename DrawFrame>
platform::Image Strip(int width, int height, int frames, DrawFrame draw) {
    Canvas strip(width, height * frames);
    for (int frame = 0; frame < frames; ++frame) {
        // A frame gets its own canvas so that whatever sticks out of it is clipped and does not
        // spill into the next frame.
        Canvas one(width, height);
        draw(one, frame);
        // Pixels are stored row by row, so a full-width frame is one unbroken run: frame 2 of a 64
        // x 64 strip starts at pixel 8192.
        std::copy(one.image.pixels.begin(), one.image.pixels.end(),
                  strip.image.pixels.begin() + static_cast<ptrdiff_t>(frame) * width * height);
    }
    return strip.image;
}

platform::Image Title() {
    Canvas c(800, 600);
    c.VerticalGradient(0, 600, Rgb(40, 20, 70), Rgb(240, 140, 60));
    c.Rect(0, 520, 800, 600, Rgb(90, 50, 30));  // the stage boards
    for (int x = 0; x < 800; x += 40) c.Rect(x, 520, x + 2, 600, Rgb(60, 30, 20));
    for (int x = 0; x < 800; ++x) {  // curtains with folds, drawn as shaded columns
        // The outer columns hang the full 600 pixels and cover the stage boards; the ones between
        // form a valance 70 pixels deep.
        const bool curtain = x < 130 || x >= 670;
        // Shifts the sine from -1..1 to 0..1 for Mix; one fold is 26 pixels wide.
        const double fold = 0.5 + 0.5 * std::sin(x * 2 * kPi / 26.0);
        const int bottom = curtain ? 600 : 70;
        c.Rect(x, 0, x + 1, bottom, Mix(Rgb(110, 10, 20), Rgb(200, 30, 40), fold));
    }
    ShadowedText(c, "PROSCENIUM", 400, 160, 11, Rgb(255, 215, 90));
    ShadowedText(c, "A SMALL STAGE", 400, 270, 5, Rgb(255, 240, 220));
    ShadowedText(c, "ARROWS WALK", 400, 380, 4, Rgb(255, 255, 255));
    ShadowedText(c, "COLLECT THE GEMS", 400, 430, 4, Rgb(255, 255, 255));
    return c.image;
}

// The hero faces right; the game mirrors it to walk left. Feet at (32, 62).
void DrawHero(Canvas& c, double legSwing, int bob) {
    const uint32_t rim = Rgb(20, 20, 40);
    // The two legs swing opposite ways; at swing 0 they coincide.
    for (const double swing : {-legSwing, legSwing}) {
        // The foot moves 1.6 times as far as the hip, which slants the leg: a swing of 6 moves the
        // hip by 6 and the foot by 9.6. `bob` is left out so the feet stay on the ground, and the
        // body drawn afterwards overlaps the leg tops.
        c.Polygon({{28 + swing - 1.5, 44},
                   {36 + swing + 1.5, 44},
                   {36 + swing * 1.6 + 1.5, 63},
                   {28 + swing * 1.6 - 1.5, 63}},
                  rim);
        c.Polygon({{29 + swing, 44}, {35 + swing, 44}, {35 + swing * 1.6, 62}, {29 + swing * 1.6, 62}},
                  Rgb(50, 60, 120));
    }
    c.OutlinedEllipse(32, 36 + bob, 11, 13, Rgb(60, 140, 230), rim);
    c.OutlinedEllipse(32, 17 + bob, 10, 10, Rgb(250, 210, 170), rim);
    // Written 14.0 and not 14 because an int expression in these braces would be a narrowing
    // conversion to double, which does not compile.
    c.Polygon({{21, 14.0 + bob}, {43, 14.0 + bob}, {40, 5.0 + bob}, {24, 5.0 + bob}}, Rgb(220, 40, 50));  // cap
    c.Rect(37, 16 + bob, 40, 20 + bob, rim);                                                              // eye
    c.Rect(26, 32 + bob, 38, 35 + bob, Rgb(250, 200, 60));                                                // belt
}

void DrawGuard(Canvas& c, int frame) {
    const uint32_t rim = Rgb(30, 10, 10);
    // Frame 0 puts the feet at 19 and 45, wide apart; frame 1 at 29 and 35, close together.
    const double step = frame == 0 ? -5 : 5;
    c.OutlinedEllipse(24 + step, 58, 7, 4, Rgb(70, 40, 40), rim);
    c.OutlinedEllipse(40 - step, 58, 7, 4, Rgb(70, 40, 40), rim);
    c.OutlinedEllipse(32, 36, 18, 20, Rgb(170, 40, 150), rim);
    c.OutlinedEllipse(38, 30, 8, 8, Rgb(255, 255, 255), rim);
    c.Ellipse(41, 30, 3.5, 3.5, Rgb(20, 20, 20));
    c.Polygon({{14, 22}, {50, 22}, {44, 10}, {20, 10}}, Rgb(120, 120, 140));  // helmet
    c.Rect(14, 22, 50, 25, rim);
}

// A gem turning about its vertical axis: its width shrinks and grows again.
void DrawGem(Canvas& c, int frame) {
    // Half the width per frame. Frames 1 and 3 are equal, so the turn loops evenly. The table has
    // four entries, so `frame` must stay within 0 to 3.
    const double half = std::array<double, 4>{12, 8, 2.5, 8}[static_cast<size_t>(frame)];
    c.Polygon({{16, 1}, {16 + half + 1.5, 12}, {16, 31}, {16 - half - 1.5, 12}}, Rgb(10, 40, 60));
    c.Polygon({{16, 3}, {16 + half, 12}, {16, 29}, {16 - half, 12}}, Rgb(60, 220, 240));
    // A light upper right facet and a dark lower left one, over the body colour; both follow
    // `half` as the gem narrows.
    c.Polygon({{16, 3}, {16 + half, 12}, {16, 12}}, Rgb(190, 250, 255));
    c.Polygon({{16 - half, 12}, {16, 12}, {16, 29}}, Rgb(30, 150, 200));
}

platform::Image Sky() {
    Canvas c(800, 600);
    c.VerticalGradient(0, 600, Rgb(70, 130, 220), Rgb(250, 220, 180));
    // A wide pale disc with a brighter, smaller one on top gives the sun its glow.
    c.Ellipse(620, 120, 52, 52, Rgb(255, 240, 170));
    c.Ellipse(620, 120, 44, 44, Rgb(255, 250, 210));
    for (const Point cloud : {Point{150, 90}, Point{380, 160}, Point{720, 240}}) {
        c.Ellipse(cloud.x, cloud.y, 60, 18, Rgb(250, 250, 255));
        c.Ellipse(cloud.x - 20, cloud.y - 12, 30, 18, Rgb(250, 250, 255));
    }
    return c.image;
}

// Rolling hills whose outline repeats every 512 pixels, so tiles placed side by side join.
platform::Image Hills() {
    Canvas c(512, 256);
    for (int x = 0; x < 512; ++x) {
        // t runs through one full circle over the width, and 3 * t through three, so column 512
        // would equal column 0. A factor that is not a whole number would leave a step at the
        // seam.
        const double t = x * 2 * kPi / 512;
        // The two waves add up to at most 65, so the outline stays between rows 45 and 175. Above
        // it the picture remains transparent.
        const int top = static_cast<int>(110 + 45 * std::sin(t) + 20 * std::sin(3 * t + 1));
        // Mix clamps its fraction, so the colour stops changing 120 pixels below the outline.
        for (int y = top; y < 256; ++y) c.Put(x, y, Mix(Rgb(70, 140, 110), Rgb(30, 80, 70), double(y - top) / 120));
        // Comes after the column is filled, or the fill would overwrite the light edge.
        c.Put(x, top, Rgb(110, 180, 130));
    }
    return c.image;
}

platform::Image Ground() {
    Canvas c(256, 128);
    c.VerticalGradient(0, 128, Rgb(140, 90, 50), Rgb(80, 50, 30));
    c.Rect(0, 0, 256, 14, Rgb(80, 170, 60));
    // Tufts 8 pixels wide fit 32 times into 256, so tiles placed side by side do not cut one in
    // half.
    for (int x = 0; x < 256; x += 8) c.Polygon({{double(x), 14}, {x + 4.0, 4}, {x + 8.0, 14}}, Rgb(60, 140, 40));
    // The stones keep clear of the left and right edges, which keeps the seam between tiles plain.
    for (const Point stone : {Point{40, 60}, Point{130, 90}, Point{200, 45}, Point{90, 110}})
        c.OutlinedEllipse(stone.x, stone.y, 9, 5, Rgb(150, 140, 130), Rgb(70, 60, 50));
    return c.image;
}

platform::Image Bushes() {
    Canvas c(192, 96);
    for (const Point leaf : {Point{50, 70}, Point{90, 50}, Point{135, 68}, Point{95, 80}})
        c.OutlinedEllipse(leaf.x, leaf.y, 42, 30, Rgb(40, 110, 50), Rgb(20, 50, 25));
    // A dark strip over the full width covers the lower ends of the ovals.
    c.Rect(0, 86, 192, 96, Rgb(20, 50, 25));
    return c.image;
}

// Both cursors keep their hot point at (2, 2): the one registered last sets it for all.
platform::Image Cursor(uint32_t fill) {
    Canvas c(32, 32);
    const std::vector<Point> arrow = {{2, 2}, {2, 24}, {8, 18}, {13, 28}, {17, 26}, {12, 17}, {20, 17}};
    std::vector<Point> rim;
    // Enlarges the arrow about its tip at (2, 2), so the tip itself does not move: (2, 24) becomes
    // (2, 26.2). The rim is drawn first and shows only where it sticks out.
    for (const Point p : arrow) rim.push_back({2 + (p.x - 2) * 1.12, 2 + (p.y - 2) * 1.1});
    c.Polygon(rim, Rgb(0, 0, 0));
    c.Polygon(arrow, fill);
    return c.image;
}

platform::Image PointerCursor() {
    Canvas c(32, 32);
    // Replaces the blank picture with a whole cursor of the same size, so both cursors share one
    // arrow shape.
    c.image = Cursor(Rgb(255, 210, 60));
    c.OutlinedEllipse(24, 8, 4, 4, Rgb(255, 255, 255), Rgb(0, 0, 0));  // a sparkle: something to pick
    return c.image;
}

// A soft white dot for the particles: opaque in the middle, fading out towards the rim. The game
// tints it per particle.
platform::Image ParticleDot() {
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Distance from the middle of the picture, where 1 is the radius of 8 pixels.
            const double distance = std::hypot(x + 0.5 - 8, y + 0.5 - 8) / 8;
            // Opaque up to a third of the radius, then falling evenly to 0 at the rim: two thirds
            // out gives 0.5.
            const double alpha = std::clamp(1.5 * (1 - distance), 0.0, 1.0);
            // Only alpha varies, over full white: 0.5 rounds to 128 and gives 0x80FFFFFF. Pixels
            // with alpha 0 stay 0.
            if (alpha > 0) c.Put(x, y, (static_cast<uint32_t>(std::lround(alpha * 255)) << 24) | 0xFFFFFF);
        }
    return c.image;
}

// main fills this with braces, so the order of the fields matters.
struct Animation {
    std::string name;
    platform::Image strip;
    int frames;
    double hotspotX, hotspotY, delay;
};

// Puts the images and the script into one folder named after the sprite. The first image that
// cannot be saved ends the work with false, leaving the script with the lines written so far.
bool WriteSprite(const fs::path& sprites, const std::string& sprite, const std::vector<Animation>& animations) {
    // An existing folder is fine, but a real failure throws, since no error_code is passed.
    fs::create_directories(sprites / sprite);
    std::ofstream script(sprites / sprite / (sprite + ".lua"));
    script << "-- Written by tools/make_demo_art; the images beside it come from the same run.\n";
    for (const Animation& a : animations) {
        const fs::path png = sprites / sprite / (a.name + ".png");
        if (!platform::SavePng(a.strip, png.string())) {
            std::fprintf(stderr, "make_demo_art: cannot write %s\n", png.c_str());
            return false;
        }
        // The height is that of the whole strip, not of one frame: the hero's idle line gives 2
        // frames, width 64 and height 128.
        script << "AddAnimation(\"" << sprite << "\", \"" << a.name << "\", " << a.frames << ", " << a.strip.width
               << ", " << a.strip.height << ", " << a.hotspotX << ", " << a.hotspotY << ", " << a.delay << ")\n";
    }
    return static_cast<bool>(script);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_art <game folder>\n");
        return 2;
    }
    const fs::path sprites = fs::path(argv[1]) / "Resources" / "Sprites";
    // Frames 1 and 3 have the legs together; there the body is raised by one pixel, as y grows
    // downwards.
    const std::array<double, 4> walkSwing = {-6, 0, 6, 0};
    const platform::Image walk = Strip(64, 64, 4, [&](Canvas& c, int frame) {
        DrawHero(c, walkSwing[static_cast<size_t>(frame)], frame % 2 == 1 ? -1 : 0);
    });
    // The frame number serves as the bob, so the body sinks by one pixel in frame 1.
    const platform::Image idle = Strip(64, 64, 2, [](Canvas& c, int frame) { DrawHero(c, 0, frame); });  // breathing

    // Overlays are images, not sprites: they have no definition script. Every fade and flash tints
    // "default", so it is plain white and a flash shows its own colour, not a picture.
    fs::create_directories(sprites / "Overlay");
    Canvas white(8, 8);
    white.Rect(0, 0, 8, 8, Rgb(255, 255, 255));
    // From here on && skips the rest after a failure, including the drawing of the pictures passed
    // as arguments.
    bool ok = platform::SavePng(white.image, (sprites / "Overlay" / "default.png").string());
    ok = ok && platform::SavePng(Title(), (sprites / "Overlay" / "title.png").string());
    // Particle images are not sprites either.
    fs::create_directories(sprites / "Particle");
    ok = ok && platform::SavePng(ParticleDot(), (sprites / "Particle" / "dot.png").string());
    // Both animations use the point between the feet as hot point, so a change between them does
    // not shift the figure.
    ok = ok && WriteSprite(sprites, "Hero", {{"idle", idle, 2, 32, 62, 0.5}, {"walk", walk, 4, 32, 62, 0.12}});
    ok = ok && WriteSprite(sprites, "Guard", {{"walk", Strip(64, 64, 2, DrawGuard), 2, 32, 62, 0.25}});
    // The gem hangs from its centre, not its foot.
    ok = ok && WriteSprite(sprites, "Gem", {{"spin", Strip(32, 32, 4, DrawGem), 4, 16, 16, 0.15}});
    ok = ok && WriteSprite(sprites, "Sky", {{"day", Sky(), 1, 0, 0, 0}});
    ok = ok && WriteSprite(sprites, "Hills", {{"far", Hills(), 1, 0, 0, 0}});
    ok = ok && WriteSprite(sprites, "Ground", {{"grass", Ground(), 1, 0, 0, 0}});
    // The hot point's y equals the picture's height, which puts it on the bottom edge.
    ok = ok && WriteSprite(sprites, "Bushes", {{"near", Bushes(), 1, 0, 96, 0}});
    ok = ok &&
         WriteSprite(sprites, "MouseCursor",
                     {{"default", Cursor(Rgb(255, 255, 255)), 1, 2, 2, 0}, {"pointer", PointerCursor(), 1, 2, 2, 0}});
    if (!ok) return 1;
    std::printf("make_demo_art: wrote the demo images under %s\n", sprites.c_str());
    return 0;
}
