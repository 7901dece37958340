// Building and arranging the layers of a scene. NewLayer, DestroyLayer, SendLayerToBack and the
// speed functions take the layer name first and the scene id second; BringLayerToFront takes the
// scene id first.
#include "app/Globals.h"
#include "scene/Layer.h"
#include "scene/LuaScene.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cmath>

namespace {

LuaScene* SceneAt(const LuaArgs& args, int index) {
    return TheScriptManager ? TheScriptManager->FindAs<LuaScene>(args.Id(index)) : nullptr;
}

// The layer named by the text at `nameIndex` in the scene whose id is at `sceneIndex`.
Layer* LayerAt(const LuaArgs& args, int nameIndex, int sceneIndex) {
    LuaScene* scene = SceneAt(args, sceneIndex);
    return scene && args.IsText(nameIndex) ? scene->FindLayer(args.Text(nameIndex)) : nullptr;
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

std::vector<ScriptFunction> LayerFunctions() {
    using S = ScriptManager;
    return {
        {"BringLayerToFront", Guarded<S::BringLayerToFront>},
        {"DestroyLayer", Guarded<S::DestroyLayer>},
        {"GetLayerSpeed", Guarded<S::GetLayerSpeed>},
        {"NewLayer", Guarded<S::NewLayer>},
        {"SendLayerToBack", Guarded<S::SendLayerToBack>},
        {"SetLayerSpeed", Guarded<S::SetLayerSpeed>},
    };
}
