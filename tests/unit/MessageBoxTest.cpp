/*
 * Checks how a message box falls back to a line on stderr when no box can be shown. The first test
 * runs without a display; the others install a fake box function that returns a fixed answer or a
 * failure, then compare the returned button, the captured stderr text and the number of attempts.
 */
#include "platform/Framework.h"
#include "platform/MessageBox.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxResult;

TEST(MessageBox, WithoutDisplayWritesOneEscapedLineAndAnswersOk) {
    // With a display, the calls below could open real boxes and wait for a person.
    ASSERT_FALSE(platform::HasDisplay());
    const struct {
        std::string caption, text;
        MessageBoxButtons buttons;
        std::string line;
    } cases[] = {
        {"Error", "line one\nline two\r\nthree\rfour", MessageBoxButtons::Ok,
         "[Error] line one\\nline two\\nthree\\nfour\n"},
        {"Quit?", "\n\r\r\n", MessageBoxButtons::OkCancel, "[Quit?] \\n\\n\\n\n"},
        {"", "", MessageBoxButtons::Ok, "[] \n"},
    };
    // CR LF counts as one break, and a lone CR or LF as one each, so "\n\r\r\n" becomes three
    // escapes. Even an OkCancel box answers Ok here.
    for (const auto& c : cases) {
        StderrCapture capture;
        EXPECT_EQ(platform::ShowMessageBox(c.caption, c.text, c.buttons), MessageBoxResult::Ok);
        EXPECT_EQ(capture.Text(), c.line);
    }
}

// A stand-in for the display's boxes that answers as told and counts its attempts.
class FakeModalBoxes {
public:
    // The installed function holds this object's address, so the destructor has to remove it
    // before the counter goes away.
    explicit FakeModalBoxes(std::optional<MessageBoxResult> answer) {
        platform::SetModalBoxForTest([this, answer](std::string_view, std::string_view, MessageBoxButtons) {
            ++attempts;
            return answer;
        });
    }
    ~FakeModalBoxes() { platform::SetModalBoxForTest({}); }
    int attempts = 0;
};

TEST(MessageBox, AfterABoxFailsOnceEveryBoxIsALineAndNoneIsAttempted) {
    FakeModalBoxes boxes(std::nullopt);
    const struct {
        const char* caption;
        MessageBoxButtons buttons;
    } calls[] = {
        {"First", MessageBoxButtons::Ok}, {"Second", MessageBoxButtons::OkCancel}, {"Third", MessageBoxButtons::Ok}};
    for (const auto& call : calls) {
        StderrCapture capture;
        EXPECT_EQ(platform::ShowMessageBox(call.caption, "a\nb", call.buttons), MessageBoxResult::Ok);
        EXPECT_EQ(capture.Text(), "[" + std::string(call.caption) + "] a\\nb\n");
        // The count stays at 1 through all three calls: the failure is remembered, not retried.
        EXPECT_EQ(boxes.attempts, 1) << call.caption;
    }
}

TEST(MessageBox, ShownBoxesAnswerAndWriteNothing) {
    FakeModalBoxes boxes(MessageBoxResult::Cancel);
    for (int i = 1; i <= 2; ++i) {
        StderrCapture capture;
        EXPECT_EQ(platform::ShowMessageBox("Quit?", "Really?", MessageBoxButtons::OkCancel), MessageBoxResult::Cancel);
        EXPECT_EQ(capture.Text(), "");
        // A box that was shown leaves later ones free to be attempted, so the count follows i.
        EXPECT_EQ(boxes.attempts, i);
    }
}

}  // namespace
