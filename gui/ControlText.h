#pragma once
// How much of a text a control keeps: up to its first NUL and at most `maxUnits` UTF-16 units,
// one fewer when the cut would split a surrogate pair.
#include <string>
#include <string_view>

inline std::u16string CutControlText(std::u16string_view text, size_t maxUnits) {
    text = text.substr(0, text.find(u'\0'));
    if (text.size() > maxUnits) {
        text = text.substr(0, maxUnits);
        if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.remove_suffix(1);
    }
    return std::u16string(text);
}
