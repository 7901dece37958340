#include "scene/Layer.h"

#include "particles/LuaParticleSystem.h"
#include "platform/Device.h"
#include "regions/Region.h"
#include "scene/Camera.h"
#include "scene/LayerCollisions.h"
#include "scene/Sprite.h"
#include "script/Graveyard.h"
#include "script/ScriptManager.h"

#include <cmath>

bool DrawDebugEnabled = false;

Layer::~Layer() {
    for (auto& [name, region] : regions) delete region;
    regions.clear();
    const std::map<std::string, int> systems = std::move(particleSystems);
    particleSystems.clear();
    for (const auto& [name, id] : systems)
        if (FindObject<LuaParticleSystem>(id)) TheScriptManager->Destroy(id);
    // The lines, the props and then the actors go with their members, in reverse order of declaration.
}

void Layer::Update(float dt) {
    DispatchCollisions(*this);
    // In name order; a handler of an emitter's cue may retire the layer or change its systems, so
    // the next name is looked up afresh.
    for (auto entry = particleSystems.begin(); entry != particleSystems.end() && !retired;) {
        const std::string name = entry->first;
        if (auto* system = FindObject<LuaParticleSystem>(entry->second)) system->UpdateEmitters(dt);
        entry = particleSystems.upper_bound(name);
    }
}

Region* Layer::FindRegion(const std::optional<std::string>& name) const {
    if (!name) return nullptr;
    const auto found = regions.find(*name);
    return found == regions.end() ? nullptr : found->second;
}

void Layer::ReplaceRegion(std::unique_ptr<Region> region) {
    const auto [entry, added] = regions.try_emplace(region->name, nullptr);
    if (!added) Bury(entry->second);
    entry->second = region.release();
}

void Layer::DeleteRegion(const std::string& name) {
    const auto found = regions.find(name);
    if (found == regions.end()) return;
    Bury(found->second);
    regions.erase(found);
}

void Layer::SetParallax(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    parallaxX = x;
    parallaxY = y;
}

void Layer::StopAllAudioCues() {
    ::StopAllAudioCues(actors);
    ::StopAllAudioCues(props);
    for (const auto& [name, id] : particleSystems)
        if (auto* system = FindObject<LuaParticleSystem>(id)) system->StopAllAudioCues();
}

void Layer::Render(Camera& camera) {
    const Vector origin = camera.ViewOrigin(parallaxX, parallaxY);
    // Stored before anything is drawn: the particle rendering of this layer reads it there.
    camera.viewOrigin = origin;
    const ViewRect view{origin.x, origin.y, origin.x + camera.viewWidth, origin.y + camera.viewHeight};
    drawList_.clear();
    CollectVisible(actors, drawList_, view);
    CollectVisible(props, drawList_, view);
    DrawCollected(drawList_, origin.x, origin.y);
    for (const auto& [name, id] : particleSystems)
        if (auto* system = FindObject<LuaParticleSystem>(id)) system->Render(camera);
    if (DrawDebugEnabled) {
        // Untextured, or the outlines would take the colours of the last texture bound.
        platform::device::SetTexture(nullptr);
        const DebugView debugView{camera.centre, camera.viewWidth, origin};
        for (const int id : props.ids)
            if (Sprite* sprite = FindObject<Sprite>(id)) sprite->DebugRender(debugView);
        for (const int id : actors.ids)
            if (Sprite* sprite = FindObject<Sprite>(id)) sprite->DebugRender(debugView);
        for (auto& [name, region] : regions)
            if (region) region->DrawDebug(debugView);
    }
    // Last, over everything else the layer draws.
    lines.Draw(origin);
}

void Layer::ReleaseObjects() {
    props.ReleaseAll();
    actors.ReleaseAll();
    ReleaseParticleSystems(*this);
}
