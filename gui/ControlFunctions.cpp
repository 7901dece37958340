// What the controls of a GUI hold: texts, checked states, slider values, the items and selection
// of combo boxes and list boxes, edit box texts, and the focus, enabled and visible flags.
// Changes that make a control report an event raise its cue before the function returns.
#include "gui/CDXUTButton.h"
#include "gui/CDXUTCheckBox.h"
#include "gui/CDXUTComboBox.h"
#include "gui/CDXUTEditBox.h"
#include "gui/CDXUTListBox.h"
#include "gui/CDXUTRadioButton.h"
#include "gui/CDXUTSlider.h"
#include "gui/CDXUTStatic.h"
#include "gui/GUIScripting.h"
#include "platform/Text.h"

#include <lua.hpp>

#include <optional>
#include <string>

namespace {

// The data string of a new item: a copy of argument 4, but only when the call has exactly four
// arguments.
std::optional<std::string> ItemDataAt(const LuaArgs& args) {
    return args.Count() == 4 ? std::optional<std::string>(args.Text(4)) : std::nullopt;
}

// The index, the text and, when the item has one, the data string of a selected item.
template <typename Item>
int PushItem(lua_State* L, int index, const Item& item) {
    PushNumber(L, index);
    PushText(L, platform::Utf16ToUtf8(item.text.c_str()));
    if (!item.data) return 2;
    return 2 + PushText(L, *item.data);
}

int SetButtonText(lua_State* L) {
    const LuaArgs args(L);
    if (auto* button = ControlAt<CDXUTButton>(args, DXUTControlType::Button)) button->SetText(args.WideText(3));
    return 0;
}

int StaticSetText(lua_State* L) {
    const LuaArgs args(L);
    if (auto* label = ControlAt<CDXUTStatic>(args, DXUTControlType::Static)) label->SetText(args.WideText(3));
    return 0;
}

int CheckBoxGetChecked(lua_State* L) {
    const LuaArgs args(L);
    const auto* box = ControlAt<CDXUTCheckBox>(args, DXUTControlType::CheckBox);
    return box ? PushBool(L, box->GetChecked()) : PushNil(L);
}

// "CheckChange" follows under the non-user rule, also when the state stays.
int CheckBoxSetChecked(lua_State* L) {
    const LuaArgs args(L);
    if (auto* box = ControlAt<CDXUTCheckBox>(args, DXUTControlType::CheckBox)) box->SetChecked(args.Bool(3));
    return 0;
}

int RadioButtonGetChecked(lua_State* L) {
    const LuaArgs args(L);
    const auto* radio = ControlAt<CDXUTRadioButton>(args, DXUTControlType::RadioButton);
    return radio ? PushBool(L, radio->GetChecked()) : PushNil(L);
}

// Checking unchecks the group first; each change reports under the non-user rule.
int RadioButtonSetChecked(lua_State* L) {
    const LuaArgs args(L);
    if (auto* radio = ControlAt<CDXUTRadioButton>(args, DXUTControlType::RadioButton)) radio->SetChecked(args.Bool(3));
    return 0;
}

int SliderGetValue(lua_State* L) {
    const LuaArgs args(L);
    const auto* slider = ControlAt<CDXUTSlider>(args, DXUTControlType::Slider);
    return slider ? PushNumber(L, slider->GetValue()) : PushNil(L);
}

// Held to the range; a change reports "SliderChange" under the non-user rule.
int SliderSetValue(lua_State* L) {
    const LuaArgs args(L);
    if (auto* slider = ControlAt<CDXUTSlider>(args, DXUTControlType::Slider)) slider->SetValue(args.Int(3));
    return 0;
}

int ComboBoxAddLine(lua_State* L) {
    const LuaArgs args(L);
    if (auto* combo = ControlAt<CDXUTComboBox>(args, DXUTControlType::ComboBox))
        combo->AddItem(args.WideText(3), ItemDataAt(args));
    return 0;
}

int ComboBoxClear(lua_State* L) {
    const LuaArgs args(L);
    if (auto* combo = ControlAt<CDXUTComboBox>(args, DXUTControlType::ComboBox)) combo->RemoveAllItems();
    return 0;
}

int ComboBoxGetSelected(lua_State* L) {
    const LuaArgs args(L);
    const auto* combo = ControlAt<CDXUTComboBox>(args, DXUTControlType::ComboBox);
    const int index = combo ? combo->GetSelectedIndex() : -1;
    const DXUTComboBoxItem* item = index >= 0 ? combo->GetItem(static_cast<size_t>(index)) : nullptr;
    return item ? PushItem(L, index, *item) : PushNil(L);
}

// An index outside the items changes nothing; "ComboChange" follows under the non-user rule.
int ComboBoxSetSelected(lua_State* L) {
    const LuaArgs args(L);
    if (auto* combo = ControlAt<CDXUTComboBox>(args, DXUTControlType::ComboBox)) combo->SetSelectedByIndex(args.Int(3));
    return 0;
}

int ListBoxAddLine(lua_State* L) {
    const LuaArgs args(L);
    if (auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox))
        list->AddItem(args.WideText(3), ItemDataAt(args));
    return 0;
}

