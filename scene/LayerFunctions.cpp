// Building and arranging the layers of a scene, and the lines of a layer. NewLayer, DestroyLayer,
// SendLayerToBack and the speed functions take the layer name first and the scene id second;
// BringLayerToFront and the line functions take the scene id first.
#include "scene/Layer.h"
#include "scene/LayerLines.h"
#include "scene/LuaScene.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

namespace {

// The line named at argument 3 in the layer named at argument 2 of the scene at argument 1.
LayerLine* LineAt(const LuaArgs& args) {
    Layer* layer = FindLayerIn(args.Id(1), args.Name(2));
    // Callers use the pointer within the same call and look the line up afresh next time, since a
    // script may remove the line or its layer in between.
    return layer ? layer->lines.Find(args.Name(3)) : nullptr;
}

int NewLayer(lua_State* L) {
    const LuaArgs args(L);
    LuaScene* scene = FindObject<LuaScene>(args.Id(2));
    const auto name = args.Name(1);
    if (scene && name) scene->AddLayer(*name);
    return 0;
}

int DestroyLayer(lua_State* L) {
    const LuaArgs args(L);
    // The scene is looked up again by the same id and used untested, relying on FindLayerIn having
    // just found a layer in it. The layer is retired rather than deleted here because a collision
    // handler may call this while Layer::Update is still walking it.
    if (Layer* layer = FindLayerIn(args.Id(2), args.Name(1))) FindObject<LuaScene>(args.Id(2))->RetireLayer(layer);
    return 0;
}

int SendLayerToBack(lua_State* L) {
    const LuaArgs args(L);
    if (Layer* layer = FindLayerIn(args.Id(2), args.Name(1))) FindObject<LuaScene>(args.Id(2))->SendLayerToBack(layer);
    return 0;
}

int BringLayerToFront(lua_State* L) {
    const LuaArgs args(L);
    if (Layer* layer = FindLayerIn(args.Id(1), args.Name(2)))
        FindObject<LuaScene>(args.Id(1))->BringLayerToFront(layer);
    return 0;
}

// One factor sets both.
int SetLayerSpeed(lua_State* L) {
    const LuaArgs args(L);
    const float x = args.Float(3);
    // Only a count of exactly four takes argument 4 as y; three arguments ending in 0.5 give 0.5
    // for both, and so would five with 0.5 third. SetParallax keeps both old factors if either new
    // one is not finite.
    if (Layer* layer = FindLayerIn(args.Id(2), args.Name(1)))
        layer->SetParallax(x, args.Count() == 4 ? args.Float(4) : x);
    return 0;
}

int GetLayerSpeed(lua_State* L) {
    const LuaArgs args(L);
    const Layer* layer = FindLayerIn(args.Id(2), args.Name(1));
    return layer ? PushXY(L, layer->parallaxX, layer->parallaxY) : PushNil(L);
}

int AddLayerLine(lua_State* L) {
    const LuaArgs args(L);
    Layer* layer = FindLayerIn(args.Id(1), args.Name(2));
    const auto name = args.Name(3);
    // Arguments 4 to 8 are the line's five plain numbers and the points start at 9. Everything is
    // checked before Add, so a bad argument leaves the layer's lines as they were.
    if (!layer || !name || !args.AllFinite(4, 8)) return 0;
    const auto points = args.Points(9);
    if (!points) return 0;
    // Argument 8 precedes the points in the script call but follows them in LayerLine, so the
    // initializer is not in argument order.
    layer->lines.Add(*name,
                     LayerLine{args.Float(4), args.Float(5), args.Float(6), args.Float(7), *points, args.Float(8)});
    return 0;
}

int RemoveLayerLine(lua_State* L) {
    const LuaArgs args(L);
    Layer* layer = FindLayerIn(args.Id(1), args.Name(2));
    const auto name = args.Name(3);
    if (layer && name) layer->lines.Remove(*name);
    return 0;
}

int ChangeLayerLine(lua_State* L) {
    const LuaArgs args(L);
    LayerLine* line = LineAt(args);
    // With no plain numbers in this call, the points start right after the three arguments LineAt
    // reads, at 4 rather than 9.
    const auto points = args.Points(4);
    if (line && points) line->ChangePoints(*points);
    return 0;
}

int ChangeLayerLineEnd(lua_State* L) {
    const LuaArgs args(L);
    LayerLine* line = LineAt(args);
    const auto x = args.FiniteFloat(4), y = args.FiniteFloat(5);
    // Both coordinates must be finite or the end stays where it was; z is fixed at 0.
    if (line && x && y) line->ChangeEnd(Vector{*x, *y, 0});
    return 0;
}

int ClearLines(lua_State* L) {
    const LuaArgs args(L);
    if (Layer* layer = FindLayerIn(args.Id(1), args.Name(2))) layer->lines.Clear();
    return 0;
}

}  // namespace

std::vector<ScriptFunction> LayerFunctions() {
    // Scripts reach the functions above by the names in these rows, each through its Guarded
    // wrapper, so a new function needs a row here.
    return {
        {"AddLayerLine", Guarded<AddLayerLine>},       {"BringLayerToFront", Guarded<BringLayerToFront>},
        {"ChangeLayerLine", Guarded<ChangeLayerLine>}, {"ChangeLayerLineEnd", Guarded<ChangeLayerLineEnd>},
        {"ClearLines", Guarded<ClearLines>},           {"DestroyLayer", Guarded<DestroyLayer>},
        {"GetLayerSpeed", Guarded<GetLayerSpeed>},     {"NewLayer", Guarded<NewLayer>},
        {"RemoveLayerLine", Guarded<RemoveLayerLine>}, {"SendLayerToBack", Guarded<SendLayerToBack>},
        {"SetLayerSpeed", Guarded<SetLayerSpeed>},
    };
}
