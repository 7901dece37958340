// Game speech markup as the voice gets it: bookmarks become numbered marks that map back to their
// names, entities are decoded, every other tag is passed over.
#include "audio/SpeechVoice.h"
#include "platform/SpeechMarkup.h"

#include <gtest/gtest.h>

namespace {

// One input with the SSML and the bookmark names it must yield. The names keep the order of their
// marks, so the entry at index i belongs to mark 5 + i.
struct MarkupCase {
    const char* text;
    const char* ssml;
    std::vector<std::string> bookmarks;
};

TEST(SpeechMarkup, TranslatesBookmarksEntitiesAndOtherTags) {
    const std::vector<MarkupCase> cases = {
        {R"(<speak>Hello <bookmark mark="one"/> world <bookmark mark="two"/></speak>)",
         R"(<speak>Hello <mark name="m5"/> world <mark name="m6"/></speak>)",
         {"one", "two"}},
        {"<BookMark MARK='a b'/>", R"(<speak><mark name="m5"/></speak>)", {"a b"}},
        {R"(<bookmark mark="x&amp;y&#33;"></bookmark>)", R"(<speak><mark name="m5"/></speak>)", {"x&y!"}},
        {R"(<bookmark mark="a>b"/>)", R"(<speak><mark name="m5"/></speak>)", {"a>b"}},
        {"<p>fish &amp; chips &lt;3 &#65;&#x42; &bogus; & more</p>",
         "<speak>fish &amp; chips &lt;3 AB &amp;bogus; &amp; more</speak>",
         {}},
        {R"(<volume level="50">loud</volume><silence msec="100"/><speak>"it's"</speak>)",
         "<speak>loud&quot;it&apos;s&quot;</speak>",
         {}},
        {"<s><!-- a > b --> text<?xml version='1.0'?></s>", "<speak> text</speak>", {}},
        {"<s>text <bookmark mark=\"cut", "<speak>text </speak>", {}},
        {"<bookmarks mark='x'/><bookmark/><bookmark name='x'/>", "<speak></speak>", {}},
    };
    for (const MarkupCase& c : cases) {
        ASSERT_TRUE(platform::IsSpeechMarkup(c.text)) << c.text;
        // The second argument is the number of the first mark. In the first case "one" becomes m5
        // and "two", at index 1, becomes m6. Bookmarks without a usable mark attribute use up no
        // number.
        const platform::SpeechMarkup markup = platform::TranslateSpeechMarkup(c.text, 5);
        EXPECT_EQ(markup.ssml, c.ssml) << c.text;
        EXPECT_EQ(markup.bookmarks, c.bookmarks) << c.text;
    }
    // Text counts as markup only when a tag opens it at the first character, so one leading space
    // is enough to make it plain.
    for (const char* plain : {"", "Hello <bookmark mark='x'/>", " <speak>"})
        EXPECT_FALSE(platform::IsSpeechMarkup(plain)) << plain;
}

TEST(SpeechMarkup, FilesAreReadAsUtf8OrAsUtf16AfterTheirMark) {
    EXPECT_EQ(DecodeSpeechText("plain"), "plain");
    EXPECT_EQ(DecodeSpeechText("\xEF\xBB\xBF<s>x</s>"), "<s>x</s>");
    // The explicit length is needed because the zero bytes of UTF-16 would otherwise end the
    // string early.
    EXPECT_EQ(DecodeSpeechText(std::string("\xFF\xFEH\0i\0", 6)), "Hi");
    // Big-endian this time: the bytes 20 AC are U+20AC, which is E2 82 AC in UTF-8.
    EXPECT_EQ(DecodeSpeechText(std::string("\xFE\xFF\0H\0i\x20\xAC", 8)), "Hi\xE2\x82\xAC");
    // A byte that is not valid UTF-8 becomes U+FFFD, the bytes EF BF BD. The literals are split
    // because a "b" straight after the escape would be read as another hex digit.
    EXPECT_EQ(DecodeSpeechText("a\xFF"
                               "b"),
              "a\xEF\xBF\xBD"
              "b");
}

// A voice that reaches every mark at once.
class InstantVoice : public platform::Voice {
public:
    void Speak(const std::string& text, bool ssml) override {
        spoken.push_back({text, ssml});
        // Plain text fails the condition at once, so markup inside it leaves no marks.
        for (size_t at = text.find("<mark name=\""); ssml && at != std::string::npos;
             at = text.find("<mark name=\"", at + 1)) {
            // 12 is the length of the searched text, so start is the first character of the name.
            const size_t start = at + 12;
            marks.push_back(text.substr(start, text.find('"', start) - start));
        }
    }
    // The exchange empties the list, so each mark is handed over once.
    std::vector<std::string> TakeMarks() override { return std::exchange(marks, {}); }
    std::vector<std::pair<std::string, bool>> spoken;
    std::vector<std::string> marks;
};

TEST(SpeechVoice, BookmarksOfSeveralTextsComeBackByTheirOwnNamesInOrder) {
    auto voice = std::make_unique<InstantVoice>();
    // Taken before the move: speech owns the voice from then on, and this pointer is good only
    // while speech lives.
    InstantVoice* spoken = voice.get();
    SpeechVoice speech(std::move(voice));
    speech.Speak("<s><bookmark mark='same'/>one</s>");
    speech.Speak("<s><bookmark mark='same'/>two<bookmark mark='last'/></s>");
    speech.Speak("plain <bookmark mark='unread'/>");
    // Both texts name a bookmark "same", so the result shows one entry per mark reached, not one
    // per distinct name.
    EXPECT_EQ(speech.TakeBookmarks(), (std::vector<std::string>{"same", "same", "last"}));
    EXPECT_TRUE(speech.TakeBookmarks().empty());
    ASSERT_EQ(spoken->spoken.size(), 3u);
    // Plain text reaches the voice unchanged with ssml false, its tag still in it.
    EXPECT_EQ(spoken->spoken[2], std::make_pair(std::string("plain <bookmark mark='unread'/>"), false));
}

}  // namespace
