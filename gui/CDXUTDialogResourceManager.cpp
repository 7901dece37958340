/*
 * Keeps one cache of fonts and textures that dialogs share by index, and the list of registered
 * dialogs. Adding a font or texture only records its description while no device exists;
 * OnCreateDevice then builds every recorded entry and the renderer, and later additions are built
 * at once. OnDestroyDevice drops the device-side objects but keeps the descriptions, so the next
 * OnCreateDevice refills the same entries. Entries are appended and not erased here, which keeps
 * the indices handed out valid across device changes.
 */
#include "gui/CDXUTDialogResourceManager.h"

#include "gui/CDXUTDialog.h"
#include "gui/ControlSkin.h"
#include "gui/DialogRenderer.h"
#include "platform/Font.h"
#include "platform/Framework.h"
#include "platform/Messages.h"
#include "platform/Rect.h"
#include "platform/Text.h"
#include "platform/TextureLoader.h"

#include <algorithm>

namespace {

// Folds only the 26 ASCII letters: 'a' (0x61) becomes 'A' (0x41), while an accented letter is left
// alone and so matches only its own case.
char16_t FoldCase(char16_t unit) { return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit; }

// File and face names compare without regard to letter case, as the file system does, and whole:
// "Arial" is not "Arial Black", "a.png" is not "a.png.old".
bool SameName(std::u16string_view a, std::u16string_view b) {
    // The size test must come first, because this form of std::equal reads as many units from b as
    // a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace

GUISystem PlatformGUISystem() {
    GUISystem system;
    system.isKeyDown = platform::IsKeyDown;
    system.setMouseCapture = platform::SetMouseCapture;
    system.automation = platform::GetAutomation;
    system.now = platform::GetTime;
    system.caretBlinkTimeMs = platform::kCaretBlinkTimeMs;
    system.getClipboardText = platform::GetClipboardText;
    system.setClipboardText = platform::SetClipboardText;
    return system;
}

// Only the factories are stored here; makeRenderer first runs in OnCreateDevice, so GetRenderer
// has nothing to offer before then and dialogs skip their drawing.
CDXUTDialogResourceManager::CDXUTDialogResourceManager()
    : makeFont(platform::Font::Create), makeRenderer(MakeDeviceRenderer), system(PlatformGUISystem()) {}

// Dialogs that outlive the manager forget it rather than reach a freed one.
CDXUTDialogResourceManager::~CDXUTDialogResourceManager() {
    // The list holds plain pointers that the manager does not own, so a dialog must be
    // unregistered before it is destroyed.
    for (CDXUTDialog* dialog : dialogs_) dialog->ForgetManager();
}

// Face, height and weight together form the key: after "Arial", 14, 400 has got index 0, "ARIAL",
// 14, 400 returns 0 again, but weight 700 adds an entry.
int CDXUTDialogResourceManager::AddFont(std::u16string_view face, long height, long weight) {
    for (size_t i = 0; i < fonts_.size(); ++i) {
        const DXUTFontNode& node = *fonts_[i];
        if (SameName(node.face, face) && node.height == height && node.weight == weight) return static_cast<int>(i);
    }
    auto node = std::make_unique<DXUTFontNode>();
    node->face = std::u16string(face);
    node->height = height;
    node->weight = weight;
    fonts_.push_back(std::move(node));
    const int index = static_cast<int>(fonts_.size()) - 1;
    // The result is dropped: a font that can't be made still gets its index, and its node holds a
    // null font that DrawText answers with E_FAIL.
    if (hasDevice_) CreateFont(static_cast<unsigned>(index));
    return index;
}

int CDXUTDialogResourceManager::AddTexture(std::u16string_view fileName) {
    for (size_t i = 0; i < textures_.size(); ++i) {
        const DXUTTextureNode& node = *textures_[i];
        // The fileSource test keeps the built-in entry, whose name is empty, from matching a
        // request for an empty file name.
        if (node.fileSource && SameName(node.fileName, fileName)) return static_cast<int>(i);
    }
    auto node = std::make_unique<DXUTTextureNode>();
    node->fileSource = true;
    node->fileName = std::u16string(fileName);
    textures_.push_back(std::move(node));
    const int index = static_cast<int>(textures_.size()) - 1;
    if (hasDevice_) CreateTexture(static_cast<unsigned>(index));
    return index;
}

// The built-in texture is the one entry with fileSource false, shared by all callers. Its cache
// index need not be 0: after two file textures it is 2.
int CDXUTDialogResourceManager::AddBuiltInTexture() {
    for (size_t i = 0; i < textures_.size(); ++i) {
        if (!textures_[i]->fileSource) return static_cast<int>(i);
    }
    textures_.push_back(std::make_unique<DXUTTextureNode>());
    const int index = static_cast<int>(textures_.size()) - 1;
    if (hasDevice_) CreateTexture(static_cast<unsigned>(index));
    return index;
}

bool CDXUTDialogResourceManager::RegisterDialog(CDXUTDialog* dialog) {
    if (!dialog) return false;
    // Registering twice keeps the first position, so the focus ring meets each dialog once.
    if (IndexOfDialog(dialog) < 0) dialogs_.push_back(dialog);
    return true;
}

void CDXUTDialogResourceManager::UnregisterDialog(CDXUTDialog* dialog) {
    dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), dialog), dialogs_.end());
}

