#include "platform/Font.h"

#include "platform/Device.h"
#include "platform/Text.h"
#include "platform/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

constexpr int kMaxHeight = 512;
constexpr int kPageSize = 256;  // atlas pages are square; a larger glyph is not drawn
constexpr int kPadding = 1;     // transparent texels between glyphs

// One FreeType library for the process, made on first use.
FT_Library Library() {
    struct Holder {
        FT_Library library = nullptr;
        Holder() {
            if (FT_Init_FreeType(&library) != 0) library = nullptr;
        }
        ~Holder() {
            if (library) FT_Done_FreeType(library);
        }
    };
    static Holder holder;
    return holder.library;
}

// Fontconfig for the process, started on first use and finished at exit, so that its caches go too.
bool FontconfigReady() {
    struct Holder {
        bool ready = FcInit() == FcTrue;
        ~Holder() {
            if (ready) FcFini();
        }
    };
    static Holder holder;
    return holder.ready;
}

struct Match {
    std::string file;
    int index = 0;
    std::string family;
};

// Windows weights run from 100 (thin) to 900 (black) like OpenType's; 0 means "any", taken as regular.
bool FindFace(std::u16string_view face, int weight, Match& match) {
    if (!FontconfigReady()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    const std::string family = Utf16ToUtf8(face);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? 400 : std::min(weight, 1000)));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return false;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        match.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(found, FC_INDEX, 0, &match.index) != FcResultMatch) match.index = 0;
        if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch) {
            match.family = reinterpret_cast<const char*>(name);
        }
    }
    FcPatternDestroy(found);
    return ok;
}

// Vertical metrics in font units: the Windows ascent and descent where the face has them, since
// those are what a cell height counts.
struct UnitMetrics {
    double ascent;
    double cell;
    double averageWidth;  // 0 when the face does not say
};

UnitMetrics MetricsOf(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        return {double(os2->usWinAscent), double(os2->usWinAscent + os2->usWinDescent), double(os2->xAvgCharWidth)};
    }
    const double ascent = face->ascender;
    const double cell = face->ascender - face->descender;
    if (cell > 0) return {ascent, cell, 0};
    return {face->units_per_EM * 0.8, double(face->units_per_EM), 0};
}

struct Glyph {
    int advance = 0;
    int left = 0;  // bitmap offset from the pen
    int top = 0;   // bitmap top above the baseline
    int width = 0;
    int height = 0;
    int page = -1;  // -1: nothing to draw
    int atlasX = 0;
    int atlasY = 0;
};

// An atlas page: the glyphs' coverage as the alpha of white texels, kept on the CPU so the
// texture can be made again after the device went.
struct Page {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t{kPageSize} * kPageSize, 0x00FFFFFF);
    std::unique_ptr<Texture> texture;
    bool dirty = true;
    int shelfX = kPadding;
    int shelfY = kPadding;
    int shelfHeight = 0;
};

class FreeTypeFont final : public Font {
public:
    FreeTypeFont(FT_Face face, int height, int ascent, int tabWidth, std::string family)
        : Font(height, ascent, tabWidth), face_(face), family_(std::move(family)) {}
    ~FreeTypeFont() override { FT_Done_Face(face_); }

    int Advance(char32_t code) override { return GlyphFor(code).advance; }
    void Draw(const TextLayout& layout, const Rect& clip, uint32_t color) override;
    void ReleaseDeviceObjects() override {
        for (Page& page : pages_) {
            page.texture.reset();
            page.dirty = true;
        }
    }
    std::string FamilyName() const override { return family_; }

private:
    const Glyph& GlyphFor(char32_t code);
    bool Place(Glyph& glyph, const FT_Bitmap& bitmap);
    const Texture* PageTexture(int index);
    void Flush(int page);

    FT_Face face_;
    std::string family_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::vector<ScreenVertex> vertices_;  // kept between draws so that drawing allocates nothing
};

const Glyph& FreeTypeFont::GlyphFor(char32_t code) {
    const auto found = glyphs_.find(code);
    if (found != glyphs_.end()) return found->second;
    Glyph glyph;
    const FT_UInt index = FT_Get_Char_Index(face_, code);
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
        FT_GlyphSlot slot = face_->glyph;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            Place(glyph, slot->bitmap);
        }
    }
    return glyphs_.emplace(code, glyph).first->second;
}

// Shelf packing: glyphs go left to right on a shelf as tall as its tallest glyph, a new shelf
// below when the row is full, a new page when the page is.
bool FreeTypeFont::Place(Glyph& glyph, const FT_Bitmap& bitmap) {
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    if (width + 2 * kPadding > kPageSize || height + 2 * kPadding > kPageSize) return false;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    if (pages_.empty()) pages_.emplace_back();
    Page* page = &pages_.back();
    if (page->shelfX + width + kPadding > kPageSize) {
        page->shelfY += page->shelfHeight + kPadding;
        page->shelfX = kPadding;
        page->shelfHeight = 0;
    }
    if (page->shelfY + height + kPadding > kPageSize) {
        pages_.emplace_back();
        page = &pages_.back();
    }
    glyph.page = static_cast<int>(pages_.size()) - 1;
    glyph.atlasX = page->shelfX;
    glyph.atlasY = page->shelfY;
    glyph.width = width;
    glyph.height = height;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < width; ++x) {
            page->pixels[static_cast<size_t>(glyph.atlasY + y) * kPageSize + glyph.atlasX + x] =
                static_cast<uint32_t>(row[x]) << 24 | 0x00FFFFFF;
        }
    }
    page->shelfX += width + kPadding;
    page->shelfHeight = std::max(page->shelfHeight, height);
    page->dirty = true;
    return true;
}

