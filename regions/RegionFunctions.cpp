// Regions: layer regions addressed by scene id, layer name and region name; a sprite's region by
// the id of its actor or prop. A miss anywhere (an unknown or wrong-kind id, a name that is no
// string or names nothing, a non-finite coordinate) makes a setter do nothing and a getter return
// nil. Nothing is deleted here: a region replaced or deleted goes to RetireRegion, since a
// collision pass may be standing on it when a handler calls these.
#include "app/Globals.h"
#include "regions/Region.h"
#include "scene/Layer.h"
#include "scene/LuaScene.h"
#include "scene/Sprite.h"
#include "script/Graveyard.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace {

const char* const kBoundary = "Boundary";

std::optional<std::string> TextAt(const LuaArgs& args, int index) {
    if (!args.IsText(index)) return std::nullopt;
    return args.Text(index);
}

Layer* LayerAt(const LuaArgs& args, int sceneIndex, int layerIndex) {
    return args.IsText(layerIndex) ? FindLayerIn(args.Id(sceneIndex), args.Text(layerIndex)) : nullptr;
}

Region* LayerRegionAt(const LuaArgs& args, int sceneIndex, int layerIndex, int regionIndex) {
    Layer* layer = LayerAt(args, sceneIndex, layerIndex);
    const std::optional<std::string> name = TextAt(args, regionIndex);
    if (!layer || !name) return nullptr;
    const auto found = layer->regions.find(*name);
    return found == layer->regions.end() ? nullptr : found->second;
}

// Null for an id that names no actor or prop, or a sprite without a region.
Region* SpriteRegionAt(const LuaArgs& args, int index) {
    Sprite* sprite = FindSprite(args.Id(index));
    return sprite ? sprite->region : nullptr;
}

// The first region of the layer in name order of that type that `matches`; null when none.
template <typename Match>
const Region* FirstOfType(const Layer& layer, const std::string& type, Match matches) {
    for (const auto& [name, region] : layer.regions) {
        if (region->type == type && matches(*region)) return region;
    }
    return nullptr;
}

}  // namespace

int ScriptManager::NewLayerRegion(lua_State* L) {
    const LuaArgs args(L);
    const std::optional<std::string> name = TextAt(args, 1);
    const std::optional<std::string> type = TextAt(args, 2);
    Layer* layer = LayerAt(args, 4, 5);
    if (!name || !type || !layer) return 0;
    auto region = std::make_unique<Region>(*name, *type, args.Id(4), args.Int(3));
    const auto [entry, added] = layer->regions.try_emplace(*name, nullptr);
    if (!added) RetireRegion(entry->second);
    entry->second = region.release();
    return 0;
}

int ScriptManager::LayerRegionAddPoint(lua_State* L) {
    const LuaArgs args(L);
    Region* region = LayerRegionAt(args, 1, 2, 3);
    const std::optional<float> x = args.FiniteFloat(4);
    const std::optional<float> y = args.FiniteFloat(5);
    if (region && x && y) region->AddPoint(Vector{*x, *y, 0});
    return 0;
}

// Points come in pairs from position 5 on, each pair taken while its first position is below
// the argument count, so a trailing lone value is ignored. The points give the shape only: the
// region is placed with the middle of its box on the hotspot shifted by the offset.
int ScriptManager::NewSpriteRegion(lua_State* L) {
    const LuaArgs args(L);
    const int id = args.Id(1);
    Sprite* sprite = FindSprite(id);
    if (!sprite) return 0;
    const std::optional<float> offsetX = args.FiniteFloat(3);
    const std::optional<float> offsetY = args.FiniteFloat(4);
    if (!offsetX || !offsetY) return 0;
    auto region = std::make_unique<Region>(kBoundary, kBoundary, id, args.Int(2));
    for (int first = 5; first < args.Count(); first += 2) {
        const std::optional<float> x = args.FiniteFloat(first);
        const std::optional<float> y = args.FiniteFloat(first + 1);
        if (!x || !y) return 0;
        region->AddPoint(Vector{*x, *y, 0});
    }
    region->active = true;
    RetireRegion(sprite->region);
    sprite->region = region.release();
    sprite->regionOffset = Vector{*offsetX, *offsetY, 0};
    sprite->region->Move(sprite->HotspotPosition() + sprite->regionOffset);
    return 0;
}

int ScriptManager::SetSpriteRegionActive(lua_State* L) {
    const LuaArgs args(L);
    if (Region* region = SpriteRegionAt(args, 1)) region->active = args.Bool(2);
    return 0;
}

