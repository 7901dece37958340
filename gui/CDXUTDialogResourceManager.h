#pragma once
// What all dialogs share: the font cache, the texture cache (with the built-in control texture
// every default element draws from), the renderer through which dialogs draw, and the list of
// registered dialogs. Dialogs keep indices into the caches in their slots, so two dialogs that load
// one file share one texture. The device callbacks forward to it: the device objects follow the
// device while the cache entries stay. Main thread only.
#include "gui/HResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDXUTDialog;
class DialogRenderer;
namespace platform {
class Font;
class Texture;
}  // namespace platform

struct DXUTFontNode {
    std::u16string face;
    long height = 0;
    long weight = 0;
    std::unique_ptr<platform::Font> font;  // none without a device, or when no face could be had
};

struct DXUTTextureNode {
    bool fileSource = false;  // false: the built-in texture
    std::u16string fileName;
    std::unique_ptr<platform::Texture> texture;  // none without a device, or when loading failed
    unsigned width = 0;                          // of the source image
    unsigned height = 0;
};

// What the toolkit asks of the system besides drawing; the members default to the platform's
// services, and tests replace them to drive the toolkit without a window.
struct GUISystem {
    std::function<bool(int virtualKey)> isKeyDown;  // the key is held now
    std::function<void(bool captured)> setMouseCapture;
    std::function<bool()> automation;  // the -automation option: keyboard input on at the first key or click
    // Whether the software cursor is on; mouse messages reach the dialogs only then. Not a platform
    // service: the GUI manager answers it from the cursor's flag, and unset it answers no.
    std::function<bool()> softwareCursorOn;
    // The clock (seconds) the edit box's caret blinks by and the scroll bars' held arrows repeat
    // by; for the edit box the time between caret toggles, and the clipboard, whose reads
    // (nullopt) and writes (false) can fail.
    std::function<double()> now;
    unsigned caretBlinkTimeMs = 0;
    std::function<std::optional<std::u16string>()> getClipboardText;
    std::function<bool(std::u16string_view)> setClipboardText;
};
GUISystem PlatformGUISystem();

class CDXUTDialogResourceManager {
public:
    CDXUTDialogResourceManager();
    ~CDXUTDialogResourceManager();
    CDXUTDialogResourceManager(const CDXUTDialogResourceManager&) = delete;
    CDXUTDialogResourceManager& operator=(const CDXUTDialogResourceManager&) = delete;

    // The index of the cached font or texture with that name (letter case aside, whole names only),
    // or of a new entry, made at once when a device exists.
    int AddFont(std::u16string_view face, long height, long weight);
    int AddTexture(std::u16string_view fileName);
    int AddBuiltInTexture();

    // Adds the dialog once, at the end of the registration order; true when it is registered.
    bool RegisterDialog(CDXUTDialog* dialog);
    // A dialog that goes leaves the order.
    void UnregisterDialog(CDXUTDialog* dialog);
    const std::vector<CDXUTDialog*>& GetDialogs() const { return dialogs_; }
    // The place in registration order; -1 for a dialog not registered.
    int IndexOfDialog(const CDXUTDialog* dialog) const;

    // (Re)make one entry's device object.
    HRESULT CreateFont(unsigned index);
    HRESULT CreateTexture(unsigned index);

    // Makes every font, every texture and the renderer; an entry that fails stays without its
    // object while the others are made; the first failure is returned.
    HRESULT OnCreateDevice();
    HRESULT OnResetDevice();
    void OnLostDevice();
    void OnDestroyDevice();

    DXUTFontNode* GetFontNode(int index);
    DXUTTextureNode* GetTextureNode(int index);
    // Null while no device exists.
    DialogRenderer* GetRenderer() const { return renderer_.get(); }
    bool HasDevice() const { return hasDevice_; }

    // How fonts and the renderer are made; tests put fakes here.
    std::function<std::unique_ptr<platform::Font>(std::u16string_view face, int height, int weight)> makeFont;
    std::function<std::unique_ptr<DialogRenderer>()> makeRenderer;
    GUISystem system;

private:
    std::unique_ptr<DialogRenderer> renderer_;
    std::vector<CDXUTDialog*> dialogs_;
    std::vector<std::unique_ptr<DXUTTextureNode>> textures_;
    std::vector<std::unique_ptr<DXUTFontNode>> fonts_;
    bool hasDevice_ = false;
};
