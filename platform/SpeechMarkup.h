#pragma once
// Speech markup as game texts write it, turned into the SSML the voice speaks. A text that starts
// with '<' is markup: its bookmark tags (<bookmark mark="name"/>, in any case, with either quote)
// become SSML marks named by number, mapped back to the bookmarks' own names; entities are decoded
// in text and names; every other tag, comment or declaration is passed over, its text still
// spoken. A text that does not start with '<' is plain text, every character of it spoken.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SpeechMarkup {
    std::string ssml;                    // <speak>...</speak>
    std::vector<std::string> bookmarks;  // the names, in order; the i-th is the mark MarkName(first + i)
};

bool IsSpeechMarkup(std::string_view text);
// `firstMark`: the number the first bookmark's mark gets.
SpeechMarkup TranslateSpeechMarkup(std::string_view text, uint64_t firstMark);
std::string MarkName(uint64_t number);

}  // namespace platform