int ScriptManager::SetLayerRegionActive(lua_State* L) {
    const LuaArgs args(L);
    if (Region* region = LayerRegionAt(args, 1, 2, 3)) region->active = args.Bool(4);
    return 0;
}

int ScriptManager::GetLayerRegionActive(lua_State* L) {
    const LuaArgs args(L);
    const Region* region = LayerRegionAt(args, 1, 2, 3);
    if (!region) return PushNil(L);
    lua_pushboolean(L, region->active);
    return 1;
}

int ScriptManager::InRegion(lua_State* L) {
    const LuaArgs args(L);
    const Region* own = SpriteRegionAt(args, 1);
    const Region* region = LayerRegionAt(args, 2, 3, 4);
    if (!own || !region || !own->Collides(*region)) return PushNil(L);
    lua_pushnumber(L, region->number);
    return 1;
}

int ScriptManager::IsPointInSpriteRegion(lua_State* L) {
    const LuaArgs args(L);
    const Region* region = SpriteRegionAt(args, 1);
    const std::optional<float> x = args.FiniteFloat(2);
    const std::optional<float> y = args.FiniteFloat(3);
    if (!region || !x || !y) return PushNil(L);
    lua_pushboolean(L, region->ContainsPoint(*x, *y));
    return 1;
}

int ScriptManager::InRegionType(lua_State* L) {
    const LuaArgs args(L);
    const Region* own = SpriteRegionAt(args, 1);
    const Layer* layer = LayerAt(args, 2, 3);
    const std::optional<std::string> type = TextAt(args, 4);
    if (!own || !layer || !type) return PushNil(L);
    const Region* found = FirstOfType(*layer, *type, [own](const Region& region) { return own->Collides(region); });
    if (!found) return PushNil(L);
    lua_pushnumber(L, found->number);
    PushText(L, found->name);
    return 2;
}

int ScriptManager::InSpriteRegion(lua_State* L) {
    const LuaArgs args(L);
    const Region* a = SpriteRegionAt(args, 1);
    const Region* b = SpriteRegionAt(args, 2);
    if (!a || !b || !a->Collides(*b)) return PushNil(L);
    lua_pushnumber(L, b->number);
    PushText(L, b->name);
    return 2;
}

// Answers the region's name and its owner, the scene id, rather than its number.
int ScriptManager::IsPointInRegionType(lua_State* L) {
    const LuaArgs args(L);
    const std::optional<float> x = args.FiniteFloat(1);
    const std::optional<float> y = args.FiniteFloat(2);
    const Layer* layer = LayerAt(args, 3, 4);
    const std::optional<std::string> type = TextAt(args, 5);
    if (!x || !y || !layer || !type) return PushNil(L);
    const Region* found =
        FirstOfType(*layer, *type, [&](const Region& region) { return region.ContainsPoint(*x, *y); });
    if (!found) return PushNil(L);
    PushText(L, found->name);
    lua_pushnumber(L, found->ownerId);
    return 2;
}

int ScriptManager::DeleteRegion(lua_State* L) {
    const LuaArgs args(L);
    Layer* layer = LayerAt(args, 1, 2);
    const std::optional<std::string> name = TextAt(args, 3);
    if (!layer || !name) return 0;
    const auto found = layer->regions.find(*name);
    if (found == layer->regions.end()) return 0;
    RetireRegion(found->second);
    layer->regions.erase(found);
    return 0;
}

std::vector<ScriptFunction> RegionFunctions() {
    using S = ScriptManager;
    return {
        {"DeleteRegion", Guarded<S::DeleteRegion>},
        {"GetLayerRegionActive", Guarded<S::GetLayerRegionActive>},
        {"InRegion", Guarded<S::InRegion>},
        {"InRegionType", Guarded<S::InRegionType>},
        {"InSpriteRegion", Guarded<S::InSpriteRegion>},
        {"IsPointInRegionType", Guarded<S::IsPointInRegionType>},
        {"IsPointInSpriteRegion", Guarded<S::IsPointInSpriteRegion>},
        {"LayerRegionAddPoint", Guarded<S::LayerRegionAddPoint>},
        {"NewLayerRegion", Guarded<S::NewLayerRegion>},
        {"NewSpriteRegion", Guarded<S::NewSpriteRegion>},
        {"SetLayerRegionActive", Guarded<S::SetLayerRegionActive>},
        {"SetSpriteRegionActive", Guarded<S::SetSpriteRegionActive>},
    };
}
