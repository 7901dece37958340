#include "platform/MessageBox.h"

#include "platform/Framework.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <utility>

namespace platform {
namespace {

// One box is one line, so a test or a log reader can match boxes line by line.
std::string BoxLine(std::string_view caption, std::string_view text) {
    std::string line = "[";
    line += caption;
    line += "] ";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            line += "\\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += text[i];
        }
    }
    line += '\n';
    return line;
}

MessageBoxResult WriteBoxLine(std::string_view caption, std::string_view text) {
    const std::string line = BoxLine(caption, text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return MessageBoxResult::Ok;
}

enum ButtonId { OkButton, CancelButton };

ModalBox testBox;
// A box that could not be shown once (a display without the fonts it needs, for one) fails again,
// and every failed attempt costs two descriptors: SDL then falls back to starting zenity and, where
// zenity is missing, leaves both ends of the pipe it made for it open. After the first failure
// boxes are lines.
bool modalBoxesFail = false;

std::optional<MessageBoxResult> ShowSdlBox(std::string_view caption, std::string_view text, MessageBoxButtons buttons) {
    const bool single = buttons == MessageBoxButtons::Ok;
    Uint32 okFlags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (single) okFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const SDL_MessageBoxButtonData buttonData[] = {
        {okFlags, OkButton, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, CancelButton, "Cancel"},
    };
    const std::string captionText(caption);
    const std::string messageText(text);
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;  // SDL's own loop runs the box, so the game's window receives nothing meanwhile
    box.title = captionText.c_str();
    box.message = messageText.c_str();
    box.numbuttons = single ? 1 : 2;
    box.buttons = buttonData;

    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return std::nullopt;
    // A box closed without a button (by the window manager) answers as Escape would.
    return pressed == OkButton || (pressed != CancelButton && single) ? MessageBoxResult::Ok : MessageBoxResult::Cancel;
}

}  // namespace

MessageBoxResult ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxButtons buttons) {
    if (GetCommandLine().noErrorMsgBoxes || modalBoxesFail || !(testBox || HasDisplay())) {
        return WriteBoxLine(caption, text);
    }
    const std::optional<MessageBoxResult> answer =
        testBox ? testBox(caption, text, buttons) : ShowSdlBox(caption, text, buttons);
    if (answer) return *answer;
    modalBoxesFail = true;
    return WriteBoxLine(caption, text);
}

void SetModalBoxForTest(ModalBox box) {
    testBox = std::move(box);
    modalBoxesFail = false;
}

}  // namespace platform
