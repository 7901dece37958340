// An emitter's update with exact frame times from a seeded generator, and its render pass into a
// recorder in place of the device.
#include "particles/ParticleEmitter.h"

#include "particles/LuaParticleSystem.h"
#include "platform/Image.h"
#include "scene/Camera.h"
#include "scene/LuaActor.h"
#include "scene/LuaScene.h"
#include "scene/MouseCursor.h"
#include "script/Random.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::PointSprite;

std::vector<std::vector<PointSprite>> gBatches;

void Record(const PointSprite* sprites, unsigned count) { gBatches.emplace_back(sprites, sprites + count); }

// The registry (with the game object as id 1) and a game folder with the 8 x 8 particle image
// "dot"; the boxes go to standard error, collected.
class ParticleEmitterTest : public testing::Test {
protected:
    ParticleEmitterTest() {
        std::filesystem::create_directories("Resources/Sprites/Particle");
        const platform::Image dot{8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF)};
        platform::SavePng(dot, "Resources/Sprites/Particle/dot.png");
        RandomSetState(1);  // the draws are then 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358
        gBatches.clear();
    }

    // Long-lived particles that do not move, from an emitter that emits nothing until told.
    static std::unique_ptr<ParticleEmitter> Emitter(int capacity, const std::string& texture = "dot") {
        auto emitter = std::make_unique<ParticleEmitter>(0, "e", texture, 8, 8, capacity);
        emitter->lifetimeMin = emitter->lifetimeMax = 100;
        emitter->sizeMin = emitter->sizeMax = 4;
        return emitter;
    }

    // Makes `count` particles at once, with no random draw.
    static void EmitNow(ParticleEmitter& emitter, int count) {
        emitter.rateMin = emitter.rateMax = static_cast<float>(count);
        emitter.Update(1);
        emitter.rateMin = emitter.rateMax = 0;
    }

    HostGlobals host_{{}, {.runScripts = false, .playIsIdOne = true}};
    StderrCapture boxes_;
};

TEST(ParticleDraw, WholeStepsFromTheLowerEnd) {
    struct Case {
        float a, b, result;
        int drawsTaken;
    };
    const float huge = std::numeric_limits<float>::max();
    const Case cases[] = {
        {10, 10, 10, 0},    // equal ends: no draw
        {1, 3, 2, 1},       // 1 + 41 mod 2
        {0, 255, 41, 1},    //
        {5, 5.5f, 5, 1},    // less than a step apart: the lower end, but the draw is taken
        {3, 1, 4, 1},       // b < a: 3 + (41 mod -2), never negative
        {0, 1e10f, 41, 1},  // a width beyond the ints is clamped
        {-huge, huge, -huge, 1},
        {0, std::nanf(""), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        RandomSetState(1);
        EXPECT_EQ(DrawInRange(c.a, c.b), c.result);
        EXPECT_EQ(RandomDraw(), c.drawsTaken == 0 ? 41 : 18467);
    }
}

// 0.5 particles per second for 0.5 s is a quarter of a particle per update; 1.0 is not yet more than one.
TEST_F(ParticleEmitterTest, TheFractionOfAParticleIsCarriedToLaterUpdates) {
    auto emitter = Emitter(100);
    emitter->rateMin = emitter->rateMax = 0.5f;
    const float carries[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.25f};
    const int live[] = {0, 0, 0, 0, 1};
    for (int update = 0; update < 5; ++update) {
        emitter->Update(0.5f);
        EXPECT_EQ(emitter->emissionCarry, carries[update]) << update;
        EXPECT_EQ(emitter->pool.LiveCount(), live[update]) << update;
    }
}

TEST_F(ParticleEmitterTest, RatesThatGiveNoPositiveFiniteAmountEmitNothingAndNoneEmitsMoreThanTheFreeSlots) {
    struct Case {
        float rate;
        int live;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{-5, 0}, Case{-infinity, 0}, Case{infinity, 0}, Case{1e30f, 20}, Case{25.5f, 20}}) {
        SCOPED_TRACE(c.rate);
        auto emitter = Emitter(20);
        emitter->rateMin = emitter->rateMax = c.rate;
        emitter->Update(1);
        emitter->Update(1);
        EXPECT_EQ(emitter->pool.LiveCount(), c.live);
        EXPECT_TRUE(std::isfinite(emitter->emissionCarry));
        EXPECT_GE(emitter->emissionCarry, 0);
        EXPECT_LE(emitter->emissionCarry, 1);
    }
}

