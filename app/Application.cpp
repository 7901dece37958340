#include "app/Application.h"

#include "app/Callbacks.h"
#include "app/Globals.h"
#include "audio/AudioManager.h"
#include "audio/SpeechVoice.h"
#include "common/Screen.h"
#include "net/NetManager.h"
#include "platform/Framework.h"
#include "platform/MessageBox.h"
#include "scene/Layer.h"
#include "scene/LuaScene.h"
#include "scene/MouseCursor.h"
#include "scene/OverlayManager.h"
#include "scene/ResourceCache.h"
#include "script/CueManager.h"
#include "script/InputManager.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"

#include <cstdio>
#include <optional>

int RunApplication(int argc, char** argv) {
    // What scripts print reaches a pipe or a log file line by line, as the game goes, not at exit.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    InitGlobals();
    platform::SetCallbacks(EngineCallbacks());
    platform::SetCursorSettings(false, true);
    if (InitApp(argc, argv)) platform::MainLoop();
    const int exitCode = platform::GetExitCode();
    platform::Shutdown(0);
    ShutdownGlobals();
    return exitCode;
}

bool InitApp(int argc, char** argv) {
    DrawDebugEnabled = false;
    platform::Init(argc, argv);
    platform::CreateWindow(GameTitle);
    if (!platform::HasWindow()) return false;
    platform::SetWindowText(u"Loading...");
    platform::CreateDevice(kScreenWidth, kScreenHeight, true, IsDeviceAcceptable, ModifyDeviceSettings);
    if (!CreateServices()) return false;
    RunStartScripts();
    return true;
}

namespace {

std::optional<Vector> ActiveCameraCentre() {
    const LuaScene* scene = ActiveScene();
    return scene ? std::optional<Vector>(scene->camera.centre) : std::nullopt;
}

}  // namespace

bool CreateServices() {
    TheCueManager = new CueManager();
    TheInputManager = new InputManager();
    TheResourceCache = new ResourceCache();
    TheAudioManager = new AudioManager();
    // 3D cues are heard from the active scene's camera.
    TheAudioManager->listener = ActiveCameraCentre;
    if (!TheAudioManager->Init()) {
        platform::ShowMessageBox(
            "ERROR",
            "XACT MANAGER DID NOT INITIALIZE PROPERLY: PLEASE TRY UPDATING DIRECTX OR CONTACT THE DEVELOPERS!");
        return false;
    }
    TheOverlayManager = new OverlayManager();
    TheScriptManager = new ScriptManager();
    // After the registry, before the game object and the scripts: main.lua may network at once.
    TheNetManager = new NetManager();
    ThePlay = new LuaPlay();
    TheScriptManager->Register(ThePlay);
    // Without a voice the game runs silent of speech; the empty text starts the voice up.
    TheVoice = SpeechVoice::Create().release();
    SpeechAvailable = TheVoice != nullptr;
    if (TheVoice) TheVoice->Speak("");
    return true;
}

void RunStartScripts() {
    TheScriptManager->Init();
    MouseCursorEnabled = false;
    // After the scripts: "default" is read from the definitions they made.
    if (TheMouseCursor) TheMouseCursor->Init();
}
