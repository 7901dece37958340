#pragma once
// The registry of the GUIs: names to ids, every GUI in creation order for drawing, the textures
// registered for each GUI, the dialog resources all GUIs share, and a stack of saved visibility.
//
// GUIs live until shutdown. A name rebound by a second NewGUI leaves the earlier GUI in the
// drawing order, so it is still updated and drawn, but nothing by name reaches it any more: no
// GUI function, no push or hide, no window message, no raised event. It is deleted by the
// registry after this manager, its dialog having forgotten the resources that went with it.
#include "gui/CDXUTDialogResourceManager.h"
#include "platform/Messages.h"

#include <deque>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LuaGUI;

// The last dialog texture index handed out, counted across all GUIs; slot 0 of every dialog is
// the built-in control texture, so the first registered texture gets 1.
extern int LastGUITextureIndex;

class GUIManager {
public:
    // Its dialogs take mouse messages while the software cursor is on (MouseCursorEnabled).
    GUIManager();
    // Deletes every GUI a name maps to, in name order.
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // A GUI under that name (a name in use is rebound), appended to the drawing order, then its
    // <name>_Init. Its id, or 0 when nothing was made (the ids ran out).
    int CreateGUI(const std::string& name, const std::string& type);
    // The GUI the name maps to; null for a name not given or unknown.
    LuaGUI* FindGUI(const std::optional<std::string>& name) const;
    // Whether a name maps to this id: the GUIs raised events reach.
    bool IsBound(int id) const;

    // Every GUI in creation order: its _Update (also while hidden), then its dialog. A GUI made by
    // an _Update joins the end and is updated and drawn in the same walk.
    void Render(float elapsedSeconds);
    // Offers the message to the dialogs in ascending name order until one consumes it.
    bool MsgProc(const platform::Message& message);

    // Saves the visible flag of every named GUI; restores the newest saved flags (nothing when
    // none are saved); hides every named GUI.
    void PushGUIs();
    void PopGUIs();
    void HideGUIs();

    // Puts the file into the GUI's dialog at the next texture index and enters it under the pair
    // (GUI name, texture name); a pair in use is rebound, its earlier slot stays.
    void RegisterTexture(LuaGUI& gui, const std::string& guiName, const std::string& textureName,
                         std::u16string_view file);
    // The dialog texture index of the pair; 0, the built-in control texture, when not registered.
    unsigned TextureIndex(const std::string& guiName, const std::string& textureName) const;

    std::map<std::string, int> guis;
    std::vector<int> renderOrder;
    // Keyed by the pair, not by the joined text, so "A_B" / "C" and "A" / "B_C" stay apart.
    std::map<std::pair<std::string, std::string>, int> textures;
    CDXUTDialogResourceManager resourceManager;
    std::deque<std::list<std::pair<int, bool>>> visibilityStack;
};

// The GUIs with what their dialogs share (fonts, textures, the renderer). Made before start-up,
// since the first device comes up before any script runs.
extern GUIManager* TheGUIManager;