// A string removes the first item of that text; anything else is an index (what is not a number
// counts as 0). Removing an item reports "ListSelect" whatever the non-user rule.
int ListBoxRemoveLine(lua_State* L) {
    const LuaArgs args(L);
    auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox);
    if (!list) return 0;
    if (!args.IsString(3)) {
        list->RemoveItem(args.Int(3));
        return 0;
    }
    const std::u16string text = args.WideText(3);
    for (size_t i = 0; i < list->GetSize(); ++i) {
        if (list->GetItem(i)->text != text) continue;
        list->RemoveItem(static_cast<int>(i));
        return 0;
    }
    return 0;
}

int ListBoxClear(lua_State* L) {
    const LuaArgs args(L);
    if (auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox)) list->RemoveAllItems();
    return 0;
}

// The lowest selected item of a multiple-selection list, the selected one of a single-selection list.
int GetListBoxSelected(lua_State* L) {
    const LuaArgs args(L);
    const auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox);
    const int index = list ? list->GetFirstSelectedIndex() : -1;
    const DXUTListBoxItem* item = index >= 0 ? list->GetItem(static_cast<size_t>(index)) : nullptr;
    return item ? PushItem(L, index, *item) : PushNil(L);
}

// Held to the items; "ListSelect" follows on every call on a non-empty list.
int ListBoxSelect(lua_State* L) {
    const LuaArgs args(L);
    if (auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox)) list->SelectItem(args.Int(3));
    return 0;
}

// The selected index keeps its number.
int ListBoxSort(lua_State* L) {
    const LuaArgs args(L);
    if (auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox)) list->SortItems();
    return 0;
}

// Scrolls just far enough that the last item is the bottom row.
int ListBoxScrollToBottom(lua_State* L) {
    const LuaArgs args(L);
    if (auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox))
        list->GetScrollBar().ShowItem(static_cast<int>(list->GetSize()));
    return 0;
}

int SetListBoxScrollBarWidth(lua_State* L) {
    const LuaArgs args(L);
    if (auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox)) list->SetScrollBarWidth(args.Int(3));
    return 0;
}

int GetListBoxScrollBarWidth(lua_State* L) {
    const LuaArgs args(L);
    const auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox);
    return list ? PushNumber(L, list->GetScrollBarWidth()) : PushNil(L);
}

int ListBoxScrollBarSetVisibility(lua_State* L) {
    const LuaArgs args(L);
    if (auto* list = ControlAt<CDXUTListBox>(args, DXUTControlType::ListBox)) list->SetScrollBarVisible(args.Bool(3));
    return 0;
}

int EditBoxGetText(lua_State* L) {
    const LuaArgs args(L);
    const auto* box = ControlAt<CDXUTEditBox>(args, DXUTControlType::EditBox);
    return box ? PushText(L, platform::Utf16ToUtf8(box->GetText().c_str())) : PushNil(L);
}

// A text longer than the box takes is refused whole, and the box keeps its text.
int EditBoxSetText(lua_State* L) {
    const LuaArgs args(L);
    if (auto* box = ControlAt<CDXUTEditBox>(args, DXUTControlType::EditBox)) box->SetText(args.WideText(3));
    return 0;
}

