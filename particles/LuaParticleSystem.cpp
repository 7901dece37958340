/*
 * Keeps a system's emitters in a name-ordered map and passes updates, drawing and device events on
 * to them. The free functions keep three records in step: the script registry, the layer's
 * name-to-id map and its id-to-name map. A system leaving its layer goes through Retire, which
 * flags it and hands it to Bury instead of deleting it, because its own update may still be on the
 * call stack.
 */
#include "particles/LuaParticleSystem.h"

#include "scene/Layer.h"
#include "scene/LuaScene.h"
#include "script/Graveyard.h"
#include "script/ScriptManager.h"

#include <utility>

LuaParticleSystem::LuaParticleSystem(std::string script, std::string type)
    : LuaObject(std::move(script), std::move(type), ObjectKind::ParticleSystem) {}

LuaParticleSystem::~LuaParticleSystem() = default;

void LuaParticleSystem::UpdateEmitters(float dt) {
    for (auto entry = emitters.begin(); entry != emitters.end() && !retired;) {
        // A copy, because the update may erase this entry and its key. With "b" running, an
        // emitter added as "c" still gets this update, while an added "a" waits for the next.
        const std::string name = entry->first;
        entry->second->Update(dt);
        entry = emitters.upper_bound(name);
    }
}

void LuaParticleSystem::Render(const Camera& camera) {
    for (auto& [name, emitter] : emitters) emitter->Render(camera);
}

void LuaParticleSystem::OnLostDevice() {
    for (auto& [name, emitter] : emitters) emitter->OnLostDevice();
}

void LuaParticleSystem::StopAllAudioCues() {
    for (auto& [name, emitter] : emitters) emitter->StopAllCues();
}

void LuaParticleSystem::OnResetDevice() {
    for (auto& [name, emitter] : emitters) emitter->OnResetDevice();
}

ParticleEmitter* LuaParticleSystem::AddEmitter(std::unique_ptr<ParticleEmitter> emitter) {
    std::unique_ptr<ParticleEmitter>& slot = emitters[emitter->name];
    // Released first, since assigning over the slot would destroy the old emitter at once.
    Bury(slot.release());
    slot = std::move(emitter);
    return slot.get();
}

ParticleEmitter* LuaParticleSystem::FindEmitter(const std::optional<std::string>& name) const {
    if (!name) return nullptr;
    const auto found = emitters.find(*name);
    return found == emitters.end() ? nullptr : found->second.get();
}

namespace {

// Out of the registry and both maps of its layer at once; freed at the safe point.
void Retire(Layer& layer, int id) {
    layer.particleSystemNames.erase(id);
    auto* system = FindObject<LuaParticleSystem>(id);
    if (!system) return;
    system->retired = true;
    if (system->owner) system->owner->members.erase(id);
    Bury(TheScriptManager->Release(id));
}

}  // namespace

void EnterParticleSystem(Layer& layer, const std::string& name, int id) {
    const auto [entry, added] = layer.particleSystems.try_emplace(name, id);
    if (added) return;
    const int earlier = entry->second;
    entry->second = id;
    // Entering the same id again must not retire the system itself.
    if (earlier != id) Retire(layer, earlier);
}

void ReleaseParticleSystems(Layer& layer) {
    // Moved into a local, so the walk does not depend on the layer's own map.
    const std::map<std::string, int> systems = std::move(layer.particleSystems);
    layer.particleSystems.clear();
    for (const auto& [name, id] : systems) Retire(layer, id);
    layer.particleSystemNames.clear();
}

void SwapParticleSystemLayer(LuaParticleSystem& system, const std::optional<std::string>& layerName) {
    Layer* from = system.layer;
    Layer* to = system.owner && layerName ? system.owner->FindLayer(*layerName) : nullptr;
    if (!from || !to) return;
    const auto named = from->particleSystemNames.find(system.id);
    if (named == from->particleSystemNames.end()) return;
    // Copied before the erase invalidates the iterator.
    const std::string name = named->second;
    from->particleSystemNames.erase(named);
    from->particleSystems.erase(name);
    system.layer = to;
    EnterParticleSystem(*to, name, system.id);
    to->particleSystemNames[system.id] = name;
    // From parallax 1 to 0.5 the ratio is 2, so x 100 becomes 200.
    const float rx = to->parallaxX != 0 ? from->parallaxX / to->parallaxX : 1.0f;
    const float ry = to->parallaxY != 0 ? from->parallaxY / to->parallaxY : 1.0f;
    for (auto& [emitterName, emitter] : system.emitters) {
        // Clears the mode too, so this emitter is rescaled below; one on a path or the cursor with
        // no followed id is skipped.
        if (emitter->followedId != 0) emitter->StopFollowing();
        if (emitter->followMode != EmitterFollowMode::None) continue;
        emitter->position.x *= rx;
        emitter->position.y *= ry;
    }
}
