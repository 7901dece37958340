// The voice over espeak-ng, synchronous, on a thread of the voice's own: espeak hands that thread
// the samples as it makes them, an SDL audio device of the voice's own plays them, and a mark is
// reported when the device has played up to the end of the piece before it. Without a device,
// marks are reported as their pieces are synthesised.
//
// Pieces are spoken one espeak call each, with the marks kept on our side: espeak-ng 1.51 drops a
// mark of its own markup that follows a sentence end. Synthesis stops at espeak's next chunk
// (kBufferMs of speech) once the voice is closing, so closing never waits for a long text.
#include "platform/Messages.h"
#include "platform/Text.h"
#include "platform/Voice.h"

#include <SDL.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace platform {
namespace {

constexpr int kBufferMs = 100;     // the size of the chunks espeak hands over
constexpr int kQueuedSeconds = 2;  // how far synthesis may run ahead of the device

// The voice's language stays English throughout. espeak reads a character of a script that its
// alphabet table gives to another language with that language's dictionary, loaded mid-text;
// espeak-ng 1.51 then switches back to English from inside that language's reading for a
// character the other dictionary lacks, and so frees the dictionary it is still reading. These are
// those scripts, and the capitals elsewhere whose lower case (which espeak reads) lies in them.
constexpr std::pair<char16_t, char16_t> kOtherLanguageScripts[] = {
    {0x037F, 0x03FF},  // Greek
    {0x0530, 0x058F},  // Armenian
    {0x0900, 0x0AFF},  // Devanagari, Bengali, Gurmukhi, Gujarati
    {0x0B80, 0x0DFF},  // Tamil, Telugu, Kannada, Malayalam, Sinhala
    {0x10A0, 0x11FF},  // Georgian, Hangul jamo
    {0x13A0, 0x13EF},  // Cherokee capitals: their lower case lies in the Korean range below
    {0x1C90, 0x1CBF},  // Georgian Mtavruli capitals
    {0x2126, 0x2126},  // the ohm sign, a capital omega
    {0xA700, 0xD7FF},  // taken for Korean up to the end of the Hangul syllables
};

bool IsReadable(char16_t unit) {
    if (unit < 0x20) return unit == '\t' || unit == '\n' || unit == '\r';
    return std::none_of(std::begin(kOtherLanguageScripts), std::end(kOtherLanguageScripts),
                        [&](const auto& range) { return unit >= range.first && unit <= range.second; });
}

// Only what the English voice reads: the other languages' characters and the control characters
// become spaces. 0x01 starts espeak's embedded commands in plain text too: one changes the voice,
// another reports a mark by an index that nothing checks (it crashed the voice). Every range lies
// in the Basic Multilingual Plane, so surrogates pass as they are.
std::string ReadableText(std::string_view text) {
    std::u16string wide = Utf8ToUtf16(text);
    std::replace_if(
        wide.begin(), wide.end(), [](char16_t unit) { return !IsReadable(unit); }, u' ');
    return Utf16ToUtf8(wide);
}

// espeak-ng 1.51 starts well only once in a process: its queue thread ends with its "running" flag
// still set, so after a second start, ending espeak waits for an acknowledgement that never comes.
// So espeak is started with the first voice and stays to the end of the process. DONT_EXIT: missing
// voice data makes the start fail instead of ending the program.
int StartEspeak() {
    static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBufferMs, nullptr, espeakINITIALIZE_DONT_EXIT);
    return rate;
}

struct PendingMark {
    uint64_t sample;  // its place in the stream of all samples synthesised
    std::string name;
};

class EspeakVoice final : public Voice {
public:
    static std::unique_ptr<Voice> Create() {
        const int rate = StartEspeak();
        if (rate <= 0 || espeak_SetVoiceByName("en") != EE_OK) return nullptr;
        espeak_SetSynthCallback(OnSynth);
        return std::unique_ptr<Voice>(new EspeakVoice(rate));
    }

