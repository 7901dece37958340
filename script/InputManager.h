#pragma once
#include <cstdint>
#include <deque>
#include <set>

struct InputState {
    std::set<unsigned char> keys;  // watched virtual-key codes
};

// Turns keyboard and mouse messages into cues raised to the active context. It keeps no key or
// button state of its own: each message becomes a cue, or not, by itself.
class InputManager {
public:
    void AddKey(unsigned char key) { current.keys.insert(key); }
    void RemoveKey(unsigned char key) { current.keys.erase(key); }
    // Saves the watched set and starts from an empty one (a pause screen must not see the game's keys).
    void PushInput();
    // Restores the last saved set; nothing when none is saved.
    void PopInput();

    // "KeyDown" / "KeyUp" for watched keys; never consumes the message.
    void OnKey(uint32_t message, uint64_t wParam);
    // A cue for the six button messages, with the cursor's client position; true: consumed.
    bool OnMouseButton(uint32_t message);
    // "WheelUp" or "WheelDown" with the notches, truncated toward zero.
    void OnMouseWheel(int delta);

    InputState current;
    std::deque<InputState> savedStates;
};

extern InputManager* TheInputManager;  // null before start-up and after shutdown
