#pragma once
#include "scene/Camera.h"
#include "script/LuaObject.h"
#include "script/LuaProcess.h"

#include <set>
#include <string>

// A scene: its processes and the set of its members, through which raised events reach the
// scene's objects. Scenes carry an empty script name, so their cues call "_<cue>".
class LuaScene : public LuaObject {
public:
    explicit LuaScene(std::string name);
    void Update(float dt) override;

    std::string name;
    ProcessManager processes;
    std::set<int> members;  // scene processes, actors, props and particle systems
    Camera camera;
};