    ~EspeakVoice() override {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        // espeak's work ends with the thread, so nothing is queued for a device that is gone.
        synthesis_.join();
        if (device_) {
            SDL_CloseAudioDevice(device_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void Speak(std::vector<SpeechPiece> pieces) override {
        {
            const std::lock_guard lock(mutex_);
            for (SpeechPiece& piece : pieces) pieces_.push_back(std::move(piece));
        }
        changed_.notify_all();
    }

    std::vector<std::string> TakeMarks() override {
        const std::lock_guard lock(mutex_);
        return std::exchange(due_, {});
    }

private:
    explicit EspeakVoice(int rate) : rate_(rate) {
        OpenDevice();
        synthesis_ = std::thread([this] { Synthesise(); });
    }

    void OpenDevice() {
        SDL_AudioSpec wanted{};
        wanted.freq = rate_;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        wanted.callback = OnPlay;
        wanted.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (!device_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        SDL_PauseAudioDevice(device_, 0);
    }

    // The voice's thread: every espeak call after start-up is made here, one piece at a time.
    void Synthesise() {
        for (;;) {
            SpeechPiece piece;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return closing_ || !pieces_.empty(); });
                if (closing_) return;
                piece = std::move(pieces_.front());
                pieces_.pop_front();
            }
            const std::string text = ReadableText(piece.text);
            if (!text.empty())
                espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, this);
            PlaceMarks(std::move(piece.marks));
        }
    }

    void PlaceMarks(std::vector<std::string> names) {
        bool posted = false;
        {
            const std::lock_guard lock(mutex_);
            for (std::string& name : names) marks_.push_back({synthesised_, std::move(name)});
            posted = ReleaseDueMarks();
        }
        if (posted) PostMessage({msg::Speech, 0, 0});
    }

    // The voice's thread, inside espeak_Synth: one chunk of samples (none at the end). Not 0 stops
    // the synthesis.
    static int OnSynth(short* samples, int count, espeak_EVENT* events) {
        if (!events || !events->user_data) return 1;
        return static_cast<EspeakVoice*>(events->user_data)->Queue(samples, std::max(count, 0)) ? 0 : 1;
    }

    // False when the voice is closing. Waits while the device has enough to play.
    bool Queue(const short* samples, int count) {
        std::unique_lock lock(mutex_);
        const size_t room = static_cast<size_t>(rate_) * kQueuedSeconds;
        changed_.wait(lock, [&] { return closing_ || pcm_.size() < room; });
        if (closing_) return false;
        if (device_ && samples) pcm_.insert(pcm_.end(), samples, samples + count);
        synthesised_ += static_cast<uint64_t>(count);
        if (!device_) played_ = synthesised_;
        return true;
    }

    // SDL's audio thread: the next samples, silence when none are queued.
    static void OnPlay(void* user, Uint8* stream, int length) {
        auto* voice = static_cast<EspeakVoice*>(user);
        auto* out = reinterpret_cast<int16_t*>(stream);
        const size_t wanted = static_cast<size_t>(length) / sizeof(int16_t);
        bool posted = false;
        {
            const std::lock_guard lock(voice->mutex_);
            const size_t taken = std::min(wanted, voice->pcm_.size());
            std::copy_n(voice->pcm_.begin(), taken, out);
            std::fill(out + taken, out + wanted, int16_t{0});
            voice->pcm_.erase(voice->pcm_.begin(), voice->pcm_.begin() + static_cast<std::ptrdiff_t>(taken));
            voice->played_ += taken;
            posted = voice->ReleaseDueMarks();
        }
        voice->changed_.notify_all();
        if (posted) PostMessage({msg::Speech, 0, 0});
    }

    // Under the lock: marks the playback has reached move to the due list. True when any moved.
    bool ReleaseDueMarks() {
        bool any = false;
        while (!marks_.empty() && marks_.front().sample <= played_) {
            due_.push_back(std::move(marks_.front().name));
            marks_.pop_front();
            any = true;
        }
        return any;
    }

    const int rate_;
    SDL_AudioDeviceID device_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;  // pieces given, room to play into, or closing
    std::deque<SpeechPiece> pieces_;
    std::deque<int16_t> pcm_;
    std::deque<PendingMark> marks_;
    std::vector<std::string> due_;
    uint64_t synthesised_ = 0, played_ = 0;
    bool closing_ = false;
    std::thread synthesis_;
};

}  // namespace

std::unique_ptr<Voice> CreateVoice() { return EspeakVoice::Create(); }

}  // namespace platform
