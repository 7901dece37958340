// Regions: layer regions addressed by scene id, layer name and region name; a sprite's region by
// the id of its actor or prop. A miss anywhere (an unknown or wrong-kind id, a name that is no
// string or names nothing, a non-finite coordinate) makes a setter do nothing and a getter return
// nil. Nothing is deleted here: the layer and the sprite free what they replace or delete at the
// safe point, since a collision pass may be standing on it when a handler calls these.
#include "regions/Region.h"
#include "scene/Layer.h"
#include "scene/LuaScene.h"
#include "scene/Sprite.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <memory>
#include <optional>
#include <string>

namespace {

const char* const kBoundary = "Boundary";

Region* LayerRegionAt(const LuaArgs& args, int sceneIndex, int layerIndex, int regionIndex) {
    const Layer* layer = FindLayerIn(args.Id(sceneIndex), args.Name(layerIndex));
    return layer ? layer->FindRegion(args.Name(regionIndex)) : nullptr;
}

// Null for an id that names no actor or prop, or a sprite without a region.
Region* SpriteRegionAt(const LuaArgs& args, int index) {
    Sprite* sprite = FindObject<Sprite>(args.Id(index));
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

int NewLayerRegion(lua_State* L) {
    const LuaArgs args(L);
    const auto name = args.Name(1), type = args.Name(2);
    Layer* layer = FindLayerIn(args.Id(4), args.Name(5));
    if (name && type && layer) layer->ReplaceRegion(std::make_unique<Region>(*name, *type, args.Id(4), args.Int(3)));
    return 0;
}

int LayerRegionAddPoint(lua_State* L) {
    const LuaArgs args(L);
    Region* region = LayerRegionAt(args, 1, 2, 3);
    const auto x = args.FiniteFloat(4), y = args.FiniteFloat(5);
    if (region && x && y) region->AddPoint(Vector{*x, *y, 0});
    return 0;
}

// Points come in pairs from position 5 on, each pair taken while its first position is below
// the argument count, so a trailing lone value is ignored. The points give the shape only: the
// region is placed with the middle of its box on the hotspot shifted by the offset.
int NewSpriteRegion(lua_State* L) {
    const LuaArgs args(L);
    const int id = args.Id(1);
    Sprite* sprite = FindObject<Sprite>(id);
    const auto offsetX = args.FiniteFloat(3), offsetY = args.FiniteFloat(4);
    const auto points = args.Points(5);
    if (!sprite || !offsetX || !offsetY || !points) return 0;
    auto region = std::make_unique<Region>(kBoundary, kBoundary, id, args.Int(2));
    for (const Vector& point : *points) region->AddPoint(point);
    region->active = true;
    sprite->ReplaceRegion(std::move(region), Vector{*offsetX, *offsetY, 0});
    return 0;
}

int SetSpriteRegionActive(lua_State* L) {
    const LuaArgs args(L);
    if (Region* region = SpriteRegionAt(args, 1)) region->SetActive(args.Bool(2));
    return 0;
}

int SetLayerRegionActive(lua_State* L) {
    const LuaArgs args(L);
    if (Region* region = LayerRegionAt(args, 1, 2, 3)) region->SetActive(args.Bool(4));
    return 0;
}

int GetLayerRegionActive(lua_State* L) {
    const LuaArgs args(L);
    const Region* region = LayerRegionAt(args, 1, 2, 3);
    return region ? PushBool(L, region->active) : PushNil(L);
}

int InRegion(lua_State* L) {
    const LuaArgs args(L);
    const Region* own = SpriteRegionAt(args, 1);
    const Region* region = LayerRegionAt(args, 2, 3, 4);
    if (!own || !region || !own->Collides(*region)) return PushNil(L);
    return PushNumber(L, region->number);
}

int IsPointInSpriteRegion(lua_State* L) {
    const LuaArgs args(L);
    const Region* region = SpriteRegionAt(args, 1);
    const auto x = args.FiniteFloat(2), y = args.FiniteFloat(3);
    if (!region || !x || !y) return PushNil(L);
    return PushBool(L, region->ContainsPoint(*x, *y));
}

int InRegionType(lua_State* L) {
    const LuaArgs args(L);
    const Region* own = SpriteRegionAt(args, 1);
    const Layer* layer = FindLayerIn(args.Id(2), args.Name(3));
    const auto type = args.Name(4);
    if (!own || !layer || !type) return PushNil(L);
    const Region* found = FirstOfType(*layer, *type, [own](const Region& region) { return own->Collides(region); });
    if (!found) return PushNil(L);
    PushNumber(L, found->number);
    return 1 + PushText(L, found->name);
}

int InSpriteRegion(lua_State* L) {
    const LuaArgs args(L);
    const Region* a = SpriteRegionAt(args, 1);
    const Region* b = SpriteRegionAt(args, 2);
    if (!a || !b || !a->Collides(*b)) return PushNil(L);
    PushNumber(L, b->number);
    return 1 + PushText(L, b->name);
}

// Answers the region's name and its owner, the scene id, rather than its number.
int IsPointInRegionType(lua_State* L) {
    const LuaArgs args(L);
    const auto x = args.FiniteFloat(1), y = args.FiniteFloat(2);
    const Layer* layer = FindLayerIn(args.Id(3), args.Name(4));
    const auto type = args.Name(5);
    if (!x || !y || !layer || !type) return PushNil(L);
    const Region* found =
        FirstOfType(*layer, *type, [&](const Region& region) { return region.ContainsPoint(*x, *y); });
    if (!found) return PushNil(L);
    PushText(L, found->name);
    return 1 + PushNumber(L, found->ownerId);
}

int DeleteRegion(lua_State* L) {
    const LuaArgs args(L);
    Layer* layer = FindLayerIn(args.Id(1), args.Name(2));
    const auto name = args.Name(3);
    if (layer && name) layer->DeleteRegion(*name);
    return 0;
}

}  // namespace

std::vector<ScriptFunction> RegionFunctions() {
    return {
        {"DeleteRegion", Guarded<DeleteRegion>},
        {"GetLayerRegionActive", Guarded<GetLayerRegionActive>},
        {"InRegion", Guarded<InRegion>},
        {"InRegionType", Guarded<InRegionType>},
        {"InSpriteRegion", Guarded<InSpriteRegion>},
        {"IsPointInRegionType", Guarded<IsPointInRegionType>},
        {"IsPointInSpriteRegion", Guarded<IsPointInSpriteRegion>},
        {"LayerRegionAddPoint", Guarded<LayerRegionAddPoint>},
        {"NewLayerRegion", Guarded<NewLayerRegion>},
        {"NewSpriteRegion", Guarded<NewSpriteRegion>},
        {"SetLayerRegionActive", Guarded<SetLayerRegionActive>},
        {"SetSpriteRegionActive", Guarded<SetSpriteRegionActive>},
    };
}
