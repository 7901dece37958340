#pragma once
// Modal message boxes. With a display the box is modal and dispatches no game messages while open.
// With -noerrormsgboxes, or without a display, each box writes one line to standard error,
// "[<caption>] <text>" with line breaks written as \n, and is answered OK.
#include <string_view>

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel };
enum class MessageBoxResult { Ok, Cancel };

MessageBoxResult ShowMessageBox(std::string_view caption, std::string_view text,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok);

}  // namespace platform
