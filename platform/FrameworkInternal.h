#pragma once
// What the framework's implementation files tell each other; engine code does not use this.
#include "common/Screen.h"
#include "platform/Framework.h"
#include "platform/Messages.h"

#include <cstddef>
#include <cstdint>

namespace platform::internal {

// The logical screen that the engine draws and places the mouse on, whatever the window's size.
constexpr int kLogicalWidth = kScreenWidth;
constexpr int kLogicalHeight = kScreenHeight;

// Framework.cpp
uint32_t WindowId();  // 0 while there is no window
Point WindowToLogical(int windowX, int windowY);

// Messages.cpp
void ResetInput();              // forgets queued messages and key state; reads the lock keys
void TranslatePendingEvents();  // appends a message for each pending window event
size_t PendingMessageCount();
// Takes the oldest message and records the key state it reports: the key state a program reads is
// that of the last message it took, not of the keyboard now. Only valid while PendingMessageCount() > 0.
Message TakeMessage();

// Socket.cpp: posts a socket message for each socket that became ready for what it waits for.
void PollSockets();

// Device.cpp; the GL context is current whenever these are called.
void DeviceCreated();
void DeviceDestroyed();
// Where the logical screen lies in the drawable, in GL window coordinates (origin bottom left).
void SetViewport(int x, int y, int width, int height);

}  // namespace platform::internal
