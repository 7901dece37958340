#pragma once
#include "script/ScriptArgs.h"

#include <map>
#include <string>

struct lua_State;
class LuaObject;
typedef int (*lua_CFunction)(lua_State*);

// The script host: owns the Lua state and the registry of script objects, and is the only road by
// which the engine calls Lua. Every call into Lua is protected, the lookup of the function included,
// and leaves the Lua stack as it found it; every failure is shown in one "Lua Error" box.
class ScriptManager {
public:
    ScriptManager();
    ~ScriptManager();
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    // Opens Lua, registers the script functions, runs the sprite-definition scripts, then main.lua.
    void Init();
    void RegisterFunction(lua_CFunction function, const std::string& name);
    void LoadSpriteDefinitions();
    // Loads and runs a script file given as a game path; a failure shows the box with no context.
    void RunScriptFile(const std::string& gamePath);

    // [-0, +0] calls <script>_Init(id) protected; nothing when the script name is empty.
    void CallInit(LuaObject* object);
    // [-0, +0] calls <script>_Update(id, dt) of the registered object protected.
    void CallUpdate(int id, float dt);
    // [-0, +0] calls the global named `function` with the id and the values Lua can take.
    void CallScriptFunction(int id, const std::string& function, const ScriptArgs* values);
    // [-1, +0] for a non-zero status: shows the error value on top of the stack, then pops it.
    void ReportLuaError(int status, const std::string& context);

    // Enters an object under its id; the registry does not own it while its owner lives.
    void Register(LuaObject* object);
    // Null for an unknown id; never adds an entry.
    LuaObject* Find(int id) const;
    template <typename T>
    T* FindAs(int id) const {
        return dynamic_cast<T*>(Find(id));
    }
    // Deletes a registered object at once and erases its id.
    void Destroy(int id);
    // Erases the id and queues the removal of its subscriptions, but leaves the object alive: the
    // caller owns it (to free it at the safe point). Null for an unknown id.
    LuaObject* Release(int id);

    lua_State* luaState = nullptr;
    std::map<int, LuaObject*> objects;
    // Counts Register, Release and Destroy: while it stands still, every object pointer taken from
    // the registry is still registered (the collision passes keep their candidates that long).
    unsigned registryChanges = 0;

    // The script functions, one static member per global name; each family is defined in the file
    // named after it, which also lists it for registration.

    // Objects, processes, destruction, random numbers, debug drawing, the window (ObjectFunctions.cpp)
    static int CloseGame(lua_State* L);
    static int DeleteGlobalProcess(lua_State* L);  // also DestroyStar
    static int DeleteSceneProcess(lua_State* L);
    static int DestroyActor(lua_State* L);  // also DestroyProp, DestroyParticleSystem
    static int DisplayMessageBox(lua_State* L);
    static int DrawDebug(lua_State* L);
    static int GetBoolean(lua_State* L);
    static int GetNumber(lua_State* L);
    static int GetScript(lua_State* L);
    static int GetString(lua_State* L);
    static int GetType(lua_State* L);
    static int NewGlobalProcess(lua_State* L);
    static int NewSceneProcess(lua_State* L);
    static int Random(lua_State* L);
    static int RandomSeed(lua_State* L);
    static int SetBoolean(lua_State* L);
    static int SetGameTitle(lua_State* L);
    static int SetNextProcess(lua_State* L);
    static int SetNumber(lua_State* L);
    static int SetScript(lua_State* L);
    static int SetString(lua_State* L);
    static int SetType(lua_State* L);
    static int ToggleFullScreen(lua_State* L);

    // Cues (CueFunctions.cpp)
    static int IgnoreAllCues(lua_State* L);
    static int IgnoreCue(lua_State* L);
    static int ListenForCue(lua_State* L);
    static int ShoutCue(lua_State* L);
    static int WhisperCue(lua_State* L);

    // Scenes (scene/SceneFunctions.cpp)
    static int DestroyScene(lua_State* L);
    static int GetActiveScene(lua_State* L);
    static int MakeActiveScene(lua_State* L);
    static int NewScene(lua_State* L);
    static int OverlayEnabled(lua_State* L);
    static int SceneFadeIn(lua_State* L);
    static int SceneFadeOut(lua_State* L);
    static int SceneFlash(lua_State* L);
    static int SceneID(lua_State* L);
    static int SetOverlay(lua_State* L);
    static int StopAllAudioCues(lua_State* L);

