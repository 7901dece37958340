// The GUI script functions on a live script host whose GUI manager draws on the fake backend: the
// cue name of every event code, control ids, texture indices and rectangles, state and text
// colours, the drawing functions, the lengths texts are cut to, the drawing and update walk, and
// what shutdown deletes.
#include "GuiFakes.h"
#include "gui/CDXUTButton.h"
#include "gui/CDXUTEditBox.h"
#include "gui/CDXUTStatic.h"
#include "gui/GUIManager.h"
#include "gui/LuaGUI.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GuiScript : public testing::Test {
protected:
    GuiScript() {
        TheGUIManager = new GUIManager();
        CDXUTDialogResourceManager& resources = TheGUIManager->resourceManager;
        resources.makeFont = [](std::u16string_view, int height, int) {
            return std::make_unique<FixedAdvanceFont>(height);
        };
        resources.makeRenderer = [this] { return std::make_unique<RecordingRenderer>(calls); };
        resources.system.setMouseCapture = [](bool) {};
        resources.OnCreateDevice();
        LastGUITextureIndex = 0;
        Run("function Menu_Init(id) end function Menu_Update(id, dt) end menu = NewGUI('Menu', '')");
    }

    void Run(const std::string& chunk) { ASSERT_EQ(host_.Run(chunk), ""); }
    std::string Global(const std::string& expression) { return host_.Global(expression); }
    LuaGUI& Gui(const std::string& name = "Menu") { return *TheGUIManager->FindGUI(name); }
    CDXUTControl& Control(const std::string& name, const std::string& gui = "Menu") {
        return *Gui(gui).FindControl(name);
    }
    CDXUTElement& Element(const std::string& control, unsigned index) { return *Control(control).GetElement(index); }

    std::vector<DrawCall> calls;  // outlives the renderer, which goes with the host
    HostGlobals host_{{{"Resources/main.lua", ""}}};
};

TEST_F(GuiScript, EveryEventCodeNamesItsCueAndOtherCodesNameNone) {
    Run("AddButton('Menu', 'Start', 0, 0, 10, 10, '')");
    const struct {
        unsigned code;
        const char* cue;
    } cases[] = {
        {0x0101, "MenuStartClick"},
        {0x0201, "MenuStartComboChange"},
        {0x0301, "MenuStartRadioChange"},
        {0x0401, "MenuStartCheckChange"},
        {0x0501, "MenuStartSliderChange"},
        {0x0601, "MenuStartString"},
        {0x0602, "MenuStartEditChange"},
        {0x0701, "MenuStartListDoubleClick"},
        {0x0702, "MenuStartListSelect"},
        {0x0703, "MenuStartListSelectEnd"},
        {0x0704, "MenuStart"},
        {0, "MenuStart"},
    };
    LuaGUI& gui = Gui();
    const int start = gui.controlIds.at("Start");
    for (const auto& c : cases) {
        Run(std::string("heard = nil ListenForCue(menu, '") + c.cue + "') Menu_" + c.cue +
            " = function(id, ...) heard = (id == menu and 'Menu' or id) .. select('#', ...) end");
        LuaGUI::OnGUIEvent(c.code, start, gui.FindControl("Start"), &gui);
        EXPECT_EQ(Global("heard"), "Menu0") << c.cue;
        Run(std::string("IgnoreCue(menu, '") + c.cue + "')");
        HostGlobals::Frame(0.25f);
    }
    // An id that no control name was given for raises the cue without a control name.
    Run("ListenForCue(menu, 'MenuClick') function Menu_MenuClick() heard = 'unnamed' end");
    LuaGUI::OnGUIEvent(0x0101, 99, nullptr, &gui);
    EXPECT_EQ(Global("heard"), "unnamed");
}

