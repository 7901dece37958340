// Actors, props and stars; sprite definitions; a sprite's animation, position, colour, rotation,
// heading, friction, scale, flip, time scale and visibility.
#include "platform/MessageBox.h"
#include "scene/Layer.h"
#include "scene/LuaActor.h"
#include "scene/LuaProp.h"
#include "scene/LuaScene.h"
#include "scene/ResourceCache.h"
#include "scene/Sprite.h"
#include "script/LuaArgs.h"
#include "script/LuaPlay.h"
#include "script/ObjectCreation.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Angles cross the script boundary in half-turns. Multiplied and divided in float, the type the
// rotation is stored in, so that a rotation of 0.5 reads back as exactly 0.5.
constexpr float kPi = 3.14159265f;

// Beyond this a definition is a script's mistake, not a strip: each frame costs a delay and a texture.
constexpr int kMaxFrames = 4096;

// Argument 8, the first delay, is always taken (0 when the script left it out). Nothing for a
// definition no sprite could use: no frame, absurdly many, a size or hotspot beyond the floats.
std::optional<SpriteDef> DefinitionFrom(const LuaArgs& args) {
    SpriteDef definition;
    // The count is tested before anything else is read, so 0, a negative number or 4097 ends here,
    // while 1 and 4096 both pass.
    definition.frames = args.Int(3);
    if (definition.frames < 1 || definition.frames > kMaxFrames) return std::nullopt;
    const auto width = args.FiniteFloat(4), height = args.FiniteFloat(5);
    const auto hotspotX = args.FiniteFloat(6), hotspotY = args.FiniteFloat(7);
    // These tests ask whether a finite value came back, not whether it is zero, so a hotspot of
    // (0, 0) is accepted.
    if (!width || !height || !hotspotX || !hotspotY) return std::nullopt;
    definition.width = *width;
    definition.height = *height;
    definition.hotspotX = *hotspotX;
    definition.hotspotY = *hotspotY;
    // The list's length follows the argument count, not `frames`: 10 arguments give three delays
    // (8, 9 and 10), 8 or fewer give one.
    definition.delays.push_back(args.Float(8));
    for (int index = 9; index <= args.Count(); ++index) definition.delays.push_back(args.Float(index));
    // One NaN among the delays refuses the whole definition. Infinity is not caught by this test.
    for (const float delay : definition.delays)
        if (std::isnan(delay)) return std::nullopt;
    return definition;
}

// NewActor and NewProp: a missing scene or layer creates nothing.
template <typename T, typename ObjectManager>
int NewOnLayer(lua_State* L, ObjectManager Layer::*manager) {
    // `manager` picks the member of Layer that receives the object, so one body serves actors and
    // props. The caller names T; ObjectManager is deduced from the member pointer.
    const LuaArgs args(L);
    const int sceneId = args.Id(3);
    Layer* layer = FindLayerIn(sceneId, args.Name(4));
    if (!layer) return PushNil(L);
    // Built only once the layer is known, so a miss constructs no object. The unique_ptr is moved
    // away in the next statement and `object` must not be used after it.
    auto object = std::make_unique<T>(args.Text(1), args.Text(2));
    return PushId(L, CreateSceneObject(std::move(object), layer->*manager, sceneId));
}

// The object's type and the layer's member have to be changed together: this line alone ties
// LuaActor to `actors`, as the next one ties LuaProp to `props`.
int NewActor(lua_State* L) { return NewOnLayer<LuaActor>(L, &Layer::actors); }

int NewProp(lua_State* L) { return NewOnLayer<LuaProp>(L, &Layer::props); }

// A star is a LuaActor like those of NewActor, but it goes into the play's own `stars` and is
// created without a scene id. It therefore needs a play, not a scene or layer, and answers nil
// when there is none.
int NewStar(lua_State* L) {
    const LuaArgs args(L);
    if (!ThePlay) return PushNil(L);
    return PushId(L, CreateObject(std::make_unique<LuaActor>(args.Text(1), args.Text(2)), ThePlay->stars));
}

// The lookup asks for a LuaProp rather than a Sprite because `dynamic` is a prop's field. When it
// finds none, nothing changes and the script is not told.
int MakePropDynamic(lua_State* L) {
    const LuaArgs args(L);
    if (LuaProp* prop = FindObject<LuaProp>(args.Id(1))) prop->dynamic = true;
    return 0;
}

int MakePropStatic(lua_State* L) {
    const LuaArgs args(L);
    if (LuaProp* prop = FindObject<LuaProp>(args.Id(1))) prop->dynamic = false;
    return 0;
}

int IsPropDynamic(lua_State* L) {
    const LuaArgs args(L);
    const LuaProp* prop = FindObject<LuaProp>(args.Id(1));
    // Nil means that no prop was found, false that the prop is static. A script testing only for
    // truth cannot tell the two apart.
    return prop ? PushBool(L, prop->dynamic) : PushNil(L);
}

