#pragma once
// The global objects, reachable from everywhere. Each pointer is null until start-up has made it
// and again after shutdown has deleted it, so every user checks it first.
#include <string>

class AudioManager;
class CueManager;
class GUIManager;
class InputManager;
class LuaPlay;
class MouseCursor;
class NetManager;
class OverlayManager;
class ResourceCache;
class ScriptManager;
class SpeechVoice;

extern std::u16string GameTitle;
extern bool SpeechAvailable;
extern bool DrawDebugEnabled;
extern bool MouseCursorEnabled;
extern bool SquareTexturesOnly;
extern bool PowerOfTwoTexturesOnly;

extern CueManager* TheCueManager;
extern InputManager* TheInputManager;
extern ScriptManager* TheScriptManager;
extern LuaPlay* ThePlay;
extern ResourceCache* TheResourceCache;  // the texture cache
// Made before start-up with no animation, initialised at its end, deleted last of all.
extern MouseCursor* TheMouseCursor;
extern OverlayManager* TheOverlayManager;  // the full-screen images of the screen quads
// The GUIs with what their dialogs share (fonts, textures, the renderer). Made before start-up,
// since the first device comes up before any script runs.
extern GUIManager* TheGUIManager;
// Made and started after the texture cache; a failed start ends start-up. Deleted after every
// script object, whose sound cues read its linger flag while they die.
extern AudioManager* TheAudioManager;
// Made after the game object; null while SpeechAvailable is false. Deleted first at shutdown.
extern SpeechVoice* TheVoice;
extern NetManager* TheNetManager;  // every socket: TCP host and connections, UDP ports

// Made before start-up: the mouse cursor, the GUI manager, the window title and the flags.
void InitGlobals();
// Deletes the globals in their fixed order: the game object with what it holds before the
// registry, and the registry before the services the script objects still reach while they die.
void ShutdownGlobals();
