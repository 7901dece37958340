#include "platform/Framework.h"
#include "platform/MessageBox.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxResult;

TEST(MessageBox, WithoutDisplayWritesOneEscapedLineAndAnswersOk) {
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
    for (const auto& c : cases) {
        StderrCapture capture;
        EXPECT_EQ(platform::ShowMessageBox(c.caption, c.text, c.buttons), MessageBoxResult::Ok);
        EXPECT_EQ(capture.Text(), c.line);
    }
}

}  // namespace