// Registers one animation under sprite name and animation name, the two keys that CacheAnimation
// looks up again. A refused or repeated definition is dropped silently.
int AddAnimation(lua_State* L) {
    const LuaArgs args(L);
    if (!ThePlay || !args.IsText(1) || !args.IsText(2)) return 0;
    const std::string sprite = args.Text(1), animation = args.Text(2);
    auto& definitions = ThePlay->spriteDefinitions;
    // Looked up with find, which inserts nothing, so a definition refused further down leaves no
    // empty entry for its sprite.
    const auto held = definitions.find(sprite);
    if (held != definitions.end() && held->second.count(animation)) return 0;  // the first definition stays
    // try_emplace returns the sprite's existing map or adds an empty one, so the second animation
    // of a sprite joins the first instead of replacing it. It runs only after the arguments have
    // proved usable.
    if (const auto definition = DefinitionFrom(args))
        definitions.try_emplace(sprite).first->second.emplace(animation, *definition);
    return 0;
}

// Works only on a definition AddAnimation has already stored; an unknown sprite or animation name
// is passed over without a message.
int CacheAnimation(lua_State* L) {
    const LuaArgs args(L);
    if (!ThePlay || !TheResourceCache) return 0;
    const auto& definitions = ThePlay->spriteDefinitions;
    const auto sprite = definitions.find(args.Text(1));
    if (sprite == definitions.end()) return 0;
    const auto animation = sprite->second.find(args.Text(2));
    if (animation == sprite->second.end()) return 0;
    // The constructor takes the animation's name before the sprite's, the reverse of the script's
    // argument order. The object lives only until this function returns.
    const SpriteAnimation temporary(animation->second, animation->first, sprite->first);
    // Asks for frame 0 alone and drops the result: the call is made for what it does to the
    // resource cache.
    CachedFrame(*TheResourceCache, temporary, 0);
    return 0;
}

int SetSprite(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    // An unknown id, a missing play or a name that is no text is ignored quietly. Only a proper
    // name that the sprite refuses brings up the message box below.
    if (!sprite || !ThePlay || !args.IsText(2)) return 0;
    const std::string name = args.Text(2);
    if (!sprite->SetSprite(name, ThePlay->spriteDefinitions))
        platform::ShowMessageBox(
            "Error", "LuaGlue ScriptManager::SetSprite(lua_State* L) : No sprite exists with that name: " + name);
    return 0;
}

int GetSprite(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushText(L, sprite->GetSpriteName()) : PushNil(L);
}

// Unlike SetSprite this needs no play: the sprite is given the name alone and no definitions. A
// refused name is shown in a message box, and the script carries on afterwards.
int SetAnimation(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    if (!sprite || !args.IsText(2)) return 0;
    const std::string name = args.Text(2);
    if (!sprite->SetAnimation(name))
        platform::ShowMessageBox(
            "Error", "LuaGlue ScriptManager::SetAnimation(lua_State* L) : No animation exists with that name: " + name);
    return 0;
}

int GetAnimation(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushText(L, sprite->GetAnimationName()) : PushNil(L);
}

int SetTimeScale(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto scale = args.FiniteFloat(2);
    // `scale` is tested for presence, so a time scale of 0 is stored like any other finite value.
    if (sprite && scale) sprite->timeScale = *scale;
    return 0;
}

int GetTimeScale(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushNumber(L, sprite->timeScale) : PushNil(L);
}

int SetFlip(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->SetFlip(args.Bool(2));
    return 0;
}

int GetFlip(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushBool(L, sprite->flipped) : PushNil(L);
}

int SetPosition(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto x = args.FiniteFloat(2), y = args.FiniteFloat(3);
    // Both coordinates must be finite, or the sprite stays where it is; one good coordinate is
    // never applied alone.
    if (sprite && x && y) sprite->SetPositionXY(*x, *y);
    return 0;
}

int GetPosition(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    // Answers the position of the hotspot, computed by the sprite, whereas GetLastPosition hands
    // out the stored field as it stands.
    return sprite ? PushXY(L, sprite->HotspotPosition()) : PushNil(L);
}

int GetLastPosition(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushXY(L, sprite->lastPosition) : PushNil(L);
}

int SetSpriteColor(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    // Exactly five arguments (id, three colour channels, alpha) count as having an alpha. With
    // four, or with six, the alpha is 255.
    const bool withAlpha = args.Count() == 5;
    if (!sprite) return 0;
    // Every channel is checked before the colour is touched, so a NaN or infinity in one of them
    // leaves the old colour whole. Argument 5 is checked only when it is used as the alpha.
    for (int index = 2; index <= (withAlpha ? 5 : 4); ++index)
        if (!std::isfinite(args.Number(index))) return 0;
    // The alpha is kept as given: only the colour channels wrap to a byte here.
    sprite->SetColor(args.ColorChannel(2), args.ColorChannel(3), args.ColorChannel(4),
                     withAlpha ? args.Float(5) : 255.0f);
    return 0;
}

