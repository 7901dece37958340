// The particle script functions on a live script host: what each stores, how the follow
// functions count their arguments, and how systems and emitters are placed, moved and replaced,
// also from inside their own update.
#include "particles/LuaParticleSystem.h"
#include "platform/Image.h"
#include "scene/Layer.h"
#include "scene/LuaScene.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A scene "S" with the layers "back" (parallax 0.5) and "main", a particle system on "main"
// and its emitter "e"; an actor to follow.
const char* const kMain = R"(
log = {}
function Note(text) log[#log + 1] = text end
function Fx_Init(id) Note("init " .. GetType(id)) end
function Fx_Update(id, dt) Note("update") end
AddAnimation("Box", "a", 1, 8, 8, 4, 8, 0)
scene = NewScene("S")
NewLayer("back", scene)
NewLayer("main", scene)
SetLayerSpeed("back", scene, 0.5)
MakeActiveScene(scene)
ps = NewParticleSystem("Fx", "fx", scene, "main", "fx")
NewParticleEmitter(ps, "e", "dot", 8, 8, 100)
actor = NewActor("", "", scene, "main")
SetSprite(actor, "Box")
)";

// Each test starts with the chunk in kMain already run by the constructor, so the globals "ps",
// "actor" and "scene" hold ids from the start and "init fx" is already in the log. Tests then
// alternate between running Lua and looking at the C++ objects behind those ids.
class ParticleFunctions : public testing::Test {
protected:
    ParticleFunctions() {
        std::filesystem::create_directories("Resources/Sprites/Particle");
        // The image has to be on disk before Init, because the main chunk makes emitter "e" with
        // the texture "dot", and an emitter whose texture does not load gets no vertex buffer.
        platform::SavePng({8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF)}, "Resources/Sprites/Particle/dot.png");
        TheScriptManager->Init();
    }

    // ASSERT_EQ leaves only this function when a chunk reports an error: the test is marked as
    // failed but goes on after the call.
    void Run(const std::string& chunk) { ASSERT_EQ(host_.Run(chunk), ""); }
    std::string Global(const std::string& expression) { return host_.Global(expression); }
    // The global must hold a number: std::stoi throws on text such as "nil", which ends the test
    // with an exception instead of a failed comparison.
    int Id(const std::string& global) { return std::stoi(Global(global)); }
    // A frame move; the log of the frame, emptied.
    std::string Frame() {
        // Rates in these tests are to be read against this quarter second: 4 particles per second
        // make exactly one per frame.
        HostGlobals::Frame(0.25f);
        const std::string text = Global("table.concat(log, ' ')");
        // Without this the next frame's text would repeat this one's. The first call in a test
        // also returns what was noted since the main chunk ran.
        Run("log = {}");
        return text;
    }
    // The id is read from Lua on each call, so after a script assigns a new system to "ps" this
    // finds the new one. A freed object gives null.
    LuaParticleSystem* System(const std::string& global = "ps") { return FindObject<LuaParticleSystem>(Id(global)); }
    // The system must still exist, as its pointer is used unchecked.
    ParticleEmitter* Emitter(const std::string& name = "e") { return System()->FindEmitter(name); }
    LuaScene* Scene() { return FindObject<LuaScene>(Id("scene")); }
    Layer* LayerNamed(const std::string& name) { return Scene()->FindLayer(name); }

    // runScripts is off so that the constructor can write the image before it calls Init itself.
    // The game object having id 1 is what the ListenForCue(1, ...) calls in the last test rely on.
    HostGlobals host_{{{"Resources/main.lua", kMain}}, {.runScripts = false, .playIsIdOne = true}};
    StderrCapture boxes_;
};

