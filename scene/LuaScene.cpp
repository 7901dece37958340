/*
 * Runs a scene's frame and handles the creation and retirement of scenes, layers and their
 * objects. Update advances the quads, the processes, the layers and then the camera; Render draws
 * the layers from first to last in the list, so list order is depth order. Scripts may retire a
 * layer or the whole scene in the middle of Update. Retired ones go to the graveyard instead of
 * being deleted, so the walk can still read their flags and stop.
 */
#include "scene/LuaScene.h"

#include "scene/Layer.h"
#include "script/Graveyard.h"
#include "script/LuaPlay.h"
#include "script/ObjectCreation.h"
#include "script/ScriptManager.h"

#include <algorithm>
#include <utility>

namespace {

std::list<LayerEntry>::iterator EntryOf(std::list<LayerEntry>& layers, const Layer* layer) {
    return std::find_if(layers.begin(), layers.end(),
                        [layer](const LayerEntry& entry) { return entry.layer.get() == layer; });
}

}  // namespace

LuaScene::LuaScene() : LuaObject(std::string(), std::string(), ObjectKind::Scene) {
    overlayQuad.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

LuaScene::~LuaScene() {
    // Front to back of the list, before the processes go with their manager.
    while (!layers.empty()) layers.pop_front();
}

void LuaScene::Update(float dt) {
    // A completion cue of a quad may destroy the scene.
    fadeQuad.Update(dt);
    if (retired) return;
    overlayQuad.Update(dt);
    if (retired) return;
    processes.Update(dt);
    if (retired) return;
    ++updateCount_;
    while (Layer* layer = NextLayerToUpdate()) {
        layer->updatedInPass = updateCount_;
        // Props before actors, so a prop's path end arrives first in the frame. Each step may retire
        // the layer or the whole scene.
        layer->props.Update(dt);
        if (retired) return;
        if (!layer->retired) layer->actors.Update(dt);
        if (retired) return;
        if (!layer->retired) layer->Update(dt);
        if (retired) return;
    }
    // Last, so the camera follows the positions the objects reached this frame. Its arrival shout
    // is the last thing the camera does, and nothing follows it here.
    camera.Update(dt);
}

// Searches from the start of the list each time, so the walk holds no iterator that a script could
// invalidate. With layers A, B, C and the count at 8, if B's script sends C to the back the list
// becomes C, A, B; A and B already carry 8, so C is next and then the pass ends.
Layer* LuaScene::NextLayerToUpdate() const {
    for (const LayerEntry& entry : layers)
        if (entry.layer->updatedInPass != updateCount_) return entry.layer.get();
    return nullptr;
}

void LuaScene::StopAllAudioCues() {
    for (const LayerEntry& entry : layers) entry.layer->StopAllAudioCues();
}

void LuaScene::Render() {
    for (const LayerEntry& entry : layers) entry.layer->Render(camera);
    overlayQuad.Render();
}

// AddLayer accepts a name already in use; of two equal names the one nearer the back is found, so
// reordering can change the answer.
Layer* LuaScene::FindLayer(const std::string& name) const {
    for (const LayerEntry& entry : layers)
        if (entry.name == name) return entry.layer.get();
    return nullptr;
}

Layer* LuaScene::AddLayer(const std::string& name) {
    layers.push_back(LayerEntry{std::make_unique<Layer>(), name});
    return layers.back().layer.get();
}

void LuaScene::RetireLayer(Layer* layer) {
    const auto entry = EntryOf(layers, layer);
    if (entry == layers.end()) return;
    layer->retired = true;
    layer->ReleaseObjects();
    // Emptying the entry first keeps the erase below from deleting a layer that Update may be
    // standing on.
    Bury(entry->layer.release());
    layers.erase(entry);
}

void LuaScene::SendLayerToBack(Layer* layer) {
    const auto entry = EntryOf(layers, layer);
    // Splicing relinks the node, so the layer keeps its address while it moves.
    if (entry != layers.end()) layers.splice(layers.begin(), layers, entry);
}

void LuaScene::BringLayerToFront(Layer* layer) {
    const auto entry = EntryOf(layers, layer);
    if (entry != layers.end()) layers.splice(layers.end(), layers, entry);
}

void RetireScene(int id) {
    auto* scene = FindObject<LuaScene>(id);
    if (!scene) return;
    if (ThePlay) {
        auto& names = ThePlay->scenes;
        // Searched by id, since the name may have passed to a newer scene: if "A" went from 5 to
        // 9, retiring 5 leaves "A" alone.
        const auto named =
            std::find_if(names.begin(), names.end(), [id](const auto& entry) { return entry.second == id; });
        if (named != names.end()) names.erase(named);
    }
    scene->retired = true;
    // Its objects leave the registry with it, as they would if it were deleted now.
    for (LayerEntry& entry : scene->layers) {
        // These layers stay in the scene's list and are deleted by its destructor.
        entry.layer->retired = true;
        entry.layer->ReleaseObjects();
    }
    scene->processes.ReleaseAll();
    Bury(TheScriptManager->Release(id));
}

int CreateScene(const std::string& name) {
    if (!TheScriptManager || !ThePlay) return 0;
    auto scene = std::make_unique<LuaScene>();
    // Until registration succeeds the unique_ptr owns the scene, so a refusal deletes it here.
    if (!TheScriptManager->Register(scene.get())) return 0;
    const int id = scene.release()->id;
    ThePlay->scenes[name] = id;
    return id;
}

LuaScene* ActiveScene() { return ThePlay ? FindObject<LuaScene>(ThePlay->activeScene) : nullptr; }

Layer* FindLayerIn(int sceneId, const std::optional<std::string>& name) {
    LuaScene* scene = name ? FindObject<LuaScene>(sceneId) : nullptr;
    return scene ? scene->FindLayer(*name) : nullptr;
}

int CreateSceneObject(std::unique_ptr<LuaObject> object, Manager& manager, int sceneId) {
    return CreateSceneObject(
        std::move(object), [&manager](int id) { manager.ids.insert(id); }, sceneId);
}

int CreateSceneObject(std::unique_ptr<LuaObject> object, const std::function<void(int id)>& join, int sceneId) {
    const int id = CreateObject(std::move(object), join);
    auto* scene = FindObject<LuaScene>(sceneId);
    LuaObject* made = TheScriptManager ? TheScriptManager->Find(id) : nullptr;
    if (!scene || !made) return id;
    made->owner = scene;
    // An object already dead gets its owner but no membership, the same state MarkDead leaves.
    if (!made->dead) scene->members.insert(id);
    return id;
}

void MarkDead(LuaObject& object) {
    object.dead = true;
    if (LuaScene* scene = object.owner) scene->members.erase(object.id);
}
