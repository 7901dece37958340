/*
 * Runs a script manager against a small main.lua and checks what passes between C++ and Lua. The
 * script records its calls in a table that the tests read back through Global, while failing calls
 * are judged by the text on stderr. The last two tests need no script: they cover ownership of
 * registered objects and the numbering of ids.
 */
#include "script/LuaObject.h"
#include "script/ScriptManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

const char* const kMain = R"(
calls = {}
function Ship_Update(id, dt) error("engine failure") end
function Crate_Update(id, dt) error({}) end
function Ship_Hit(id, ...)
  local parts = { tostring(id) }
  for i = 1, select("#", ...) do parts[#parts + 1] = type((select(i, ...))) .. ":" .. tostring((select(i, ...))) end
  calls[#calls + 1] = table.concat(parts, " ")
end
function Probe_Init(id) calls[#calls + 1] = "init " .. id end
)";

class ScriptHost : public testing::Test {
protected:
    ScriptHost() : game_(std::map<std::string, std::string>{{"Resources/main.lua", kMain}}) { host_.Init(); }

    std::string Global(const char* expression) {
        lua_State* L = host_.luaState;
        const std::string chunk = std::string("return ") + expression;
        if (luaL_dostring(L, chunk.c_str()) != 0) return "error";
        // lua_tostring gives null for nil, booleans and tables, all shown here as "nil". The text
        // is copied before the pop, after which Lua may free it.
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_pop(L, 1);
        return text;
    }

    // Declared before the manager, so the game folder exists when Init runs and outlasts the
    // manager.
    TempGame game_;
    ScriptManager host_;
};

TEST_F(ScriptHost, BoxTextsNameTheCallAndLeaveTheStackAlone) {
    LuaObject ship("Ship", "");
    LuaObject crate("Crate", "");
    host_.Register(&ship);
    host_.Register(&crate);
    const int top = lua_gettop(host_.luaState);
    StderrCapture err;
    // A hundred failures, so that even one stack slot left behind per call shows in the comparison
    // of lua_gettop.
    for (int i = 0; i < 100; ++i) host_.CallUpdate(ship.id, 0.25f);
    // This script throws a table, which has no text, so the message names its type instead.
    host_.CallUpdate(crate.id, 0.25f);
    host_.CallScriptFunction(ship.id, "Ship_Missing", nullptr);
    const std::string text = err.Text();
    EXPECT_EQ(lua_gettop(host_.luaState), top);
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "[Error!] Lua Error with Ship_Update: ./Resources/main.lua:3: engine failure\n";
    expected += "[Error!] Lua Error with Crate_Update: (error object is a table value)\n";
    expected += "[Error!] Lua Error with Ship_Missing: attempt to call a nil value\n";
    EXPECT_EQ(text, expected);
    // The objects live on the stack, and the manager deletes what is still registered when it is
    // destroyed, so they must be forgotten first.
    host_.Forget(ship.id);
    host_.Forget(crate.id);
}

TEST_F(ScriptHost, CueValuesReachLuaByTheirType) {
    // Nine values go in and seven arrive: the unsigned int 7 and the char 'c' are left out without
    // a nil in their place.
    ScriptArgs values{3, 7u, std::string("text"), true, 2.5, 1.5f, 9L, static_cast<unsigned char>(200), 'c'};
    host_.CallScriptFunction(42, "Ship_Hit", &values);
    host_.CallScriptFunction(43, "Ship_Hit", nullptr);
    EXPECT_EQ(Global("calls[1]"), "42 number:3 string:text boolean:true number:2.5 number:1.5 number:9 number:200");
    EXPECT_EQ(Global("calls[2]"), "43");
}

TEST_F(ScriptHost, InitIsSkippedForAnEmptyScriptName) {
    LuaObject probe("Probe", "");
    LuaObject nameless;
    host_.CallInit(&nameless);
    host_.CallInit(&probe);
    EXPECT_EQ(Global("#calls"), "1");
    EXPECT_EQ(Global("calls[1]"), "init " + std::to_string(probe.id));
}

TEST(ScriptHostRegistry, DestructorDeletesWhatIsLeftAndDestroyForgetsTheId) {
    struct Counted : LuaObject {
        explicit Counted(int* deaths) : deaths_(deaths) {}
        ~Counted() override { ++*deaths_; }
        int* deaths_;
    };
    int deaths = 0;
    // On the heap, so the test can delete the manager and then count the deaths.
    auto* host = new ScriptManager();
    auto* first = new Counted(&deaths);
    auto* second = new Counted(&deaths);
    const int firstId = first->id;
    host->Register(first);
    host->Register(second);
    host->Destroy(firstId);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(host->Find(firstId), nullptr);
    host->Destroy(firstId);  // an unknown id is a miss
    EXPECT_EQ(host->Find(second->id), second);
    delete host;
    EXPECT_EQ(deaths, 2);
}

TEST(ScriptHostIds, IdsCountUpAndAreNeverReused) {
    const LuaObject a;
    const int next = a.id + 1;
    {
        LuaObject b;
        EXPECT_EQ(b.id, next);
    }
    const LuaObject c;
    // The id of b is not given out again after b is gone: if a has 5, b has 6 and c has 7.
    EXPECT_EQ(c.id, next + 1);
}

}  // namespace
