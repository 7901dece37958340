/*
 * Checks the built-in skin image, the DDS reader and writer, and the manager that shares fonts,
 * textures and a renderer among dialogs. Entries can be added before a device exists; they are
 * filled in when OnCreateDevice runs, emptied when the device goes and filled again with the next
 * one. The fakes from the fixture record drawing instead of doing it, and the managers made inside
 * the tests get their own factories where a test needs them. The last test covers lifetimes, with
 * dialogs and managers destroyed in either order.
 */
#include "gui/CDXUTDialogResourceManager.h"

#include "GuiFakes.h"
#include "gui/ControlSkin.h"
#include "gui/DefaultElements.h"
#include "platform/Image.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copied bytewise, because the offset into the byte array need not be aligned for a 32-bit read.
// The value comes out in the machine's byte order, which fits the little-endian file on a
// little-endian machine.
uint32_t Word(size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, kControlSkinDds + offset, 4);
    return value;
}

TEST(ControlSkin, IsA256By256RgbaDdsAndHoldsEveryDefaultRectangle) {
    // That is 128 bytes of magic and header plus 256 * 256 * 4 = 262144 bytes of pixels. The size
    // is checked first because the reads below rely on it.
    ASSERT_EQ(kControlSkinDdsSize, 262272u);
    EXPECT_EQ(std::memcmp(kControlSkinDds, "DDS ", 4), 0);
    EXPECT_EQ(Word(4), 124u);         // header size
    EXPECT_EQ(Word(8), 0x1007u);      // caps, height, width, pixel format
    EXPECT_EQ(Word(12), 256u);        // height
    EXPECT_EQ(Word(16), 256u);        // width
    EXPECT_EQ(Word(28), 0u);          // no mipmaps
    EXPECT_EQ(Word(76), 32u);         // pixel format size
    EXPECT_EQ(Word(80), 0x41u);       // RGB with alpha
    EXPECT_EQ(Word(88), 32u);         // bits per pixel
    EXPECT_EQ(Word(92), 0xFFu);       // red from the lowest byte
    EXPECT_EQ(Word(96), 0xFF00u);     // then green
    EXPECT_EQ(Word(100), 0xFF0000u);  // then blue
    EXPECT_EQ(Word(104), 0xFF000000u);
    EXPECT_EQ(Word(108), 0x1002u);  // texture with alpha

    const std::optional<platform::Image> skin = platform::DecodeDds(kControlSkinDds, kControlSkinDdsSize);
    ASSERT_TRUE(skin);
    for (const DefaultElementRow& row : default_elements::kRows) {
        const platform::Rect& r = row.textureRect;
        if (platform::IsRectEmpty(r)) continue;  // the static draws no texture
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 256 && r.bottom <= 256) << static_cast<int>(row.type);
        // Some artwork shows in every rectangle.
        bool painted = false;
        // Both loops stop at the first pixel whose alpha is not 0. The index uses a row length of
        // 256, the width the header was checked for above.
        for (int y = r.top; y < r.bottom && !painted; ++y)
            for (int x = r.left; x < r.right && !painted; ++x) painted = (skin->pixels[y * 256 + x] >> 24) != 0;
        EXPECT_TRUE(painted) << static_cast<int>(row.type) << " " << row.index;
    }
}

TEST(Dds, DecodesWhatItEncodesAndRefusesWhatItCannotRead) {
    // The first pixel has alpha 0x80, red 0x11, green 0x22 and blue 0x33, four different bytes, so
    // a mix-up of channels cannot go unnoticed in the round trip.
    const platform::Image image{2, 1, {0x80112233, 0xFF445566}};
    const std::vector<uint8_t> bytes = platform::EncodeDds(image);
    // Two pixels of 4 bytes follow the 128 bytes before the pixel data.
    ASSERT_EQ(bytes.size(), 128u + 8u);
    EXPECT_EQ(bytes[128], 0x11);  // red first
    const std::optional<platform::Image> back = platform::DecodeDds(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, image.pixels);
    // The refusals cover pixel data that is one byte short, a length that ends inside the header,
    // and no data at all.
    EXPECT_FALSE(platform::DecodeDds(bytes.data(), bytes.size() - 1));
    EXPECT_FALSE(platform::DecodeDds(bytes.data(), 100));
    EXPECT_FALSE(platform::DecodeDds(nullptr, 0));
}

