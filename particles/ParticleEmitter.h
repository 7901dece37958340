#pragma once
// One named emitter of a particle system: every update it runs its emission fade, follows what it
// follows, ages, moves and recolours its live particles, and emits new ones at its position at a
// rate drawn from a range. It draws its particles as point sprites, in batches of a tenth of its
// capacity. Its events are shouted with the emitter name and the system id: "ERFadeInComplete",
// "ERFadeOutComplete", "ERFlashComplete" and "ParticleEmitterArrived".
#include "audio/AudioEmitter.h"
#include "common/Vector.h"
#include "particles/RecyclingParticleArray.h"
#include "platform/Device.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class Camera;

enum class EmitFadeMode { None = 0, FadeIn = 1, FadeOut = 2, Flash = 3 };
// What new particles do with their colour: keep it, or move towards a fade colour with (FadeOut)
// or without (FadeTo) their alpha decaying.
enum class ParticleFadeMode { None = 0, FadeOut = 1, FadeTo = 2 };
enum class EmitterFollowMode { None = 0, Object = 1, Path = 2, MouseCursor = 3 };

// Where the batches of a render go: the device, or a test's recorder.
using PointSpriteDraw = void (*)(const platform::PointSprite* sprites, unsigned count);

// draw(a, b): the ends' whole-step range, a + (r mod w) with w = b - a truncated and r the shared
// generator's next value, so it never reaches b. Equal ends give a and draw nothing; ends less
// than a step apart give a but still draw, so the sequence stays as with a wider range. Widths of
// 2^31 and more are clamped.
float DrawInRange(float a, float b);

// The AudioEmitter part holds the sound cues registered on the emitter; its 3D cues sound from the
// emitter's position.
class ParticleEmitter : public AudioEmitter {
public:
    // A capacity below 0 is 0, above kMaxCapacity is kMaxCapacity. Loads the texture and, when it
    // loaded, makes the vertex buffer, each failure with its box.
    ParticleEmitter(int systemId, std::string name, std::string texture, float width, float height, int capacity);
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // Cue handlers run inside the emission fade and the path step, before the particles move, and
    // what they change of this emitter takes effect in the rest of the update. A handler may
    // destroy the emitter's system or layer or replace the emitter: those are freed at the frame's
    // safe point, never under this call.
    void Update(float dt);
    // The path from the current position; then the object of `followAfterwards` (0: none) is followed.
    void FollowLines(const std::list<PathPoint>& points, Vector offset, int followAfterwards);
    void FollowObject(int objectId, Vector offset);
    void FollowMouseCursor();
    void StopFollowing();
    void StartEmitFade(EmitFadeMode mode, float seconds);
    // Ends any emission fade with the emission on (factor 1) or off (factor 0).
    void DisableEmitFade(bool on);

    // Draws the live particles inside the layer's view (the camera's view origin), widened by each
    // particle's size, last slot first, in batches. Nothing without a vertex buffer.
    void Render(const Camera& camera, PointSpriteDraw draw = platform::device::DrawPointSprites);
    // Replaces the texture at once ("Particle Texture did not load properly!" when it fails, and
    // then the particles are drawn untextured); the vertex buffer and the particles stay.
    void SetTexture(std::string name, float width, float height);
    void OnLostDevice();
    // Drops every live particle, reloads the texture and, when it loaded, remakes the vertex buffer.
    void OnResetDevice();

    bool HasTexture() const { return texture_ != nullptr; }
    bool HasVertexBuffer() const { return !vertexBuffer_.empty(); }

    static constexpr int kMaxCapacity = 1000000;

    EmitFadeMode emitFadeMode = EmitFadeMode::None;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    float emissionFactor = 1;  // multiplies both rates
    ParticleFadeMode particleFadeMode = ParticleFadeMode::None;
    std::list<PathPoint> path;  // the points still to reach
    EmitterFollowMode followMode = EmitterFollowMode::None;
    // Followed in mode Object, or once the path ends; looked up every update and forgotten once
    // it names no actor, prop or star. 0: none.
    int followedId = 0;
    Vector gravity;
    Vector position;  // where new particles start, in the layer's scene units
    Vector segmentStart;
    Vector followOffset;
    float rateMin = 0;  // particles per second
    float rateMax = 0;
    float segmentElapsed = 0;
    ParticleColor colorMin{};
    ParticleColor colorMax{};
    std::vector<ParticleColor> fadeColors;
    float sizeMin = 0;
    float sizeMax = 0;
    float lifetimeMin = 0;
    float lifetimeMax = 0;
    Vector velocityMin;
    Vector velocityMax;
    const int batchSize;  // a tenth of the capacity, rounded down
    const int systemId;
    float textureWidth;
    float textureHeight;
    float emissionCarry = 0;  // the share of a particle carried to the next update
    std::string textureName;
    const std::string name;
    RecyclingParticleArray pool;

private:
    // "ERFadeInComplete" and the other events, with the emitter name and the system id.
    void Shout(const char* cue) const;
    void RunEmitFade(float dt);
    void Follow(float dt);
    void TravelPath(float dt);
    void MoveParticles(float dt);
    void Emit(float dt);
    void Spawn(Particle& particle);
    bool LoadTexture();
    void CreateVertexBuffer();

    std::unique_ptr<platform::Texture> texture_;
    std::vector<platform::PointSprite> vertexBuffer_;  // one batch; empty while it does not exist
};
