#include "app/Callbacks.h"

#include "audio/AudioManager.h"
#include "audio/SpeechVoice.h"
#include "gui/GUIManager.h"
#include "net/NetManager.h"
#include "particles/LuaParticleSystem.h"
#include "platform/Device.h"
#include "platform/MessageBox.h"
#include "scene/Layer.h"
#include "scene/LuaScene.h"
#include "scene/MouseCursor.h"
#include "scene/OverlayManager.h"
#include "scene/ResourceCache.h"
#include "script/CueManager.h"
#include "script/Graveyard.h"
#include "script/InputManager.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace {

// Says what failed as well as it can: the box itself needs memory, which may be what ran out.
void ReportFailure(const std::exception& failure) noexcept {
    try {
        platform::ShowMessageBox("Error!", failure.what());
    } catch (const std::exception&) {
        std::fputs("[Error!] ", stderr);
        std::fputs(failure.what(), stderr);
        std::fputs("\n", stderr);
    }
}

// A callback that no C++ exception leaves: the failure is reported and the loop goes on to the
// next message or frame. Lua's own errors never get here; every call into Lua is protected.
template <typename Result, typename... Args>
std::function<Result(Args...)> Shield(std::function<Result(Args...)> callback) {
    if (!callback) return callback;
    return [callback](Args... args) -> Result {
        try {
            return callback(args...);
        } catch (const std::exception& failure) {
            ReportFailure(failure);
            return Result();
        }
    };
}

}  // namespace

platform::FrameworkCallbacks ShieldCallbacks(platform::FrameworkCallbacks callbacks) {
    callbacks.onCreateDevice = Shield(callbacks.onCreateDevice);
    callbacks.onResetDevice = Shield(callbacks.onResetDevice);
    callbacks.onLostDevice = Shield(callbacks.onLostDevice);
    callbacks.onDestroyDevice = Shield(callbacks.onDestroyDevice);
    callbacks.onFrameMove = Shield(callbacks.onFrameMove);
    callbacks.onFrameRender = Shield(callbacks.onFrameRender);
    callbacks.msgProc = Shield(callbacks.msgProc);
    return callbacks;
}

platform::FrameworkCallbacks EngineCallbacks() {
    platform::FrameworkCallbacks callbacks;
    callbacks.onCreateDevice = OnCreateDevice;
    callbacks.onDestroyDevice = OnDestroyDevice;
    callbacks.msgProc = MsgProc;
    callbacks.onResetDevice = OnResetDevice;
    callbacks.onLostDevice = OnLostDevice;
    callbacks.onFrameRender = OnFrameRender;
    callbacks.onFrameMove = OnFrameMove;
    return ShieldCallbacks(std::move(callbacks));
}

void OnFrameMove(double, float dt) {
    if (TheMouseCursor) {
        const platform::Point cursor = platform::GetCursorPos();
        TheMouseCursor->SetPosition({static_cast<float>(cursor.x), static_cast<float>(cursor.y), 0});
    }
    UpdateGame(dt);
    platform::SetWindowText(FrameTitle(GameTitle, DrawDebugEnabled, platform::GetFPS()));
}

void UpdateGame(float dt) {
    if (ThePlay) ThePlay->Update(dt);
    // The safe point: no walk of the update stands on what the scripts destroyed any more.
    FreeBuried();
    // Its "SMarker" shouts run scripts, before the ignores they ask for are applied.
    if (TheAudioManager) TheAudioManager->Update();
    if (TheCueManager) TheCueManager->ApplyPendingIgnores();
}

std::u16string FrameTitle(const std::u16string& title, bool debug, float framesPerSecond) {
    if (!debug) return title;
    const double fps = std::isfinite(framesPerSecond) ? std::trunc(framesPerSecond) : 0.0;
    const std::string digits = std::to_string(static_cast<long long>(fps));
    return title + u" FPS: " + std::u16string(digits.begin(), digits.end());
}

void SetFrameRenderState() { platform::device::SetAlphaBlendedDrawing(); }

void OnFrameRender(double, float dt) {
    namespace device = platform::device;
    platform::ShowCursor(false);
    SetFrameRenderState();
    device::BeginScene();
    device::Clear(0xFF000000);
    if (LuaScene* scene = ActiveScene()) scene->Render();
    // The GUIs between the scene and its fades. Their _Update scripts may destroy or switch the
    // scene, so it is looked up again.
    if (TheGUIManager) TheGUIManager->Render(dt);
    if (LuaScene* scene = ActiveScene()) scene->fadeQuad.Render();
    // The software cursor last, over everything else.
    if (MouseCursorEnabled && TheMouseCursor) TheMouseCursor->Render();
    device::EndScene();
}