TEST_F(ParticleEmitterTest, ANewParticleTakesItsDrawsInAFixedOrder) {
    auto emitter = Emitter(10);
    emitter->rateMin = 10;
    emitter->rateMax = 20;  // 10 + 41 mod 10: 11 this update, more than the 10 slots
    emitter->Update(1);
    EXPECT_EQ(emitter->pool.LiveCount(), 10);

    emitter = Emitter(10);
    RandomSetState(1);
    emitter->rateMin = emitter->rateMax = 1;
    emitter->position = {7, 8, 0};
    emitter->gravity = {0, 9, 0};
    emitter->velocityMin = {-10, -20, 0};
    emitter->velocityMax = {10, 20, 0};
    emitter->lifetimeMin = 1;
    emitter->lifetimeMax = 3;
    emitter->sizeMin = 2;
    emitter->sizeMax = 10;
    emitter->colorMin = {0, 100, 0, 0};
    emitter->colorMax = {255, 100, 255, 255};
    emitter->particleFadeMode = ParticleFadeMode::FadeOut;
    emitter->fadeColors = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    emitter->Update(1);
    ASSERT_EQ(emitter->pool.LiveCount(), 1);
    const Particle& p = emitter->pool.particles[9];
    ASSERT_TRUE(p.alive);
    EXPECT_EQ(p.velocity, (Vector{-10 + 41 % 20, -20 + 18467 % 40, 0}));
    EXPECT_EQ(p.lifetime, 1 + 6334 % 2);
    EXPECT_EQ(p.size, 2 + 26500 % 8);
    EXPECT_EQ(p.color, (ParticleColor{19169 % 255, 100, 15724 % 255, 11478 % 255}));
    // 29358 mod 2 picks the first fade colour.
    EXPECT_EQ(p.colorChange, (ParticleColor{255 - 19169 % 255, 255 - 100, 255 - 15724 % 255, 0 - 11478 % 255}));
    EXPECT_TRUE(p.decay);
    EXPECT_EQ(p.position, (Vector{7, 8, 0}));
    EXPECT_EQ(p.acceleration, (Vector{0, 9, 0}));
    EXPECT_EQ(p.age, 0);
}

TEST_F(ParticleEmitterTest, ParticlesMoveRecolourAndDie) {
    auto emitter = Emitter(10);
    EmitNow(*emitter, 1);
    Particle& p = emitter->pool.particles[9];
    p.lifetime = 2;
    p.velocity = {4, 0, 0};
    p.acceleration = {0, 8, 0};
    p.color = {100, 100, 100, 200};
    p.colorChange = {100, -100, 0, 0};
    emitter->Update(0.5f);
    EXPECT_EQ(p.velocity, (Vector{4, 4, 0}));
    EXPECT_EQ(p.position, (Vector{2, 2, 0}));  // with the new velocity
    EXPECT_EQ(p.color, (ParticleColor{125, 75, 100, 200}));
    p.decay = true;
    emitter->Update(0.25f);
    EXPECT_EQ(p.color[3], 200 * (1 - 2.5f * 0.25f));
    // A frame long enough to take the alpha below zero leaves it at 0, not at a wrapped byte.
    p.lifetime = 100;
    emitter->Update(1);
    EXPECT_EQ(p.color[3], 0);
    p.lifetime = p.age + 0.5f;
    emitter->Update(0.5f);
    EXPECT_FALSE(p.alive);
    EXPECT_EQ(emitter->pool.LiveCount(), 0);
}

