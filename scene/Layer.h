#pragma once
// One depth plane of a scene: its actors and props, its named collision regions, particle
// systems and lines, and its parallax. Layer::Update turns overlaps into the collision cues and
// advances the particle systems; Layer::Render draws the visible sprites in foot-line order, the
// particle systems, then the lines.
#include "scene/DrawList.h"
#include "scene/LayerLines.h"
#include "scene/SpriteManagers.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class Camera;
class Region;

class Layer {
public:
    Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    // Deletes the regions, then destroys the particle systems, the props and the actors through
    // the registry.
    ~Layer();

    // The collision passes "ActorCollision", "PropCollision" and "RegionCollision", then the
    // particle systems in name order. Handlers run between two pair tests and may do anything: every object and
    // region is looked up again after each handler, regions are walked by name rather than with a
    // shared cursor, and the passes stop once the layer is retired.
    void Update(float dt);
    // Stores the layer's view origin in the camera first, then draws the sprites, the particle
    // systems, the debug outlines while DrawDebugEnabled is set, then the lines.
    void Render(Camera& camera);
    // For retiring the layer under a walk: takes its actors, props and particle systems out of the
    // registry at once (their subscriptions are dropped) and leaves them to be freed at the safe point.
    void ReleaseObjects();
    // The sound cues of the actors, then of the props, then of the particle systems by name.
    void StopAllAudioCues();

    // Filled by the particle script functions: id by object name, and name by id. A dead particle
    // system stays in them, updated and drawn, until the layer goes.
    std::map<std::string, int> particleSystems;
    std::map<int, std::string> particleSystemNames;
    ActorManager actors;
    PropManager props;
    // Null for a name that names no region, or none given.
    Region* FindRegion(const std::optional<std::string>& name) const;
    // Takes the region under its name; one it replaces, like one deleted, is freed at the safe
    // point, since a collision pass may stand on it when a handler calls these.
    void ReplaceRegion(std::unique_ptr<Region> region);
    void DeleteRegion(const std::string& name);

    // Owned. A region taken out goes to the graveyard, not to delete.
    std::map<std::string, Region*> regions;
    LayerLines lines;
    // Factors that are not finite would put the whole layer at NaN: nothing changes then.
    void SetParallax(float x, float y);

    float parallaxX = 1;
    float parallaxY = 1;
    // Set when the layer leaves its scene's list; a walk standing on it stops.
    bool retired = false;
    // The scene's update count when the layer was last updated, so a walk that the scripts
    // reorder meanwhile updates each layer once.
    unsigned updatedInPass = 0;

private:
    // Refilled every frame, kept from frame to frame.
    DrawList drawList_;
};

// Debug drawing (DrawDebug(true)): each layer draws its regions' outlines and marks, and the window
// title shows the frame rate.
extern bool DrawDebugEnabled;
