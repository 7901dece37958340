#pragma once
// Modal message boxes. With a display the box is modal and dispatches no game messages while open.
// With -noerrormsgboxes, or without a display, each box writes one line to standard error,
// "[<caption>] <text>" with line breaks written as \n, and is answered OK.
// Once a modal box could not be shown, every later box is a line as well.
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel };
enum class MessageBoxResult { Ok, Cancel };

MessageBoxResult ShowMessageBox(std::string_view caption, std::string_view text,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok);

// Test hook: the modal box, answering nullopt when it cannot be shown, stands in for the display's
// (an empty one restores it); either way an earlier failure is forgotten.
using ModalBox = std::function<std::optional<MessageBoxResult>(std::string_view caption, std::string_view text,
                                                               MessageBoxButtons buttons)>;
void SetModalBoxForTest(ModalBox box);

}  // namespace platform