TEST_F(ParticleEmitterTest, EmissionFadesWorkFromTheTimeBeforeEachUpdate) {
    struct Case {
        EmitFadeMode mode;
        float seconds;
        std::vector<float> factors;  // after each update, the last one completing
    };
    const Case cases[] = {
        {EmitFadeMode::FadeIn, 1, {0, 0.25f, 0.5f, 0.75f, 1}},
        {EmitFadeMode::FadeOut, 1, {1, 0.75f, 0.5f, 0.25f, 0}},
        {EmitFadeMode::Flash, 1, {0, 0.5f, 1, 0.5f, 0}},
        {EmitFadeMode::FadeIn, 0, {1}},
        {EmitFadeMode::FadeOut, 0, {0}},
        {EmitFadeMode::Flash, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " over " << c.seconds);
        auto emitter = Emitter(10);
        emitter->StartEmitFade(c.mode, c.seconds);
        for (size_t update = 0; update < c.factors.size(); ++update) {
            EXPECT_EQ(emitter->emitFadeMode, c.mode);
            emitter->Update(0.25f);
            EXPECT_EQ(emitter->emissionFactor, c.factors[update]) << update;
        }
        EXPECT_EQ(emitter->emitFadeMode, EmitFadeMode::None);
        EXPECT_EQ(emitter->fadeElapsed, c.seconds);
    }
}

// Each point is reached at the first update whose segment time has run its duration; a point of
// 0 seconds at the next update; the time beyond is dropped.
TEST_F(ParticleEmitterTest, APathIsTravelledPointByPoint) {
    auto emitter = Emitter(10);
    emitter->position = {20, 0, 0};
    emitter->FollowLines({{100, 0, 0, 1}, {100, 50, 0, 0}}, {}, 0);
    const float xs[] = {20, 40, 60, 80, 100};
    for (const float x : xs) {
        emitter->Update(0.25f);
        EXPECT_EQ(emitter->position, (Vector{x, 0, 0}));
    }
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->position, (Vector{100, 50, 0}));
    EXPECT_EQ(emitter->followMode, EmitterFollowMode::None);
    EXPECT_TRUE(emitter->path.empty());

    emitter->FollowLines({}, {}, 0);  // an empty path arrives where the emitter stands
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->followMode, EmitterFollowMode::None);
    EXPECT_EQ(emitter->position, (Vector{100, 50, 0}));
}

// A scene owning a particle system, an actor and the cursor, for what emitters follow.
class FollowTest : public ParticleEmitterTest {
protected:
    FollowTest() {
        TheMouseCursor = new MouseCursor;  // deleted with the other globals
        auto* scene = new LuaScene;
        TheScriptManager->Register(scene);
        auto* system = new LuaParticleSystem("", "");
        TheScriptManager->Register(system);
        system->owner = scene;
        systemId = system->id;
        scene->camera.centre = {100, 50, 0};
        actor = new LuaActor("", "");
        TheScriptManager->Register(actor);
    }
    int systemId = 0;
    LuaActor* actor = nullptr;
};

TEST_F(FollowTest, AnObjectIsFollowedHalfItsStripAboveItsHotspotUntilItIsGone) {
    auto emitter = Emitter(10);
    actor->position = {10, 20, 0};
    actor->hotspot = {5, 30, 0};
    actor->textureHeight = 64;
    emitter->FollowObject(actor->id, {1, 2, 0});
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->position, (Vector{16, 20, 0}));
    // After a path, the object is followed from the update after the arrival.
    emitter->FollowLines({{0, 0, 0, 0}}, {0, 0, 0}, actor->id);
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->position, (Vector{0, 0, 0}));
    EXPECT_EQ(emitter->followMode, EmitterFollowMode::Object);
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->position, (Vector{15, 18, 0}));
    TheScriptManager->Destroy(actor->id);
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->followMode, EmitterFollowMode::None);
    EXPECT_EQ(emitter->followedId, 0);
    EXPECT_EQ(emitter->position, (Vector{15, 18, 0}));
}

TEST_F(FollowTest, TheMouseCursorIsFollowedInTheScenesUnits) {
    auto emitter = std::make_unique<ParticleEmitter>(systemId, "e", "dot", 8, 8, 10);
    TheMouseCursor->position = {30, 40, 0};
    emitter->FollowMouseCursor();
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->position, (Vector{30 + 100 - 400, 40 + 50 - 300, 0}));
}

TEST_F(ParticleEmitterTest, VisibleParticlesAreDrawnInBatchesOfATenthLastSlotFirst) {
    auto emitter = Emitter(100);
    EmitNow(*emitter, 30);
    for (int slot = 70; slot < 100; ++slot)
        emitter->pool.particles[slot].position = {slot < 75 ? -50.0f : static_cast<float>(slot), 10, 0};
    Camera camera;
    emitter->Render(camera, Record);
    ASSERT_EQ(gBatches.size(), 3u);
    EXPECT_EQ(gBatches[0].size(), 10u);
    EXPECT_EQ(gBatches[1].size(), 10u);
    EXPECT_EQ(gBatches[2].size(), 5u);
    EXPECT_EQ(gBatches[0][0].x, 99);
    EXPECT_EQ(gBatches[2][4].x, 75);
}

