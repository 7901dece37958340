#pragma once
// The container of the GUI toolkit: a rectangle on the screen that owns a list of controls,
// dispatches window messages to them, tracks the keyboard focus (one control of all dialogs) and
// the control under the mouse, draws them every frame, and reports their events to one callback.
//
// Mouse messages are refused while the software cursor is off (GUISystem::softwareCursorOn); a mouse
// message is offered to every enabled control under the point in list order until one handles it;
// a picture never consumes a mouse message, so decoration never blocks the controls around it.
//
// Scripts run inside the event callback and may remove controls, the reporting one included. A
// removed control is unlinked at once (no lookup, walk, focus or mouse-over reaches it) and freed
// when no toolkit call is running any more: every entry that can report an event holds a
// ToolkitCall while it runs. Walks over the control list go by index and re-check after each call.
#include "gui/CDXUTControl.h"
#include "gui/CDXUTElement.h"
#include "gui/HResult.h"
#include "platform/Messages.h"
#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDXUTButton;
class CDXUTCheckBox;
class CDXUTComboBox;
class CDXUTDialogResourceManager;
class CDXUTEditBox;
class CDXUTListBox;
class CDXUTPicture;
class CDXUTRadioButton;
class CDXUTSlider;
class CDXUTStatic;
struct DXUTFontNode;
struct DXUTTextureNode;

// The control events, reported through the dialog's callback.
namespace DXUTEvent {
constexpr unsigned ButtonClicked = 0x0101;
constexpr unsigned ComboBoxSelectionChanged = 0x0201;
constexpr unsigned RadioButtonChanged = 0x0301;
constexpr unsigned CheckBoxChanged = 0x0401;
constexpr unsigned SliderValueChanged = 0x0501;
constexpr unsigned EditBoxString = 0x0601;
constexpr unsigned EditBoxChange = 0x0602;
constexpr unsigned ListBoxItemDoubleClick = 0x0701;
constexpr unsigned ListBoxSelection = 0x0702;
constexpr unsigned ListBoxSelectionEnd = 0x0703;
}  // namespace DXUTEvent

class CDXUTDialog {
public:
    using EventCallback = void (*)(unsigned event, int controlId, CDXUTControl* control, void* userContext);

    // While one is alive a toolkit call is running, and removed controls wait to be freed until
    // the last one ends.
    class ToolkitCall {
    public:
        ToolkitCall();
        ~ToolkitCall();
        ToolkitCall(const ToolkitCall&) = delete;
        ToolkitCall& operator=(const ToolkitCall&) = delete;
    };

    CDXUTDialog();
    ~CDXUTDialog();
    CDXUTDialog(const CDXUTDialog&) = delete;
    CDXUTDialog& operator=(const CDXUTDialog&) = delete;

    // Binds the manager, registers with it, makes texture slot 0 the built-in control texture and
    // builds the default elements (font slot 0: "Arial", 14, 400).
    void Init(CDXUTDialogResourceManager* manager);
    void SetCallback(EventCallback callback, void* userContext);
    CDXUTDialogResourceManager* GetManager() const { return manager_; }

    HRESULT SetFont(unsigned index, std::u16string_view face, long height, long weight);
    HRESULT SetTexture(unsigned index, std::u16string_view fileName);
    // The cache entry of a slot; null for a slot never set.
    DXUTFontNode* GetFont(unsigned index) const;
    DXUTTextureNode* GetTexture(unsigned index) const;

    HRESULT SetDefaultElement(DXUTControlType type, unsigned index, const CDXUTElement* element);
    // Null when the dialog has none for that type and index.
    const CDXUTElement* GetDefaultElement(DXUTControlType type, unsigned index) const;
    void InitDefaultElements();
    // Gives the control its list index (the current count) and the default elements of its type,
    // then its OnInit.
    HRESULT InitControl(CDXUTControl* control);

    // No text gives an empty one. The made control is passed back through `created` when asked for.
    HRESULT AddStatic(int id, std::u16string_view text, int x, int y, int width, int height,
                      CDXUTStatic** created = nullptr);
    HRESULT AddPicture(int id, int x, int y, int width, int height, CDXUTPicture** created = nullptr);
    // The controls that report an event while they are made (a check box, a radio button, a
    // slider) may be removed by it; `created` is then null.
    HRESULT AddButton(int id, std::u16string_view text, int x, int y, int width, int height,
                      CDXUTButton** created = nullptr);
    // Reports its checked state under the non-user rule.
    HRESULT AddCheckBox(int id, std::u16string_view text, int x, int y, int width, int height, bool checked,
                        CDXUTCheckBox** created = nullptr);
    // The group is set before the location; the checked state is set twice, clearing the group,
    // each time reporting under the non-user rule.
    HRESULT AddRadioButton(int id, unsigned group, std::u16string_view text, int x, int y, int width, int height,
                           bool checked, CDXUTRadioButton** created = nullptr);
    HRESULT AddComboBox(int id, int x, int y, int width, int height, CDXUTComboBox** created = nullptr);
    // The range, then the value, each reporting a change under the non-user rule.
    HRESULT AddSlider(int id, int x, int y, int width, int height, int min, int max, int value,
                      CDXUTSlider** created = nullptr);
    // Style bit 0: several items can be selected at once.
    HRESULT AddListBox(int id, int x, int y, int width, int height, unsigned style, CDXUTListBox** created = nullptr);
    // The steps every Add operation shares: InitControl, append, id, location, size.
    HRESULT AddControl(std::unique_ptr<CDXUTControl> control, int id, int x, int y, int width, int height);
    // Then the text, when one is given.
    HRESULT AddEditBox(int id, std::u16string_view text, int x, int y, int width, int height,
                       CDXUTEditBox** created = nullptr);