int GetVisible(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushBool(L, sprite->visible) : PushNil(L);
}

int SetVisible(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->visible = args.Bool(2);
    return 0;
}

int SetSpriteRotate(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto halfTurns = args.FiniteFloat(2);
    // A script's 0.5 becomes 0.5 * 3.14159265, about 1.5708 radians, a quarter of a full turn.
    if (sprite && halfTurns) sprite->Rotate(*halfTurns * kPi);
    return 0;
}

int GetSpriteRotate(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    // Must divide by the same float constant that SetSpriteRotate multiplies by, or values would
    // not read back as they were set.
    return sprite ? PushNumber(L, sprite->rotation / kPi) : PushNil(L);
}

// There is no separate off state for rotation here: this is the same call that SetSpriteRotate
// makes for 0 half-turns.
int SetSpriteRotateDisabled(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->Rotate(0);
    return 0;
}

int SetSpriteRotateByHeading(lua_State* L) {
    const LuaArgs args(L);
    // The arguments are the two components of a direction, not an angle, so the half-turn factor
    // kPi has no place here.
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->FaceDirection(args.Number(2), args.Number(3));
    return 0;
}

int GetSpriteHeading(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushXY(L, sprite->Heading()) : PushNil(L);
}

// Its counterpart is SetSpriteHeadingDisabled, which switches off this thrust and, despite its
// name, makes no call that turns the sprite.
int SetSpriteAccelOnHeading(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto factor = args.FiniteFloat(2);
    if (sprite && factor) sprite->SetThrustOnHeading(*factor);
    return 0;
}

int SetSpriteHeadingDisabled(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->DisableThrust();
    return 0;
}

int SetSpriteFriction(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto friction = args.FiniteFloat(2);
    // A friction of 0 is finite and goes through SetFriction; it is not routed to DisableFriction.
    if (sprite && friction) sprite->SetFriction(*friction);
    return 0;
}

int SetSpriteFrictionDisabled(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->DisableFriction();
    return 0;
}

int SetSpriteScale(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto scale = args.FiniteFloat(2);
    // A scale of 0 is let through. The sprite's region can recover from it, since Region rebuilds
    // its points from the unscaled shape.
    if (sprite && scale) sprite->SetScale(*scale);
    return 0;
}

int SetSpriteScaleDisabled(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->DisableScale();
    return 0;
}

}  // namespace

// Pairs each name a script calls with its function. The functions above are local to this source,
// so one that is not listed here cannot be reached from a script. Guarded takes the function as a
// template argument, which gives each entry a wrapper of its own.
std::vector<ScriptFunction> ActorFunctions() {
    return {
        {"AddAnimation", Guarded<AddAnimation>},
        {"CacheAnimation", Guarded<CacheAnimation>},
        {"GetAnimation", Guarded<GetAnimation>},
        {"GetFlip", Guarded<GetFlip>},
        {"GetLastPosition", Guarded<GetLastPosition>},
        {"GetPosition", Guarded<GetPosition>},
        {"GetSprite", Guarded<GetSprite>},
        {"GetSpriteHeading", Guarded<GetSpriteHeading>},
        {"GetSpriteRotate", Guarded<GetSpriteRotate>},
        {"GetTimeScale", Guarded<GetTimeScale>},
        {"GetVisible", Guarded<GetVisible>},
        {"IsPropDynamic", Guarded<IsPropDynamic>},
        {"MakePropDynamic", Guarded<MakePropDynamic>},
        {"MakePropStatic", Guarded<MakePropStatic>},
        {"NewActor", Guarded<NewActor>},
        {"NewProp", Guarded<NewProp>},
        {"NewStar", Guarded<NewStar>},
        {"SetAnimation", Guarded<SetAnimation>},
        {"SetFlip", Guarded<SetFlip>},
        {"SetPosition", Guarded<SetPosition>},
        {"SetSprite", Guarded<SetSprite>},
        {"SetSpriteAccelOnHeading", Guarded<SetSpriteAccelOnHeading>},
        {"SetSpriteColor", Guarded<SetSpriteColor>},
        {"SetSpriteFriction", Guarded<SetSpriteFriction>},
        {"SetSpriteFrictionDisabled", Guarded<SetSpriteFrictionDisabled>},
        {"SetSpriteHeadingDisabled", Guarded<SetSpriteHeadingDisabled>},
        {"SetSpriteRotate", Guarded<SetSpriteRotate>},
        {"SetSpriteRotateByHeading", Guarded<SetSpriteRotateByHeading>},
        {"SetSpriteRotateDisabled", Guarded<SetSpriteRotateDisabled>},
        {"SetSpriteScale", Guarded<SetSpriteScale>},
        {"SetSpriteScaleDisabled", Guarded<SetSpriteScaleDisabled>},
        {"SetTimeScale", Guarded<SetTimeScale>},
        {"SetVisible", Guarded<SetVisible>},
    };
}
