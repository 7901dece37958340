// Actors, props and stars; sprite definitions; a sprite's animation, position, colour, rotation,
// heading, friction, scale, flip, time scale and visibility.
#include "app/Globals.h"
#include "platform/MessageBox.h"
#include "scene/Layer.h"
#include "scene/LuaActor.h"
#include "scene/LuaProp.h"
#include "scene/LuaScene.h"
#include "scene/ResourceCache.h"
#include "scene/Sprite.h"
#include "scene/SpriteAnimation.h"
#include "script/LuaArgs.h"
#include "script/LuaPlay.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cmath>
#include <optional>

namespace {

// Angles cross the script boundary in half-turns. Multiplied and divided in float, the type the
// rotation is stored in, so that a rotation of 0.5 reads back as exactly 0.5.
constexpr float kPi = 3.14159265f;

// Beyond this a definition is a script's mistake, not a strip: each frame costs a delay and a texture.
constexpr int kMaxFrames = 4096;

Sprite* SpriteAt(const LuaArgs& args) { return FindSprite(args.Id(1)); }
LuaProp* PropAt(const LuaArgs& args) {
    return TheScriptManager ? TheScriptManager->FindAs<LuaProp>(args.Id(1)) : nullptr;
}

int PushXY(lua_State* L, Vector v) { return ::PushXY(L, v.x, v.y); }

float Channel(double value) { return static_cast<float>(ColorByte(value)); }

// Argument 8, the first delay, is always taken (0 when the script left it out). Nothing for a
// definition no sprite could use: no frame, absurdly many, a size or hotspot beyond the floats.
std::optional<SpriteDef> DefinitionFrom(const LuaArgs& args) {
    SpriteDef definition;
    definition.frames = args.Int(3);
    if (definition.frames < 1 || definition.frames > kMaxFrames) return std::nullopt;
    const auto width = args.FiniteFloat(4), height = args.FiniteFloat(5);
    const auto hotspotX = args.FiniteFloat(6), hotspotY = args.FiniteFloat(7);
    if (!width || !height || !hotspotX || !hotspotY) return std::nullopt;
    definition.width = *width;
    definition.height = *height;
    definition.hotspotX = *hotspotX;
    definition.hotspotY = *hotspotY;
    definition.delays.push_back(args.Float(8));
    for (int index = 9; index <= args.Count(); ++index) definition.delays.push_back(args.Float(index));
    for (const float delay : definition.delays)
        if (std::isnan(delay)) return std::nullopt;
    return definition;
}

// NewActor and NewProp: the object joins the layer's manager before its _Init and the scene after
// it, so during _Init it has no owner scene and receives no raised cue. A missing scene or layer
// creates nothing.
template <typename T, typename ObjectManager>
int NewOnLayer(lua_State* L, ObjectManager Layer::*manager) {
    const LuaArgs args(L);
    if (!TheScriptManager || !args.IsText(4)) return PushNil(L);
    const int sceneId = args.Id(3);
    Layer* layer = FindLayerIn(sceneId, args.Text(4));
    if (!layer) return PushNil(L);
    auto* object = new T(args.Text(1), args.Text(2));
    const int id = object->id;
    TheScriptManager->Register(object);
    (layer->*manager).ids.insert(id);
    TheScriptManager->CallInit(object);
    // _Init may have destroyed the scene, the layer (and the object with it) or the object itself.
    auto* owner = TheScriptManager->FindAs<LuaScene>(sceneId);
    LuaObject* made = TheScriptManager->Find(id);
    if (owner && made) {
        made->owner = owner;
        // Destroying takes an object out of the member set; one destroyed in its _Init stays out.
        if (!made->dead) owner->members.insert(id);
    }
    lua_pushnumber(L, id);
    return 1;
}

}  // namespace

int ScriptManager::NewActor(lua_State* L) { return NewOnLayer<LuaActor>(L, &Layer::actors); }

int ScriptManager::NewProp(lua_State* L) { return NewOnLayer<LuaProp>(L, &Layer::props); }

int ScriptManager::NewStar(lua_State* L) {
    const LuaArgs args(L);
    if (!TheScriptManager || !ThePlay) return PushNil(L);
    auto* star = new LuaActor(args.Text(1), args.Text(2));
    const int id = star->id;
    TheScriptManager->Register(star);
    ThePlay->stars.ids.insert(id);
    TheScriptManager->CallInit(star);
    lua_pushnumber(L, id);
    return 1;
}

int ScriptManager::MakePropDynamic(lua_State* L) {
    const LuaArgs args(L);
    if (LuaProp* prop = PropAt(args)) prop->dynamic = true;
    return 0;
}