int EditBoxClearText(lua_State* L) {
    const LuaArgs args(L);
    if (auto* box = ControlAt<CDXUTEditBox>(args, DXUTControlType::EditBox)) box->ClearText();
    return 0;
}

// There is one focus for all dialogs.
int ControlFocus(lua_State* L) {
    const LuaArgs args(L);
    LuaGUI* gui = GUIAt(args);
    if (CDXUTControl* control = ControlAt(args)) gui->dialog.RequestFocus(control);
    return 0;
}

// The GUI selects nothing but must exist: the focus of every dialog is cleared.
int GUIClearFocus(lua_State* L) {
    const LuaArgs args(L);
    if (LuaGUI* gui = GUIAt(args)) gui->dialog.ClearFocus();
    return 0;
}

int ControlSetEnabled(lua_State* L) {
    const LuaArgs args(L);
    if (CDXUTControl* control = ControlAt(args)) control->SetEnabled(args.Bool(3));
    return 0;
}

int ControlGetEnabled(lua_State* L) {
    const LuaArgs args(L);
    CDXUTControl* control = ControlAt(args);
    return control ? PushBool(L, control->GetEnabled()) : PushNil(L);
}

int ControlSetVisible(lua_State* L) {
    const LuaArgs args(L);
    if (CDXUTControl* control = ControlAt(args)) control->SetVisible(args.Bool(3));
    return 0;
}

int ControlGetVisible(lua_State* L) {
    const LuaArgs args(L);
    CDXUTControl* control = ControlAt(args);
    return control ? PushBool(L, control->GetVisible()) : PushNil(L);
}

}  // namespace

std::vector<ScriptFunction> ControlFunctions() {
    return {
        {"CheckBoxGetChecked", InToolkit<CheckBoxGetChecked>},
        {"CheckBoxSetChecked", InToolkit<CheckBoxSetChecked>},
        {"ComboBoxAddLine", InToolkit<ComboBoxAddLine>},
        {"ComboBoxClear", InToolkit<ComboBoxClear>},
        {"ComboBoxGetSelected", InToolkit<ComboBoxGetSelected>},
        {"ComboBoxSetSelected", InToolkit<ComboBoxSetSelected>},
        {"ControlFocus", InToolkit<ControlFocus>},
        {"ControlGetEnabled", InToolkit<ControlGetEnabled>},
        {"ControlGetVisible", InToolkit<ControlGetVisible>},
        {"ControlSetEnabled", InToolkit<ControlSetEnabled>},
        {"ControlSetVisible", InToolkit<ControlSetVisible>},
        {"EditBoxClearText", InToolkit<EditBoxClearText>},
        {"EditBoxGetText", InToolkit<EditBoxGetText>},
        {"EditBoxSetText", InToolkit<EditBoxSetText>},
        {"GUIClearFocus", InToolkit<GUIClearFocus>},
        {"GetListBoxScrollBarWidth", InToolkit<GetListBoxScrollBarWidth>},
        {"GetListBoxSelected", InToolkit<GetListBoxSelected>},
        {"ListBoxAddLine", InToolkit<ListBoxAddLine>},
        {"ListBoxClear", InToolkit<ListBoxClear>},
        {"ListBoxRemoveLine", InToolkit<ListBoxRemoveLine>},
        {"ListBoxScrollBarSetVisibility", InToolkit<ListBoxScrollBarSetVisibility>},
        {"ListBoxScrollToBottom", InToolkit<ListBoxScrollToBottom>},
        {"ListBoxSelect", InToolkit<ListBoxSelect>},
        {"ListBoxSort", InToolkit<ListBoxSort>},
        {"RadioButtonGetChecked", InToolkit<RadioButtonGetChecked>},
        {"RadioButtonSetChecked", InToolkit<RadioButtonSetChecked>},
        {"SetButtonText", InToolkit<SetButtonText>},
        {"SetListBoxScrollBarWidth", InToolkit<SetListBoxScrollBarWidth>},
        {"SliderGetValue", InToolkit<SliderGetValue>},
        {"SliderSetValue", InToolkit<SliderSetValue>},
        {"StaticSetText", InToolkit<StaticSetText>},
    };
}