bool MsgProc(const platform::Message& message) {
    // The keyboard watcher sees every message first and never consumes it, so a watched key typed
    // into a GUI edit box still raises its cue.
    if (TheInputManager) TheInputManager->OnKey(message.msg, message.wParam);
    // The GUI dialogs, in ascending order of their names; the first that handles it consumes it.
    if (TheGUIManager && TheGUIManager->MsgProc(message)) return true;
    if (MouseCursorEnabled && TheInputManager) {
        if (TheInputManager->OnMouseButton(message.msg)) return true;
        if (message.msg == platform::msg::MouseWheel) {
            TheInputManager->OnMouseWheel(platform::HighWordSigned(static_cast<int64_t>(message.wParam)));
            return false;
        }
    }
    if (message.msg == platform::msg::Socket && TheNetManager)
        return TheNetManager->OnSocketMessage(message.wParam, message.lParam);
    // Bookmarks the voice reached, raised on the main thread; the message goes on.
    if (message.msg == platform::msg::Speech && TheVoice && TheCueManager)
        for (std::string& bookmark : TheVoice->TakeBookmarks()) TheCueManager->RaiseEvent("SAPIBookmark", {bookmark});
    return false;
}

bool IsDeviceAcceptable(const platform::DeviceCaps& caps) {
    if (!caps.postPixelShaderBlending) return false;
    SquareTexturesOnly = caps.squareTexturesOnly;
    PowerOfTwoTexturesOnly = caps.powerOfTwoTexturesOnly;
    return true;
}

bool ModifyDeviceSettings(platform::DeviceSettings& settings) {
    static bool first = true;
    if (first && settings.referenceRasterizer) platform::DisplaySwitchingToREFWarning();
    first = false;
    return true;
}

namespace {

// Every particle system of every registered scene, layer by layer in list order, each layer's in
// name order. Every registered scene, not only the named ones: a scene can lose its name to a
// later one and still be made active by id.
template <typename Visit>
void ForEachParticleSystem(Visit visit) {
    if (!TheScriptManager) return;
    for (int id = TheScriptManager->NextId(0); id != 0; id = TheScriptManager->NextId(id)) {
        const LuaScene* scene = FindObject<LuaScene>(id);
        if (!scene) continue;
        for (const LayerEntry& entry : scene->layers)
            for (const auto& [name, systemId] : entry.layer->particleSystems)
                if (auto* system = FindObject<LuaParticleSystem>(systemId)) visit(*system);
    }
}

void ReleaseParticleSystems() {
    ForEachParticleSystem([](LuaParticleSystem& system) { system.OnLostDevice(); });
}

}  // namespace

// The device-bound resources of the GUI, the cursor, the particles and the overlays are released
// and rebuilt here as those subsystems land; sprite textures come back through the cache.
void OnCreateDevice() {
    if (TheGUIManager) TheGUIManager->resourceManager.OnCreateDevice();
}
// The particle systems and the overlays are passed over while ThePlay does not exist: the first
// device comes up during start-up, before any script has made one.
void OnResetDevice() {
    if (TheGUIManager) TheGUIManager->resourceManager.OnResetDevice();
    if (TheMouseCursor) TheMouseCursor->LoadTextures();
    if (ThePlay) ForEachParticleSystem([](LuaParticleSystem& system) { system.OnResetDevice(); });
    if (ThePlay && TheOverlayManager) TheOverlayManager->OnResetDevice();
}

void OnLostDevice() {
    if (TheGUIManager) TheGUIManager->resourceManager.OnLostDevice();
    if (TheResourceCache) TheResourceCache->Clear();
    if (TheMouseCursor) TheMouseCursor->ReleaseTextures();
    if (ThePlay) ReleaseParticleSystems();
    if (ThePlay && TheOverlayManager) TheOverlayManager->OnLostDevice();
}

void OnDestroyDevice() {
    // The sound banks go first: scripts load them again after a device change.
    if (TheAudioManager) TheAudioManager->DestroySoundBanks();
    if (TheResourceCache) TheResourceCache->Clear();
    if (TheGUIManager) TheGUIManager->resourceManager.OnDestroyDevice();
    if (TheMouseCursor) TheMouseCursor->ReleaseTextures();
    if (ThePlay) ReleaseParticleSystems();
    if (ThePlay && TheOverlayManager) TheOverlayManager->OnLostDevice();
}
