// Particle systems on the layers of a scene, their named emitters, and every emitter's rates,
// lifetimes, sizes, colours, gravity, spawn directions, texture, colour fades, emission fades and
// following. The emitter functions take the system id and the emitter name first; an id that
// names no particle system, or a name that names no emitter of it, makes them do nothing, and so
// does a number that is NaN or beyond the floats.
#include "particles/LuaParticleSystem.h"
#include "particles/ParticleEmitter.h"
#include "scene/Layer.h"
#include "scene/LuaScene.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>

namespace {

LuaParticleSystem* SystemAt(const LuaArgs& args) { return FindObject<LuaParticleSystem>(args.Id(1)); }

ParticleEmitter* EmitterAt(const LuaArgs& args) {
    const LuaParticleSystem* system = SystemAt(args);
    return system ? system->FindEmitter(args.Name(2)) : nullptr;
}

// One float field from argument 3.
int SetFloat(lua_State* L, float ParticleEmitter::*field) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    const auto value = args.FiniteFloat(3);
    if (emitter && value) emitter->*field = *value;
    return 0;
}

// Two float fields from arguments 3 and 4.
int SetFloats(lua_State* L, float ParticleEmitter::*low, float ParticleEmitter::*high) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    if (!emitter || !args.AllFinite(3, 4)) return 0;
    emitter->*low = args.Float(3);
    emitter->*high = args.Float(4);
    return 0;
}

// (x, y, 0) from arguments 3 and 4.
int SetXY(lua_State* L, Vector ParticleEmitter::*field) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    if (emitter && args.AllFinite(3, 4)) emitter->*field = Vector{args.Float(3), args.Float(4), 0};
    return 0;
}

// Four channels from argument `first` on, each cut to its low byte.
ParticleColor ColorAt(const LuaArgs& args, int first) {
    return {args.ColorChannel(first), args.ColorChannel(first + 1), args.ColorChannel(first + 2),
            args.ColorChannel(first + 3)};
}

int SetColor(lua_State* L, ParticleColor ParticleEmitter::*field) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->*field = ColorAt(args, 3);
    return 0;
}

int StartEmitFade(lua_State* L, EmitFadeMode mode) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    const auto seconds = args.FiniteFloat(3);
    if (emitter && seconds) emitter->StartEmitFade(mode, *seconds);
    return 0;
}

int SetParticleFade(lua_State* L, ParticleFadeMode mode) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->particleFadeMode = mode;
    return 0;
}

// The offset (dx, dy) at arguments `first` and `first` + 1; nothing when either is not finite.
std::optional<Vector> OffsetAt(const LuaArgs& args, int first) {
    if (!args.AllFinite(first, first + 1)) return std::nullopt;
    return Vector{args.Float(first), args.Float(first + 1), 0};
}

// A missing scene or layer makes nothing. During _Init the system has neither scene nor layer yet.
int NewParticleSystem(lua_State* L) {
    const LuaArgs args(L);
    const int sceneId = args.Id(3);
    Layer* layer = FindLayerIn(sceneId, args.Name(4));
    if (!layer) return PushNil(L);
    const std::string name = args.Text(5);
    auto system = std::make_unique<LuaParticleSystem>(args.Text(1), args.Text(2));
    const int id = CreateSceneObject(
        std::move(system), [&](int made) { EnterParticleSystem(*layer, name, made); }, sceneId);
    // Still registered means _Init retired neither the system nor its layer.
    if (auto* made = FindObject<LuaParticleSystem>(id); made && !made->retired) {
        made->layer = layer;
        layer->particleSystemNames[id] = name;
    }
    return PushId(L, id);
}

int SetPSSwapLayer(lua_State* L) {
    const LuaArgs args(L);
    if (LuaParticleSystem* system = SystemAt(args)) SwapParticleSystemLayer(*system, args.Name(2));
    return 0;
}

int NewParticleEmitter(lua_State* L) {
    const LuaArgs args(L);
    LuaParticleSystem* system = SystemAt(args);
    const auto name = args.Name(2);
    if (!system || !name) return PushNil(L);
    system->AddEmitter(
        std::make_unique<ParticleEmitter>(system->id, *name, args.Text(3), args.Float(4), args.Float(5), args.Int(6)));
    return PushText(L, *name);
}