    // The first control in list order with the id (and the type).
    CDXUTControl* GetControl(int id) const;
    CDXUTControl* GetControl(int id, DXUTControlType type) const;
    size_t GetControlCount() const { return controls_.size(); }
    CDXUTControl* GetControlAt(size_t index) const;
    // Clears the focus (whichever dialog holds it) and removes the first control with the id.
    void RemoveControl(int id);
    void RemoveAllControls();

    // True when the message is consumed.
    bool MsgProc(const platform::Message& message);
    void OnMouseMove(platform::Point point);  // dialog-relative
    // The first control in list order that contains the point and is enabled and visible.
    CDXUTControl* GetControlAtPoint(platform::Point point) const;
    CDXUTControl* GetMouseOverControl() const { return mouseOver_; }
    void RequestFocus(CDXUTControl* control);
    // Takes the focus from whichever control has it and releases the mouse capture.
    void ClearFocus();
    bool OnCycleFocus(bool forward);
    // The control after (before) the given one in its dialog, past the end the first (last)
    // control of the next (previous) registered dialog that has controls, round the ring.
    static CDXUTControl* GetNextControl(CDXUTControl* control);
    static CDXUTControl* GetPrevControl(CDXUTControl* control);
    // The one focused control of all dialogs, or null.
    static CDXUTControl* GetFocusedControl() { return focused_; }
    // Unchecks every radio button of the group in this dialog, each reporting under the non-user rule.
    void ClearRadioButtonGroup(unsigned group);

    void SendEvent(unsigned event, bool triggeredByUser, CDXUTControl* control);

    // Drawing; the primitives take dialog-relative coordinates.
    HRESULT OnRender(float elapsedSeconds);
    HRESULT DrawSprite(const CDXUTElement* element, const platform::Rect* rect);
    // `count` units of the text, -1: up to its end (or its first NUL).
    HRESULT DrawText(std::u16string_view text, const CDXUTElement* element, const platform::Rect* rect,
                     bool shadow = false, int count = -1);
    HRESULT DrawRect(const platform::Rect* rect, uint32_t color);
    HRESULT DrawPolyLine(const platform::Point* points, unsigned count, uint32_t color);

    void SetVisible(bool visible) { visible_ = visible; }
    bool GetVisible() const { return visible_; }
    void SetMinimized(bool minimized) { minimized_ = minimized; }
    bool GetMinimized() const { return minimized_; }
    void EnableKeyboardInput(bool enable) { keyboardInput_ = enable; }
    bool IsKeyboardInputEnabled() const { return keyboardInput_; }
    void EnableMouseInput(bool enable) { mouseInput_ = enable; }
    bool IsMouseInputEnabled() const { return mouseInput_; }
    void EnableNonUserEvents(bool enable) { nonUserEvents_ = enable; }
    bool AreNonUserEventsEnabled() const { return nonUserEvents_; }
    void SetLocation(int x, int y) {
        x_ = x;
        y_ = y;
    }
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // Stored only: no caption is drawn. At most 255 units are kept.
    void SetCaptionText(std::u16string_view text);
    const std::u16string& GetCaptionText() const { return caption_; }
    void SetCaptionHeight(int height) { captionHeight_ = height; }
    int GetCaptionHeight() const { return captionHeight_; }

private:
    friend class CDXUTDialogResourceManager;
    void ForgetManager() { manager_ = nullptr; }

    struct DefaultElement {
        DXUTControlType type;
        unsigned index;
        CDXUTElement element;
    };

    CDXUTControl* FocusedHere() const;
    bool HandleKeyMessage(const platform::Message& message);
    bool SoftwareCursorOn() const;
    bool HandleMouseMessage(const platform::Message& message);
    // Where a walk goes on after calling the control it found at `at`.
    size_t IndexAfter(const CDXUTControl* control, size_t at) const;
    void Reindex(size_t from);
    static void Retire(std::unique_ptr<CDXUTControl> control);
    static bool DialogComesBefore(const CDXUTControl* a, const CDXUTControl* b);

    static CDXUTControl* focused_;

    bool nonUserEvents_ = false;
    bool keyboardInput_ = false;
    bool mouseInput_ = true;
    CDXUTControl* mouseOver_ = nullptr;
    bool visible_ = true;
    bool minimized_ = false;
    std::u16string caption_;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int captionHeight_ = 18;
    CDXUTDialogResourceManager* manager_ = nullptr;
    EventCallback callback_ = nullptr;
    void* userContext_ = nullptr;
    std::vector<int> textureSlots_;
    std::vector<int> fontSlots_;
    std::vector<std::unique_ptr<CDXUTControl>> controls_;
    std::vector<DefaultElement> defaultElements_;
    std::vector<platform::Point> points_;  // scratch for DrawPolyLine
};
