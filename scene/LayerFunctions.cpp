// Building and arranging the layers of a scene, and the lines of a layer. NewLayer, DestroyLayer,
// SendLayerToBack and the speed functions take the layer name first and the scene id second;
// BringLayerToFront and the line functions take the scene id first.
#include "app/Globals.h"
#include "scene/Layer.h"
#include "scene/LayerLines.h"
#include "scene/LuaScene.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cmath>
#include <optional>
#include <vector>

namespace {

LuaScene* SceneAt(const LuaArgs& args, int index) { return FindScene(args.Id(index)); }

// The layer named by the text at `nameIndex` in the scene whose id is at `sceneIndex`.
Layer* LayerAt(const LuaArgs& args, int nameIndex, int sceneIndex) {
    return args.IsText(nameIndex) ? FindLayerIn(args.Id(sceneIndex), args.Text(nameIndex)) : nullptr;
}

bool FiniteAt(const LuaArgs& args, int index) { return std::isfinite(args.Float(index)); }

// (x, y) pairs from argument `first` on, one for every pair that starts before the last argument,
// so a trailing unpaired argument is ignored. Nothing when a coordinate is NaN or beyond the floats.
std::optional<std::vector<Vector>> PointsFrom(const LuaArgs& args, int first) {
    std::vector<Vector> points;
    for (int index = first; index < args.Count(); index += 2) {
        if (!FiniteAt(args, index) || !FiniteAt(args, index + 1)) return std::nullopt;
        points.push_back(Vector{args.Float(index), args.Float(index + 1), 0});
    }
    return points;
}

// The line named at argument 3 in the layer named at argument 2 of the scene at argument 1.
LayerLine* LineAt(const LuaArgs& args) {
    Layer* layer = LayerAt(args, 2, 1);
    return layer && args.IsText(3) ? layer->lines.Find(args.Text(3)) : nullptr;
}

}  // namespace

int ScriptManager::NewLayer(lua_State* L) {
    const LuaArgs args(L);
    LuaScene* scene = SceneAt(args, 2);
    if (scene && args.IsText(1)) scene->AddLayer(args.Text(1));
    return 0;
}

int ScriptManager::DestroyLayer(lua_State* L) {
    const LuaArgs args(L);
    if (Layer* layer = LayerAt(args, 1, 2)) SceneAt(args, 2)->RetireLayer(layer);
    return 0;
}

int ScriptManager::SendLayerToBack(lua_State* L) {
    const LuaArgs args(L);
    if (Layer* layer = LayerAt(args, 1, 2)) SceneAt(args, 2)->SendLayerToBack(layer);
    return 0;
}

int ScriptManager::BringLayerToFront(lua_State* L) {
    const LuaArgs args(L);
    if (Layer* layer = LayerAt(args, 2, 1)) SceneAt(args, 1)->BringLayerToFront(layer);
    return 0;
}

int ScriptManager::SetLayerSpeed(lua_State* L) {
    const LuaArgs args(L);
    Layer* layer = LayerAt(args, 1, 2);
    const float x = args.Float(3);
    const float y = args.Count() == 4 ? args.Float(4) : x;
    // A factor that is not finite would put the whole layer at NaN.
    if (!layer || !std::isfinite(x) || !std::isfinite(y)) return 0;
    layer->parallaxX = x;
    layer->parallaxY = y;
    return 0;
}

int ScriptManager::GetLayerSpeed(lua_State* L) {
    const LuaArgs args(L);
    const Layer* layer = LayerAt(args, 1, 2);
    if (!layer) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushnumber(L, layer->parallaxX);
    lua_pushnumber(L, layer->parallaxY);
    return 2;
}

int ScriptManager::AddLayerLine(lua_State* L) {
    const LuaArgs args(L);
    Layer* layer = LayerAt(args, 2, 1);
    if (!layer || !args.IsText(3)) return 0;
    for (int index = 4; index <= 8; ++index)
        if (!FiniteAt(args, index)) return 0;
    const auto points = PointsFrom(args, 9);
    if (!points) return 0;
    layer->lines.Add(args.Text(3),
                     LayerLine{args.Float(4), args.Float(5), args.Float(6), args.Float(7), *points, args.Float(8)});
    return 0;
}

int ScriptManager::RemoveLayerLine(lua_State* L) {
    const LuaArgs args(L);
    Layer* layer = LayerAt(args, 2, 1);
    if (layer && args.IsText(3)) layer->lines.Remove(args.Text(3));
    return 0;
}

// The number of points is fixed: pairs beyond it are passed over.
int ScriptManager::ChangeLayerLine(lua_State* L) {
    const LuaArgs args(L);
    LayerLine* line = LineAt(args);
    const auto points = PointsFrom(args, 4);
    if (!line || !points) return 0;
    for (size_t index = 0; index < points->size() && index < line->points.size(); ++index) {
        line->points[index].x = (*points)[index].x;
        line->points[index].y = (*points)[index].y;
    }
    return 0;
}

int ScriptManager::ChangeLayerLineEnd(lua_State* L) {
    const LuaArgs args(L);
    LayerLine* line = LineAt(args);
    if (!line || line->points.empty() || !FiniteAt(args, 4) || !FiniteAt(args, 5)) return 0;
    line->points.back() = Vector{args.Float(4), args.Float(5), 0};
    return 0;
}

int ScriptManager::ClearLines(lua_State* L) {
    const LuaArgs args(L);
    if (Layer* layer = LayerAt(args, 2, 1)) layer->lines.Clear();
    return 0;
}

std::vector<ScriptFunction> LayerFunctions() {
    using S = ScriptManager;
    return {
        {"AddLayerLine", Guarded<S::AddLayerLine>},       {"BringLayerToFront", Guarded<S::BringLayerToFront>},
        {"ChangeLayerLine", Guarded<S::ChangeLayerLine>}, {"ChangeLayerLineEnd", Guarded<S::ChangeLayerLineEnd>},
        {"ClearLines", Guarded<S::ClearLines>},           {"DestroyLayer", Guarded<S::DestroyLayer>},
        {"GetLayerSpeed", Guarded<S::GetLayerSpeed>},     {"NewLayer", Guarded<S::NewLayer>},
        {"RemoveLayerLine", Guarded<S::RemoveLayerLine>}, {"SendLayerToBack", Guarded<S::SendLayerToBack>},
        {"SetLayerSpeed", Guarded<S::SetLayerSpeed>},
    };
}
