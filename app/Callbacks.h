#pragma once
// The callbacks the entry installs in the framework: they drive every frame, route every window
// message and look after what lives on the drawing device.
#include "platform/Framework.h"

// The engine's callbacks, as the entry installs them in the framework, shielded.
platform::FrameworkCallbacks EngineCallbacks();
// The same callbacks, except that no C++ exception leaves them: an allocation that fails in a
// frame (a script filled the memory) is reported and the next frame runs.
platform::FrameworkCallbacks ShieldCallbacks(platform::FrameworkCallbacks callbacks);

void OnFrameMove(double timeSeconds, float dtSeconds);
// The frame move's update of the game: the game object's update (global processes, then the
// active scene), the safe point, the audio manager's work and markers, the pending cue ignores.
void UpdateGame(float dtSeconds);
void OnFrameRender(double timeSeconds, float dtSeconds);
// The fixed-function state every frame starts from; drawing tests set it the same way.
void SetFrameRenderState();
// True when a handler consumed the message.
bool MsgProc(const platform::Message& message);
bool IsDeviceAcceptable(const platform::DeviceCaps& caps);
bool ModifyDeviceSettings(platform::DeviceSettings& settings);
void OnCreateDevice();
void OnResetDevice();
void OnLostDevice();
void OnDestroyDevice();

// The window text for this frame: the title, and the frame rate while debug drawing is on.
std::u16string FrameTitle(const std::u16string& title, bool debug, float framesPerSecond);
