// Game speech markup as the voice gets it: the text cut at its bookmarks, entities decoded, every
// other tag passed over.
#include "audio/SpeechVoice.h"
#include "platform/SpeechMarkup.h"

#include <gtest/gtest.h>

namespace platform {

// Both operators live in the namespace of SpeechPiece because the vector comparison and the test
// printer find them by argument-dependent lookup.
bool operator==(const SpeechPiece& a, const SpeechPiece& b) { return a.text == b.text && a.marks == b.marks; }

std::ostream& operator<<(std::ostream& out, const SpeechPiece& piece) {
    out << '"' << piece.text << '"';
    for (const std::string& mark : piece.marks) out << " <" << mark << '>';
    return out << "; ";
}

}  // namespace platform

namespace {

using Pieces = std::vector<platform::SpeechPiece>;

// Each piece is a run of text with the marks reached at its end, so a mark at the very start
// belongs to a piece with empty text.
struct MarkupCase {
    const char* text;
    Pieces pieces;
};

TEST(SpeechMarkup, CutsAtBookmarksDecodesEntitiesAndPassesOverOtherTags) {
    // Neighbouring marks share one piece, and nothing is added after a final mark. Markup with
    // neither text nor marks still gives one empty piece. Unknown entities and a lone ampersand
    // stay as written, a ">" inside quotes does not end its tag, and a tag cut off by the end of
    // the text is dropped.
    const std::vector<MarkupCase> cases = {
        {R"(<speak>Hello <bookmark mark="one"/> world <bookmark mark="two"/></speak>)",
         {{"Hello ", {"one"}}, {" world ", {"two"}}}},
        // Sentence ends, a comma and nothing before a mark; two in a row; the very start and end.
        {"<s><bookmark mark='start'/>One. <bookmark mark='a'/><bookmark mark='b'/>Two!<bookmark mark='c'/> Three?"
         "<bookmark mark='d'/>four,<bookmark mark='e'/>five<bookmark mark='end'/></s>",
         {{"", {"start"}},
          {"One. ", {"a", "b"}},
          {"Two!", {"c"}},
          {" Three?", {"d"}},
          {"four,", {"e"}},
          {"five", {"end"}}}},
        {"<BookMark MARK='a b'/>", {{"", {"a b"}}}},
        {R"(<bookmark mark="x&amp;y&#33;"></bookmark>)", {{"", {"x&y!"}}}},
        {R"(<bookmark mark="a>b"/>)", {{"", {"a>b"}}}},
        {"<p>fish &amp; chips &lt;3 &#65;&#x42; &bogus; & more</p>", {{"fish & chips <3 AB &bogus; & more", {}}}},
        {R"(<volume level="50">loud</volume><silence msec="100"/><speak>"it's"</speak>)", {{"loud\"it's\"", {}}}},
        {"<s><!-- a > b --> text<?xml version='1.0'?></s>", {{" text", {}}}},
        {"<s>text <bookmark mark=\"cut", {{"text ", {}}}},
        {"<bookmarks mark='x'/><bookmark/><bookmark name='x'/>", {{"", {}}}},
    };
    for (const MarkupCase& c : cases) {
        ASSERT_TRUE(platform::IsSpeechMarkup(c.text)) << c.text;
        EXPECT_EQ(platform::TranslateSpeechMarkup(c.text), c.pieces) << c.text;
    }
    // Markup has to start with "<" at the very first character; even a leading space makes it
    // plain text.
    for (const char* plain : {"", "Hello <bookmark mark='x'/>", " <speak>"})
        EXPECT_FALSE(platform::IsSpeechMarkup(plain)) << plain;
}

TEST(SpeechMarkup, FilesAreReadAsUtf8OrAsUtf16AfterTheirMark) {
    EXPECT_EQ(DecodeSpeechText("plain"), "plain");
    EXPECT_EQ(DecodeSpeechText("\xEF\xBB\xBF<s>x</s>"), "<s>x</s>");
    // The length is passed because the text contains zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(DecodeSpeechText(std::string("\xFF\xFEH\0i\0", 6)), "Hi");
    // Big-endian: the bytes 20 AC are U+20AC, which is E2 82 AC in UTF-8.
    EXPECT_EQ(DecodeSpeechText(std::string("\xFE\xFF\0H\0i\x20\xAC", 8)), "Hi\xE2\x82\xAC");
    // The literal is split because "b" would otherwise be read as another hex digit. The invalid
    // byte becomes U+FFFD.
    EXPECT_EQ(DecodeSpeechText("a\xFF"
                               "b"),
              "a\xEF\xBF\xBD"
              "b");
}

// A voice that reaches every mark at once.
class InstantVoice : public platform::Voice {
public:
    void Speak(std::vector<platform::SpeechPiece> pieces) override {
        for (platform::SpeechPiece& piece : pieces) {
            // The marks are copied before the piece is moved away on the next line.
            marks.insert(marks.end(), piece.marks.begin(), piece.marks.end());
            spoken.push_back(std::move(piece));
        }
    }
    std::vector<std::string> TakeMarks() override { return std::exchange(marks, {}); }
    Pieces spoken;
    std::vector<std::string> marks;
};

TEST(SpeechVoice, BookmarksOfSeveralTextsComeBackByTheirOwnNamesInOrder) {
    auto voice = std::make_unique<InstantVoice>();
    // Ownership passes to the SpeechVoice below; this pointer stays usable while that object
    // lives.
    InstantVoice* spoken = voice.get();
    SpeechVoice speech(std::move(voice));
    speech.Speak("<s><bookmark mark='same'/>one</s>");
    speech.Speak("<s><bookmark mark='same'/>two<bookmark mark='last'/></s>");
    speech.Speak("plain <bookmark mark='unread'/>");
    EXPECT_EQ(speech.TakeBookmarks(), (std::vector<std::string>{"same", "same", "last"}));
    EXPECT_TRUE(speech.TakeBookmarks().empty());
    // Two pieces from each marked text, such as an empty one with "same" and then "one", plus the
    // plain text as a single piece.
    ASSERT_EQ(spoken->spoken.size(), 5u);
    EXPECT_EQ(spoken->spoken[4], (platform::SpeechPiece{"plain <bookmark mark='unread'/>", {}}));
}

}  // namespace
