#pragma once
#include "script/LuaObject.h"
#include "scene/SpriteDef.h"
#include "script/LuaProcess.h"

#include <map>
#include <string>

// The game object, id 1: the root that holds what belongs to the whole game rather than to a scene.
class LuaPlay : public LuaObject {
public:
    LuaPlay();
    void Update(float dt) override;
    ~LuaPlay() override;

    // Declared first so it is destroyed last, after what the game object holds besides.
    ProcessManager processes;          // the global processes
    int activeScene = 0;               // 0 until a scene is made active
    std::map<std::string, int> scenes; // scene id by name
    // The stars join here, before the sprite definitions.
    SpriteDefinitions spriteDefinitions;  // filled by the sprite-definition scripts
};