TEST_F(GuiScript, ControlIdsCountUpAndANameMadeAgainNamesTheNewControl) {
    Run(R"(
AddButton("Menu", "a", 0, 0, 10, 10, "")
AddStatic("Menu", "b", 0, 0, 10, 10, "")
AddEditBox("Menu", "c", 0, 0, 10, 10, "")
ControlRemove("Menu", "b")
AddPicture("Menu", "d", 0, 0, 10, 10)
AddStatic("Menu", "a", 0, 0, 10, 10, "")
AddButton("Nobody", "e", 0, 0, 10, 10, "")
)");
    const LuaGUI& gui = Gui();
    EXPECT_EQ(gui.controlIds, (std::map<std::string, int>{{"a", 5}, {"c", 3}, {"d", 4}}));
    EXPECT_EQ(gui.controlNames, (std::map<int, std::string>{{1, "a"}, {3, "c"}, {4, "d"}, {5, "a"}}));
    EXPECT_EQ(gui.dialog.GetControlCount(), 4u);  // b is gone; the first a stays in the dialog
    EXPECT_EQ(gui.FindControl("a")->GetType(), DXUTControlType::Static);
    EXPECT_EQ(gui.FindControl("b"), nullptr);
    EXPECT_EQ(gui.FindControl("a", DXUTControlType::Button), nullptr);
}