int ScriptManager::MakePropStatic(lua_State* L) {
    const LuaArgs args(L);
    if (LuaProp* prop = PropAt(args)) prop->dynamic = false;
    return 0;
}

int ScriptManager::IsPropDynamic(lua_State* L) {
    const LuaArgs args(L);
    const LuaProp* prop = PropAt(args);
    if (!prop) return PushNil(L);
    lua_pushboolean(L, prop->dynamic);
    return 1;
}

int ScriptManager::AddAnimation(lua_State* L) {
    const LuaArgs args(L);
    if (!ThePlay || !args.IsText(1) || !args.IsText(2)) return 0;
    const std::string sprite = args.Text(1), animation = args.Text(2);
    auto& definitions = ThePlay->spriteDefinitions;
    const auto held = definitions.find(sprite);
    if (held != definitions.end() && held->second.count(animation)) return 0;  // the first definition stays
    if (const auto definition = DefinitionFrom(args))
        definitions.try_emplace(sprite).first->second.emplace(animation, *definition);
    return 0;
}

int ScriptManager::CacheAnimation(lua_State* L) {
    const LuaArgs args(L);
    if (!ThePlay || !TheResourceCache) return 0;
    const auto& definitions = ThePlay->spriteDefinitions;
    const auto sprite = definitions.find(args.Text(1));
    if (sprite == definitions.end()) return 0;
    const auto animation = sprite->second.find(args.Text(2));
    if (animation == sprite->second.end()) return 0;
    const SpriteAnimation temporary(animation->second, animation->first, sprite->first);
    CachedFrame(*TheResourceCache, temporary, 0);
    return 0;
}

int ScriptManager::SetSprite(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    if (!sprite || !ThePlay || !args.IsText(2)) return 0;
    const std::string name = args.Text(2);
    if (!sprite->SetSprite(name, ThePlay->spriteDefinitions))
        platform::ShowMessageBox(
            "Error", "LuaGlue ScriptManager::SetSprite(lua_State* L) : No sprite exists with that name: " + name);
    return 0;
}

int ScriptManager::GetSprite(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    return sprite ? PushText(L, sprite->GetSpriteName()) : PushNil(L);
}

int ScriptManager::SetAnimation(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    if (!sprite || !args.IsText(2)) return 0;
    const std::string name = args.Text(2);
    if (!sprite->SetAnimation(name))
        platform::ShowMessageBox(
            "Error", "LuaGlue ScriptManager::SetAnimation(lua_State* L) : No animation exists with that name: " + name);
    return 0;
}

int ScriptManager::GetAnimation(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    return sprite ? PushText(L, sprite->GetAnimationName()) : PushNil(L);
}

int ScriptManager::SetTimeScale(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const auto scale = args.FiniteFloat(2);
    if (sprite && scale) sprite->timeScale = *scale;
    return 0;
}

int ScriptManager::GetTimeScale(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    if (!sprite) return PushNil(L);
    lua_pushnumber(L, sprite->timeScale);
    return 1;
}

int ScriptManager::SetFlip(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = SpriteAt(args)) sprite->SetFlip(args.Bool(2));
    return 0;
}

int ScriptManager::GetFlip(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    if (!sprite) return PushNil(L);
    lua_pushboolean(L, sprite->flipped);
    return 1;
}

int ScriptManager::SetPosition(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const auto x = args.FiniteFloat(2), y = args.FiniteFloat(3);
    if (sprite && x && y) sprite->SetPositionXY(*x, *y);
    return 0;
}

int ScriptManager::GetPosition(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    return sprite ? PushXY(L, sprite->HotspotPosition()) : PushNil(L);
}

int ScriptManager::GetLastPosition(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    return sprite ? PushXY(L, sprite->lastPosition) : PushNil(L);
}

int ScriptManager::SetSpriteColor(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const bool withAlpha = args.Count() == 5;
    if (!sprite) return 0;
    for (int index = 2; index <= (withAlpha ? 5 : 4); ++index)
        if (!std::isfinite(args.Number(index))) return 0;
    sprite->color[0] = Channel(args.Number(2));
    sprite->color[1] = Channel(args.Number(3));
    sprite->color[2] = Channel(args.Number(4));
    sprite->color[3] = withAlpha ? args.Float(5) : 255.0f;
    return 0;
}

int ScriptManager::GetVisible(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    if (!sprite) return PushNil(L);
    lua_pushboolean(L, sprite->visible);
    return 1;
}

int ScriptManager::SetVisible(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = SpriteAt(args)) sprite->visible = args.Bool(2);
    return 0;
}

