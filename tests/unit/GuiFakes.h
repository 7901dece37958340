/*
 * Lets dialog and control tests run without a real device or window system. A test sends messages
 * into a dialog and then reads plain vectors: drawing ends up in `calls`, probe activity in `log`
 * and control events in `events`. The renderer and the probes hold references to those vectors, so
 * the vectors have to outlive them. GuiFixture installs hooks that read its fields when called, so
 * a test can change keys, clock or cursor state midway. ControlFixture builds on it with a dialog,
 * which it initialises after the base has created the device.
 */
#pragma once
// A fake backend for the GUI toolkit: a renderer that records its calls, a font whose characters
// all advance the same, injected key state and mouse capture, and a probe control that logs what
// the dialog calls on it. The fixture gives a resource manager with a "device" made of these.
#include "gui/CDXUTControl.h"
#include "gui/CDXUTDialog.h"
#include "gui/CDXUTDialogResourceManager.h"
#include "gui/DialogRenderer.h"
#include "platform/Device.h"
#include "platform/Font.h"
#include "platform/TextLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One recorded call. Which fields carry data depends on `kind`: a Rect fills `rect` and `color`, a
// PolyLine `points` and `color`, and the rest keep their defaults.
struct DrawCall {
    enum Kind { Begin, End, Sprite, Text, Rect, PolyLine } kind;
    // Borrowed address of the texture passed to DrawSprite, for identity checks; it stays null for
    // the other kinds.
    const platform::Texture* texture = nullptr;
    platform::Rect textureRect;
    platform::Rect rect;  // screen
    uint32_t color = 0;
    std::u16string text;
    unsigned format = 0;
    std::vector<platform::Point> points;
};

class RecordingRenderer : public DialogRenderer {
public:
    explicit RecordingRenderer(std::vector<DrawCall>& calls) : calls_(calls) {}
    void Begin() override { calls_.push_back({DrawCall::Begin}); }
    void End() override { calls_.push_back({DrawCall::End}); }
    void DrawSprite(const platform::Texture& texture, const platform::Rect& textureRect, const platform::Rect& rect,
                    uint32_t color) override {
        DrawCall call{DrawCall::Sprite};
        call.texture = &texture;
        call.textureRect = textureRect;
        call.rect = rect;
        call.color = color;
        calls_.push_back(call);
    }
    void DrawText(platform::Font&, std::u16string_view text, const platform::Rect& rect, unsigned format,
                  uint32_t color) override {
        DrawCall call{DrawCall::Text};
        // The view is copied into an owned string because the caller's buffer may be gone by the
        // time a test reads the record.
        call.text = std::u16string(text);
        call.rect = rect;
        call.format = format;
        call.color = color;
        calls_.push_back(call);
    }
    void DrawRect(const platform::Rect& rect, uint32_t color) override {
        DrawCall call{DrawCall::Rect};
        call.rect = rect;
        call.color = color;
        calls_.push_back(call);
    }
    void DrawPolyLine(const platform::Point* points, size_t count, uint32_t color) override {
        DrawCall call{DrawCall::PolyLine};
        call.points.assign(points, points + count);
        call.color = color;
        calls_.push_back(call);
    }

private:
    std::vector<DrawCall>& calls_;
};

// Every character advances `advance` pixels; lines are `height` tall with the baseline `ascent` down.
class FixedAdvanceFont : public platform::Font {
public:
    // A caller that passes just a height keeps the other defaults, so a five-character text
    // advances 5 * 8 = 40 pixels whatever the height.
    FixedAdvanceFont(int height = 14, int ascent = 11, int advance = 8, int tabWidth = 64)
        : Font(height, ascent, tabWidth), advance_(advance) {}
    int Advance(char32_t) override { return advance_; }
    // Draws nothing; tests see text through RecordingRenderer::DrawText, which ignores the font.
    void Draw(const platform::TextLayout&, const platform::Rect&, uint32_t) override {}
    void ReleaseDeviceObjects() override {}
    std::string FamilyName() const override { return "Fixed"; }

private:
    int advance_;
};

