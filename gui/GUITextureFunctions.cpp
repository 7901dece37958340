// The look of GUIs: textures registered per GUI and put on the elements of controls, the state
// colours of elements, text and caret colours, and rectangles and lines drawn onto a GUI.
//
// A colour channel is the low 8 bits of the number truncated toward zero (300 is 44, -1 is 255).
#include "common/Color.h"
#include "gui/CDXUTButton.h"
#include "gui/CDXUTEditBox.h"
#include "gui/CDXUTPicture.h"
#include "gui/GUIManager.h"
#include "gui/GUIScripting.h"
#include "platform/Rect.h"
#include "platform/TextureLoader.h"

#include <lua.hpp>

#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// ARGB of the red, green and blue at `first` and on, with the alpha that follows them or opaque.
uint32_t ArgbAt(const LuaArgs& args, int first, bool withAlpha) {
    return PackColor(args.ColorChannel(first), args.ColorChannel(first + 1), args.ColorChannel(first + 2),
                     withAlpha ? args.ColorChannel(first + 3) : 255.0f);
}

// The texture rectangle sides the texture functions use: the smallest powers of two at least the
// control's width (W) and height (H) and its width minus its height (D), read now; 1 for a size of
// 1 or less, and no more than 2^30, the largest power of two an int holds.
struct TextureSides {
    int w, h, d;
};

TextureSides SidesOf(const CDXUTControl& control) {
    return {platform::PowerOfTwoAtLeast(control.GetWidth()), platform::PowerOfTwoAtLeast(control.GetHeight()),
            platform::PowerOfTwoAtLeast(platform::SaturatedSub(control.GetWidth(), control.GetHeight()))};
}

// Element `element` takes the texture that argument 3 + `element` names for this GUI (the
// built-in control texture when none is registered under that name), the rectangle
// {0, 0, width, height}, and texture colours made anew from `color`.
void Dress(CDXUTControl& control, const LuaArgs& args, unsigned element, int width, int height,
           uint32_t color = kWhite) {
    CDXUTElement* target = control.GetElement(element);
    if (!target || !TheGUIManager) return;
    const unsigned texture = TheGUIManager->TextureIndex(args.Text(1), args.Text(3 + static_cast<int>(element)));
    const platform::Rect rect{0, 0, width, height};
    target->SetTexture(texture, &rect, color);
}

int GUIRegisterTexture(lua_State* L) {
    const LuaArgs args(L);
    if (LuaGUI* gui = GUIAt(args); gui && TheGUIManager)
        TheGUIManager->RegisterTexture(*gui, args.Text(1), args.Text(2), args.WideText(3));
    return 0;
}

// The rectangle sizes of the elements from 0 on, in the order their texture names come.
using ElementSizes = std::vector<platform::Point> (*)(const TextureSides&);

int SetTextures(lua_State* L, DXUTControlType type, ElementSizes sizesOf) {
    const LuaArgs args(L);
    CDXUTControl* control = ControlAt<CDXUTControl>(args, type);
    if (!control) return 0;
    unsigned element = 0;
    for (const platform::Point size : sizesOf(SidesOf(*control))) Dress(*control, args, element++, size.x, size.y);
    return 0;
}

std::vector<platform::Point> TwoFullLayers(const TextureSides& s) { return {{s.w, s.h}, {s.w, s.h}}; }

int SetButtonTexture(lua_State* L) { return SetTextures(L, DXUTControlType::Button, TwoFullLayers); }
int CheckBoxSetTexture(lua_State* L) { return SetTextures(L, DXUTControlType::CheckBox, TwoFullLayers); }
int RadioButtonSetTexture(lua_State* L) { return SetTextures(L, DXUTControlType::RadioButton, TwoFullLayers); }

// The track, then the button, a square of the height.
int SliderSetTexture(lua_State* L) {
    return SetTextures(L, DXUTControlType::Slider, [](const TextureSides& s) {
        return std::vector<platform::Point>{{s.w, s.h}, {s.h, s.h}};
    });
}

// The main box, the button, the drop-down and the selection.
int ComboBoxSetTexture(lua_State* L) {
    return SetTextures(L, DXUTControlType::ComboBox, [](const TextureSides& s) {
        return std::vector<platform::Point>{{s.d, s.h}, {s.h, s.h}, {s.d, 16}, {s.d, s.d}};
    });
}

// The box, then the selection bar, one row of 16 pixels.
int SetListBoxTexture(lua_State* L) {
    return SetTextures(L, DXUTControlType::ListBox, [](const TextureSides& s) {
        return std::vector<platform::Point>{{s.w, s.h}, {s.w, 16}};
    });
}

// The text area only; the border pieces keep theirs.
int EditBoxSetTexture(lua_State* L) {
    return SetTextures(L, DXUTControlType::EditBox, [](const TextureSides& s) {
        return std::vector<platform::Point>{{s.w, s.h}};
    });
}

