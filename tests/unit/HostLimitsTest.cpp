// What the host does at its limits: the last object id, a destroyed object among thousands of cue
// names, an error text as long as memory allows, and a failed allocation inside a frame.
#include "app/Callbacks.h"
#include "script/CueManager.h"
#include "script/LuaObject.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <string>

namespace {

const char* const kMain = R"(
function P_Init(id) end
function Boom_Update(id, dt) error(string.rep("x", 100000)) end
)";

TEST(ObjectIds, AtTheLastIdCreatorsMakeNothingAndReturnNil) {
    const int saved = LastObjectId;
    {
        HostGlobals host{{{"Resources/main.lua", kMain}}};
        LastObjectId = std::numeric_limits<int>::max() - 2;  // the scene, then the last process
        ASSERT_EQ(host.Run(R"(
            scene = NewScene("S")
            NewLayer("L", scene)
            last = NewGlobalProcess("P", "")
            after = {NewGlobalProcess("P", ""), NewScene("T"), NewStar("P", ""), NewActor("P", "", scene, "L"),
                     NewProp("P", "", scene, "L"), NewSceneProcess("P", "", scene)}
        )"),
                  "");
        EXPECT_EQ(host.Global("last"), "2147483647");
        EXPECT_EQ(host.Global("#after"), "0");
        EXPECT_EQ(host.Global("SceneID('T')"), "nil");
        EXPECT_EQ(LastObjectId, std::numeric_limits<int>::max());
    }
    LastObjectId = saved;
}

// Destroying an object touches the names it listens to, and a name nobody listens to any more is
// forgotten at the end of the frame.
TEST(CueNames, DestructionIgnoresOnlyTheObjectsOwnNames) {
    CueManager cues;
    for (int name = 0; name < 2000; ++name) cues.ListenForCue("Cue" + std::to_string(name), 7);
    cues.ListenForCue("Shared", 8);
    cues.ListenForCue("Shared", 9);

    cues.IgnoreAllCues(8);
    EXPECT_EQ(cues.pendingIgnores.size(), 1u);
    cues.IgnoreAllCues(8);  // its release, then its destructor
    EXPECT_EQ(cues.pendingIgnores.size(), 1u);
    cues.IgnoreAllCues(12345);  // listens to nothing
    EXPECT_EQ(cues.pendingIgnores.size(), 1u);
    cues.ApplyPendingIgnores();
    EXPECT_EQ(cues.GetListeners("Shared"), std::vector<int>{9});

    cues.IgnoreAllCues(7);
    cues.IgnoreAllCues(9);
    cues.ApplyPendingIgnores();
    EXPECT_TRUE(cues.listeners.empty());
    EXPECT_TRUE(cues.pendingIgnores.empty());
}

TEST(CueNames, ListeningAgainAfterIgnoringAllKeepsTheName) {
    CueManager cues;
    cues.ListenForCue("A", 7);
    cues.ListenForCue("B", 7);
    cues.IgnoreAllCues(7);
    cues.ListenForCue("A", 7);  // within the same frame
    cues.ApplyPendingIgnores();
    EXPECT_EQ(cues.GetListeners("A"), std::vector<int>{7});
    EXPECT_TRUE(cues.GetListeners("B").empty());
    cues.IgnoreAllCues(7);  // the renewed name is known again
    cues.ApplyPendingIgnores();
    EXPECT_TRUE(cues.listeners.empty());
}

TEST(ErrorBox, AnErrorTextIsCutToABoundedLength) {
    HostGlobals host{{{"Resources/main.lua", kMain}}};
    LuaObject boom("Boom", "");
    TheScriptManager->Register(&boom);
    StderrCapture err;
    TheScriptManager->CallUpdate(boom.id, 0.25f);
    const std::string text = err.Text();
    TheScriptManager->Forget(boom.id);
    const std::string prefix = "[Error!] Lua Error with Boom_Update: ";
    ASSERT_EQ(text.substr(0, prefix.size() + 24), prefix + "./Resources/main.lua:3: ");
    EXPECT_EQ(text.size(), prefix.size() + 16384 + 1);  // the error value cut, and the line break
}

TEST(FrameCallbacks, NoExceptionLeavesThemAndTheFailureIsReported) {
    platform::FrameworkCallbacks callbacks;
    callbacks.onFrameMove = [](double, float) { throw std::bad_alloc(); };
    callbacks.msgProc = [](const platform::Message&) -> bool { throw std::bad_alloc(); };
    const platform::FrameworkCallbacks shielded = ShieldCallbacks(callbacks);
    StderrCapture err;
    EXPECT_NO_THROW(shielded.onFrameMove(0, 0.25f));
    EXPECT_FALSE(shielded.msgProc({}));
    EXPECT_FALSE(shielded.onFrameRender);  // a callback that was not set stays unset
    EXPECT_EQ(err.Text(), "[Error!] std::bad_alloc\n[Error!] std::bad_alloc\n");
}

}  // namespace
