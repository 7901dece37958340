#pragma once
// Speech markup as game texts write it, turned into the pieces the voice speaks. A text that starts
// with '<' is markup: it is cut at its bookmark tags (<bookmark mark="name"/>, in any case, with
// either quote), each bookmark standing after the piece before it; entities are decoded in text
// and names; every other tag, comment or declaration is passed over, its text still spoken. A text
// that does not start with '<' is plain text, every character of it spoken.
#include "platform/Voice.h"

#include <string_view>
#include <vector>

namespace platform {

bool IsSpeechMarkup(std::string_view text);
// One piece at least; a piece with marks is followed only by pieces of further text.
std::vector<SpeechPiece> TranslateSpeechMarkup(std::string_view text);

}  // namespace platform