    // Layers and their lines (scene/LayerFunctions.cpp)
    static int AddLayerLine(lua_State* L);
    static int BringLayerToFront(lua_State* L);
    static int ChangeLayerLine(lua_State* L);
    static int ChangeLayerLineEnd(lua_State* L);
    static int ClearLines(lua_State* L);
    static int DestroyLayer(lua_State* L);
    static int GetLayerSpeed(lua_State* L);
    static int NewLayer(lua_State* L);
    static int RemoveLayerLine(lua_State* L);
    static int SendLayerToBack(lua_State* L);
    static int SetLayerSpeed(lua_State* L);

    // The camera (scene/CameraFunctions.cpp)
    static int CameraFollowActor(lua_State* L);
    static int CameraFollowLine(lua_State* L);
    static int CameraFollowLines(lua_State* L);
    static int ConstrainCamera(lua_State* L);
    static int GetCameraPosition(lua_State* L);
    static int ScreenToScene(lua_State* L);
    static int SetCameraPosition(lua_State* L);
    static int ShakeCamera(lua_State* L);
    static int StopCamera(lua_State* L);

    // Keyboard input (InputFunctions.cpp)
    static int AddKey(lua_State* L);
    static int PopInput(lua_State* L);
    static int PushInput(lua_State* L);
    static int RemoveKey(lua_State* L);

    // Actors, props, stars, sprite definitions and sprites (scene/ActorFunctions.cpp)
    static int AddAnimation(lua_State* L);
    static int CacheAnimation(lua_State* L);
    static int GetAnimation(lua_State* L);
    static int GetFlip(lua_State* L);
    static int GetLastPosition(lua_State* L);
    static int GetPosition(lua_State* L);
    static int GetSprite(lua_State* L);
    static int GetSpriteHeading(lua_State* L);
    static int GetSpriteRotate(lua_State* L);
    static int GetTimeScale(lua_State* L);
    static int GetVisible(lua_State* L);
    static int IsPropDynamic(lua_State* L);
    static int MakePropDynamic(lua_State* L);
    static int MakePropStatic(lua_State* L);
    static int NewActor(lua_State* L);
    static int NewProp(lua_State* L);
    static int NewStar(lua_State* L);
    static int SetAnimation(lua_State* L);
    static int SetFlip(lua_State* L);
    static int SetPosition(lua_State* L);
    static int SetSprite(lua_State* L);
    static int SetSpriteAccelOnHeading(lua_State* L);
    static int SetSpriteColor(lua_State* L);
    static int SetSpriteFriction(lua_State* L);
    static int SetSpriteFrictionDisabled(lua_State* L);
    static int SetSpriteHeadingDisabled(lua_State* L);
    static int SetSpriteRotate(lua_State* L);
    static int SetSpriteRotateByHeading(lua_State* L);
    static int SetSpriteRotateDisabled(lua_State* L);
    static int SetSpriteScale(lua_State* L);
    static int SetSpriteScaleDisabled(lua_State* L);
    static int SetTimeScale(lua_State* L);
    static int SetVisible(lua_State* L);

    // Motion, following and vectors (scene/MotionFunctions.cpp)
    static int Follow(lua_State* L);
    static int FollowLine(lua_State* L);
    static int FollowLines(lua_State* L);
    static int GetAcceleration(lua_State* L);
    static int GetLerpTime(lua_State* L);
    static int GetVelocity(lua_State* L);
    static int IsFollowing(lua_State* L);
    static int ProjectVelocityOnSurfaceNormal(lua_State* L);
    static int SetAcceleration(lua_State* L);
    static int SetVelocity(lua_State* L);
    static int StopFollowing(lua_State* L);
    static int VectorReflect(lua_State* L);

    // The software mouse cursor (scene/CursorFunctions.cpp)
    static int GetMCPos(lua_State* L);
    static int RegisterMCAnimations(lua_State* L);
    static int SetMCAnimation(lua_State* L);
    static int SetMCColor(lua_State* L);
    static int SetMCEnabled(lua_State* L);
    static int SetMCLocked(lua_State* L);
    static int SetMCPos(lua_State* L);

    // Regions (regions/RegionFunctions.cpp)
    static int DeleteRegion(lua_State* L);
    static int GetLayerRegionActive(lua_State* L);
    static int InRegion(lua_State* L);
    static int InRegionType(lua_State* L);
    static int InSpriteRegion(lua_State* L);
    static int IsPointInRegionType(lua_State* L);
    static int IsPointInSpriteRegion(lua_State* L);
    static int LayerRegionAddPoint(lua_State* L);
    static int NewLayerRegion(lua_State* L);
    static int NewSpriteRegion(lua_State* L);
    static int SetLayerRegionActive(lua_State* L);
    static int SetSpriteRegionActive(lua_State* L);
};
