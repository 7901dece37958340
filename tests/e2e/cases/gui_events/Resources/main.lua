-- Control events reach the scripts as the shouted cue <gui><control><kind>: what scripts change
-- reports under the non-user rule, handlers may remove the very control that reports, a GUI name
-- made again leaves the earlier GUI drawn and updated but out of reach, and raised events reach
-- the GUIs a name maps to.
function Menu_Init(id) print("Menu_Init " .. id) end
updates = {}
function Menu_Update(id, dt) updates[id] = (updates[id] or 0) + 1 end
menu = NewGUI("Menu", "")

local function Hear(cue, react)
  ListenForCue(menu, cue)
  _G["Menu_" .. cue] = function(id, ...)
    print("  " .. cue .. " (" .. select("#", ...) .. " values)")
    if react then react() end
  end
end
local function Step(text, action)
  print(text)
  action()
end

AddCheckBox("Menu", "Sound", 0, 0, 100, 20, false, "Sound")
AddSlider("Menu", "Volume", 0, 30, 100, 20, 0, 100, 50)
AddComboBox("Menu", "Size", 0, 60, 100, 20)
AddListBox("Menu", "Level", 0, 90, 100, 60, false)
AddRadioButton("Menu", "Easy", 7, 0, 160, 100, 20, true, "Easy")
AddRadioButton("Menu", "Hard", 7, 0, 190, 100, 20, false, "Hard")
for _, cue in ipairs({"MenuSoundCheckChange", "MenuVolumeSliderChange", "MenuSizeComboChange",
                      "MenuLevelListSelect", "MenuEasyRadioChange", "MenuHardRadioChange"}) do
  Hear(cue)
end

print("non-user events off")
Step("CheckBoxSetChecked", function() CheckBoxSetChecked("Menu", "Sound", true) end)
Step("SliderSetValue", function() SliderSetValue("Menu", "Volume", 60) end)
Step("ComboBoxAddLine", function() ComboBoxAddLine("Menu", "Size", "small") end)
Step("ComboBoxSetSelected", function() ComboBoxSetSelected("Menu", "Size", 0) end)
Step("ListBoxSelect on an empty list", function() ListBoxSelect("Menu", "Level", 0) end)
for _, text in ipairs({"one", "two", "three"}) do ListBoxAddLine("Menu", "Level", text) end
Step("ListBoxSelect", function() ListBoxSelect("Menu", "Level", 1) end)
Step("ListBoxSelect of the selected line", function() ListBoxSelect("Menu", "Level", 1) end)
Step("ListBoxRemoveLine", function() ListBoxRemoveLine("Menu", "Level", 0) end)

GUIEnableNonUserEvents("Menu", true)
print("non-user events on")
Step("CheckBoxSetChecked to the same state", function() CheckBoxSetChecked("Menu", "Sound", true) end)
Step("SliderSetValue 150", function() SliderSetValue("Menu", "Volume", 150) end)
Step("SliderSetValue 150 again", function() SliderSetValue("Menu", "Volume", 150) end)
Step("ComboBoxSetSelected of the selected item", function() ComboBoxSetSelected("Menu", "Size", 0) end)
Step("ComboBoxSetSelected -1", function() ComboBoxSetSelected("Menu", "Size", -1) end)
Step("ComboBoxClear, then the first line", function()
  ComboBoxClear("Menu", "Size")
  ComboBoxAddLine("Menu", "Size", "large")
end)
Step("RadioButtonSetChecked Hard", function() RadioButtonSetChecked("Menu", "Hard", true) end)

print("handlers that remove their own control")
Hear("MenuSelfCheckChange", function() ControlRemove("Menu", "Self") end)
Step("AddCheckBox", function() AddCheckBox("Menu", "Self", 0, 0, 10, 10, true, "self") end)
print("  after: " .. tostring(CheckBoxGetChecked("Menu", "Self")))
Hear("MenuGoneSliderChange", function() ControlRemove("Menu", "Gone") end)
Step("AddSlider", function() AddSlider("Menu", "Gone", 0, 0, 100, 10, 5, 9, 7) end)
Hear("MenuRowsListSelect", function() ControlRemove("Menu", "Rows") end)
AddListBox("Menu", "Rows", 0, 0, 100, 50, true)
ListBoxAddLine("Menu", "Rows", "x")
ListBoxAddLine("Menu", "Rows", "y")
Step("ListBoxSelect", function() ListBoxSelect("Menu", "Rows", 1) end)
Step("ListBoxSelect again", function() ListBoxSelect("Menu", "Rows", 0) end)
Hear("MenuPickComboChange", function()
  ControlRemove("Menu", "Pick")
  AddComboBox("Menu", "Pick", 0, 0, 100, 20)
end)
AddComboBox("Menu", "Pick", 0, 0, 100, 20)
Step("ComboBoxAddLine", function() ComboBoxAddLine("Menu", "Pick", "only", "data") end)
print("  the new combo box: " .. tostring(ComboBoxGetSelected("Menu", "Pick")))
AddRadioButton("Menu", "R1", 9, 0, 0, 10, 10, true, "r1")
AddRadioButton("Menu", "R2", 9, 0, 0, 10, 10, false, "r2")
AddRadioButton("Menu", "R3", 9, 0, 0, 10, 10, false, "r3")
Hear("MenuR1RadioChange", function() ControlRemove("Menu", "R2"); ControlRemove("Menu", "R1") end)
Hear("MenuR2RadioChange")
Hear("MenuR3RadioChange")
Step("RadioButtonSetChecked R3", function() RadioButtonSetChecked("Menu", "R3", true) end)
print("  R1 " .. tostring(RadioButtonGetChecked("Menu", "R1")) .. ", R3 " .. tostring(RadioButtonGetChecked("Menu", "R3")))

