// Input through the message callback, as the framework delivers it: the keyboard watcher first,
// the mouse watchers only while the software cursor is enabled.
#include "app/Callbacks.h"
#include "platform/Framework.h"
#include "platform/Messages.h"
#include "scene/MouseCursor.h"
#include "script/CueManager.h"
#include "script/InputManager.h"
#include "script/LuaObject.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

namespace msg = platform::msg;

// Each handler drops the id and logs the cue with its arguments, as in KeyDown(65). The key added
// is 321 = 256 + 65, yet the tests expect it to answer to key 65, so codes 256 apart are the same
// watched key.
const char* const kMain = R"lua(
log = {}
local function record(cue) return function(id, ...) log[#log + 1] = cue .. "(" .. table.concat({...}, ",") .. ")" end end
for _, cue in ipairs({"KeyDown", "KeyUp", "LMBDown", "LMBUp", "RMBDown", "RMBUp", "MMBDown", "MMBUp", "WheelUp", "WheelDown"}) do
  _G["Play_" .. cue] = record(cue)
  ListenForCue(1, cue)
end
AddKey(321)
)lua";

class Input : public testing::Test {
protected:
    // The flag is a global that outlives the fixture; left on, it would let mouse cues through in
    // the next test.
    ~Input() override { MouseCursorEnabled = false; }

    // Reading also empties the log, so a later check sees just the cues raised since this one.
    std::string Log() {
        const std::string text = host_.Global("table.concat(log, ' ')");
        host_.Run("log = {}");
        return text;
    }

    static bool Send(uint32_t message, uint64_t wParam = 0) { return MsgProc({message, wParam, 0}); }

    HostGlobals host_{{{"Resources/main.lua", kMain}}, {.playIsIdOne = true}};
};

TEST_F(Input, WatchedKeysRaiseCuesAndSystemKeysDoNot) {
    EXPECT_FALSE(Send(msg::KeyDown, 65));
    Send(msg::KeyDown, 65);  // auto-repeat
    Send(msg::KeyUp, 65);
    Send(msg::SysKeyDown, 65);
    Send(msg::SysKeyUp, 65);
    // Key 66 was not added, so it leaves no trace in the log.
    Send(msg::KeyDown, 66);
    EXPECT_EQ(Log(), "KeyDown(65) KeyDown(65) KeyUp(65)");
}

TEST_F(Input, PushAndPopSaveTheWatchedSet) {
    // Pushing saves the watched set and starts an empty one: key 65 stays silent until the pop
    // brings it back and drops 66.
    TheInputManager->PushInput();
    TheInputManager->AddKey(66);
    Send(msg::KeyDown, 65);
    Send(msg::KeyDown, 66);
    TheInputManager->PopInput();
    TheInputManager->PopInput();  // nothing saved: nothing changes
    Send(msg::KeyDown, 65);
    Send(msg::KeyDown, 66);
    EXPECT_EQ(Log(), "KeyDown(66) KeyDown(65)");
}

TEST_F(Input, MouseCuesOnlyWhileTheSoftwareCursorIsEnabled) {
    EXPECT_FALSE(Send(msg::LButtonDown));
    // The wheel delta sits in the high word of wParam; 120 is one notch.
    EXPECT_FALSE(MsgProc({msg::MouseWheel, static_cast<uint64_t>(120) << 16, 0}));
    EXPECT_EQ(Log(), "");

    MouseCursorEnabled = true;
    // The button messages that raise a cue return true; wheel messages return false even though
    // they raise one.
    EXPECT_TRUE(Send(msg::LButtonDown));
    EXPECT_TRUE(Send(msg::LButtonUp));
    EXPECT_FALSE(Send(msg::LButtonDblClk));  // the second press of a double click raises no down cue
    EXPECT_TRUE(Send(msg::LButtonUp));
    EXPECT_TRUE(Send(msg::RButtonDown));
    EXPECT_TRUE(Send(msg::MButtonUp));
    EXPECT_FALSE(Send(msg::MouseMove));
    // Going through uint16_t stops a negative delta from filling the upper bits: -240 becomes
    // 0xFF10, then 0xFF100000.
    const auto wheel = [](int delta) { return static_cast<uint64_t>(static_cast<uint16_t>(delta)) << 16; };
    EXPECT_FALSE(MsgProc({msg::MouseWheel, wheel(-240), 0}));
    EXPECT_FALSE(MsgProc({msg::MouseWheel, wheel(60), 0}));
    EXPECT_FALSE(MsgProc({msg::MouseWheel, wheel(0), 0}));
    // The cues carry the cursor as it is, not the message's coordinates.
    const platform::Point cursor = platform::GetCursorPos();
    const std::string at = "(" + std::to_string(cursor.x) + "," + std::to_string(cursor.y) + ")";
    // The argument is delta / 120 cut toward zero, but the cue goes by the delta's sign: -240
    // gives WheelDown(-2), 60 gives WheelUp(0), and 0, not being positive, gives WheelDown(0).
    EXPECT_EQ(Log(), "LMBDown" + at + " LMBUp" + at + " LMBUp" + at + " RMBDown" + at + " MMBUp" + at +
                         " WheelDown(-2) WheelUp(0) WheelDown(0)");
}

}  // namespace
