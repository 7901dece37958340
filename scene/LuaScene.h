#pragma once
#include "common/Screen.h"
#include "scene/Camera.h"
#include "scene/ScreenQuad.h"
#include "script/LuaObject.h"
#include "script/LuaProcess.h"

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

class Layer;

// One layer of a scene's list. Names need not be unique.
struct LayerEntry {
    std::unique_ptr<Layer> layer;
    std::string name;
};

// A scene: an ordered stack of layers seen through one camera, with its own processes. Scenes
// carry an empty script name, so their cues call "_<cue>".
class LuaScene : public LuaObject {
public:
    LuaScene();
    static bool IsKind(ObjectKind kind) { return kind == ObjectKind::Scene; }
    // The layers in list order with everything they hold, then the scene processes.
    ~LuaScene() override;

    // The fade quad and the overlay quad, the processes, then each layer (its props, its actors, its
    // collisions), then the camera.
    // Scripts called from here may destroy the scene or any layer, or reorder or add layers: each
    // layer is updated once, a layer added meanwhile after the others, a retired one no further,
    // and a retired scene updates nothing more after the call that retired it.
    void Update(float dt) override;
    // Every layer in list order, back to front, then the overlay when enabled. The fade quad is
    // drawn by the frame render, after the GUIs.
    void Render();
    // Stops the sound cues of every layer's actors, props and particle systems, layer by layer in
    // list order.
    void StopAllAudioCues();

    // The first layer of that name from the back-most, compared byte for byte; null when none.
    Layer* FindLayer(const std::string& name) const;
    // Appended at the front-most end: updated last, drawn over the others.
    Layer* AddLayer(const std::string& name);
    // Unlinks the layer at once and frees it at the safe point; its actors and props leave the
    // registry at once. Nothing for a layer that is not in this scene's list.
    void RetireLayer(Layer* layer);
    void SendLayerToBack(Layer* layer);
    void BringLayerToFront(Layer* layer);

    ProcessManager processes;
    Camera camera;
    std::list<LayerEntry> layers;                         // back to front; the first is drawn first and updated first
    std::unordered_set<int> members;                      // scene processes, actors, props and particle systems
    ScreenQuad fadeQuad{kScreenWidth, kScreenHeight};     // fades and flashes, over everything but the mouse cursor
    ScreenQuad overlayQuad{kScreenWidth, kScreenHeight};  // white and idle; the overlay is enabled while it is shown
    bool retired = false;                                 // out of the registry, waiting for the safe point

private:
    // The next layer of the list not yet updated in this update, or null.
    Layer* NextLayerToUpdate() const;
    unsigned updateCount_ = 0;
};

// DestroyScene: the scene leaves LuaPlay::scenes (the first name holding its id), the registry and
// its subscriptions at once, with its actors, props and processes; its memory goes at the safe
// point, so a script of the scene may call this from inside the scene's update. Nothing for an id
// that names no scene.
void RetireScene(int id);

// A new scene under that name; a name already in use now names the new scene, and the older one
// stays registered under its id. Its id, or 0 when nothing was made (the ids ran out).
int CreateScene(const std::string& name);

// The active scene; null while none is active or the active id names no scene.
LuaScene* ActiveScene();
// The layer of that name (the first from the back) in the scene of that id; null when either is missing.
// A name that was not given (a script passed no string or number) finds nothing.
Layer* FindLayerIn(int sceneId, const std::optional<std::string>& name);

// CreateObject for an object of a scene. Its _Init runs before it is a member: during _Init it has
// no owner scene and receives no raised cue. After _Init, which may destroy the scene, the layer or
// the object, it becomes a member of the scene when both are still there and it was not destroyed
// meanwhile. The id, or 0 when nothing was made.
int CreateSceneObject(std::unique_ptr<LuaObject> object, Manager& manager, int sceneId);
// The same for an object no Manager holds (a particle system): `join` enters the id before _Init.
int CreateSceneObject(std::unique_ptr<LuaObject> object, const std::function<void(int id)>& join, int sceneId);

// Destruction of an object of a scene (DestroyActor, DeleteSceneProcess): marked dead, so its
// manager removes it, and out of its scene's member set at once, so raised events pass it by.
void MarkDead(LuaObject& object);