int ScriptManager::SetSpriteRotate(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const auto halfTurns = args.FiniteFloat(2);
    if (sprite && halfTurns) sprite->Rotate(*halfTurns * kPi);
    return 0;
}

int ScriptManager::GetSpriteRotate(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    if (!sprite) return PushNil(L);
    lua_pushnumber(L, sprite->rotation / kPi);
    return 1;
}

int ScriptManager::SetSpriteRotateDisabled(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = SpriteAt(args)) sprite->Rotate(0);
    return 0;
}

int ScriptManager::SetSpriteRotateByHeading(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = SpriteAt(args)) sprite->FaceDirection(args.Number(2), args.Number(3));
    return 0;
}

int ScriptManager::GetSpriteHeading(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    return sprite ? PushXY(L, sprite->Heading()) : PushNil(L);
}

int ScriptManager::SetSpriteAccelOnHeading(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const auto factor = args.FiniteFloat(2);
    if (!sprite || !factor) return 0;
    sprite->thrustFactor = *factor;
    sprite->accelerateOnHeading = true;
    return 0;
}

int ScriptManager::SetSpriteHeadingDisabled(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    if (!sprite) return 0;
    // A zero factor also ends the thrust along the acceleration.
    sprite->accelerateOnHeading = false;
    sprite->thrustFactor = 0;
    return 0;
}

int ScriptManager::SetSpriteFriction(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const auto friction = args.FiniteFloat(2);
    if (!sprite || !friction) return 0;
    sprite->friction = *friction;
    sprite->frictionOn = true;
    return 0;
}

int ScriptManager::SetSpriteFrictionDisabled(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    if (!sprite) return 0;
    sprite->frictionOn = false;
    sprite->friction = 0;
    return 0;
}

int ScriptManager::SetSpriteScale(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const auto scale = args.FiniteFloat(2);
    if (!sprite || !scale) return 0;
    sprite->scale = *scale;
    sprite->scaleOn = *scale != 1;
    return 0;
}

int ScriptManager::SetSpriteScaleDisabled(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    if (!sprite) return 0;
    sprite->scale = 1;
    sprite->scaleOn = false;
    return 0;
}

std::vector<ScriptFunction> ActorFunctions() {
    using S = ScriptManager;
    return {
        {"AddAnimation", Guarded<S::AddAnimation>},
        {"CacheAnimation", Guarded<S::CacheAnimation>},
        {"GetAnimation", Guarded<S::GetAnimation>},
        {"GetFlip", Guarded<S::GetFlip>},
        {"GetLastPosition", Guarded<S::GetLastPosition>},
        {"GetPosition", Guarded<S::GetPosition>},
        {"GetSprite", Guarded<S::GetSprite>},
        {"GetSpriteHeading", Guarded<S::GetSpriteHeading>},
        {"GetSpriteRotate", Guarded<S::GetSpriteRotate>},
        {"GetTimeScale", Guarded<S::GetTimeScale>},
        {"GetVisible", Guarded<S::GetVisible>},
        {"IsPropDynamic", Guarded<S::IsPropDynamic>},
        {"MakePropDynamic", Guarded<S::MakePropDynamic>},
        {"MakePropStatic", Guarded<S::MakePropStatic>},
        {"NewActor", Guarded<S::NewActor>},
        {"NewProp", Guarded<S::NewProp>},
        {"NewStar", Guarded<S::NewStar>},
        {"SetAnimation", Guarded<S::SetAnimation>},
        {"SetFlip", Guarded<S::SetFlip>},
        {"SetPosition", Guarded<S::SetPosition>},
        {"SetSprite", Guarded<S::SetSprite>},
        {"SetSpriteAccelOnHeading", Guarded<S::SetSpriteAccelOnHeading>},
        {"SetSpriteColor", Guarded<S::SetSpriteColor>},
        {"SetSpriteFriction", Guarded<S::SetSpriteFriction>},
        {"SetSpriteFrictionDisabled", Guarded<S::SetSpriteFrictionDisabled>},
        {"SetSpriteHeadingDisabled", Guarded<S::SetSpriteHeadingDisabled>},
        {"SetSpriteRotate", Guarded<S::SetSpriteRotate>},
        {"SetSpriteRotateByHeading", Guarded<S::SetSpriteRotateByHeading>},
        {"SetSpriteRotateDisabled", Guarded<S::SetSpriteRotateDisabled>},
        {"SetSpriteScale", Guarded<S::SetSpriteScale>},
        {"SetSpriteScaleDisabled", Guarded<S::SetSpriteScaleDisabled>},
        {"SetTimeScale", Guarded<S::SetTimeScale>},
        {"SetVisible", Guarded<S::SetVisible>},
    };
}