int CDXUTDialogResourceManager::IndexOfDialog(const CDXUTDialog* dialog) const {
    const auto found = std::find(dialogs_.begin(), dialogs_.end(), dialog);
    return found == dialogs_.end() ? -1 : static_cast<int>(found - dialogs_.begin());
}

HRESULT CDXUTDialogResourceManager::CreateFont(unsigned index) {
    if (index >= fonts_.size()) return E_INVALIDARG;
    DXUTFontNode& node = *fonts_[index];
    node.font.reset();
    if (makeFont) node.font = makeFont(node.face, platform::ClampToInt(node.height), platform::ClampToInt(node.weight));
    return node.font ? S_OK : E_FAIL;
}

HRESULT CDXUTDialogResourceManager::CreateTexture(unsigned index) {
    if (index >= textures_.size()) return E_INVALIDARG;
    DXUTTextureNode& node = *textures_[index];
    // The old texture goes first, so after a failure the node has none, though width and height
    // keep their previous values.
    node.texture.reset();
    std::optional<platform::LoadedTexture> loaded;
    if (!node.fileSource) {
        loaded = platform::LoadTextureFromDds(kControlSkinDds, kControlSkinDdsSize);
    } else if (node.fileName.empty()) {
        // An empty name counts as success without a texture, so it doesn't make OnCreateDevice
        // report a failure.
        return S_OK;
    } else {
        const std::optional<std::string> path = platform::FindMediaFile(platform::Utf16ToUtf8(node.fileName));
        if (!path) return E_FAIL;
        loaded = platform::LoadTextureFile(*path);
    }
    if (!loaded) return E_FAIL;
    node.texture = std::move(loaded->texture);
    node.width = static_cast<unsigned>(loaded->imageWidth);
    node.height = static_cast<unsigned>(loaded->imageHeight);
    return S_OK;
}

HRESULT CDXUTDialogResourceManager::OnCreateDevice() {
    // Stays set even if a step below fails, so later additions still try to create their objects.
    hasDevice_ = true;
    HRESULT first = S_OK;
    const auto note = [&first](HRESULT result) {
        // Keeps the first failure and lets the remaining entries be built, so one missing file
        // doesn't cost the dialogs their other resources.
        if (FAILED(result) && !FAILED(first)) first = result;
    };
    for (unsigned i = 0; i < fonts_.size(); ++i) note(CreateFont(i));
    for (unsigned i = 0; i < textures_.size(); ++i) note(CreateTexture(i));
    renderer_ = makeRenderer ? makeRenderer() : nullptr;
    if (!renderer_) note(E_FAIL);
    return first;
}

// Fonts make their atlas textures again when they next draw, and the renderer holds no device
// object, so there is nothing to remake here.
HRESULT CDXUTDialogResourceManager::OnResetDevice() { return S_OK; }

// The font objects themselves survive here; only what they hold on the device is released, unlike
// in OnDestroyDevice.
void CDXUTDialogResourceManager::OnLostDevice() {
    for (const auto& node : fonts_) {
        if (node->font) node->font->ReleaseDeviceObjects();
    }
}

void CDXUTDialogResourceManager::OnDestroyDevice() {
    hasDevice_ = false;
    for (const auto& node : fonts_) node->font.reset();
    for (const auto& node : textures_) node->texture.reset();
    renderer_.reset();
}

// A negative or too large index gives null. The node itself may still hold a null font, so callers
// check both.
DXUTFontNode* CDXUTDialogResourceManager::GetFontNode(int index) {
    return index >= 0 && static_cast<size_t>(index) < fonts_.size() ? fonts_[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

DXUTTextureNode* CDXUTDialogResourceManager::GetTextureNode(int index) {
    return index >= 0 && static_cast<size_t>(index) < textures_.size() ? textures_[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}
