#pragma once
// The text-to-speech voice. It speaks asynchronously, one text after the other in the order they
// were given, through an audio device of its own; without one it goes through the texts silently.
// A text comes in pieces, each followed by the names of the marks that stand after it: a mark is
// reached when its piece has been spoken, that is played up to its end (as synthesised when there
// is no device). Each mark reached posts the speech message (msg::Speech) to the window's queue,
// and TakeMarks hands the names over on the main thread, in order.
//
// Threads: synthesis and playback run on threads of the voice's own; they touch only queues under
// the voice's lock and the thread-safe PostMessage. Every call here is made on the main thread.
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SpeechPiece {
    std::string text;                // UTF-8, every character of it text; may be empty
    std::vector<std::string> marks;  // reached once the text has been spoken
};

class Voice {
public:
    virtual ~Voice() = default;
    virtual void Speak(std::vector<SpeechPiece> pieces) = 0;
    // The names of the marks reached since the last call, in order.
    virtual std::vector<std::string> TakeMarks() = 0;
};

// Null when there is no voice: the program was built without speech, or the voice's data is missing.
std::unique_ptr<Voice> CreateVoice();

}  // namespace platform
