// The frame's walks over managers, layers and collision pairs while scripts destroy, reorder and
// add what is being walked. Run under the address sanitizer these also show that nothing is used
// after it was freed.
#include "scene/Layer.h"
#include "scene/LuaActor.h"
#include "scene/LuaScene.h"
#include "script/CueManager.h"
#include "script/Graveyard.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

// Every object logs "<type>:<what>" into `log`; `act[type]`, when set, runs inside its _Update.
const char* const kMain = R"(
log = {}
act = {}
function Note(id, what) log[#log + 1] = GetType(id) .. ":" .. what end
function Logger_Init(id) end
function Logger_Update(id, dt)
  Note(id, "u")
  local f = act[GetType(id)]
  if f then act[GetType(id)] = nil; f(id) end
end
function Logger_ActorCollision(id, other, number, x, y, nx, ny)
  Note(id, "hit" .. GetType(other))
  local f = act["hit" .. GetType(id)]
  if f then act["hit" .. GetType(id)] = nil; f(id, other) end
end
function Logger_FollowLineEnd(id, who) Note(id, "end" .. GetType(who)) end
function Box(id, x, y) SetPosition(id, x, y); NewSpriteRegion(id, 0, 0, 0, -5, -5, 5, -5, 5, 5, -5, 5) end
)";

class SceneWalk : public testing::Test {
protected:
    SceneWalk() { Run("scene = NewScene('S'); MakeActiveScene(scene)"); }

    void Run(const std::string& chunk) { ASSERT_EQ(host_.Run(chunk), ""); }
    std::string Global(const std::string& expression) { return host_.Global(expression); }

    // The frame move's update and its safe point; the log of the frame, emptied.
    std::string Frame(float dt = 0.25f) {
        HostGlobals::Frame(dt);
        const std::string text = Global("table.concat(log, ' ')");
        Run("log = {}");
        return text;
    }

    HostGlobals host_{{{"Resources/main.lua", kMain}}};
};

TEST_F(SceneWalk, DeadActorsAndPropsLeaveWhenTheirManagerIsDone) {
    Run(R"(
      NewLayer("L", scene)
      a = NewActor("Logger", "A", scene, "L")
      b = NewActor("Logger", "B", scene, "L")
      c = NewActor("Logger", "C", scene, "L")
      p = NewProp("Logger", "P", scene, "L")
      act.A = function(id) DestroyActor(id) end         -- itself
      act.C = function(id) DestroyActor(b) end          -- a smaller id, already updated
    )");
    EXPECT_EQ(Frame(), "A:u B:u C:u");       // the static prop runs no _Update
    EXPECT_EQ(Global("GetType(a)"), "nil");  // gone at the end of the update that destroyed it
    EXPECT_EQ(Global("GetType(b)"), "B");    // marked, kept until its manager's next update
    EXPECT_EQ(Frame(), "C:u");               // b is removed without another update
    EXPECT_EQ(Global("GetType(b)"), "nil");
    Run("DestroyProp(p)");
    Frame();
    EXPECT_EQ(Global("GetType(p)"), "nil");  // removed although never updated
}

TEST_F(SceneWalk, LayersAreUpdatedOnceEachWhateverTheScriptsDoToTheList) {
    Run(R"(
      NewLayer("L1", scene); NewLayer("L2", scene); NewLayer("L3", scene)
      NewActor("Logger", "1", scene, "L1")
      NewActor("Logger", "2", scene, "L2")
      NewActor("Logger", "3", scene, "L3")
      act["1"] = function() BringLayerToFront(scene, "L1"); SendLayerToBack("L3", scene) end
      act["2"] = function() NewLayer("L4", scene); NewActor("Logger", "4", scene, "L4") end
    )");
    // L1 moves behind L3 and L3 to the back: neither is repeated, L3 not skipped; L4 comes last.
    EXPECT_EQ(Frame(), "1:u 3:u 2:u 4:u");
    EXPECT_EQ(Frame(), "3:u 2:u 1:u 4:u");
}