// The picture keeps the colour its image had for the state it shows now.
int SetPictureTexture(lua_State* L) {
    const LuaArgs args(L);
    auto* picture = ControlAt<CDXUTPicture>(args, DXUTControlType::Picture);
    const CDXUTElement* image = picture ? picture->GetElement(0) : nullptr;
    if (!image) return 0;
    const int state = picture->GetState();
    const uint32_t color = state >= 0 && state < DXUTState::Count ? image->textureColor.states[state] : kWhite;
    const TextureSides sides = SidesOf(*picture);
    Dress(*picture, args, 0, sides.w, sides.h, color);
    return 0;
}

// Argument 3 is the state (0 to 5; any other changes nothing), 4 to 7 red, green, blue, alpha.
void SetStateColor(CDXUTControl* control, unsigned element, const LuaArgs& args) {
    CDXUTElement* target = control ? control->GetElement(element) : nullptr;
    const int state = args.Int(3);
    if (target && state >= 0 && state < DXUTState::Count) target->textureColor.states[state] = ArgbAt(args, 4, true);
}

int SetButtonBGBlend(lua_State* L) {
    const LuaArgs args(L);
    SetStateColor(ControlAt<CDXUTButton>(args, DXUTControlType::Button), 0, args);
    return 0;
}

int SetButtonFGBlend(lua_State* L) {
    const LuaArgs args(L);
    SetStateColor(ControlAt<CDXUTButton>(args, DXUTControlType::Button), 1, args);
    return 0;
}

int SetPictureBlend(lua_State* L) {
    const LuaArgs args(L);
    SetStateColor(ControlAt<CDXUTPicture>(args, DXUTControlType::Picture), 0, args);
    return 0;
}

int ControlSetTextColor(lua_State* L) {
    const LuaArgs args(L);
    if (CDXUTControl* control = ControlAt(args)) control->SetTextColor(ArgbAt(args, 3, true));
    return 0;
}

int EditBoxSetCaratColor(lua_State* L) {
    const LuaArgs args(L);
    if (auto* box = ControlAt<CDXUTEditBox>(args, DXUTControlType::EditBox)) box->SetCaretColor(ArgbAt(args, 3, false));
    return 0;
}

int SetPictureFadeEnabled(lua_State* L) {
    const LuaArgs args(L);
    if (auto* picture = ControlAt<CDXUTPicture>(args, DXUTControlType::Picture)) picture->SetFadeEnabled(args.Bool(3));
    return 0;
}

// The corners come top, left, bottom, right.
int GUIDrawRect(lua_State* L) {
    const LuaArgs args(L);
    LuaGUI* gui = GUIAt(args);
    if (!gui) return 0;
    const platform::Rect rect{args.Int(3), args.Int(2), args.Int(5), args.Int(4)};
    gui->dialog.DrawRect(&rect, ArgbAt(args, 6, false));
    return 0;
}

// The points are the complete pairs from argument 5 on; an unpaired last coordinate is ignored,
// and fewer than two points draw nothing.
int GUIDrawPolyLine(lua_State* L) {
    const LuaArgs args(L);
    LuaGUI* gui = GUIAt(args);
    if (!gui) return 0;
    std::vector<platform::Point> points;
    for (int x = 5; x < args.Count(); x += 2) points.push_back({args.Int(x), args.Int(x + 1)});
    gui->dialog.DrawPolyLine(points.data(), static_cast<unsigned>(points.size()), ArgbAt(args, 2, false));
    return 0;
}

}  // namespace

std::vector<ScriptFunction> GUITextureFunctions() {
    return {
        {"CheckBoxSetTexture", InToolkit<CheckBoxSetTexture>},
        {"ComboBoxSetTexture", InToolkit<ComboBoxSetTexture>},
        {"ControlSetTextColor", InToolkit<ControlSetTextColor>},
        {"EditBoxSetCaratColor", InToolkit<EditBoxSetCaratColor>},
        {"EditBoxSetTexture", InToolkit<EditBoxSetTexture>},
        {"GUIDrawPolyLine", InToolkit<GUIDrawPolyLine>},
        {"GUIDrawRect", InToolkit<GUIDrawRect>},
        {"GUIRegisterTexture", InToolkit<GUIRegisterTexture>},
        {"RadioButtonSetTexture", InToolkit<RadioButtonSetTexture>},
        {"SetButtonBGBlend", InToolkit<SetButtonBGBlend>},
        {"SetButtonFGBlend", InToolkit<SetButtonFGBlend>},
        {"SetButtonTexture", InToolkit<SetButtonTexture>},
        {"SetListBoxTexture", InToolkit<SetListBoxTexture>},
        {"SetPictureBlend", InToolkit<SetPictureBlend>},
        {"SetPictureFadeEnabled", InToolkit<SetPictureFadeEnabled>},
        {"SetPictureTexture", InToolkit<SetPictureTexture>},
        {"SliderSetTexture", InToolkit<SliderSetTexture>},
    };
}
