/*
 * Brings text and the bytes of text files to valid UTF-8 and hands them to the platform's voice.
 * SpeakFile decodes a file and ends in Speak, which chooses between markup and plain text;
 * TakeBookmarks passes on the marks reached.
 */
#include "audio/SpeechVoice.h"

#include "platform/Files.h"
#include "platform/SpeechMarkup.h"
#include "platform/Text.h"

SpeechVoice* TheVoice = nullptr;
bool SpeechAvailable = true;

std::unique_ptr<SpeechVoice> SpeechVoice::Create() {
    auto voice = platform::CreateVoice();
    return voice ? std::make_unique<SpeechVoice>(std::move(voice)) : nullptr;
}

void SpeechVoice::Speak(const std::string& text) {
    // Through UTF-16 and back, so the voice sees valid UTF-8 only.
    std::string clean = platform::Utf16ToUtf8(platform::Utf8ToUtf16(text));
    if (platform::IsSpeechMarkup(clean))
        voice_->Speak(platform::TranslateSpeechMarkup(clean));
    else
        voice_->Speak({{std::move(clean), {}}});
}

bool SpeechVoice::SpeakFile(const std::string& gamePath) {
    // The extra byte tells an oversized file from one of exactly 1048576 bytes, which is still
    // spoken.
    const auto bytes = platform::ReadFile(gamePath, kMaxFileBytes + 1);
    if (!bytes || bytes->size() > kMaxFileBytes) return false;
    Speak(DecodeSpeechText(*bytes));
    return true;
}

std::vector<std::string> SpeechVoice::TakeBookmarks() { return voice_->TakeMarks(); }

std::string DecodeSpeechText(const std::string& bytes) {
    const auto unit = [&](size_t at, bool bigEndian) {
        // Unsigned, so bytes from 0x80 up don't sign-extend and spoil the OR.
        const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
        const bool bigEndian = bytes[0] == '\xFE';
        std::u16string text;
        // An odd last byte is dropped: FF FE 41 00 42 yields only U+0041, as at 4 there is no
        // second byte.
        for (size_t at = 2; at + 1 < bytes.size(); at += 2) text += unit(at, bigEndian);
        return platform::Utf16ToUtf8(text);
    }
    const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return platform::Utf16ToUtf8(platform::Utf8ToUtf16(std::string_view(bytes).substr(start)));
}
