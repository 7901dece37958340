#include "particles/ParticleEmitter.h"

#include "common/Color.h"
#include "particles/LuaParticleSystem.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "scene/Camera.h"
#include "scene/LuaScene.h"
#include "scene/MouseCursor.h"
#include "scene/Sprite.h"
#include "script/CueManager.h"
#include "script/Random.h"
#include "script/ScriptManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// Sizes come from scripts; beyond these an image could not be held.
constexpr float kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t{1} << 24;

int ClampCapacity(int capacity) { return std::clamp(capacity, 0, ParticleEmitter::kMaxCapacity); }

// The side asked of the loader, in whole pixels: below one pixel the image's own, beyond the
// limit (or negative, or NaN) nothing.
std::optional<int> TextureSide(float asked, int own) {
    const float whole = std::trunc(asked);
    if (whole == 0) return own;
    if (!(whole >= 1 && whole <= kMaxSide)) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace

float DrawInRange(float a, float b) {
    if (a == b) return a;
    const float width = std::trunc(b - a);
    const int r = RandomDraw();
    if (!(width >= 1 || width <= -1)) return a;  // less than a step apart, or NaN
    const int w = width >= static_cast<float>(INT_MAX)    ? INT_MAX
                  : width <= -static_cast<float>(INT_MAX) ? -INT_MAX
                                                          : static_cast<int>(width);
    return a + static_cast<float>(r % w);
}

ParticleEmitter::ParticleEmitter(int systemId, std::string name, std::string texture, float width, float height,
                                 int capacity)
    : AudioEmitter(&position),
      batchSize(static_cast<int>(static_cast<float>(ClampCapacity(capacity)) * 0.1f)),
      systemId(systemId),
      textureWidth(width),
      textureHeight(height),
      textureName(std::move(texture)),
      name(std::move(name)),
      pool(ClampCapacity(capacity)) {
    pool.DeleteAll();
    if (LoadTexture()) CreateVertexBuffer();
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::Update(float dt) {
    RunEmitFade(dt);
    Follow(dt);
    MoveParticles(dt);
    Emit(dt);
}

void ParticleEmitter::Shout(const char* cue) const {
    if (TheCueManager) TheCueManager->ShoutCue(cue, ScriptArgs{name, systemId});
}

// The factor comes from the time run before this update's dt is added; a fade is complete at the
// first update that finds its time run, so one of 0 seconds completes at the next update.
void ParticleEmitter::RunEmitFade(float dt) {
    if (emitFadeMode == EmitFadeMode::None) return;
    const float half = fadeDuration * 0.5f;
    if (fadeElapsed < fadeDuration) {
        switch (emitFadeMode) {
            case EmitFadeMode::FadeIn: emissionFactor = fadeElapsed / fadeDuration; break;
            case EmitFadeMode::FadeOut: emissionFactor = 1 - fadeElapsed / fadeDuration; break;
            default: emissionFactor = fadeElapsed < half ? fadeElapsed / half : 1 - (fadeElapsed - half) / half;
        }
        fadeElapsed += dt;
        return;
    }
    const EmitFadeMode finished = emitFadeMode;
    fadeElapsed = fadeDuration;
    emitFadeMode = EmitFadeMode::None;
    emissionFactor = finished == EmitFadeMode::FadeIn ? 1.0f : 0.0f;
    Shout(finished == EmitFadeMode::FadeIn    ? "ERFadeInComplete"
          : finished == EmitFadeMode::FadeOut ? "ERFadeOutComplete"
                                              : "ERFlashComplete");
}

void ParticleEmitter::Follow(float dt) {
    switch (followMode) {
        case EmitterFollowMode::None: return;
        case EmitterFollowMode::Object: {
            // Half the followed strip's height above its hotspot, shifted by the offset.
            const Sprite* sprite = FindObject<Sprite>(followedId);
            if (!sprite) return StopFollowing();
            const Vector hotspot = sprite->HotspotPosition();
            position = {hotspot.x + followOffset.x, hotspot.y + followOffset.y - sprite->textureHeight * 0.5f,
                        followOffset.z};
            return;
        }
        case EmitterFollowMode::Path: return TravelPath(dt);
        case EmitterFollowMode::MouseCursor: {
            const auto* system = FindObject<LuaParticleSystem>(systemId);
            if (system && system->owner && TheMouseCursor)
                position = system->owner->camera.ScreenToWorld(TheMouseCursor->position.x, TheMouseCursor->position.y);
            return;
        }
    }
}

// A point is reached at the first update whose segment time has run its duration: the emitter is
// put on it, and the time beyond is dropped. A path without points arrives at once.
void ParticleEmitter::TravelPath(float dt) {
    if (!path.empty()) {
        const PathPoint target = path.front();
        const Vector end{target.x, target.y, target.z};
        if (segmentElapsed < target.duration) {
            position = segmentStart + (end - segmentStart) * (segmentElapsed / target.duration);
            segmentElapsed += dt;
            return;
        }
        position = end;
        path.pop_front();
        if (!path.empty()) {
            segmentStart = position;
            segmentElapsed = 0;
            return;
        }
    }
    followMode = followedId != 0 ? EmitterFollowMode::Object : EmitterFollowMode::None;
    Shout("ParticleEmitterArrived");
}

void ParticleEmitter::MoveParticles(float dt) {
    // Clamped, so a long frame leaves faint particles transparent instead of flipping their sign.
    const float decay = std::max(0.0f, 1 - 2.5f * dt);
    for (Particle& particle : pool.particles) {
        if (!particle.alive) continue;
        particle.age += dt;
        if (particle.age >= particle.lifetime) {
            pool.Delete(&particle);
            continue;
        }
        particle.velocity += particle.acceleration * dt;
        particle.position += particle.velocity * dt;
        const float share = dt / particle.lifetime;
        for (size_t channel = 0; channel < 4; ++channel)
            particle.color[channel] += particle.colorChange[channel] * share;
        if (particle.decay) particle.color[3] *= decay;
    }
}

// Whole particles per update; the fraction is carried. A rate that gives no positive finite
// amount emits nothing and leaves the carry, and no update makes more than the free slots.
void ParticleEmitter::Emit(float dt) {
    const float rate = DrawInRange(rateMin * emissionFactor, rateMax * emissionFactor);
    const float amount = rate * dt;
    if (!(amount > 0) || !std::isfinite(amount)) return;
    const float whole = std::trunc(amount);
    emissionCarry += amount - whole;
    const int64_t free = pool.Capacity() - pool.LiveCount();
    int64_t count = whole < static_cast<float>(free) ? static_cast<int64_t>(whole) : free;
    if (emissionCarry > 1.0f) {
        const float carried = std::trunc(emissionCarry);
        count += static_cast<int64_t>(carried);
        emissionCarry -= carried;
    }
    for (; count > 0 && pool.LiveCount() < pool.Capacity(); --count) Spawn(*pool.New());
}

// The draws come in a fixed order: velocity x and y, lifetime, size, red, green, blue, alpha, then
// the fade colour.
void ParticleEmitter::Spawn(Particle& particle) {
    particle.velocity = {DrawInRange(velocityMin.x, velocityMax.x), DrawInRange(velocityMin.y, velocityMax.y), 0};
    particle.position = position;
    particle.acceleration = gravity;
    particle.age = 0;
    particle.lifetime = DrawInRange(lifetimeMin, lifetimeMax);
    particle.size = DrawInRange(sizeMin, sizeMax);
    for (size_t channel = 0; channel < 4; ++channel)
        particle.color[channel] = static_cast<float>(ColorByte(DrawInRange(colorMin[channel], colorMax[channel])));
    particle.colorChange = {};
    particle.decay = particleFadeMode == ParticleFadeMode::FadeOut;
    if (particleFadeMode == ParticleFadeMode::None || fadeColors.empty()) return;
    const ParticleColor& target = fadeColors[static_cast<size_t>(RandomDraw()) % fadeColors.size()];
    for (size_t channel = 0; channel < 4; ++channel)
        particle.colorChange[channel] = target[channel] - particle.color[channel];
}

void ParticleEmitter::FollowLines(const std::list<PathPoint>& points, Vector offset, int followAfterwards) {
    followedId = followAfterwards;
    followMode = EmitterFollowMode::Path;
    path = points;
    segmentStart = position;
    followOffset = offset;
    segmentElapsed = 0;
}

void ParticleEmitter::FollowObject(int objectId, Vector offset) {
    followMode = EmitterFollowMode::Object;
    path.clear();
    followedId = objectId;
    followOffset = offset;
}

void ParticleEmitter::FollowMouseCursor() {
    followMode = EmitterFollowMode::MouseCursor;
    path.clear();
}

void ParticleEmitter::StopFollowing() {
    followMode = EmitterFollowMode::None;
    path.clear();
    followedId = 0;
}

void ParticleEmitter::StartEmitFade(EmitFadeMode mode, float seconds) {
    fadeElapsed = 0;
    fadeDuration = seconds;
    emitFadeMode = mode;
}

void ParticleEmitter::DisableEmitFade(bool on) {
    emitFadeMode = EmitFadeMode::None;
    fadeElapsed = fadeDuration;
    emissionFactor = on ? 1.0f : 0.0f;
}

void ParticleEmitter::Render(const Camera& camera, PointSpriteDraw draw) {
    if (pool.LiveCount() == 0 || vertexBuffer_.empty()) return;
    platform::device::SetTexture(texture_.get());
    const float left = camera.viewOrigin.x, top = camera.viewOrigin.y;
    const float right = left + camera.viewWidth, bottom = top + camera.viewHeight;
    const unsigned batch = static_cast<unsigned>(vertexBuffer_.size());
    unsigned count = 0;
    // Last slot first, so a particle in a lower slot lies over one in a higher slot.
    for (auto particle = pool.particles.rbegin(); particle != pool.particles.rend(); ++particle) {
        if (!particle->alive) continue;
        const float x = particle->position.x, y = particle->position.y, size = particle->size;
        if (!(left - size < x && x < right + size && top - size < y && y < bottom + size)) continue;
        const ParticleColor& c = particle->color;
        vertexBuffer_[count++] = {x - left, y - top, size, PackColor(c[0], c[1], c[2], c[3])};
        if (count == batch) {
            draw(vertexBuffer_.data(), count);
            count = 0;
        }
    }
    if (count > 0) draw(vertexBuffer_.data(), count);
}

bool ParticleEmitter::LoadTexture() {
    texture_.reset();
    const auto image =
        platform::LoadImage(platform::NativePath("Resources\\Sprites\\Particle\\" + textureName + ".png"));
    const auto width = image ? TextureSide(textureWidth, image->width) : std::nullopt;
    const auto height = image ? TextureSide(textureHeight, image->height) : std::nullopt;
    if (!width || !height || *width < 1 || *height < 1 || int64_t{*width} * *height > kMaxPixels) {
        platform::ShowMessageBox("Error", "Particle Texture did not load properly!");
        return false;
    }
    const platform::Image stretched = platform::Stretch(*image, *width, *height);
    texture_ = std::make_unique<platform::Texture>(stretched.width, stretched.height, stretched.pixels.data());
    return true;
}

// The buffer holds one batch; a capacity below 10 has no batch to hold.
void ParticleEmitter::CreateVertexBuffer() {
    if (batchSize < 1) {
        platform::ShowMessageBox("Error", "Vertex Buffer did not load properly!");
        return;
    }
    vertexBuffer_.assign(static_cast<size_t>(batchSize), platform::PointSprite{});
}

void ParticleEmitter::SetTexture(std::string texture, float width, float height) {
    textureName = std::move(texture);
    textureWidth = width;
    textureHeight = height;
    LoadTexture();
}

void ParticleEmitter::OnLostDevice() {
    texture_.reset();
    vertexBuffer_ = {};
}

void ParticleEmitter::OnResetDevice() {
    pool.DeleteAll();
    if (LoadTexture()) CreateVertexBuffer();
}
