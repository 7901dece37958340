#pragma once
// The text-to-speech voice. It speaks asynchronously, one text after the other in the order they
// were given, through an audio device of its own; without one it goes through the texts silently.
// Marks placed in SSML text (<mark name="..."/>) come back by name, in order, as the voice reaches
// them: each posts the speech message (msg::Speech) to the window's queue, and TakeMarks hands
// them over on the main thread.
//
// Threads: synthesis and playback run on threads of the voice's own; they touch only a queue
// under the voice's lock and the thread-safe PostMessage. Every call here is made on the main thread.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Voice {
public:
    virtual ~Voice() = default;
    // UTF-8. `ssml`: the text is SSML whose marks are reported; otherwise every character is text.
    virtual void Speak(const std::string& text, bool ssml) = 0;
    // The names of the marks reached since the last call, in order.
    virtual std::vector<std::string> TakeMarks() = 0;
};

// Null when there is no voice: the program was built without speech, or the voice's data is missing.
std::unique_ptr<Voice> CreateVoice();

}  // namespace platform