TEST_F(SceneWalk, ARetiredLayerLeavesAtOnceAndItsObjectsWithIt) {
    Run(R"(
      NewLayer("L1", scene); NewLayer("L2", scene)
      a = NewActor("Logger", "A", scene, "L1")
      b = NewActor("Logger", "B", scene, "L1")
      c = NewActor("Logger", "C", scene, "L2")
      act.A = function(id) DestroyLayer("L1", scene); log[#log + 1] = tostring(GetType(b)) end
    )");
    EXPECT_EQ(Frame(), "A:u nil C:u");
    EXPECT_EQ(Global("GetType(a)"), "nil");
    EXPECT_EQ(Frame(), "C:u");
}

TEST_F(SceneWalk, ARetiredSceneStopsItsOwnUpdateAndIsGoneAtOnce) {
    Run(R"(
      NewLayer("L1", scene); NewLayer("L2", scene)
      a = NewActor("Logger", "A", scene, "L1")
      b = NewActor("Logger", "B", scene, "L1")
      c = NewActor("Logger", "C", scene, "L2")
      act.A = function(id)
        DestroyScene(scene)
        log[#log + 1] = tostring(SceneID("S")) .. "," .. tostring(GetType(id)) .. "," .. tostring(GetType(c))
      end
    )");
    EXPECT_EQ(Frame(), "A:u nil,nil,nil");
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(TheScriptManager->ObjectCount(), 1u);  // ThePlay alone
}

TEST_F(SceneWalk, CollisionHandlersMayDestroyTheirLayerTheirSceneOrRegions) {
    struct Case {
        const char* name;
        const char* handler;  // runs in A's first "ActorCollision"
        const char* frame;    // the log of the first frame
    };
    const Case cases[] = {
        {"nothing", "function() end", "A:u B:u C:u A:hitB A:hitC B:hitA B:hitC C:hitA C:hitB"},
        // The replaced region of the subscriber is read again for the next pair: C is now far off.
        {"own region", "function(id) NewSpriteRegion(id, 0, 500, 500, -5, -5, 5, -5, 5, 5) end",
         "A:u B:u C:u A:hitB B:hitC C:hitB"},
        {"candidate region", "function() NewSpriteRegion(c, 0, 500, 500, -5, -5, 5, -5, 5, 5) end",
         "A:u B:u C:u A:hitB B:hitA"},
        {"layer", "function() DestroyLayer('L', scene) end", "A:u B:u C:u A:hitB"},
        {"scene", "function() DestroyScene(scene) end", "A:u B:u C:u A:hitB"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Run(R"(
          scene = NewScene("S"); MakeActiveScene(scene); NewLayer("L", scene)
          a = NewActor("Logger", "A", scene, "L"); Box(a, 0, 0)
          b = NewActor("Logger", "B", scene, "L"); Box(b, 4, 0)
          c = NewActor("Logger", "C", scene, "L"); Box(c, 0, 4)
          for _, id in ipairs({a, b, c}) do ListenForCue(id, "ActorCollision") end
          act.hitA = )" +
            std::string(test.handler));
        EXPECT_EQ(Frame(), test.frame);
        Run("DestroyScene(scene); act = {}");
        Frame();
    }
}

TEST_F(SceneWalk, FollowingEndsWithoutDividingByZeroAndOnAnEmptyPath) {
    Run(R"(
      NewLayer("L", scene)
      a = NewActor("Logger", "A", scene, "L")
      ListenForCue(a, "FollowLineEnd")
    )");
    auto* actor = FindObject<LuaActor>(LastObjectId);
    ASSERT_NE(actor, nullptr);
    actor->path = {{30, 40, 0, 0}};
    actor->pathIndex = 0;
    actor->followMode = FollowMode::Segment;
    EXPECT_EQ(Frame(), "A:u A:endA");
    EXPECT_EQ(actor->HotspotPosition(), (Vector{30, 40, 0}));
    EXPECT_EQ(actor->followMode, FollowMode::None);

    actor->path.clear();
    actor->followMode = FollowMode::Path;
    EXPECT_EQ(Frame(), "A:u A:endA");
    EXPECT_EQ(actor->followMode, FollowMode::None);

    actor->followedObject = 999;
    actor->followMode = FollowMode::Object;
    EXPECT_EQ(Frame(), "A:u");
    EXPECT_EQ(actor->followMode, FollowMode::None);
}

TEST(FollowStep, APropStopsShortOfTheEndAndAnActorLandsOnIt) {
    for (const bool land : {true, false}) {
        Sprite sprite;
        sprite.path = {{100, 0, 0, 2}};
        sprite.followMode = FollowMode::Segment;
        std::string seen;
        for (int i = 0; i < 4; ++i) {
            const bool ended = StepFollowing(sprite, 0.5f, land);
            seen += std::to_string(static_cast<int>(sprite.HotspotPosition().x)) + (ended ? "!" : " ");
        }
        EXPECT_EQ(seen, land ? "0 25 50 100!" : "0 25 50 75!");
    }
}

}  // namespace