// Logs the dialog's calls as "<name>.<call>" and answers as told.
class ProbeControl : public CDXUTControl {
public:
    ProbeControl(CDXUTDialog* dialog, std::vector<std::string>& log, std::string name,
                 DXUTControlType type = DXUTControlType::Button)
        : CDXUTControl(dialog, type), log_(log), name_(std::move(name)) {}
    // Logs even during destruction, so the log must still exist when the dialog lets go of its
    // probes.
    ~ProbeControl() override { Note("Destroyed", false); }

    bool MsgProc(uint32_t, uint64_t, int64_t) override { return Note("MsgProc", takesMessages); }
    bool HandleKeyboard(uint32_t, uint64_t, int64_t) override { return Note("HandleKeyboard", takesKeys); }
    bool HandleMouse(uint32_t, platform::Point point, uint64_t, int64_t) override {
        lastPoint = point;
        // The answer is fixed before `onMouse` runs, so a handler that changes `takesMouse`
        // affects the next message, not this one.
        const bool taken = Note("HandleMouse", takesMouse);
        if (onMouse) onMouse(*this);
        return taken;
    }
    bool CanHaveFocus() override { return focusable && visible_ && enabled_; }
    void OnFocusIn() override {
        CDXUTControl::OnFocusIn();
        Note("FocusIn", false);
    }
    void OnFocusOut() override {
        CDXUTControl::OnFocusOut();
        Note("FocusOut", false);
    }
    void OnMouseEnter() override {
        CDXUTControl::OnMouseEnter();
        Note("Enter", false);
    }
    void OnMouseLeave() override {
        CDXUTControl::OnMouseLeave();
        Note("Leave", false);
    }
    void OnHotkey() override { Note("Hotkey", false); }
    // Leaves a note in the log but adds no DrawCall, so probes don't disturb counts of recorded
    // drawing.
    void Render(float) override { Note("Render", false); }

    bool takesMessages = false;
    bool takesKeys = false;
    bool takesMouse = false;
    bool focusable = true;
    platform::Point lastPoint;
    std::function<void(ProbeControl&)> onMouse;  // runs after logging, as an event handler would

private:
    // Passes `answer` straight through so that an override can log and reply in one expression;
    // the void overrides discard it.
    bool Note(const char* call, bool answer) {
        log_.push_back(name_ + "." + call);
        return answer;
    }
    std::vector<std::string>& log_;
    std::string name_;
};

// A resource manager whose device is the fakes above, with injected key state and capture.
class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Of the three arguments only the height reaches the fake font.
        manager.makeFont = [](std::u16string_view, int height, int) {
            return std::make_unique<FixedAdvanceFont>(height);
        };
        manager.makeRenderer = [this] { return std::make_unique<RecordingRenderer>(calls); };
        manager.system.isKeyDown = [this](int key) { return keysDown.count(key) != 0; };
        manager.system.setMouseCapture = [this](bool captured) { captureLog.push_back(captured); };
        manager.system.automation = [this] { return automation; };
        manager.system.now = [this] { return now; };
        manager.system.softwareCursorOn = [this] { return cursorOn; };
        // Comes after the hooks are set, so that whatever device creation asks for is answered by
        // the fakes.
        manager.OnCreateDevice();
    }

    // A probe added to the dialog at the rectangle, with the id.
    ProbeControl* AddProbe(CDXUTDialog& dialog, const std::string& name, int id, platform::Rect rect,
                           DXUTControlType type = DXUTControlType::Button) {
        auto probe = std::make_unique<ProbeControl>(&dialog, log, name, type);
        // Taken before the move, which leaves `probe` null. The returned pointer is borrowed and
        // lasts as long as the control does.
        ProbeControl* added = probe.get();
        // The edges become a position and a size: {10, 10, 160, 64} is added at (10, 10), 150 wide
        // and 54 tall.
        dialog.AddControl(std::move(probe), id, rect.left, rect.top, platform::RectWidth(rect),
                          platform::RectHeight(rect));
        return added;
    }

    std::vector<DrawCall> calls;
    std::vector<std::string> log;
    std::set<int> keysDown;
    std::vector<bool> captureLog;
    bool automation = false;
    bool cursorOn = true;  // the software cursor
    double now = 0;  // the application clock, in seconds
    // Declared last so that it is destroyed first, while the vectors and fields its renderer and
    // hooks refer to are still there.
    CDXUTDialogResourceManager manager;
};

