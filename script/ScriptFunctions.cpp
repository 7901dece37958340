/*
 * Builds the joined list on the first call and keeps it for the rest of the run, so later calls
 * return the same vector.
 */
#include "script/ScriptFunctions.h"

const std::vector<ScriptFunction>& AllScriptFunctions() {
    static const std::vector<ScriptFunction> functions = [] {
        std::vector<ScriptFunction> all;
        for (const auto& family :
             {ObjectFunctions(), CueFunctions(), InputFunctions(), SceneFunctions(), LayerFunctions(),
              CameraFunctions(), ActorFunctions(), MotionFunctions(), RegionFunctions(), CursorFunctions(),
              ParticleFunctions(), AudioFunctions(), SpeechFunctions(), NetFunctions(), GUIFunctions(),
              GUITextureFunctions(), ControlFunctions()})
            all.insert(all.end(), family.begin(), family.end());
        return all;
    }();
    return functions;
}

std::vector<ScriptFunction>& TestHostFunctions() {
    // Filled before ScriptManager::Init, which registers these last: an entry sharing a product
    // function's name replaces that global.
    static std::vector<ScriptFunction> functions;
    return functions;
}