int SetPELifetimes(lua_State* L) { return SetFloats(L, &ParticleEmitter::lifetimeMin, &ParticleEmitter::lifetimeMax); }
int SetPELifetimeMin(lua_State* L) { return SetFloat(L, &ParticleEmitter::lifetimeMin); }
int SetPELifetimeMax(lua_State* L) { return SetFloat(L, &ParticleEmitter::lifetimeMax); }
int SetPEEmitRates(lua_State* L) { return SetFloats(L, &ParticleEmitter::rateMin, &ParticleEmitter::rateMax); }
int SetPEEmitRateMin(lua_State* L) { return SetFloat(L, &ParticleEmitter::rateMin); }
int SetPEEmitRateMax(lua_State* L) { return SetFloat(L, &ParticleEmitter::rateMax); }
int SetPEParticleSizes(lua_State* L) { return SetFloats(L, &ParticleEmitter::sizeMin, &ParticleEmitter::sizeMax); }
int SetPEParticleSizeMin(lua_State* L) { return SetFloat(L, &ParticleEmitter::sizeMin); }
int SetPEParticleSizeMax(lua_State* L) { return SetFloat(L, &ParticleEmitter::sizeMax); }
int SetPEGravityForce(lua_State* L) { return SetXY(L, &ParticleEmitter::gravity); }
int SetPEPos(lua_State* L) { return SetXY(L, &ParticleEmitter::position); }
int SetPESpawnDirMin(lua_State* L) { return SetXY(L, &ParticleEmitter::velocityMin); }
int SetPESpawnDirMax(lua_State* L) { return SetXY(L, &ParticleEmitter::velocityMax); }
int SetPEColorMin(lua_State* L) { return SetColor(L, &ParticleEmitter::colorMin); }
int SetPEColorMax(lua_State* L) { return SetColor(L, &ParticleEmitter::colorMax); }
int SetPEEmitFadeIn(lua_State* L) { return StartEmitFade(L, EmitFadeMode::FadeIn); }
int SetPEEmitFadeOut(lua_State* L) { return StartEmitFade(L, EmitFadeMode::FadeOut); }
int SetPEEmitFlash(lua_State* L) { return StartEmitFade(L, EmitFadeMode::Flash); }
int SetPEFadeOut(lua_State* L) { return SetParticleFade(L, ParticleFadeMode::FadeOut); }
int SetPEFadeTo(lua_State* L) { return SetParticleFade(L, ParticleFadeMode::FadeTo); }
int SetPEFadeDisabled(lua_State* L) { return SetParticleFade(L, ParticleFadeMode::None); }

int SetPESpawnDirections(lua_State* L) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    if (!emitter || !args.AllFinite(3, 6)) return 0;
    emitter->velocityMin = Vector{args.Float(3), args.Float(4), 0};
    emitter->velocityMax = Vector{args.Float(5), args.Float(6), 0};
    return 0;
}

int SetPEColors(lua_State* L) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    if (!emitter) return 0;
    emitter->colorMin = ColorAt(args, 3);
    emitter->colorMax = ColorAt(args, 7);
    return 0;
}

// The alpha is argument 6 only when there are exactly six arguments, otherwise 0. The channels
// are kept as given, not cut to bytes.
int SetPENewFadeColor(lua_State* L) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    const bool withAlpha = args.Count() == 6;
    if (!emitter || !args.AllFinite(3, withAlpha ? 6 : 5)) return 0;
    emitter->fadeColors.push_back({args.Float(3), args.Float(4), args.Float(5), withAlpha ? args.Float(6) : 0.0f});
    return 0;
}

int SetPEClearFade(lua_State* L) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) {
        emitter->particleFadeMode = ParticleFadeMode::None;
        emitter->fadeColors.clear();
    }
    return 0;
}

int SetPEEmitFadeDisabled(lua_State* L) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->DisableEmitFade(args.Bool(3));
    return 0;
}

int SetPEParticleTexture(lua_State* L) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->SetTexture(args.Text(3), args.Float(4), args.Float(5));
    return 0;
}

// The offset is read only with exactly five arguments.
int SetPEFollowActor(lua_State* L) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    const auto offset = args.Count() == 5 ? OffsetAt(args, 4) : Vector{};
    if (emitter && offset) emitter->FollowObject(args.Id(3), *offset);
    return 0;
}

// From six arguments on, the object of argument 6 is followed on arrival; the offset is read only
// with exactly eight.
int SetPEFollowLine(lua_State* L) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    const int count = args.Count();
    const auto offset = count == 8 ? OffsetAt(args, 7) : Vector{};
    if (!emitter || !offset || !args.AllFinite(3, 5)) return 0;
    const PathPoint point{args.Float(4), args.Float(5), 0, args.Float(3)};
    emitter->FollowLines({point}, *offset, count >= 6 ? args.Id(6) : 0);
    return 0;
}