TEST_F(ParticleFunctions, ASystemHangsOnItsLayerAndInItsSceneAfterItsInit) {
    // Fx_Update is defined too, yet no "update" appears in the log.
    EXPECT_EQ(Frame(), "init fx");
    LuaParticleSystem* system = System();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->owner, Scene());
    EXPECT_EQ(system->layer, LayerNamed("main"));
    EXPECT_TRUE(Scene()->members.count(system->id));
    // The layer keeps two maps, name to id and id to name, which have to agree; tests that move or
    // replace a system look at both.
    EXPECT_EQ(LayerNamed("main")->particleSystems.at("fx"), system->id);
    EXPECT_EQ(LayerNamed("main")->particleSystemNames.at(system->id), "fx");
    EXPECT_EQ(Global("NewParticleEmitter(ps, 'f', 'dot', 8, 8, 10)"), "f");
    // An unknown layer name or system id is answered with nil, not with a Lua error.
    EXPECT_EQ(Global("NewParticleSystem('', '', scene, 'nowhere', 'x')"), "nil");
    EXPECT_EQ(Global("NewParticleEmitter(99999, 'f', 'dot', 8, 8, 10)"), "nil");
    // A system never gets _Update, but a dead one is still updated and drawn by its layer.
    Run("SetPEEmitRates(ps, 'e', 4, 4); SetPELifetimes(ps, 'e', 10, 10); DestroyParticleSystem(ps)");
    EXPECT_EQ(Frame(), "");
    // 4 per second times 0.25 s is one whole particle, emitted at once; the lifetime of 10 s keeps
    // it alive for the count.
    EXPECT_EQ(Emitter()->pool.LiveCount(), 1);
    // The destroyed system has left the scene's members but is still found by its id, since its
    // layer goes on using it.
    EXPECT_EQ(System(), system);
    EXPECT_FALSE(Scene()->members.count(system->id));
}

TEST_F(ParticleFunctions, EmitterParametersAreStoredAsTheScriptsGiveThem) {
    Run(R"(
      SetPEColors(ps, "e", 256, -1, 300.7, 10, 0 / 0, 1, 2, 3)
      SetPENewFadeColor(ps, "e", 1, 2, 300)
      SetPENewFadeColor(ps, "e", 1, 2, 3, 4)
      SetPENewFadeColor(ps, "e", 1, 2, 3, 4, 5)
      SetPENewFadeColor(ps, "e", 1, 2, 0 / 0)
      SetPELifetimes(ps, "e", 1, 3); SetPELifetimeMax(ps, "e", 1 / 0)
      SetPEEmitRates(ps, "e", 5, 6); SetPEEmitRateMin(ps, "e", 2)
      SetPEParticleSizes(ps, "e", 7, 8); SetPEParticleSizeMax(ps, "e", 9)
      SetPESpawnDirections(ps, "e", 1, 2, 3, 4); SetPESpawnDirMax(ps, "e", 5, 6)
      SetPEGravityForce(ps, "e", 0, 98); SetPEPos(ps, "e", 11, 12)
    )");
    const ParticleEmitter& e = *Emitter();
    // Range colours keep the low byte of the whole part: 256 gives 0, -1 gives 255, and 300.7
    // becomes 300, then 300 - 256 = 44. NaN, the first channel of colorMax, becomes 0.
    EXPECT_EQ(e.colorMin, (ParticleColor{0, 255, 44, 10}));
    EXPECT_EQ(e.colorMax, (ParticleColor{0, 1, 2, 3}));
    // Fade colours are not wrapped, so 300 stays. Alpha is taken only when exactly four channels
    // are given: with three or five it is 0. The call with NaN adds no entry, hence three colours
    // from four calls.
    EXPECT_EQ(e.fadeColors, (std::vector<ParticleColor>{{1, 2, 300, 0}, {1, 2, 3, 4}, {1, 2, 3, 0}}));
    EXPECT_EQ(e.lifetimeMin, 1);
    // The infinite maximum was refused, so the 3 from the earlier call stands.
    EXPECT_EQ(e.lifetimeMax, 3);
    EXPECT_EQ(e.rateMin, 2);
    EXPECT_EQ(e.rateMax, 6);
    EXPECT_EQ(e.sizeMax, 9);
    EXPECT_EQ(e.velocityMin, (Vector{1, 2, 0}));
    EXPECT_EQ(e.velocityMax, (Vector{5, 6, 0}));
    EXPECT_EQ(e.gravity, (Vector{0, 98, 0}));
    EXPECT_EQ(e.position, (Vector{11, 12, 0}));

    Run("SetPEFadeOut(ps, 'e')");
    EXPECT_EQ(e.particleFadeMode, ParticleFadeMode::FadeOut);
    Run("SetPEFadeDisabled(ps, 'e')");
    EXPECT_EQ(e.particleFadeMode, ParticleFadeMode::None);
    // Disabling the fade keeps the colours; only SetPEClearFade empties the list.
    EXPECT_EQ(e.fadeColors.size(), 3u);
    Run("SetPEFadeTo(ps, 'e'); SetPEClearFade(ps, 'e')");
    EXPECT_EQ(e.particleFadeMode, ParticleFadeMode::None);
    EXPECT_TRUE(e.fadeColors.empty());
    Run("SetPEEmitFlash(ps, 'e', 2); SetPEEmitFadeDisabled(ps, 'e', false)");
    EXPECT_EQ(e.emitFadeMode, EmitFadeMode::None);
    // A disabled flash is left as one that has run out: factor 0 and the elapsed time at its full
    // 2 seconds.
    EXPECT_EQ(e.emissionFactor, 0);
    EXPECT_EQ(e.fadeElapsed, 2);
}

