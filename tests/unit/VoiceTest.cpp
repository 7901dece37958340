#include "platform/Voice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Waits for one mark, within a bound that only guards against a voice that never reports it.
bool ReachesMark(platform::Voice& voice, const std::string& name) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        for (const std::string& mark : voice.TakeMarks())
            if (mark == name) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The test fixtures make and delete a voice for every game they start; each one must speak and
// close like the first.
TEST(Voice, EveryVoiceOfAProcessSpeaksAndCloses) {
    for (int round = 0; round < 3; ++round) {
        auto voice = platform::CreateVoice();
        if (!voice) GTEST_SKIP() << "no voice on this machine";
        voice->Speak({{"one", {"done"}}});
        EXPECT_TRUE(ReachesMark(*voice, "done")) << "round " << round;
    }
}

}  // namespace
