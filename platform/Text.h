#pragma once
// Narrow strings are UTF-8, wide text is UTF-16.
#include <string>
#include <string_view>

namespace platform {

// Ends at the first NUL; invalid UTF-8 bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become '?'.
std::string Utf16ToUtf8(std::u16string_view text);
// One code point, U+10FFFF at most, encoded onto `out`.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace platform