TEST_F(ParticleFunctions, TheFollowFunctionsCountTheirArguments) {
    struct Case {
        std::string call;  // after "ps, 'e', "
        EmitterFollowMode mode;
        bool followsActor;
        Vector offset;
        size_t points;
    };
    using M = EmitterFollowMode;
    // Offsets count only as a pair, so a lone 3 or 5 is dropped. SetPEFollowLines reads triples of
    // seconds, x and y, then looks at what is left: of one or two arguments the last is the
    // object, of three the first is, followed by its offset. A count of 5 with two triples gives
    // two points, and the actor behind them is not followed. A negative count reads no points, so
    // the actor comes straight after it.
    const Case cases[] = {
        {"SetPEFollowActor(ps, 'e', actor, 3)", M::Object, true, {}, 0},
        {"SetPEFollowActor(ps, 'e', actor, 3, 4)", M::Object, true, {3, 4, 0}, 0},
        {"SetPEFollowLine(ps, 'e', 1, 10, 20)", M::Path, false, {}, 1},
        {"SetPEFollowLine(ps, 'e', 1, 10, 20, actor, 5)", M::Path, true, {}, 1},
        {"SetPEFollowLine(ps, 'e', 1, 10, 20, actor, 5, 6)", M::Path, true, {5, 6, 0}, 1},
        {"SetPEFollowLines(ps, 'e', 2, 1, 0, 0, 1, 10, 10, actor)", M::Path, true, {}, 2},
        {"SetPEFollowLines(ps, 'e', 2, 1, 0, 0, 1, 10, 10, actor, 7, 8)", M::Path, true, {7, 8, 0}, 2},
        {"SetPEFollowLines(ps, 'e', 2, 1, 0, 0, 1, 10, 10, 5, actor)", M::Path, true, {}, 2},
        {"SetPEFollowLines(ps, 'e', 5, 1, 0, 0, 1, 10, 10, actor)", M::Path, false, {}, 2},
        {"SetPEFollowLines(ps, 'e', 2^31, 1, 0, 0)", M::Path, false, {}, 1},
        {"SetPEFollowLines(ps, 'e', -1, actor)", M::Path, true, {}, 0},
        {"SetPEFollowMC(ps, 'e')", M::MouseCursor, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Clears what the former case set, so that an offset, id or path it left behind cannot
        // pass for a result of this call.
        Run("SetPEStopFollow(ps, 'e')");
        Run(c.call);
        const ParticleEmitter& e = *Emitter();
        EXPECT_EQ(e.followMode, c.mode);
        // In Path mode the id is only stored; the object is followed once the path has been
        // travelled.
        EXPECT_EQ(e.followedId, c.followsActor ? Id("actor") : 0);
        EXPECT_EQ(e.followOffset, c.offset);
        EXPECT_EQ(e.path.size(), c.points);
    }
    Run("SetPEFollowLines(ps, 'e', 1, 2, 3, 4)");
    const PathPoint point = Emitter()->path.front();
    // The script's order is duration, x, y, but the point stores the duration last: 2, 3, 4
    // becomes x 3, y 4, z 0, duration 2.
    EXPECT_EQ((std::vector<float>{point.x, point.y, point.z, point.duration}), (std::vector<float>{3, 4, 0, 2}));
    Run("SetPEFollowLines(ps, 'e', 1, 0 / 0, 3, 4)");  // refused: the path stays
    EXPECT_EQ(Emitter()->path.front().duration, 2);
}

// Emitters that stand still are rescaled by the ratio of the parallax factors; one that follows
// an object stops first, one that follows the cursor keeps its course.
TEST_F(ParticleFunctions, SwappingLayersMovesTheSystemAndRescalesWhatStandsStill) {
    Run(R"(
      back = NewParticleSystem("", "", scene, "back", "b")
      for _, name in ipairs({"still", "actor", "cursor"}) do
        NewParticleEmitter(back, name, "dot", 8, 8, 10)
        SetPEPos(back, name, 200, 100)
      end
      SetPEFollowActor(back, "actor", actor)
      SetPEFollowMC(back, "cursor")
      SetPSSwapLayer(back, "main")
    )");
    LuaParticleSystem* back = System("back");
    EXPECT_EQ(back->layer, LayerNamed("main"));
    EXPECT_EQ(LayerNamed("main")->particleSystems.at("b"), back->id);
    EXPECT_TRUE(LayerNamed("back")->particleSystems.empty());
    EXPECT_TRUE(LayerNamed("back")->particleSystemNames.empty());
    // "back" has parallax 0.5 and "main" keeps its default, so the ratio is 0.5: (200, 100)
    // becomes (100, 50).
    EXPECT_EQ(back->FindEmitter("still")->position, (Vector{100, 50, 0}));
    // No frame has run since the follow began, so this emitter still stood at (200, 100) and is
    // rescaled like the one standing still.
    EXPECT_EQ(back->FindEmitter("actor")->position, (Vector{100, 50, 0}));
    EXPECT_EQ(back->FindEmitter("actor")->followMode, EmitterFollowMode::None);
    EXPECT_EQ(back->FindEmitter("cursor")->position, (Vector{200, 100, 0}));
    EXPECT_EQ(back->FindEmitter("cursor")->followMode, EmitterFollowMode::MouseCursor);

    // Into a layer of parallax 0 the coordinates stay; the system that held the name there is retired.
    Run(R"(
      NewLayer("fixed", scene); SetLayerSpeed("fixed", scene, 0, 0)
      other = NewParticleSystem("", "", scene, "fixed", "b")
      SetPSSwapLayer(back, "fixed")
    )");
    // The ratio would need a division by the new layer's factor of 0, so no rescaling takes place.
    EXPECT_EQ(back->FindEmitter("still")->position, (Vector{100, 50, 0}));
    EXPECT_EQ(System("other"), nullptr);
    // One entry means that the retired system's id has left this map as well, not just its name.
    EXPECT_EQ(LayerNamed("fixed")->particleSystemNames.size(), 1u);
}

TEST_F(ParticleFunctions, ANameInUseIsTakenOverAndTheEarlierObjectFreed) {
    const int first = Id("ps");
    Run("ps = NewParticleSystem('', '', scene, 'main', 'fx')");
    EXPECT_EQ(FindObject<LuaParticleSystem>(first), nullptr);
    EXPECT_EQ(LayerNamed("main")->particleSystems.at("fx"), Id("ps"));
    // The new system has a different id, so a forgotten entry for the earlier one would show here
    // as a second name.
    EXPECT_EQ(LayerNamed("main")->particleSystemNames.size(), 1u);
    EXPECT_FALSE(Scene()->members.count(first));

    Run("NewParticleEmitter(ps, 'e', 'dot', 8, 8, 10)");
    // Kept for comparing addresses only; the next call replaces this emitter, so the pointer must
    // not be followed afterwards.
    const ParticleEmitter* earlier = Emitter();
    Run("NewParticleEmitter(ps, 'e', 'dot', 8, 8, -3)");
    EXPECT_NE(Emitter(), earlier);
    // Capacities are clamped at both ends: -3 gives an empty pool, and 2^31, one more than a
    // 32-bit int holds, gives kMaxCapacity.
    EXPECT_EQ(Emitter()->pool.Capacity(), 0);
    Run("NewParticleEmitter(ps, 'e', 'dot', 8, 8, 2^31)");
    EXPECT_EQ(Emitter()->pool.Capacity(), ParticleEmitter::kMaxCapacity);
}

TEST_F(ParticleFunctions, DuringItsInitASystemHasNoLayerToLeave) {
    Run(R"(
      function Early_Init(id) SetPSSwapLayer(id, "back"); NewParticleEmitter(id, "e", "dot", 8, 8, 10) end
      early = NewParticleSystem("Early", "", scene, "main", "early")
      function Gone_Init(id) DestroyLayer("back", scene) end
      gone = NewParticleSystem("Gone", "", scene, "back", "gone")
    )");
    ASSERT_NE(System("early"), nullptr);
    // The swap to "back" asked for in Early_Init has no effect: the system is put on the layer
    // named in NewParticleSystem once its Init has returned. Emitters, in contrast, can be added
    // during Init.
    EXPECT_EQ(System("early")->layer, LayerNamed("main"));
    EXPECT_NE(System("early")->FindEmitter("e"), nullptr);
    // The script still receives an id, though the object behind it is already gone.
    EXPECT_NE(Id("gone"), 0);
    EXPECT_EQ(System("gone"), nullptr);  // went with its layer
}

// The handlers run inside the emitter's update and may replace the emitter, the system or the
// layer; what they replace is freed at the safe point, after the update is done with it.
TEST_F(ParticleFunctions, HandlersMayReplaceOrDestroyWhatIsBeingUpdated) {
    // Every fade here lasts 0 seconds and so completes in the first update that sees it. Each
    // handler starts the next fade on something it has just made, which gives a chain of one
    // handler per frame.
    Run(R"(
      ListenForCue(1, "ERFlashComplete"); ListenForCue(1, "ERFadeOutComplete"); ListenForCue(1, "ERFadeInComplete")
      function Play_ERFlashComplete(id, name, system)
        Note("flash " .. name)
        NewParticleEmitter(system, name, "dot", 8, 8, 10)
        SetPEEmitFadeOut(system, name, 0)
      end
      function Play_ERFadeOutComplete(id, name, system)
        Note("out " .. name)
        ps = NewParticleSystem("", "", scene, "main", "fx")
        NewParticleEmitter(ps, "a", "dot", 8, 8, 10)
        SetPEEmitFadeIn(ps, "a", 0)
      end
      function Play_ERFadeInComplete(id, name, system) Note("in " .. name); DestroyLayer("main", scene) end
      SetPEEmitFlash(ps, "e", 0)
      NewParticleEmitter(ps, "f", "dot", 8, 8, 10)
    )");
    EXPECT_EQ(Frame(), "init fx flash e");  // the new "e" and "f" wait for the next update
    // The old system's "f" goes with it when the name "fx" is taken over.
    EXPECT_EQ(Frame(), "out e");            // the new system's "a" waits too
    EXPECT_EQ(Frame(), "in a");             // and its handler retires the layer under the update
    // One more frame shows that nothing from the destroyed layer is updated any longer.
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Scene()->FindLayer("main"), nullptr);
    // The actor was on "main" and went with the layer, as did the last system.
    EXPECT_EQ(TheScriptManager->ObjectCount(), 2u);  // ThePlay and the scene
}

}  // namespace
