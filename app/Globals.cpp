#include "app/Globals.h"

#include "audio/AudioManager.h"
#include "scene/MouseCursor.h"
#include "scene/OverlayManager.h"
#include "scene/ResourceCache.h"
#include "script/CueManager.h"
#include "script/Graveyard.h"
#include "script/InputManager.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"

std::u16string GameTitle;
bool SpeechAvailable = true;
bool DrawDebugEnabled = false;
bool MouseCursorEnabled = false;
bool SquareTexturesOnly = false;
bool PowerOfTwoTexturesOnly = false;

CueManager* TheCueManager = nullptr;
InputManager* TheInputManager = nullptr;
ScriptManager* TheScriptManager = nullptr;
LuaPlay* ThePlay = nullptr;
ResourceCache* TheResourceCache = nullptr;
MouseCursor* TheMouseCursor = nullptr;
OverlayManager* TheOverlayManager = nullptr;
AudioManager* TheAudioManager = nullptr;

namespace {

template <typename T>
void DeleteGlobal(T*& global) {
    delete global;
    global = nullptr;
}

}  // namespace

void InitGlobals() {
    delete TheMouseCursor;
    TheMouseCursor = new MouseCursor();
    GameTitle.clear();
    SpeechAvailable = true;
}

void ShutdownGlobals() {
    // What was retired since the last frame move, before anything it may still reach goes.
    FreeBuried();
    // 1. the speech voice
    // 2. the game object; the registry entry goes with it, so the registry never holds a freed pointer
    if (ThePlay && TheScriptManager) TheScriptManager->Forget(ThePlay->id);
    DeleteGlobal(ThePlay);
    // 3. the GUI manager, with every GUI
    // 4. the registry: every remaining script object, then the Lua state
    DeleteGlobal(TheScriptManager);
    // 5. network
    // 6. audio: after the registry, since the sound cues of dying sprites and emitters reach it
    DeleteGlobal(TheAudioManager);
    DeleteGlobal(TheOverlayManager);  // 7
    DeleteGlobal(TheResourceCache);   // 8
    DeleteGlobal(TheInputManager);    // 9
    // 10. the cue manager last of the managers: the script objects deleted above drop their
    // subscriptions through it while they die
    DeleteGlobal(TheCueManager);
    // 11. the window title
    GameTitle.clear();
    GameTitle.shrink_to_fit();
    DeleteGlobal(TheMouseCursor);  // 12
}
