/*
 * Splits marked-up speech text into pieces, each a run of plain text followed by the bookmarks
 * that come after it. TranslateSpeechMarkup walks from tag to tag, using TagEnd to find where each
 * one stops, IsElement and AttributeValue to pick out bookmark names, and DecodeEntities to turn
 * the text between tags into plain characters. Other tags and comments are dropped, while the text
 * around them is kept.
 */
#include "platform/SpeechMarkup.h"

#include "platform/Text.h"

#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

// Changes byte for byte, so a position in the lowered copy is the same position in the original;
// AttributeValue depends on that. The cast matters because tolower() is undefined for negative
// char values.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Code points that are none (surrogates, beyond U+10FFFF) and NUL become U+FFFD.
void AppendCodePoint(std::string& out, uint32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    AppendUtf8(out, code);
}

// The XML entities and character references; an '&' that starts none stays as it is.
std::string DecodeEntities(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size(); ++at) {
        const size_t end = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
        // The longest code point, &#x10FFFF;, has its semicolon 9 places after the '&', so a limit
        // of 10 covers it and keeps a stray '&' from pairing with a distant semicolon.
        if (end == std::string_view::npos || end - at > 10) {
            out += text[at];
            continue;
        }
        const std::string name(text.substr(at + 1, end - at - 1));
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits = name.substr(hex ? 2 : 1);
            char* stop = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // Digits must fill the whole reference: &#x41; gives A, but &#12a; stays text. Only
            // the '&' is written, and the characters after it are read again as usual, so an
            // entity among them is still decoded.
            if (digits.empty() || *stop) {
                out += text[at];
                continue;
            }
            AppendCodePoint(out, code > 0x10FFFF ? 0xFFFD : static_cast<uint32_t>(code));
        } else {
            out += text[at];
            continue;
        }
        // Lands on the semicolon, and the loop's increment steps past it. Output is not scanned
        // again, so &amp;lt; becomes &lt; and no further.
        at = end;
    }
    return out;
}

// The value of attribute `name` in the inside of a tag, quoted either way; nothing when absent.
bool AttributeValue(std::string_view tag, std::string_view name, std::string& value) {
    const std::string lower = Lower(tag);
    for (size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
        // Needs white space in front: in "bookmark mark='a'" the first match, at 4, is inside the
        // element name and is passed over; the one at 9 counts.
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
        size_t next = at + name.size();
        while (next < lower.size() && std::isspace(static_cast<unsigned char>(lower[next]))) ++next;
        if (!starts || next >= lower.size() || lower[next] != '=') continue;
        ++next;
        while (next < lower.size() && std::isspace(static_cast<unsigned char>(lower[next]))) ++next;
        if (next >= lower.size() || (lower[next] != '"' && lower[next] != '\'')) continue;
        const size_t close = lower.find(lower[next], next + 1);
        if (close == std::string::npos) return false;
        // Cut from the original tag, not the lowered copy, so the value keeps its case.
        value = DecodeEntities(tag.substr(next + 1, close - next - 1));
        return true;
    }
    return false;
}

// True for an opening or empty tag of that element name.
bool IsElement(std::string_view tag, std::string_view element) {
    const std::string lower = Lower(tag);
    // A closing tag starts with '/' and fails here, as does a tag shorter than the name, which
    // keeps the index below in range.
    if (lower.compare(0, element.size(), element) != 0) return false;
    return lower.size() == element.size() || std::isspace(static_cast<unsigned char>(lower[element.size()])) ||
           lower[element.size()] == '/';
}

// The '>' that closes the tag opened at `open`, past any quoted attribute value.
size_t TagEnd(std::string_view text, size_t open) {
    // Holds the quote character that is open, or 0. Only the same character ends it, so an
    // apostrophe inside double quotes is harmless. An unclosed quote gives npos.
    char quote = 0;
    for (size_t at = open + 1; at < text.size(); ++at) {
        if (quote) {
            if (text[at] == quote) quote = 0;
        } else if (text[at] == '"' || text[at] == '\'') {
            quote = text[at];
        } else if (text[at] == '>') {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

// Looks at the first character only: leading white space makes the text plain.
bool IsSpeechMarkup(std::string_view text) { return !text.empty() && text.front() == '<'; }

std::vector<SpeechPiece> TranslateSpeechMarkup(std::string_view text) {
    // Starts with one piece, so back() is valid and the result is never empty, even for empty
    // text.
    std::vector<SpeechPiece> pieces(1);
    const auto addText = [&](std::string_view part) {
        if (part.empty()) return;
        // Text after a bookmark opens a new piece. "Hi ", bookmark 1, "there" gives "Hi " with
        // mark 1, then "there" with none; neighbouring bookmarks share a piece.
        if (!pieces.back().marks.empty()) pieces.emplace_back();
        pieces.back().text += DecodeEntities(part);
    };
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('<', at);
        // Without another tag, open is npos and the oversized length is cut to the end, so the
        // last run of text is added before the break.
        addText(text.substr(at, open - at));
        if (open == std::string_view::npos) break;
        // Comments may hold '>'; everything else ends at the first '>'. An unclosed tag ends the text.
        const bool comment = text.compare(open, 4, "<!--") == 0;
        const size_t close = comment ? text.find("-->", open + 4) : TagEnd(text, open);
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        std::string name;
        if (!comment && IsElement(tag, "bookmark") && AttributeValue(tag, "mark", name))
            pieces.back().marks.push_back(std::move(name));
        at = close + (comment ? 3 : 1);
    }
    return pieces;
}

}  // namespace platform