class ResourceManager : public GuiFixture {};

TEST_F(ResourceManager, FontsAndTexturesAreSharedByWholeNameWhateverTheLetterCase) {
    const int arial = manager.AddFont(u"Arial", 14, 400);
    EXPECT_EQ(manager.AddFont(u"ARIAL", 14, 400), arial);
    // Weight is part of the key, and names are compared to their full length: neither a longer
    // name nor a shorter one may match as a prefix.
    EXPECT_NE(manager.AddFont(u"Arial", 14, 700), arial);
    EXPECT_NE(manager.AddFont(u"Arial Black", 14, 400), arial);
    EXPECT_NE(manager.AddFont(u"Aria", 14, 400), arial);
    const int texture = manager.AddTexture(u"Resources\\Gui\\Panel.png");
    EXPECT_EQ(manager.AddTexture(u"resources\\gui\\PANEL.PNG"), texture);
    EXPECT_NE(manager.AddTexture(u"Resources\\Gui\\Panel.png.old"), texture);
    EXPECT_NE(manager.AddTexture(u"Resources\\Gui\\Panel"), texture);
    // The built-in texture is its own entry, whatever the files are called.
    const int builtIn = manager.AddBuiltInTexture();
    EXPECT_NE(builtIn, texture);
    EXPECT_EQ(manager.AddBuiltInTexture(), builtIn);
    // Two dialogs share slot 0's texture and font.
    CDXUTDialog a;
    CDXUTDialog b;
    a.Init(&manager);
    b.Init(&manager);
    EXPECT_EQ(a.GetTexture(0), b.GetTexture(0));
    EXPECT_EQ(a.GetFont(0), b.GetFont(0));
    // A dialog's slot 0 asks for the same face, height and weight as the first font above, so it
    // gets that existing entry and not a second one.
    EXPECT_EQ(a.GetFont(0), manager.GetFontNode(arial));
}

TEST_F(ResourceManager, TexturesLoadWithTheDeviceStretchedToPowersOfTwo) {
    TempGame game({});
    std::filesystem::create_directories("Resources/Gui");
    ASSERT_TRUE(platform::SavePng({100, 30, std::vector<uint32_t>(3000, 0xFF00FF00)}, "Resources/Gui/Panel.png"));
    CDXUTDialogResourceManager later;
    later.makeRenderer = [this] { return std::make_unique<RecordingRenderer>(calls); };
    // Added before any device exists, so the entry only notes the name; the file is read by
    // OnCreateDevice.
    const int before = later.AddTexture(u"Resources\\Gui\\Panel.png");
    EXPECT_FALSE(later.GetTextureNode(before)->texture);  // no device yet
    later.OnCreateDevice();
    const DXUTTextureNode* node = later.GetTextureNode(before);
    ASSERT_TRUE(node->texture);
    // The texture grows from 100 by 30 to the next powers of two, 128 by 32, while the node keeps
    // the image's own size.
    EXPECT_EQ(node->texture->Width(), 128);
    EXPECT_EQ(node->texture->Height(), 32);
    EXPECT_EQ(node->width, 100u);
    EXPECT_EQ(node->height, 30u);
    const int after = later.AddTexture(u"resources\\gui\\panel.png");
    EXPECT_EQ(after, before);
    const int missing = later.AddTexture(u"Resources\\Gui\\Missing.png");  // made at once: fails
    EXPECT_FALSE(later.GetTextureNode(missing)->texture);
    const int empty = later.AddTexture(u"");
    // An entry with an empty name counts as done, not failed, although it gets no texture.
    EXPECT_EQ(later.CreateTexture(static_cast<unsigned>(empty)), S_OK);
    EXPECT_FALSE(later.GetTextureNode(empty)->texture);
}

