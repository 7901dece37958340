#pragma once
// The game's speech: texts and text files spoken by the platform's voice, asynchronously and in
// order, with their bookmarks reported under their own names (markup: platform/SpeechMarkup.h).
// Everything here runs on the main thread.
#include "platform/Voice.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class SpeechVoice {
public:
    // Larger text files are not spoken.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Null when the platform has no voice.
    static std::unique_ptr<SpeechVoice> Create();
    explicit SpeechVoice(std::unique_ptr<platform::Voice> voice) : voice_(std::move(voice)) {}

    // UTF-8; a text that starts with '<' is markup.
    void Speak(const std::string& text);
    // The file's text: UTF-8 or UTF-16 after a byte-order mark, else UTF-8. False when it cannot be
    // read or is larger than kMaxFileBytes, whatever size it claims: no more than one byte past
    // that is read.
    bool SpeakFile(const std::string& gamePath);
    // The names of the bookmarks the voice reached since the last call, in order.
    std::vector<std::string> TakeBookmarks();

private:
    std::unique_ptr<platform::Voice> voice_;
};

// Made after the game object; null while SpeechAvailable is false. Deleted first at shutdown.
extern SpeechVoice* TheVoice;
// Whether a voice could be had (espeak-ng and its data); without one Speak and SpeakFile do nothing.
extern bool SpeechAvailable;

// The text of a speech file's bytes, as UTF-8 (invalid sequences become U+FFFD).
std::string DecodeSpeechText(const std::string& bytes);