inline platform::Message Mouse(uint32_t message, int x, int y, uint64_t wParam = 0) {
    return {message, wParam, platform::MakeLParam(x, y)};
}
inline platform::Message Key(uint32_t message, int key) { return {message, static_cast<uint64_t>(key), 1}; }

// What a dialog's callback received: the event code and the control's id.
struct ReportedEvent {
    unsigned event;
    int id;
    bool operator==(const ReportedEvent&) const = default;
};
// Gives readable test failures: event 0x0701 from control 8 prints as 0x701@8. Switching back to
// decimal keeps the id, and later output on the stream, out of hex.
inline std::ostream& operator<<(std::ostream& out, const ReportedEvent& e) {
    return out << std::hex << "0x" << e.event << std::dec << "@" << e.id;
}
// The cast is unchecked, so the context given to SetCallback must be the address of a vector of
// ReportedEvent.
inline void RecordEvent(unsigned event, int id, CDXUTControl*, void* context) {
    static_cast<std::vector<ReportedEvent>*>(context)->push_back({event, id});
}

// A dialog at (100, 50) that records its events; the helpers take points relative to the dialog.
class ControlFixture : public GuiFixture {
protected:
    static constexpr int kDialogX = 100;
    static constexpr int kDialogY = 50;

    void SetUp() override {
        GuiFixture::SetUp();
        dialog.Init(&manager);
        dialog.SetLocation(kDialogX, kDialogY);
        dialog.SetCallback(RecordEvent, &events);
    }
    // Removes the controls while `events` still exists. It is declared after `dialog` and so
    // destroyed before it, and an event raised during the dialog's own destruction would reach a
    // dead vector.
    void TearDown() override {
        dialog.RemoveAllControls();
        GuiFixture::TearDown();
    }

    // Adds the dialog's origin, so (30, 21) is sent as (130, 71).
    bool MouseAt(uint32_t message, int x, int y, uint64_t wParam = 0) {
        return dialog.MsgProc(Mouse(message, kDialogX + x, kDialogY + y, wParam));
    }
    // Returns the answer to the release; the answer to the press is dropped.
    bool Click(int x, int y, uint64_t wParam = 0) {
        MouseAt(platform::msg::LButtonDown, x, y, wParam);
        return MouseAt(platform::msg::LButtonUp, x, y, wParam);
    }
    // The wheel delta, 120 per notch, travels in the high word of wParam. Narrowing to 16 bits
    // first stops a negative value from spreading into the upper bits: -1 notch is -120, or
    // 0xFF88, giving 0xFF880000. The low word stays zero, meaning no keys or buttons held.
    bool Wheel(int x, int y, int notches) {
        return MouseAt(platform::msg::MouseWheel, x, y,
                       static_cast<uint64_t>(static_cast<uint16_t>(notches * 120)) << 16);
    }
    // Sends the message without touching `keysDown`; a test that wants Shift held has to put it in
    // that set as well.
    bool KeyDown(int key) { return dialog.MsgProc(Key(platform::msg::KeyDown, key)); }
    bool KeyUp(int key) { return dialog.MsgProc(Key(platform::msg::KeyUp, key)); }
    // The events since the last call.
    std::vector<ReportedEvent> TakeEvents() { return std::exchange(events, {}); }

    CDXUTDialog dialog;
    std::vector<ReportedEvent> events;
};