TEST_F(ResourceManager, AFailedEntryLeavesTheOthersAndTheRendererMade) {
    CDXUTDialogResourceManager other;
    std::vector<DrawCall> drawn;
    other.makeFont = [](std::u16string_view, int height, int) { return std::make_unique<FixedAdvanceFont>(height); };
    other.makeRenderer = [&drawn] { return std::make_unique<RecordingRenderer>(drawn); };
    // The bad entry is added first, so giving up at the first failure would leave the built-in
    // texture without its object.
    const int missing = other.AddTexture(u"NoSuchFile.png");
    const int builtIn = other.AddBuiltInTexture();
    const int font = other.AddFont(u"Arial", 14, 400);
    // The failure is still reported, even though the other entries and the renderer were made.
    EXPECT_EQ(other.OnCreateDevice(), E_FAIL);
    EXPECT_FALSE(other.GetTextureNode(missing)->texture);
    EXPECT_TRUE(other.GetTextureNode(builtIn)->texture);
    EXPECT_TRUE(other.GetFontNode(font)->font);
    EXPECT_NE(other.GetRenderer(), nullptr);

    // Device gone: every object goes, the entries stay and come back with the next device.
    other.OnLostDevice();
    other.OnDestroyDevice();
    EXPECT_FALSE(other.GetTextureNode(builtIn)->texture);
    EXPECT_FALSE(other.GetFontNode(font)->font);
    EXPECT_EQ(other.GetRenderer(), nullptr);
    // The missing file is still among the entries, so the result is not checked here, only that
    // the others came back.
    other.OnCreateDevice();
    EXPECT_TRUE(other.GetTextureNode(builtIn)->texture);
    EXPECT_TRUE(other.GetFontNode(font)->font);
}

TEST_F(ResourceManager, WithoutARendererNothingIsDrawnAndPrimitivesFail) {
    CDXUTDialogResourceManager bare;
    // The factory yields null, which leaves the manager with no renderer although a device was
    // created.
    bare.makeRenderer = [] { return std::unique_ptr<DialogRenderer>(); };
    bare.OnCreateDevice();
    CDXUTDialog dialog;
    dialog.Init(&bare);
    dialog.AddPicture(1, 0, 0, 10, 10);
    // Rendering a whole dialog counts as a success with nothing to draw on, while the drawing
    // primitives called directly report the failure.
    EXPECT_EQ(dialog.OnRender(0.25f), S_OK);
    const platform::Rect rect{0, 0, 10, 10};
    EXPECT_EQ(dialog.DrawRect(&rect, 0xFFFFFFFF), E_FAIL);
    EXPECT_EQ(dialog.DrawSprite(dialog.GetControl(1)->GetElement(0), &rect), E_FAIL);
}

TEST_F(ResourceManager, DialogsRegisterOnceInOrderAndLeaveWhenTheyGo) {
    auto first = std::make_unique<CDXUTDialog>();
    CDXUTDialog second;
    first->Init(&manager);
    second.Init(&manager);
    // Init has already registered it, so this call succeeds without adding a second entry, as the
    // list below shows.
    EXPECT_TRUE(manager.RegisterDialog(first.get()));
    EXPECT_EQ(manager.GetDialogs(), (std::vector<CDXUTDialog*>{first.get(), &second}));
    // Destroying the dialog takes it off the list; otherwise the manager would hold a dangling
    // pointer.
    first.reset();
    EXPECT_EQ(manager.GetDialogs(), (std::vector<CDXUTDialog*>{&second}));
    // A dialog that outlives its manager forgets it.
    auto gone = std::make_unique<CDXUTDialogResourceManager>();
    CDXUTDialog orphan;
    orphan.Init(gone.get());
    // The manager goes first here. It has to clear the dialog's pointer to it, or rendering and
    // later destroying the dialog would reach into freed memory.
    gone.reset();
    EXPECT_EQ(orphan.GetManager(), nullptr);
    EXPECT_EQ(orphan.OnRender(0.25f), S_OK);
}

}  // namespace
