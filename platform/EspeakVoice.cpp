// The voice over espeak-ng in retrieval mode: espeak's thread hands us samples and events, an SDL
// audio device of the voice's own plays the samples, and a mark is reported when the device has
// played up to it. Without a device, marks are reported as they are synthesised.
#include "platform/Messages.h"
#include "platform/Voice.h"

#include <SDL.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

namespace platform {
namespace {

constexpr int kBufferMs = 100;  // the size of the chunks espeak hands over

struct PendingMark {
    uint64_t sample;  // its place in the stream of all samples queued
    std::string name;
};

class EspeakVoice final : public Voice {
public:
    static std::unique_ptr<Voice> Create() {
        // DONT_EXIT: missing voice data makes the call fail instead of ending the program.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, kBufferMs, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) return nullptr;
        auto voice = std::unique_ptr<EspeakVoice>(new EspeakVoice(rate));
        espeak_SetSynthCallback(OnSynth);
        voice->OpenDevice();
        return voice;
    }

    ~EspeakVoice() override {
        // espeak's thread ends first, so nothing is queued for a device that is gone.
        espeak_Cancel();
        espeak_Terminate();
        if (device_) {
            SDL_CloseAudioDevice(device_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void Speak(const std::string& text, bool ssml) override {
        unsigned int id = 0;
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | (ssml ? espeakSSML : 0),
                     &id, this);
    }

    std::vector<std::string> TakeMarks() override {
        const std::lock_guard lock(mutex_);
        return std::exchange(due_, {});
    }

private:
    explicit EspeakVoice(int rate) : rate_(rate) {}

    void OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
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

    // espeak's thread: the samples of one chunk and its events, the list ending in LIST_TERMINATED.
    static int OnSynth(short* samples, int count, espeak_EVENT* events) {
        if (!events || !events->user_data) return 0;
        auto* voice = static_cast<EspeakVoice*>(events->user_data);
        voice->Queue(samples, std::max(count, 0), events);
        return 0;
    }

    void Queue(const short* samples, int count, const espeak_EVENT* events) {
        bool posted = false;
        {
            const std::lock_guard lock(mutex_);
            if (events->unique_identifier != message_) {
                message_ = events->unique_identifier;
                messageStart_ = queued_;
            }
            if (samples) pcm_.insert(pcm_.end(), samples, samples + count);
            queued_ += static_cast<uint64_t>(count);
            for (const espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
                if (event->type != espeakEVENT_MARK || !event->id.name) continue;
                const uint64_t at = messageStart_ + static_cast<uint64_t>(event->audio_position) * rate_ / 1000;
                marks_.push_back({std::min(at, queued_), event->id.name});
            }
            if (!device_) {
                pcm_.clear();
                played_ = queued_;
            }
            posted = ReleaseDueMarks();
        }
        if (posted) PostMessage({msg::Speech, 0, 0});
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
    std::deque<int16_t> pcm_;
    std::deque<PendingMark> marks_;
    std::vector<std::string> due_;
    uint64_t queued_ = 0, played_ = 0, messageStart_ = 0;
    unsigned int message_ = 0;
};

}  // namespace

std::unique_ptr<Voice> CreateVoice() { return EspeakVoice::Create(); }

}  // namespace platform