// The count of (time, x, y) triples, then the triples, then optionally the object to follow on
// arrival and its offset. Only the triples the arguments hold are read, whatever the count says;
// what follows the counted triples is one object id (the last argument) or, when exactly three
// arguments follow, an object id and its offset.
int SetPEFollowLines(lua_State* L) {
    const LuaArgs args(L);
    ParticleEmitter* emitter = EmitterAt(args);
    if (!emitter) return 0;
    const int count = args.Count();
    const int64_t given = args.Int(3);
    const int64_t points = std::clamp<int64_t>(given, 0, std::max(0, (count - 3) / 3));
    if (!args.AllFinite(4, static_cast<int>(3 + 3 * points))) return 0;
    std::list<PathPoint> path;
    for (int index = 4; index < 4 + 3 * points; index += 3)
        path.push_back(PathPoint{args.Float(index + 1), args.Float(index + 2), 0, args.Float(index)});
    const int64_t rest = count - 3 * given - 3;
    int followed = 0;
    std::optional<Vector> offset = Vector{};
    if (rest == 3) {
        followed = args.Id(count - 2);
        offset = OffsetAt(args, count - 1);
    } else if (rest >= 1) {
        followed = args.Id(count);
    }
    if (offset) emitter->FollowLines(path, *offset, followed);
    return 0;
}

int SetPEFollowMC(lua_State* L) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->FollowMouseCursor();
    return 0;
}

int SetPEStopFollow(lua_State* L) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->StopFollowing();
    return 0;
}

int RegisterPEAudioCue(lua_State* L) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->RegisterCue(args.Text(3), args.Text(4));
    return 0;
}

int PlayPEAudioCue(lua_State* L) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->PlayCue(args.Text(3));
    return 0;
}

int PlayPE3DAudioCue(lua_State* L) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->Play3DCue(args.Text(3));
    return 0;
}

int StopPEAudioCue(lua_State* L) {
    const LuaArgs args(L);
    if (ParticleEmitter* emitter = EmitterAt(args)) emitter->StopCue(args.Text(3));
    return 0;
}

}  // namespace

std::vector<ScriptFunction> ParticleFunctions() {
    return {
        {"NewParticleSystem", Guarded<NewParticleSystem>},
        {"SetPSSwapLayer", Guarded<SetPSSwapLayer>},
        {"NewParticleEmitter", Guarded<NewParticleEmitter>},
        {"SetPELifetimes", Guarded<SetPELifetimes>},
        {"SetPELifetimeMin", Guarded<SetPELifetimeMin>},
        {"SetPELifetimeMax", Guarded<SetPELifetimeMax>},
        {"SetPEEmitRates", Guarded<SetPEEmitRates>},
        {"SetPEEmitRateMax", Guarded<SetPEEmitRateMax>},
        {"SetPEEmitRateMin", Guarded<SetPEEmitRateMin>},
        {"SetPEGravityForce", Guarded<SetPEGravityForce>},
        {"SetPEColors", Guarded<SetPEColors>},
        {"SetPEColorMin", Guarded<SetPEColorMin>},
        {"SetPEColorMax", Guarded<SetPEColorMax>},
        {"SetPEPos", Guarded<SetPEPos>},
        {"SetPEParticleSizes", Guarded<SetPEParticleSizes>},
        {"SetPEParticleSizeMin", Guarded<SetPEParticleSizeMin>},
        {"SetPEParticleSizeMax", Guarded<SetPEParticleSizeMax>},
        {"SetPESpawnDirections", Guarded<SetPESpawnDirections>},
        {"SetPESpawnDirMin", Guarded<SetPESpawnDirMin>},
        {"SetPESpawnDirMax", Guarded<SetPESpawnDirMax>},
        {"SetPEParticleTexture", Guarded<SetPEParticleTexture>},
        {"SetPEFollowActor", Guarded<SetPEFollowActor>},
        {"SetPEFollowLine", Guarded<SetPEFollowLine>},
        {"SetPEFollowLines", Guarded<SetPEFollowLines>},
        {"SetPEFollowMC", Guarded<SetPEFollowMC>},
        {"SetPEStopFollow", Guarded<SetPEStopFollow>},
        {"SetPENewFadeColor", Guarded<SetPENewFadeColor>},
        {"SetPEEmitFadeIn", Guarded<SetPEEmitFadeIn>},
        {"SetPEEmitFadeOut", Guarded<SetPEEmitFadeOut>},
        {"SetPEEmitFlash", Guarded<SetPEEmitFlash>},
        {"SetPEEmitFadeDisabled", Guarded<SetPEEmitFadeDisabled>},
        {"SetPEFadeOut", Guarded<SetPEFadeOut>},
        {"SetPEFadeTo", Guarded<SetPEFadeTo>},
        {"SetPEClearFade", Guarded<SetPEClearFade>},
        {"SetPEFadeDisabled", Guarded<SetPEFadeDisabled>},
        {"RegisterPEAudioCue", Guarded<RegisterPEAudioCue>},
        {"PlayPEAudioCue", Guarded<PlayPEAudioCue>},
        {"PlayPE3DAudioCue", Guarded<PlayPE3DAudioCue>},
        {"StopPEAudioCue", Guarded<StopPEAudioCue>},
    };
}
