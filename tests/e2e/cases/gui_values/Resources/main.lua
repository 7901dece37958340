-- What the GUI functions read back: the argument order of the creators, control values and items,
-- the rules of their setters, and nil for unknown GUIs, unknown or removed controls and controls
-- of another kind.
local function Show(label, ...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  print(label .. ": " .. table.concat(parts, " "))
end
function Form_Init(id) Show("init", type(id), GetScript(id)) end
function Form_Update(id, dt) end

local id = NewGUI("Form", "form")
Show("new", type(id), GetScript(id), GetType(id))

-- Creators: the place and size come from arguments 3 to 6, after a radio button's group.
AddButton("Form", "Go", 10, 20, 120, 30, "Go")
AddCheckBox("Form", "Check", 11, 21, 100, 20, true, "Check")
AddRadioButton("Form", "A", 2, 12, 22, 100, 20, true, "A")
AddRadioButton("Form", "B", 2, 13, 23, 100, 20, false, "B")
AddRadioButton("Form", "Other", 3, 14, 24, 100, 20, true, "Other")
AddSlider("Form", "Slide", 15, 25, 200, 20, 10, 20, 15)
AddListBox("Form", "Many", 16, 26, 100, 80, true)
AddListBox("Form", "One", 17, 27, 100, 80, false)
AddComboBox("Form", "Pick", 18, 28, 150, 20)
AddEditBox("Form", "Text", 19, 29, 150, 30, "start")
AddStatic("Form", "Label", 20, 30, 150, 20, "label")
AddPicture("Form", "Image", 21, 31, 32, 32)
for _, name in ipairs({"Go", "Check", "A", "Slide", "Many", "Pick", "Text", "Label", "Image"}) do
  Show(name, ControlGetPosition("Form", name), select(2, ControlGetPosition("Form", name)),
       ControlGetSize("Form", name), select(2, ControlGetSize("Form", name)))
end
ControlSetSize("Form", "Go", 80, 20)
ControlSetPosition("Form", "Go", -5, 7)
Show("Go moved", ControlGetPosition("Form", "Go"), select(2, ControlGetPosition("Form", "Go")),
     ControlGetSize("Form", "Go"), select(2, ControlGetSize("Form", "Go")))

Show("checked", CheckBoxGetChecked("Form", "Check"), RadioButtonGetChecked("Form", "A"),
     RadioButtonGetChecked("Form", "B"), RadioButtonGetChecked("Form", "Other"))
RadioButtonSetChecked("Form", "B", true)
Show("B checked", RadioButtonGetChecked("Form", "A"), RadioButtonGetChecked("Form", "B"),
     RadioButtonGetChecked("Form", "Other"))
CheckBoxSetChecked("Form", "Check", false)
Show("unchecked", CheckBoxGetChecked("Form", "Check"))

Show("slider", SliderGetValue("Form", "Slide"))
SliderSetValue("Form", "Slide", 150)
Show("slider 150", SliderGetValue("Form", "Slide"))
SliderSetValue("Form", "Slide", -3.9)
Show("slider -3.9", SliderGetValue("Form", "Slide"))

-- List boxes: data only with exactly four arguments; the selection held to the items.
Show("one empty", GetListBoxSelected("Form", "One"))
ListBoxAddLine("Form", "One", "b", "data b")
ListBoxAddLine("Form", "One", "C")
ListBoxAddLine("Form", "One", "a", "data a", "extra")
ListBoxSelect("Form", "One", 9)
Show("select 9", GetListBoxSelected("Form", "One"))
ListBoxSelect("Form", "One", 0)
Show("select 0", GetListBoxSelected("Form", "One"))
ListBoxSort("Form", "One")
Show("sorted, selection kept at 0", GetListBoxSelected("Form", "One"))
ListBoxSelect("Form", "One", 2)
Show("select 2", GetListBoxSelected("Form", "One"))
ListBoxRemoveLine("Form", "One", 1.7)
Show("removed 1.7", GetListBoxSelected("Form", "One"))
ListBoxRemoveLine("Form", "One", 2)
ListBoxRemoveLine("Form", "One", -1)
Show("removed nothing", GetListBoxSelected("Form", "One"))
ListBoxRemoveLine("Form", "One", "C")
Show("removed C", GetListBoxSelected("Form", "One"))
ListBoxRemoveLine("Form", "One", "no such line")
Show("removed no line", GetListBoxSelected("Form", "One"))
ListBoxClear("Form", "One")
Show("cleared", GetListBoxSelected("Form", "One"))
Show("scroll bar", GetListBoxScrollBarWidth("Form", "One"))
SetListBoxScrollBarWidth("Form", "One", 24)
Show("scroll bar 24", GetListBoxScrollBarWidth("Form", "One"))

for _, text in ipairs({"n0", "n1", "n2", "n3"}) do ListBoxAddLine("Form", "Many", text) end
Show("many none", GetListBoxSelected("Form", "Many"))
ListBoxSelect("Form", "Many", 3)
ListBoxSelect("Form", "Many", 1)
Show("many 3 and 1", GetListBoxSelected("Form", "Many"))

-- Combo boxes: the first item is selected; an index outside the items changes nothing.
Show("combo empty", ComboBoxGetSelected("Form", "Pick"))
ComboBoxAddLine("Form", "Pick", "first")
ComboBoxAddLine("Form", "Pick", "second", "two")
Show("combo first", ComboBoxGetSelected("Form", "Pick"))
ComboBoxSetSelected("Form", "Pick", 1)
Show("combo 1", ComboBoxGetSelected("Form", "Pick"))
ComboBoxSetSelected("Form", "Pick", -1)
ComboBoxSetSelected("Form", "Pick", 2)
Show("combo -1 and 2", ComboBoxGetSelected("Form", "Pick"))
ComboBoxClear("Form", "Pick")
Show("combo cleared", ComboBoxGetSelected("Form", "Pick"))

Show("edit", EditBoxGetText("Form", "Text"))
EditBoxSetText("Form", "Text", "h\195\169llo")
Show("edit set", EditBoxGetText("Form", "Text"))
EditBoxClearText("Form", "Text")
Show("edit cleared", "[" .. EditBoxGetText("Form", "Text") .. "]")

Show("enabled", ControlGetEnabled("Form", "Label"), ControlGetVisible("Form", "Image"))
ControlSetEnabled("Form", "Label", false)
ControlSetVisible("Form", "Image", nil)
Show("disabled", ControlGetEnabled("Form", "Label"), ControlGetVisible("Form", "Image"))

-- Misses: an unknown GUI, an unknown control, a control of another kind, a removed control.
Show("misses", CheckBoxGetChecked("Nobody", "Check"), CheckBoxGetChecked("Form", "Nothing"),
     CheckBoxGetChecked("Form", "A"), SliderGetValue("Form", "Go"), EditBoxGetText("Form", "Label"),
     ComboBoxGetSelected("Form", "One"), GetListBoxSelected("Form", "Pick"), ControlGetSize(nil, "Go"))
ControlRemove("Form", "Check")
ControlRemove("Form", "Never made")
Show("removed", CheckBoxGetChecked("Form", "Check"), ControlGetPosition("Form", "Check"))
CheckBoxSetChecked("Form", "Check", true)
SliderSetValue("Form", "Go", 1)
-- A name made again names the new control; the others are untouched.
AddCheckBox("Form", "Check", 0, 0, 10, 10, false, "again")
Show("made again", CheckBoxGetChecked("Form", "Check"), SliderGetValue("Form", "Slide"))
Show("no GUI", NewGUI(), NewGUI(nil, "x"))
