#pragma once
#include "scene/SpriteDef.h"
#include "scene/SpriteManagers.h"
#include "script/LuaObject.h"
#include "script/LuaProcess.h"

#include <map>
#include <string>

// The game object, id 1: the root that holds what belongs to the whole game rather than to a scene.
class LuaPlay : public LuaObject {
public:
    LuaPlay();
    static bool IsKind(ObjectKind kind) { return kind == ObjectKind::Play; }
    void Update(float dt) override;
    ~LuaPlay() override;

    // Members are destroyed in reverse: the sprite definitions, the stars, the scene names (the
    // scenes themselves stay registered for the registry to delete), the global processes last.
    ProcessManager processes;             // the global processes
    int activeScene = 0;                  // 0 until a scene is made active
    std::map<std::string, int> scenes;    // scene id by name
    ActorManager stars;                   // never updated: stars only run _Init and receive cues
    SpriteDefinitions spriteDefinitions;  // filled by the sprite-definition scripts
};

// The game object, registered as id 1 at start-up; null before and after.
extern LuaPlay* ThePlay;
// The game's title (SetGameTitle), the window's text from the next frame on.
extern std::u16string GameTitle;
