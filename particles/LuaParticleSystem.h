#pragma once
// A script object that groups named emitters and places them on one layer of a scene. The layer
// updates it after its collision passes and draws it after its sprites; it never gets _Update.
// Its emitters are walked in ascending name order.
#include "particles/ParticleEmitter.h"
#include "script/LuaObject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class Camera;
class Layer;

class LuaParticleSystem : public LuaObject {
public:
    LuaParticleSystem(std::string script, std::string type);
    static bool IsKind(ObjectKind kind) { return kind == ObjectKind::ParticleSystem; }
    ~LuaParticleSystem() override;

    // Each emitter in name order; a cue handler may add, replace or retire anything meanwhile:
    // the next emitter is looked up by name afresh, and a retired system stops.
    void UpdateEmitters(float dt);
    void Render(const Camera& camera);
    void OnLostDevice();
    // The registered sound cues of every emitter.
    void StopAllAudioCues();
    // Every emitter starts empty: live particles are dropped. A texture that fails for one emitter
    // leaves that one without its resources and goes on with the others.
    void OnResetDevice();

    // Takes the emitter under its name; one it replaces is freed at the safe point, since its own
    // update may be the caller.
    ParticleEmitter* AddEmitter(std::unique_ptr<ParticleEmitter> emitter);
    // Null for a name that names no emitter, or none given.
    ParticleEmitter* FindEmitter(const std::optional<std::string>& name) const;

    std::map<std::string, std::unique_ptr<ParticleEmitter>> emitters;
    Layer* layer = nullptr;  // the layer whose maps hold the system; null until NewParticleSystem has placed it
    bool retired = false;    // out of the registry and its layer, waiting for the safe point
};

// Enters the system under `name` on the layer (object name -> id). A system that held the name
// there is retired: out of the registry and the layer at once, freed at the safe point.
void EnterParticleSystem(Layer& layer, const std::string& name, int id);
// For a layer going away under a walk: every system leaves the registry at once and is freed at
// the safe point.
void ReleaseParticleSystems(Layer& layer);
// Moves the system to the layer of that name in its scene and rescales the emitters that stand
// still by the ratio of the two layers' parallax (an axis of parallax 0 keeps its coordinate);
// emitters that follow an object stop following first. Nothing before the system has a scene.
void SwapParticleSystemLayer(LuaParticleSystem& system, const std::optional<std::string>& layerName);
