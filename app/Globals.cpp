#include "app/Globals.h"

#include "audio/AudioManager.h"
#include "audio/SpeechVoice.h"
#include "gui/GUIManager.h"
#include "net/NetManager.h"
#include "scene/MouseCursor.h"
#include "scene/OverlayManager.h"
#include "scene/ResourceCache.h"
#include "script/CueManager.h"
#include "script/Graveyard.h"
#include "script/InputManager.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"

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
    delete TheGUIManager;
    TheGUIManager = new GUIManager();
    GameTitle.clear();
    SpeechAvailable = true;
}

// The order lets everything that dies reach what it still uses: objects drop their subscriptions
// through the cue manager and their textures through the cache while they are deleted, so the
// services go after the objects, and the cue manager last of them.
void ShutdownGlobals() {
    // What was retired since the last frame move, before anything it may still reach goes.
    FreeBuried();
    // The voice first, before the cue manager and the objects its bookmarks would reach: it stops
    // speaking and posts nothing more.
    DeleteGlobal(TheVoice);
    // The game object with its processes, stars and definitions; its registry entry goes with it,
    // so the registry never holds a freed pointer.
    if (ThePlay && TheScriptManager) TheScriptManager->Forget(ThePlay->id);
    DeleteGlobal(ThePlay);
    // Every GUI a name maps to, after the game object and before the registry: GUIs are script
    // objects, and their handlers were reachable until now. The dialog resources they shared go
    // with it; the device is gone by now. A GUI whose name was rebound goes with the registry.
    DeleteGlobal(TheGUIManager);
    // Every remaining script object, then the Lua state they were called from.
    DeleteGlobal(TheScriptManager);
    // No script runs any more, so no handler can see a socket go; the sockets close without cues.
    DeleteGlobal(TheNetManager);
    // The audio manager after the registry: the sound cues of dying sprites and emitters reach it.
    DeleteGlobal(TheAudioManager);
    DeleteGlobal(TheOverlayManager);
    DeleteGlobal(TheResourceCache);
    DeleteGlobal(TheInputManager);
    DeleteGlobal(TheCueManager);
    GameTitle.clear();
    GameTitle.shrink_to_fit();
    // Made before start-up, so deleted after everything start-up made.
    DeleteGlobal(TheMouseCursor);
}
