/*
 * Turns keyboard and mouse messages into cues for the active context. The watched set in current
 * filters key cues alone; buttons and the wheel raise theirs whatever is watched. PushInput and
 * PopInput stack that set, the last saved being restored first.
 */
#include "script/InputManager.h"

#include "platform/Framework.h"
#include "platform/Messages.h"
#include "script/CueManager.h"

InputManager* TheInputManager = nullptr;

void InputManager::PushInput() {
    savedStates.push_back(current);
    current.keys.clear();
}

void InputManager::PopInput() {
    if (savedStates.empty()) return;
    current = savedStates.back();
    savedStates.pop_back();
}

void InputManager::OnKey(uint32_t message, uint64_t wParam) {
    if (message != platform::msg::KeyDown && message != platform::msg::KeyUp) return;
    if (!current.keys.count(static_cast<unsigned char>(wParam & 0xFF)) || !TheCueManager) return;
    const char* cue = message == platform::msg::KeyDown ? "KeyDown" : "KeyUp";
    // The watch test uses the low byte, but the cue carries the low 31 bits, so the int is never
    // negative.
    TheCueManager->RaiseEvent(cue, ScriptArgs{static_cast<int>(wParam & 0x7FFFFFFF)});
}

namespace {

const char* ButtonCue(uint32_t message) {
    switch (message) {
        case platform::msg::LButtonDown: return "LMBDown";
        case platform::msg::LButtonUp: return "LMBUp";
        case platform::msg::RButtonDown: return "RMBDown";
        case platform::msg::RButtonUp: return "RMBUp";
        case platform::msg::MButtonDown: return "MMBDown";
        case platform::msg::MButtonUp: return "MMBUp";
        default: return nullptr;
    }
}

}  // namespace

bool InputManager::OnMouseButton(uint32_t message) {
    const char* cue = ButtonCue(message);
    if (!cue) return false;
    // The cursor as it is now, not the message's own coordinates.
    const platform::Point position = platform::GetCursorPos();
    if (TheCueManager)
        TheCueManager->RaiseEvent(cue, ScriptArgs{static_cast<long>(position.x), static_cast<long>(position.y)});
    // A button message counts as consumed even when there is no cue manager to raise its cue.
    return true;
}

void InputManager::OnMouseWheel(int delta) {
    if (!TheCueManager) return;
    // Integer division drops part notches: 240 gives 2, -120 gives -1, and 60 raises WheelUp with
    // 0.
    TheCueManager->RaiseEvent(delta > 0 ? "WheelUp" : "WheelDown", ScriptArgs{delta / 120});
}