// Controls made and removed for ever, under the same names and under new ones, leave the maps
// holding the live controls only; so does a check box that its own creation's cue removes.
TEST_F(GuiScript, RemovedControlsLeaveNoEntryBehindUnderChurn) {
    Run(R"(
local ADD = {
  function(n) AddButton("Menu", n, 0, 0, 80, 20, "b") end,
  function(n) AddCheckBox("Menu", n, 0, 0, 80, 20, true, "c") end,
  function(n) AddRadioButton("Menu", n, 1, 0, 0, 80, 20, false, "r") end,
  function(n) AddComboBox("Menu", n, 0, 0, 80, 20) ComboBoxAddLine("Menu", n, "i") end,
  function(n) AddSlider("Menu", n, 0, 0, 80, 20, 0, 10, 5) end,
  function(n) AddEditBox("Menu", n, 0, 0, 80, 30, "e") end,
  function(n) AddListBox("Menu", n, 0, 0, 80, 60, false) ListBoxAddLine("Menu", n, "l") end,
  function(n) AddStatic("Menu", n, 0, 0, 80, 20, "s") end,
  function(n) AddPicture("Menu", n, 0, 0, 20, 20) end,
}
local names = {}
for round = 1, 40 do
  for _, name in ipairs(names) do ControlRemove("Menu", name) end
  for i = 1, 18 do
    names[i] = round % 2 == 0 and ("same" .. i) or ("new" .. round .. "_" .. i)
    ADD[(i - 1) % #ADD + 1](names[i])
  end
end
GUIEnableNonUserEvents("Menu", true)
ListenForCue(menu, "MenuGoneCheckChange")
function Menu_MenuGoneCheckChange() ControlRemove("Menu", "Gone") end
AddCheckBox("Menu", "Gone", 0, 0, 10, 10, true, "")
)");
    const LuaGUI& gui = Gui();
    EXPECT_EQ(gui.dialog.GetControlCount(), 18u);
    EXPECT_EQ(gui.controlIds.size(), 18u);
    EXPECT_EQ(gui.controlNames.size(), 18u);
    EXPECT_EQ(gui.controlIds.count("Gone"), 0u);
    for (const auto& [name, id] : gui.controlIds) {
        EXPECT_EQ(name.rfind("same", 0), 0u) << name;
        EXPECT_EQ(gui.controlNames.at(id), name);
        EXPECT_NE(gui.dialog.GetControl(id), nullptr) << name;
    }
    EXPECT_EQ(gui.controlCount, 40 * 18 + 1);  // ids are still never used again
}

TEST_F(GuiScript, TexturesCountAcrossGuisAndAreKeyedByTheGuiAndTheTextureName) {
    Run(R"(
function A_Init() end function A_Update() end
function A_B_Init() end function A_B_Update() end
function B_Init() end function B_Update() end
NewGUI("A", "") NewGUI("B", "") NewGUI("A_B", "")
GUIRegisterTexture("A", "t", "a.png")
GUIRegisterTexture("B", "t", "b.png")
GUIRegisterTexture("Nobody", "t", "n.png")
GUIRegisterTexture("A", "u", "a2.png")
GUIRegisterTexture("A_B", "C", "c.png")
GUIRegisterTexture("A", "B_C", "d.png")
GUIRegisterTexture("A", "t", "a3.png")
)");
    const GUIManager& manager = *TheGUIManager;
    EXPECT_EQ(manager.TextureIndex("B", "t"), 2u);
    EXPECT_EQ(manager.TextureIndex("A", "u"), 3u);
    EXPECT_EQ(manager.TextureIndex("A_B", "C"), 4u);
    EXPECT_EQ(manager.TextureIndex("A", "B_C"), 5u);
    EXPECT_EQ(manager.TextureIndex("A", "t"), 6u);  // rebound; the first slot stays in the dialog
    EXPECT_EQ(manager.TextureIndex("Nobody", "t"), 0u);
    EXPECT_EQ(manager.TextureIndex("Menu", "t"), 0u);
    EXPECT_NE(Gui("A").dialog.GetTexture(1), nullptr);
    EXPECT_EQ(Gui("A").dialog.GetTexture(2), nullptr);  // B's slot
    EXPECT_NE(Gui("B").dialog.GetTexture(2), nullptr);
}

// The pair (Menu, face) keeps the index of the first Menu when the name is made again; the new
// dialog has no slot of that index, so the button's face draws nothing, while its layer, given a
// name never registered, draws the built-in skin.
TEST_F(GuiScript, ATextureIndexOutsideTheDialogsTableDrawsNothing) {
    Run(R"(
GUIRegisterTexture("Menu", "face", "face.png")
NewGUI("Menu", "")
AddButton("Menu", "b", 0, 0, 100, 30, "")
SetButtonTexture("Menu", "b", "face", "none")
)");
    ASSERT_EQ(Element("b", 0).textureIndex, 1u);
    Gui().dialog.OnRender(0.25f);
    int sprites = 0;
    for (const DrawCall& call : calls) sprites += call.kind == DrawCall::Sprite ? 1 : 0;
    EXPECT_EQ(sprites, 1);
}

TEST_F(GuiScript, TextureRectanglesArePowersOfTwoOfTheControlsSize) {
    Run(R"(
GUIRegisterTexture("Menu", "skin", "skin.png")
AddButton("Menu", "button", 0, 0, 100, 30, "")
AddSlider("Menu", "slider", 0, 0, 200, 20, 0, 10, 5)
AddComboBox("Menu", "combo", 0, 0, 150, 20)
AddListBox("Menu", "list", 0, 0, 100, 80, false)
AddEditBox("Menu", "edit", 0, 0, 150, 30, "")
AddCheckBox("Menu", "check", 0, 0, 17, 16, false, "")
AddRadioButton("Menu", "radio", 1, 0, 0, 0, -5, false, "")
AddPicture("Menu", "tiny", 0, 0, 1, 0)
AddPicture("Menu", "huge", 0, 0, 2147483647, 1073741825)
SetButtonTexture("Menu", "button", "skin", "never registered")
SliderSetTexture("Menu", "slider", "skin", "skin")
ComboBoxSetTexture("Menu", "combo", "skin", "skin", "skin", "skin")
SetListBoxTexture("Menu", "list", "skin", "skin")
EditBoxSetTexture("Menu", "edit", "skin")
CheckBoxSetTexture("Menu", "check", "skin", "skin")
RadioButtonSetTexture("Menu", "radio", "skin", "skin")
SetPictureTexture("Menu", "tiny", "skin")
SetPictureTexture("Menu", "huge", "skin")
SetButtonTexture("Menu", "slider", "skin", "skin")
)");
    const platform::Rect border = Element("edit", 1).textureRect;
    const struct {
        const char* control;
        unsigned element;
        unsigned texture;
        platform::Rect rect;
    } cases[] = {
        {"button", 0, 1, {0, 0, 128, 32}},        {"button", 1, 0, {0, 0, 128, 32}}, {"slider", 0, 1, {0, 0, 256, 32}},
        {"slider", 1, 1, {0, 0, 32, 32}},         {"combo", 0, 1, {0, 0, 256, 32}},  {"combo", 1, 1, {0, 0, 32, 32}},
        {"combo", 2, 1, {0, 0, 256, 16}},         {"combo", 3, 1, {0, 0, 256, 256}}, {"list", 0, 1, {0, 0, 128, 128}},
        {"list", 1, 1, {0, 0, 128, 16}},          {"edit", 0, 1, {0, 0, 256, 32}},   {"check", 0, 1, {0, 0, 32, 16}},
        {"check", 1, 1, {0, 0, 32, 16}},          {"radio", 0, 1, {0, 0, 1, 1}},     {"tiny", 0, 1, {0, 0, 1, 1}},
        {"huge", 0, 1, {0, 0, 1 << 30, 1 << 30}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Element(c.control, c.element).textureIndex, c.texture) << c.control << " " << c.element;
        EXPECT_EQ(Element(c.control, c.element).textureRect, c.rect) << c.control << " " << c.element;
    }
    EXPECT_EQ(Element("edit", 1).textureRect, border);  // the border pieces keep theirs
    // A function of another kind does nothing; a later size change leaves the rectangles as they are.
    EXPECT_EQ(Element("slider", 1).textureRect, (platform::Rect{0, 0, 32, 32}));
    Run("ControlSetSize('Menu', 'button', 10, 10)");
    EXPECT_EQ(Element("button", 0).textureRect, (platform::Rect{0, 0, 128, 32}));
}

TEST_F(GuiScript, StateColoursKeepTheLowByteOfEachChannelAndTexturesMakeThemWhiteAgain) {
    Run(R"(
AddButton("Menu", "b", 0, 0, 100, 30, "")
SetButtonTexture("Menu", "b", "x", "y")
SetButtonBGBlend("Menu", "b", 4, 255, 0, 0, 128)
SetButtonFGBlend("Menu", "b", 5, 300, -1, 255.9, 256)
for _, state in ipairs({6, -1, 1e300, 2 ^ 31}) do SetButtonBGBlend("Menu", "b", state, 1, 2, 3, 4) end
)");
    auto states = Element("b", 0).textureColor.states;
    EXPECT_EQ(states[4], 0x80FF0000u);
    EXPECT_EQ(states[0], 0xFFFFFFFFu);
    EXPECT_EQ(Element("b", 1).textureColor.states[5], 0x002CFFFFu);  // 300 is 44, -1 is 255, 256 is 0
    Run("SetButtonTexture('Menu', 'b', 'x', 'y')");
    states = Element("b", 0).textureColor.states;
    EXPECT_EQ(states, (std::array<uint32_t, 6>{0xFFFFFFFF, 0xC8808080, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));

    // A picture keeps the colour its current state had.
    Run(R"(
AddPicture("Menu", "p", 0, 0, 10, 10)
SetPictureBlend("Menu", "p", 0, 10, 20, 30, 40)
SetPictureTexture("Menu", "p", "x")
SetPictureFadeEnabled("Menu", "p", false)
AddStatic("Menu", "s", 0, 0, 10, 10, "")
ControlSetTextColor("Menu", "s", 1, 2, 3, 300)
AddEditBox("Menu", "e", 0, 0, 10, 10, "")
EditBoxSetCaratColor("Menu", "e", 0, 0, 0)
)");
    EXPECT_EQ(Element("p", 0).textureColor.states[DXUTState::Normal], 0x280A141Eu);
    EXPECT_EQ(Element("p", 0).textureColor.states[DXUTState::MouseOver], 0x280A141Eu);
    EXPECT_EQ(Element("p", 0).textureColor.states[DXUTState::Disabled], 0xC8808080u);
    EXPECT_EQ(Element("s", 0).fontColor.states[DXUTState::Normal], 0x2C010203u);
}

TEST_F(GuiScript, DrawingFunctionsDrawAtOnceInDialogCoordinates) {
    Run(R"(
GUISetPosition("Menu", 30, 40)
GUIDrawRect("Menu", 10, 20, 50, 120, 255, 0, 300)
GUIDrawPolyLine("Menu", 0, 255, 0, 1, 2, 3, 4, 5)
GUIDrawPolyLine("Menu", 0, 255, 0, 1, 2)
GUIDrawPolyLine("Menu", 0, 255, 0, 1)
GUIDrawRect("Nobody", 10, 20, 50, 120, 255, 0, 0)
)");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, DrawCall::Rect);
    EXPECT_EQ(calls[0].rect, (platform::Rect{50, 50, 150, 90}));  // x 20 to 120, y 10 to 50, moved
    EXPECT_EQ(calls[0].color, 0xFFFF002Cu);
    EXPECT_EQ(calls[1].kind, DrawCall::PolyLine);
    EXPECT_EQ(calls[1].points, (std::vector<platform::Point>{{31, 42}, {33, 44}}));
    EXPECT_EQ(calls[1].color, 0xFF00FF00u);
}

TEST_F(GuiScript, TextsAreCutToTheirLengths) {
    Run(R"(
long = string.rep("x", 300)
AddButton("Menu", "b", 0, 0, 10, 10, long)
AddStatic("Menu", "s", 0, 0, 10, 10, "")
AddEditBox("Menu", "e", 0, 0, 10, 10, "kept")
GUISetCaption("Menu", long)
StaticSetText("Menu", "s", string.rep("y", 299) .. "\240\159\152\128")
EditBoxSetText("Menu", "e", string.rep("z", 70000))
)");
    EXPECT_EQ(static_cast<CDXUTButton&>(Control("b")).GetText().size(), 259u);
    EXPECT_EQ(Gui().dialog.GetCaptionText().size(), 255u);
    EXPECT_EQ(static_cast<CDXUTStatic&>(Control("s")).GetText(), std::u16string(259, u'y'));
    EXPECT_EQ(static_cast<CDXUTEditBox&>(Control("e")).GetText(), u"kept");
    Run("SetButtonText('Menu', 'b', 'short') GUISetCaption('Menu', 'c')");
    EXPECT_EQ(static_cast<CDXUTButton&>(Control("b")).GetText(), u"short");
    EXPECT_EQ(Gui().dialog.GetCaptionText(), u"c");
}

// GUIs are updated and drawn in creation order, also while hidden (then only their _Update and
// what it draws); one made by an _Update is updated and drawn in the same walk.
TEST_F(GuiScript, TheWalkUpdatesAndDrawsEveryGuiInCreationOrder) {
    Run(R"(
order = {}
AddStatic("Menu", "s", 0, 0, 10, 10, "m")
function Menu_Update(id, dt)
  order[#order + 1] = "Menu"
  GUIDrawRect("Menu", 0, 0, 1, 1, 0, 0, 0)
  if not made then
    made = true
    function Late_Init() end
    function Late_Update() order[#order + 1] = "Late" end
    NewGUI("Late", "")
    AddStatic("Late", "s", 0, 0, 10, 10, "l")
  end
end
function Hidden_Init() end
function Hidden_Update() order[#order + 1] = "Hidden" GUIDrawRect("Hidden", 0, 0, 2, 2, 0, 0, 0) end
NewGUI("Hidden", "")
AddStatic("Hidden", "s", 0, 0, 10, 10, "h")
GUISetVisible("Hidden", false)
)");
    TheGUIManager->Render(0.25f);
    EXPECT_EQ(Global("table.concat(order, ' ')"), "Menu Hidden Late");
    std::string drawn;
    for (const DrawCall& call : calls) {
        if (call.kind == DrawCall::Rect) drawn += "rect" + std::to_string(call.rect.right) + " ";
        if (call.kind == DrawCall::Text) drawn += std::string(call.text.begin(), call.text.end()) + " ";
    }
    EXPECT_EQ(drawn, "rect1 m m rect2 l l ");  // each text with its shadow
}

// The GUIs a name maps to go with the manager, in name order; a GUI whose name was made again goes
// with the registry afterwards, its dialog having forgotten the resources that went first.
TEST_F(GuiScript, ShutdownDeletesTheNamedGuisAndLeavesTheRebound) {
    Run(R"(
first = menu
AddButton("Menu", "b", 0, 0, 10, 10, "")
ControlFocus("Menu", "b")
second = NewGUI("Menu", "")
AddEditBox("Menu", "e", 0, 0, 10, 10, "")
)");
    const int first = std::stoi(Global("first"));
    const int second = std::stoi(Global("second"));
    delete TheGUIManager;
    TheGUIManager = nullptr;
    EXPECT_EQ(FindObject<LuaGUI>(second), nullptr);
    ASSERT_NE(FindObject<LuaGUI>(first), nullptr);
    EXPECT_EQ(FindObject<LuaGUI>(first)->dialog.GetManager(), nullptr);
    EXPECT_NE(CDXUTDialog::GetFocusedControl(), nullptr);  // the earlier GUI's button, alive
    calls.clear();
}

}  // namespace
