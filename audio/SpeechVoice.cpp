#include "audio/SpeechVoice.h"

#include "platform/Files.h"
#include "platform/SpeechMarkup.h"
#include "platform/Text.h"

#include <filesystem>

SpeechVoice* TheVoice = nullptr;
bool SpeechAvailable = true;

std::unique_ptr<SpeechVoice> SpeechVoice::Create() {
    auto voice = platform::CreateVoice();
    return voice ? std::make_unique<SpeechVoice>(std::move(voice)) : nullptr;
}

void SpeechVoice::Speak(const std::string& text) {
    // Through UTF-16 and back, so the voice sees valid UTF-8 only.
    const std::string clean = platform::Utf16ToUtf8(platform::Utf8ToUtf16(text));
    if (!platform::IsSpeechMarkup(clean)) {
        voice_->Speak(clean, false);
        return;
    }
    platform::SpeechMarkup markup = platform::TranslateSpeechMarkup(clean, nextMark_);
    for (std::string& name : markup.bookmarks) bookmarks_[platform::MarkName(nextMark_++)] = std::move(name);
    voice_->Speak(markup.ssml, true);
}

bool SpeechVoice::SpeakFile(const std::string& gamePath) {
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::NativePath(gamePath), error);
    if (error || size > kMaxFileBytes) return false;
    const auto bytes = platform::ReadFile(gamePath);
    if (!bytes) return false;
    Speak(DecodeSpeechText(*bytes));
    return true;
}

std::vector<std::string> SpeechVoice::TakeBookmarks() {
    std::vector<std::string> names;
    for (const std::string& mark : voice_->TakeMarks()) {
        const auto found = bookmarks_.find(mark);
        if (found == bookmarks_.end()) continue;
        names.push_back(std::move(found->second));
        bookmarks_.erase(found);
    }
    return names;
}

std::string DecodeSpeechText(const std::string& bytes) {
    const auto unit = [&](size_t at, bool bigEndian) {
        const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
        const bool bigEndian = bytes[0] == '\xFE';
        std::u16string text;
        for (size_t at = 2; at + 1 < bytes.size(); at += 2) text += unit(at, bigEndian);
        return platform::Utf16ToUtf8(text);
    }
    const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return platform::Utf16ToUtf8(platform::Utf8ToUtf16(std::string_view(bytes).substr(start)));
}