// The view of the layer being drawn, widened by each particle's size, strictly.
TEST_F(ParticleEmitterTest, ParticlesOutsideTheViewWidenedByTheirSizeAreNotWritten) {
    auto emitter = Emitter(10);
    EmitNow(*emitter, 8);
    Camera camera;
    camera.viewOrigin = {-100, 50, 0};
    const float left = -100, top = 50, right = 700, bottom = 650;
    const Vector positions[] = {{left - 4, 100, 0}, {left - 3.9f, 100, 0}, {right + 4, 100, 0}, {right + 3.9f, 100, 0},
                                {0, top - 4, 0},    {0, top - 3.9f, 0},    {0, bottom + 4, 0},  {0, bottom + 3.9f, 0}};
    for (int i = 0; i < 8; ++i) emitter->pool.particles[9 - i].position = positions[i];
    emitter->Render(camera, Record);
    std::vector<std::pair<float, float>> written;
    for (const auto& batch : gBatches)
        for (const PointSprite& sprite : batch) {
            EXPECT_EQ(sprite.size, 4);
            written.emplace_back(sprite.x, sprite.y);
        }
    // Screen positions are the scene positions less the view origin.
    EXPECT_EQ(written, (std::vector<std::pair<float, float>>{{(left - 3.9f) - left, 50},
                                                             {(right + 3.9f) - left, 50},
                                                             {100, (top - 3.9f) - top},
                                                             {100, (bottom + 3.9f) - top}}));
}

TEST_F(ParticleEmitterTest, ColourChannelsArePackedFromTheirLowBytes) {
    auto emitter = Emitter(10);
    EmitNow(*emitter, 1);
    emitter->pool.particles[9].color = {256, -1, 300.7f, 128};
    emitter->Render(Camera(), Record);
    ASSERT_EQ(gBatches.size(), 1u);
    EXPECT_EQ(gBatches[0][0].color, 0x8000FF2Cu);
}

// A capacity below 10 has no batch, and a texture that did not load when the emitter was made
// gives no buffer: nothing is ever written or drawn then. A lost device takes the buffer; a reset
// drops the particles.
TEST_F(ParticleEmitterTest, WithoutAVertexBufferNothingIsDrawn) {
    auto small = Emitter(9);
    EXPECT_EQ(small->batchSize, 0);
    EXPECT_FALSE(small->HasVertexBuffer());
    EmitNow(*small, 9);
    small->Render(Camera(), Record);

    auto missing = Emitter(100, "missing");
    EXPECT_FALSE(missing->HasTexture());
    EXPECT_FALSE(missing->HasVertexBuffer());
    EmitNow(*missing, 5);
    missing->Render(Camera(), Record);
    EXPECT_TRUE(gBatches.empty());

    // An image that fails later leaves the buffer: the particles are drawn untextured.
    auto emitter = Emitter(100);
    EmitNow(*emitter, 5);
    emitter->SetTexture("missing", 8, 8);
    EXPECT_FALSE(emitter->HasTexture());
    emitter->Render(Camera(), Record);
    EXPECT_EQ(gBatches.size(), 1u);
    gBatches.clear();
    EXPECT_EQ(boxes_.Text(),
              "[Error] Vertex Buffer did not load properly!\n"
              "[Error] Particle Texture did not load properly!\n"
              "[Error] Particle Texture did not load properly!\n");

    emitter->SetTexture("dot", 8, 8);
    emitter->OnLostDevice();
    emitter->Render(Camera(), Record);
    EXPECT_TRUE(gBatches.empty());
    emitter->OnResetDevice();
    EXPECT_EQ(emitter->pool.LiveCount(), 0);
    EXPECT_TRUE(emitter->HasVertexBuffer());
    EmitNow(*emitter, 5);
    emitter->Render(Camera(), Record);
    EXPECT_EQ(gBatches.size(), 1u);
}

}  // namespace