const Texture* FreeTypeFont::PageTexture(int index) {
    Page& page = pages_[static_cast<size_t>(index)];
    if (!page.texture) {
        page.texture = std::make_unique<Texture>(kPageSize, kPageSize, page.pixels.data());
    } else if (page.dirty) {
        page.texture->Fill(page.pixels.data());
    }
    page.dirty = false;
    return page.texture.get();
}

void FreeTypeFont::Flush(int page) {
    if (vertices_.empty() || page < 0) return;
    device::SetTexture(PageTexture(page));
    device::DrawPrimitive(PrimitiveType::TriangleList, static_cast<unsigned>(vertices_.size() / 3), vertices_.data());
    vertices_.clear();
}

// Glyph bitmaps sit on whole pixels and their texels map one to one onto pixels, so a cut at the
// clip rectangle is a cut in texels too.
void FreeTypeFont::Draw(const TextLayout& layout, const Rect& clip, uint32_t color) {
    vertices_.clear();
    int currentPage = -1;
    constexpr float texel = 1.0f / kPageSize;
    for (const PlacedGlyph& placed : layout.glyphs) {
        const Glyph& glyph = GlyphFor(placed.code);
        if (glyph.page < 0) continue;
        const Rect box = RectAt(SaturatedAdd(placed.x, glyph.left), SaturatedSub(placed.baseline, glyph.top),
                                glyph.width, glyph.height);
        const Rect shown = IntersectRect(box, clip);
        if (IsRectEmpty(shown)) continue;
        if (glyph.page != currentPage) {
            Flush(currentPage);
            currentPage = glyph.page;
        }
        // The cut is measured from the box, in 64 bits: a box near the end of the int range would
        // overflow a sum taken in another order.
        const auto atlas = [&](int atlasAt, int edge, int boxEdge) {
            return static_cast<float>(int64_t{atlasAt} + edge - boxEdge) * texel;
        };
        const float u0 = atlas(glyph.atlasX, shown.left, box.left);
        const float v0 = atlas(glyph.atlasY, shown.top, box.top);
        const float u1 = atlas(glyph.atlasX, shown.right, box.left);
        const float v1 = atlas(glyph.atlasY, shown.bottom, box.top);
        const float left = shown.left - 0.5f;
        const float top = shown.top - 0.5f;
        const float right = shown.right - 0.5f;
        const float bottom = shown.bottom - 0.5f;
        const ScreenVertex corners[4] = {{left, top, 0, 1, color, u0, v0},
                                         {right, top, 0, 1, color, u1, v0},
                                         {right, bottom, 0, 1, color, u1, v1},
                                         {left, bottom, 0, 1, color, u0, v1}};
        for (const int corner : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[corner]);
    }
    Flush(currentPage);
}

}  // namespace

std::unique_ptr<Font> Font::Create(std::u16string_view face, int height, int weight) {
    if (height == 0 || std::abs(height) > kMaxHeight) return nullptr;
    FT_Library library = Library();
    Match match;
    if (!library || !FindFace(face, weight, match)) return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library, match.file.c_str(), match.index, &ftFace) != 0) return nullptr;
    const UnitMetrics units = MetricsOf(ftFace);
    const double unitsPerEm = ftFace->units_per_EM > 0 ? ftFace->units_per_EM : units.cell;
    // A positive height is the cell, a negative one the em.
    const double em = height > 0 ? height * unitsPerEm / units.cell : -height;
    const int cell = height > 0 ? height : std::max(1, static_cast<int>(std::lround(em * units.cell / unitsPerEm)));
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_NOMINAL, 0, static_cast<FT_Long>(std::lround(em * 64)), 0, 0};
    if (FT_Request_Size(ftFace, &request) != 0) {
        FT_Done_Face(ftFace);
        return nullptr;
    }
    const int ascent = static_cast<int>(std::lround(cell * units.ascent / units.cell));
    // Tab stops every eight average characters; a face that does not give its average uses the
    // advance of "0".
    double average = units.averageWidth * em / unitsPerEm;
    if (!(average > 0) && FT_Load_Char(ftFace, U'0', FT_LOAD_DEFAULT) == 0) average = ftFace->glyph->advance.x / 64.0;
    const int tabWidth = std::max(1, static_cast<int>(std::lround(average)) * 8);
    return std::make_unique<FreeTypeFont>(ftFace, cell, ascent, tabWidth, match.family);
}

void DrawText(Font& font, std::u16string_view text, const Rect& rect, unsigned format, uint32_t color) {
    static TextLayout layout;  // reused: drawing text every frame allocates nothing once warm
    LayoutText(font, text, rect, format, layout);
    font.Draw(layout, rect, color);
}

}  // namespace platform
