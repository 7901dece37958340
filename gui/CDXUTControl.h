#pragma once
// The base of every control: identity and kind, position and size, the visible, enabled,
// mouse-over and focus flags, the owning dialog and the display elements. The dialog creates,
// owns, feeds and draws its controls through the virtual operations below; each kind overrides
// what it needs.
#include "gui/CDXUTElement.h"
#include "gui/HResult.h"
#include "platform/Rect.h"

#include <cstdint>
#include <vector>

class CDXUTDialog;

// The control kinds, the values of the type field. 7 names no kind.
enum class DXUTControlType : int {
    Button = 0,
    Static = 1,
    CheckBox = 2,
    RadioButton = 3,
    ComboBox = 4,
    Slider = 5,
    EditBox = 6,
    ListBox = 8,
    ScrollBar = 9,
    Picture = 10,
};

class CDXUTControl {
public:
    CDXUTControl(CDXUTDialog* dialog, DXUTControlType type);
    virtual ~CDXUTControl() = default;
    CDXUTControl(const CDXUTControl&) = delete;
    CDXUTControl& operator=(const CDXUTControl&) = delete;

    virtual HRESULT OnInit() { return S_OK; }
    // Clears mouse-over and focus, and makes every element fade in from its hidden colour.
    virtual void Refresh();
    virtual void Render(float /*elapsedSeconds*/) {}

    // Messages as the window receives them; mouse points are relative to the dialog. True: handled.
    virtual bool MsgProc(uint32_t /*msg*/, uint64_t /*wParam*/, int64_t /*lParam*/) { return false; }
    virtual bool HandleKeyboard(uint32_t /*msg*/, uint64_t /*wParam*/, int64_t /*lParam*/) { return false; }
    virtual bool HandleMouse(uint32_t /*msg*/, platform::Point /*point*/, uint64_t /*wParam*/, int64_t /*lParam*/) {
        return false;
    }

    virtual bool CanHaveFocus() { return false; }
    virtual void OnFocusIn() { hasFocus_ = true; }
    virtual void OnFocusOut() { hasFocus_ = false; }
    virtual void OnMouseEnter() { mouseOver_ = true; }
    virtual void OnMouseLeave() { mouseOver_ = false; }
    virtual void OnHotkey() {}

    // In the bounding box: left <= x < right, top <= y < bottom.
    virtual bool ContainsPoint(platform::Point point) { return platform::PtInRect(boundingBox_, point); }
    virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
    virtual bool GetEnabled() { return enabled_; }
    virtual void SetVisible(bool visible) { visible_ = visible; }
    virtual bool GetVisible() { return visible_; }
    // Hidden when not visible, else disabled when not enabled, else mouse-over when the mouse is
    // over it, else normal; never focus or pressed.
    virtual int GetState();
    // The normal-state font colour of element 0, when the control has one.
    virtual void SetTextColor(uint32_t color);
    virtual void UpdateRects();

    // Grows the element list up to the index and copies the element there.
    HRESULT SetElement(unsigned index, const CDXUTElement* element);
    // Null past the list.
    CDXUTElement* GetElement(unsigned index);
    size_t GetElementCount() const { return elements_.size(); }

    void SetLocation(int x, int y);
    void SetSize(int width, int height);
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const platform::Rect& GetBoundingBox() const { return boundingBox_; }

    int GetID() const { return id_; }
    void SetID(int id) { id_ = id; }
    DXUTControlType GetType() const { return type_; }
    unsigned GetHotkey() const { return hotkey_; }
    void SetHotkey(unsigned hotkey) { hotkey_ = hotkey; }
    bool IsMouseOver() const { return mouseOver_; }
    bool HasFocus() const { return hasFocus_; }
    // The dialog it was made for, and its place in that dialog's list.
    CDXUTDialog* GetDialog() const { return dialog_; }
    unsigned GetIndex() const { return index_; }
    // False once the control has left its dialog's list (removed, perhaps by a script in one of
    // its own events) or before it joined it.
    bool IsInDialog() const;

protected:
    bool visible_ = true;
    bool mouseOver_ = false;
    bool hasFocus_ = false;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    CDXUTDialog* dialog_;
    std::vector<CDXUTElement> elements_;
    int id_ = 0;
    DXUTControlType type_;
    unsigned hotkey_ = 0;
    bool enabled_ = true;
    platform::Rect boundingBox_;

    // Reports an event through the dialog while the control is still in it: a control that an
    // earlier event of the same call removed reports nothing more.
    void ReportEvent(unsigned event, bool triggeredByUser);
    // The system services of the dialog's resource manager; without one, no capture, no key held
    // and the time 0.
    void SetMouseCapture(bool captured);
    bool IsKeyDown(int virtualKey) const;
    double Now() const;
    // The line height of the font of an element; 0 without the element or its font.
    int FontHeight(unsigned element);
    // The state a control that can be held down draws in: the first of hidden, disabled, pressed,
    // mouse-over and focus that holds, else normal.
    int PressableState(bool pressed) const;

private:
    friend class CDXUTDialog;  // keeps the index equal to the control's place
    unsigned index_ = 0;
};