print("the GUI AB with C and the GUI A with BC raise one cue")
function AB_Init() end
function AB_Update() end
function A_Init() end
function A_Update() end
NewGUI("AB", "")
NewGUI("A", "")
GUIEnableNonUserEvents("AB", true)
GUIEnableNonUserEvents("A", true)
AddCheckBox("AB", "C", 0, 0, 10, 10, false, "")
AddCheckBox("A", "BC", 0, 0, 10, 10, false, "")
Hear("ABCCheckChange")
Step("both set", function()
  CheckBoxSetChecked("AB", "C", true)
  CheckBoxSetChecked("A", "BC", true)
end)

print("a listener that is not the GUI, and one that does not listen")
function Other_Init(id) ListenForCue(id, "MenuSoundCheckChange") end
function Other_Update(id, dt) end
function Other_MenuSoundCheckChange(id) print("  Other heard it") end
NewGlobalProcess("Other", "")
Step("CheckBoxSetChecked", function() CheckBoxSetChecked("Menu", "Sound", false) end)

print("a GUI given another script name")
SetScript(menu, "Renamed")
function Renamed_Update(id, dt) renamedUpdates = (renamedUpdates or 0) + 1 end
ListenForCue(menu, "RenamedSoundCheckChange")
function Renamed_RenamedSoundCheckChange(id) print("  Renamed heard its cue") end
Step("CheckBoxSetChecked", function() CheckBoxSetChecked("Menu", "Sound", true) end)

print("the name Menu made again")
PopGUIs()
local again = NewGUI("Menu", "")
print("  a new id: " .. tostring(again ~= menu) .. ", the old check box out of reach: " ..
      tostring(CheckBoxGetChecked("Menu", "Sound")))
AddKey(0x41)
ListenForCue(menu, "KeyDown")
ListenForCue(again, "KeyDown")
function Renamed_KeyDown(id, key) print("  the earlier GUI heard KeyDown") end
function Menu_KeyDown(id, key) print("  the new Menu heard KeyDown " .. key) end
TestPostMessage(0x100, 0x41, 1)

-- Clicks whose handlers remove the control they clicked, and the one beside it.
function Clicky_Init(id)
  for _, cue in ipairs({"ClickyAwayClick", "ClickyBoxCheckChange", "ClickyNextClick"}) do ListenForCue(id, cue) end
end
function Clicky_Update() end
function Clicky_ClickyAwayClick()
  print("  Away clicked: removes itself and Next")
  ControlRemove("Clicky", "Away")
  ControlRemove("Clicky", "Next")
end
function Clicky_ClickyNextClick() print("  Next clicked") end
function Clicky_ClickyBoxCheckChange()
  print("  Box changed to " .. tostring(CheckBoxGetChecked("Clicky", "Box")) .. ": removes itself")
  ControlRemove("Clicky", "Box")
  AddCheckBox("Clicky", "Box", 0, 40, 100, 20, false, "again")
end
NewGUI("Clicky", "")
GUISetPosition("Clicky", 400, 0)
AddButton("Clicky", "Away", 0, 0, 100, 30, "Away")
AddButton("Clicky", "Next", 0, 0, 100, 30, "Next")
AddCheckBox("Clicky", "Box", 0, 40, 100, 20, false, "Box")

frames = 0
function Watch_Init(id) end
function Watch_Update(id, dt)
  frames = frames + 1
  if frames == 1 then
    SetMCEnabled(true)  -- start-up turns the cursor off after main.lua
    for _, y in ipairs({15, 15, 50, 50}) do
      TestPostMessage(0x0201, 1, 450 + y * 65536)
      TestPostMessage(0x0202, 0, 450 + y * 65536)
    end
  end
  if frames == 3 then
    print("updates: renamed " .. tostring(renamedUpdates) .. ", new Menu " .. tostring(updates[again]))
  end
end
NewGlobalProcess("Watch", "")
