// The audio engine over FAudio's XACT engine (FACT). FACT validates no index and no size: every
// value is checked here against what platform/XactContent read from the same files.
#include "platform/AudioEngine.h"
#include "platform/XactContent.h"

#include <FACT.h>
#include <FACT3D.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <set>

namespace platform {
namespace {

// What the engine's notification callback may touch: flags under a lock of their own, never held
// across a call into the engine (the callback also runs inside our calls, under the engine's lock).
struct Reports {
    std::mutex mutex;
    // Keyed by the engine's pointer and not by our id, because a report can arrive inside the
    // create call, before the bank has been given an id. The pointers are compared, not followed.
    std::set<const FACTWaveBank*> preparedWaveBanks;
    // Several stops between two polls merge into one true. The flag does not say which cue ended,
    // so the caller has to ask about its cues one by one.
    std::atomic<bool> cueStopped{false};
};
Reports reports;

// Runs under the engine's lock and possibly on another thread, so it notes the event and returns
// without calling the engine. Other notification types are ignored.
void OnNotification(const FACTNotification* note) {
    if (note->type == FACTNOTIFICATIONTYPE_WAVEBANKPREPARED) {
        // The notification is packed: its pointer may sit at any address.
        const FACTWaveBank* bank = nullptr;
        std::memcpy(&bank, reinterpret_cast<const char*>(note) + offsetof(FACTNotification, waveBank), sizeof bank);
        const std::lock_guard lock(reports.mutex);
        reports.preparedWaveBanks.insert(bank);
    } else if (note->type == FACTNOTIFICATIONTYPE_CUESTOP) {
        reports.cueStopped = true;
    }
}

// 64 sectors of 2048 bytes make packets of 131072 bytes, or 128 KiB.
constexpr uint16_t kStreamingPacketSize = 64;  // in 2048-byte sectors
constexpr uint32_t kLookAheadMs = 250;
// Sizes the matrices in Apply3D at 8 x 8 = 64 coefficients. The clamp on the device's channels and
// the check in PlaceableChannels keep both sides within it.
constexpr uint32_t kMaxChannels = 8;
constexpr float kSmallestNormalFloat = 1.175494e-38f;  // curve distances of 0 would divide by zero

// The per-cue variables 3D placing sets on a cue before it plays and every second frame after.
constexpr const char* kPlacingVariables[] = {"Distance", "DopplerPitchScalar", "OrientationAngle"};

// The channel counts the engine's 3D calculation places: it has no layout for 7 channels and
// crashes on those with a low-frequency channel (3, 5 and 6). A cue of another count plays unplaced.
bool PlaceableChannels(uint32_t channels) { return channels == 1 || channels == 2 || channels == 4; }

// The engine reads an in-memory bank through a stream whose length is a signed 32-bit int.
bool FitsMemoryStream(size_t size) { return size <= static_cast<size_t>(std::numeric_limits<int32_t>::max()); }

// A streamed wave with no stream buffer makes the engine's streaming thread spin for ever.
bool Streamable(const xact::WaveBankInfo& info) {
    return std::all_of(info.waves.begin(), info.waves.end(),
                       [](const xact::WaveInfo& wave) { return wave.streamBufferBytes > 0; });
}

// Reads the front of a wave bank file in two passes: a short first read tells WaveBankHeadSize how
// long the whole head is, then the head is read again from the start at that length. The wave data
// itself is not loaded. Also hands back the file size, which ReadWaveBank needs along with the
// head.
std::optional<std::vector<uint8_t>> ReadHead(const std::string& path, uint64_t& fileSize) {
    std::error_code error;
    fileSize = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // A file shorter than 148 bytes is read at its own length, so a 100-byte file asks for 100
    // bytes and the read does not fail for running past the end.
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(fileSize, 148)));
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) return std::nullopt;
    const auto size = xact::WaveBankHeadSize(head);
    // The length comes from the file's own contents, so it is held against the real file size
    // before the buffer is resized to it.
    if (!size || *size > fileSize) return std::nullopt;
    head.resize(*size);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) return std::nullopt;
    return head;
}

class FAudioEngine final : public AudioEngine {
public:
    ~FAudioEngine() override {
        // Without an engine there is nothing to free: the create methods refuse to add a bank or
        // cue while it is null.
        if (!engine_) return;
        // Shutting down ends every bank and cue; streaming files close after it.
        FACTAudioEngine_ShutDown(engine_);
        FACTAudioEngine_Release(engine_);
        for (auto& [id, bank] : waveBanks_)
            if (bank.stream) FAudio_close(bank.stream);
        // Taken after the shutdown and not before it: the callback may run during that call and
        // needs this same lock.
        const std::lock_guard lock(reports.mutex);
        reports.preparedWaveBanks.clear();
    }

    bool Initialize(std::span<const uint8_t> settings) override {
        if (engine_) return false;
        settings_ = xact::ReadSettings(settings);
        if (!settings_ && !settings.empty())
            std::fputs("Settings not used: damaged, or naming DSP parameters or curves FAudio would misuse\n", stderr);
        if (!settings_) settings_.emplace();  // no settings: no category, no variable
        // No device answers: a silent one keeps the game and its cue timing running.
        if (!DefaultDeviceAnswers()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!Start(settings)) return false;
        FAudioWaveFormatExtensible format{};
        FACTAudioEngine_GetFinalMixFormat(engine_, &format);
        deviceChannels_ = std::clamp<uint32_t>(format.Format.nChannels, 1, kMaxChannels);
        for (const uint8_t type : {FACTNOTIFICATIONTYPE_WAVEBANKPREPARED, FACTNOTIFICATIONTYPE_CUESTOP}) {
            FACTNotificationDescription description{};
            description.type = type;
            description.flags = FACT_FLAG_NOTIFICATION_PERSIST;
            description.cueIndex = FACTINDEX_INVALID;
            FACTAudioEngine_RegisterNotification(engine_, &description);
        }
        return true;
    }

    bool Initialize3D() override {
        // The engine's 3D set-up reads "SpeedOfSound" unchecked.
        if (!engine_ || GetGlobalVariableIndex("SpeedOfSound") == kNoAudioIndex) return false;
        // Apply3D refuses to work until this has succeeded; cues can still be played without it,
        // just not placed.
        have3D_ = FACT3DInitialize(engine_, handle3D_) == 0;
        return have3D_;
    }

    void DoWork() override {
        if (engine_) FACTAudioEngine_DoWork(engine_);
    }

    double Seconds() const override {
        // The steady clock does not jump when the system time is changed. Its starting point is
        // arbitrary, so only differences between two readings mean anything.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    WaveBankId CreateInMemoryWaveBank(std::span<const uint8_t> image) override {
        if (!engine_) return 0;
        if (!FitsMemoryStream(image.size())) return RefuseWaveBank("2 GiB or more, past FAudio's in-memory length");
        auto info = xact::ReadWaveBank(image, image.size());
        if (!info || info->streaming || NameTaken(info->name)) return RefuseWaveBank(info);
        FACTWaveBank* bank = nullptr;
        if (FACTAudioEngine_CreateInMemoryWaveBank(engine_, image.data(), static_cast<uint32_t>(image.size()), 0, 0,
                                                   &bank) != 0 ||
            !bank)
            return 0;
        return AddWaveBank({bank, std::move(*info), nullptr});
    }

    WaveBankId CreateStreamingWaveBank(const std::string& path) override {
        uint64_t fileSize = 0;
        const auto head = ReadHead(path, fileSize);
        auto info = head ? xact::ReadWaveBank(*head, fileSize) : std::nullopt;
        if (!engine_) return 0;
        if (!info || NameTaken(info->name)) return RefuseWaveBank(info);
        if (!Streamable(*info))
            return RefuseWaveBank("an ADPCM wave has fewer frames a second than a block holds, too few to stream");
        FAudioIOStream* stream = FAudio_fopen(path.c_str());
        if (!stream) return 0;
        FACTStreamingParameters parameters{};
        parameters.file = stream;
        parameters.packetSize = kStreamingPacketSize;
        FACTWaveBank* bank = nullptr;
        if (FACTAudioEngine_CreateStreamingWaveBank(engine_, &parameters, &bank) != 0 || !bank) {
            FAudio_close(stream);
            return 0;
        }
        return AddWaveBank({bank, std::move(*info), stream});
    }

    bool IsWaveBankPrepared(WaveBankId id) override {
        const auto found = waveBanks_.find(id);
        if (found == waveBanks_.end()) return false;
        const std::lock_guard lock(reports.mutex);
        return reports.preparedWaveBanks.count(found->second.bank) != 0;
    }

    void DestroyWaveBank(WaveBankId id) override {
        const auto found = waveBanks_.find(id);
        if (found == waveBanks_.end()) return;
        // The engine destroys the cues playing from the bank along with it: ours go first, so no
        // handle outlives its cue.
        std::erase_if(cues_, [&](const auto& entry) {
            if (!PlaysFrom(entry.second, found->second.info.name)) return false;
            FACTCue_Destroy(entry.second.cue);
            return true;
        });
        // The bank reads through its stream, so the stream is closed after the bank is gone.
        FACTWaveBank_Destroy(found->second.bank);
        if (found->second.stream) FAudio_close(found->second.stream);
        {
            const std::lock_guard lock(reports.mutex);
            // Done after the bank is destroyed, so a late report is removed too. An address left
            // in the set could be reused for a new bank, which would then look prepared at once.
            reports.preparedWaveBanks.erase(found->second.bank);
        }
        waveBanks_.erase(found);
    }

    SoundBankId CreateSoundBank(std::span<const uint8_t> image) override {
        if (!engine_) return 0;
        std::string refusal;
        auto info = xact::ReadSoundBank(image, *settings_, &refusal);
        if (!info) {
            std::fprintf(stderr, "Sound bank not loaded: %s\n", refusal.c_str());
            return 0;
        }
        for (const xact::CueInfo& cue : info->cues)
            if (cue.playsNothing)
                std::fprintf(stderr, "Cue \"%s\" plays nothing: %s\n", cue.name.c_str(),
                             cue.picksAWave ? "it picks from a table of waves, which FAudio cannot unload once played"
                                            : "it has no wave, or a track without exactly one");
        FACTSoundBank* bank = nullptr;
        if (FACTAudioEngine_CreateSoundBank(engine_, image.data(), static_cast<uint32_t>(image.size()), 0, 0, &bank) !=
                0 ||
            !bank)
            return 0;
        soundBanks_.emplace(++lastId_, SoundBank{bank, std::move(*info)});
        return lastId_;
    }

    // Unlike DestroyWaveBank, this drops the cue entries without destroying the handles one by
    // one, since the engine does that with the bank. Afterwards those cue ids read as stopped.
    void DestroySoundBank(SoundBankId id) override {
        const auto found = soundBanks_.find(id);
        if (found == soundBanks_.end()) return;
        // The engine destroys the bank's cues with it.
        std::erase_if(cues_, [id](const auto& entry) { return entry.second.soundBank == id; });
        FACTSoundBank_Destroy(found->second.bank);
        soundBanks_.erase(found);
    }

    // The index is the cue's position in the bank's parsed list, and the engine is given the same
    // number. If two cues share a name, the first one is found.
    uint16_t GetCueIndex(SoundBankId id, const std::string& name) override {
        const SoundBank* bank = FindSoundBank(id);
        if (!bank) return kNoAudioIndex;
        for (size_t index = 0; index < bank->info.cues.size(); ++index)
            if (bank->info.cues[index].name == name) return static_cast<uint16_t>(index);
        return kNoAudioIndex;
    }

    std::vector<AudioMarker> GetCueMarkers(SoundBankId id, uint16_t index) override {
        std::vector<AudioMarker> markers;
        const SoundBank* bank = FindSoundBank(id);
        if (!bank || index >= bank->info.cues.size()) return markers;
        for (const xact::MarkerInfo& marker : PickedMarkers(bank->info.cues[index]))
            markers.push_back({marker.atMs, marker.value, marker.repeats, marker.intervalMs});
        return markers;
    }

    bool PlayCue(SoundBankId id, uint16_t index) override {
        SoundBank* bank = Playable(id, index);
        return bank && PicksASound(bank->info.cues[index], nullptr) &&
               FACTSoundBank_Play(bank->bank, index, 0, 0, nullptr) == 0;
    }

    CueId PrepareCue(SoundBankId id, uint16_t index) override {
        SoundBank* bank = Playable(id, index);
        FACTCue* cue = nullptr;
        if (!bank || FACTSoundBank_Prepare(bank->bank, index, 0, 0, &cue) != 0 || !cue) return 0;
        // CommonChannels follows wave bank pointers unchecked and depends on Playable having
        // succeeded just above. The entry keeps the handle until DestroyCue or the destruction of
        // a bank it uses.
        cues_.emplace(++lastId_, Cue{cue, id, index, CommonChannels(*bank, index)});
        return lastId_;
    }

    // The pick is checked here, with the values the cue holds now: placing may have set its own.
    bool PlayPreparedCue(CueId id) override {
        const Cue* cue = FindCue(id);
        return cue && PicksASound(FindSoundBank(cue->soundBank)->info.cues[cue->index], cue->cue) &&
               FACTCue_Play(cue->cue) == 0;
    }

    bool Apply3D(CueId id, Vector listener, Vector emitter) override {
        Cue* cue = FindCue(id);
        if (!have3D_ || !cue || !PlaceableChannels(cue->channels)) return false;
        for (const float value : {listener.x, listener.y, listener.z, emitter.x, emitter.y, emitter.z})
            if (!std::isfinite(value)) return false;
        F3DAUDIO_LISTENER ear{};
        ear.OrientFront = {0, 0, 1};
        ear.OrientTop = {0, 1, 0};
        ear.Position = {listener.x, listener.y, listener.z};
        F3DAUDIO_EMITTER source{};
        source.OrientFront = {0, 0, 1};
        source.OrientTop = {0, 1, 0};
        source.Position = {emitter.x, emitter.y, emitter.z};
        source.ChannelCount = cue->channels;
        source.ChannelRadius = 1.0f;
        source.CurveDistanceScaler = kSmallestNormalFloat;
        source.DopplerScaler = 0;
        float matrix[kMaxChannels * kMaxChannels] = {};
        float delays[kMaxChannels * kMaxChannels] = {};
        F3DAUDIO_DSP_SETTINGS dsp{};
        dsp.pMatrixCoefficients = matrix;
        dsp.pDelayTimes = delays;
        dsp.SrcChannelCount = cue->channels;
        dsp.DstChannelCount = deviceChannels_;
        if (FACT3DCalculate(handle3D_, &ear, &source, &dsp) != 0) return false;
        const uint32_t count = cue->channels * deviceChannels_;
        if (!std::all_of(matrix, matrix + count, [](float value) { return std::isfinite(value); })) return false;
        // What the engine's own apply does, with the per-cue variables looked up and checked first.
        FACTCue_SetMatrixCoefficients(cue->cue, cue->channels, deviceChannels_, matrix);
        const float placing[] = {dsp.EmitterToListenerDistance, dsp.DopplerFactor,
                                 dsp.EmitterToListenerAngle * (180.0f / F3DAUDIO_PI)};
        for (size_t i = 0; i < std::size(placing); ++i) SetCueVariable(*cue, kPlacingVariables[i], placing[i]);
        return true;
    }

    bool IsCueStopped(CueId id) override { return (CueState(id) & FACT_STATE_STOPPED) != 0; }

    // Also true while a cue is still playing out its release after a stop, when IsCueStopped is
    // not yet true.
    bool IsCueEnding(CueId id) override { return (CueState(id) & (FACT_STATE_STOPPING | FACT_STATE_STOPPED)) != 0; }

    void StopPreparedCue(CueId id) override {
        // The 0 asks for a stop with release and not an immediate cut, so the cue can pass through
        // the stopping state first. The handle stays valid until DestroyCue.
        if (const Cue* cue = FindCue(id)) FACTCue_Stop(cue->cue, 0);
    }

    void DestroyCue(CueId id) override {
        const auto found = cues_.find(id);
        if (found == cues_.end()) return;
        FACTCue_Destroy(found->second.cue);
        cues_.erase(found);
    }

    bool StopCue(SoundBankId id, uint16_t index) override {
        SoundBank* bank = FindSoundBank(id);
        return bank && index < bank->info.cues.size() && FACTSoundBank_Stop(bank->bank, index, 0) == 0;
    }

    // Reads and clears in one atomic step, so a stop reported at the same moment is kept for the
    // next call and not lost.
    bool TakeCueStopReported() override { return reports.cueStopped.exchange(false); }

    // The position counts all variables, per-cue ones included, because the engine numbers them
    // that way. In a list of one per-cue variable followed by one global, the global has index 1.
    uint16_t GetGlobalVariableIndex(const std::string& name) override {
        if (!settings_) return kNoAudioIndex;
        const auto& variables = settings_->variables;
        for (size_t index = 0; index < variables.size(); ++index)
            if (variables[index].Global() && variables[index].name == name) return static_cast<uint16_t>(index);
        return kNoAudioIndex;
    }

    bool SetGlobalVariable(uint16_t index, float value) override {
        // The order matters: IsGlobalVariable proves that the settings exist and the index is in
        // range before the read-only check uses them.
        if (!engine_ || !IsGlobalVariable(index) || settings_->variables[index].ReadOnly() || !std::isfinite(value))
            return false;
        return FACTAudioEngine_SetGlobalVariable(engine_, index, value) == 0;
    }

    std::optional<float> GetGlobalVariable(uint16_t index) override {
        float value = 0;
        if (!engine_ || !IsGlobalVariable(index) || FACTAudioEngine_GetGlobalVariable(engine_, index, &value) != 0)
            return std::nullopt;
        return value;
    }

    uint16_t GetCategory(const std::string& name) override {
        if (!settings_) return kNoAudioIndex;
        const auto& categories = settings_->categories;
        const auto found = std::find(categories.begin(), categories.end(), name);
        return found == categories.end() ? kNoAudioIndex : static_cast<uint16_t>(found - categories.begin());
    }

    bool SetVolume(uint16_t category, float volume) override {
        // NaN has to be refused here because clamp would let it through, every comparison with it
        // being false. Infinities need no such check: they clamp to the minimum or maximum.
        if (!engine_ || !settings_ || category >= settings_->categories.size() || std::isnan(volume)) return false;
        return FACTAudioEngine_SetVolume(engine_, category, std::clamp(volume, FACTVOLUME_MIN, FACTVOLUME_MAX)) == 0;
    }

private:
    struct WaveBank {
        FACTWaveBank* bank;
        xact::WaveBankInfo info;
        FAudioIOStream* stream;  // streaming banks only
    };
    struct SoundBank {
        FACTSoundBank* bank;
        xact::SoundBankInfo info;
    };
    struct Cue {
        FACTCue* cue;
        SoundBankId soundBank;
        // Kept so that PlaysFrom can look up the cue's waves again when a wave bank is destroyed.
        uint16_t index;
        uint32_t channels;  // of every wave it plays; 0 when they differ
    };

    // Asked before the engine starts, because the engine's own start cannot fail cleanly: it frees
    // its audio object and goes on pointing at it, and its release then stops and frees it again.
    static bool DefaultDeviceAnswers() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
        if (device) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return device != 0;
    }

    bool Start(std::span<const uint8_t> settings) {
        if (FACTCreateEngine(0, &engine_) != 0 || !engine_) {
            engine_ = nullptr;
            return false;
        }
        // The engine reads the settings during the call only; it must not free our buffer.
        std::vector<uint8_t> copy(settings.begin(), settings.end());
        FACTRuntimeParameters parameters{};
        parameters.lookAheadTime = kLookAheadMs;
        parameters.pGlobalSettingsBuffer = copy.empty() ? nullptr : copy.data();
        parameters.globalSettingsBufferSize = static_cast<uint32_t>(copy.size());
        parameters.fnNotificationCallback = OnNotification;
        if (!xact::ReadSettings(settings)) {
            parameters.pGlobalSettingsBuffer = nullptr;
            parameters.globalSettingsBufferSize = 0;
        }
        if (FACTAudioEngine_Initialize(engine_, &parameters) == 0) return true;
        // A failed start left the engine pointing at its freed audio object (see
        // DefaultDeviceAnswers), so the engine is kept, unused and reachable, and never released.
        static std::vector<FACTAudioEngine*> failedEngines;
        failedEngines.push_back(engine_);
        engine_ = nullptr;
        return false;
    }

    static WaveBankId RefuseWaveBank(const std::string& why) {
        std::fprintf(stderr, "Wave bank not loaded: %s\n", why.c_str());
        return 0;
    }

    WaveBankId RefuseWaveBank(const std::optional<xact::WaveBankInfo>& info) const {
        if (!info) return RefuseWaveBank("damaged, or in a format FAudio cannot play");
        if (NameTaken(info->name)) return RefuseWaveBank("a bank named \"" + info->name + "\" is loaded already");
        return RefuseWaveBank("a streaming bank, loaded into memory");
    }

    WaveBankId AddWaveBank(WaveBank bank) {
        waveBanks_.emplace(++lastId_, std::move(bank));
        return lastId_;
    }

    // Two loaded wave banks of one name would leave the engine playing from either.
    bool NameTaken(const std::string& name) const {
        return std::any_of(waveBanks_.begin(), waveBanks_.end(),
                           [&](const auto& entry) { return entry.second.info.name == name; });
    }

    const WaveBank* WaveBankNamed(const std::string& name) const {
        // NameTaken keeps loaded names unique, so the first match is the only one.
        for (const auto& [id, bank] : waveBanks_)
            if (bank.info.name == name) return &bank;
        return nullptr;
    }

    // The pointer leads into a std::map, so adding or erasing other entries does not disturb it;
    // it ends when its own entry is erased.
    SoundBank* FindSoundBank(SoundBankId id) {
        const auto found = soundBanks_.find(id);
        return found == soundBanks_.end() ? nullptr : &found->second;
    }

    Cue* FindCue(CueId id) {
        const auto found = cues_.find(id);
        return found == cues_.end() ? nullptr : &found->second;
    }

    // The bank, when the cue index is within it and every wave its sound plays is in a loaded
    // wave bank: the engine plays a missing bank's waves from whatever bank it looked at last, or
    // crashes when none is loaded.
    SoundBank* Playable(SoundBankId id, uint16_t index) {
        SoundBank* bank = FindSoundBank(id);
        if (!engine_ || !bank || index >= bank->info.cues.size() || bank->info.cues[index].playsNothing)
            return nullptr;
        for (const xact::WaveRef& wave : bank->info.cues[index].waves) {
            const WaveBank* waves = WaveBankNamed(bank->info.waveBanks[wave.waveBank]);
            if (!waves || wave.wave >= waves->info.waves.size()) return nullptr;
        }
        return bank;
    }

    // True when any wave the cue could play is in the bank, even if another is sounding now, so
    // DestroyWaveBank may drop a cue that was not using it at that moment.
    bool PlaysFrom(const Cue& cue, const std::string& waveBank) {
        const SoundBank* bank = FindSoundBank(cue.soundBank);
        if (!bank) return false;
        for (const xact::WaveRef& wave : bank->info.cues[cue.index].waves)
            if (bank->info.waveBanks[wave.waveBank] == waveBank) return true;
        return false;
    }

    // Of a cue picked by a variable: the sound a play of `cue` picks now, as the engine picks, the
    // first whose range holds the variable's value; nothing when none does. A per-cue variable
    // starts at its initial value in every new cue, and no script sets one.
    const xact::CueInfo::Choice* Picked(const xact::CueInfo& info, FACTCue* cue) {
        if (info.pickVariable == xact::kNoIndex) return nullptr;
        float value = settings_->variables[info.pickVariable].initial;
        if (IsGlobalVariable(info.pickVariable)) {
            const auto global = GetGlobalVariable(info.pickVariable);
            if (!global) return nullptr;
            value = *global;
        } else if (cue) {
            FACTCue_GetVariable(cue, info.pickVariable, &value);
        }
        for (const auto& choice : info.choices)
            if (value >= choice.from && value <= choice.to) return &choice;
        return nullptr;
    }

    // A cue picked by a value that no sound's range holds plays nothing, and the engine never ends it.
    bool PicksASound(const xact::CueInfo& info, FACTCue* cue) {
        return info.pickVariable == xact::kNoIndex || Picked(info, cue);
    }

    // Placing sets its variables on a cue as it plays, and the engine picks anew as they change:
    // a cue picked by one of them sends only the markers all its sounds have.
    bool PickedByPlacing(const xact::CueInfo& info) const {
        if (info.pickVariable == xact::kNoIndex || IsGlobalVariable(info.pickVariable)) return false;
        const std::string& name = settings_->variables[info.pickVariable].name;
        return std::find(std::begin(kPlacingVariables), std::end(kPlacingVariables), name) !=
               std::end(kPlacingVariables);
    }

    const std::vector<xact::MarkerInfo>& PickedMarkers(const xact::CueInfo& info) {
        static const std::vector<xact::MarkerInfo> none;
        if (info.pickVariable == xact::kNoIndex || PickedByPlacing(info)) return info.markers;
        const xact::CueInfo::Choice* picked = Picked(info, nullptr);
        return picked ? picked->markers : none;
    }

    // Call it only for a cue that Playable has accepted. Waves of 2 and 2 channels give 2; 1 and 2
    // give 0, as does a cue without waves, and PlaceableChannels then turns it away.
    uint32_t CommonChannels(const SoundBank& bank, uint16_t index) const {
        uint32_t channels = 0;
        for (const xact::WaveRef& wave : bank.info.cues[index].waves) {
            const uint32_t those = WaveBankNamed(bank.info.waveBanks[wave.waveBank])->info.waves[wave.wave].channels;
            if (channels != 0 && channels != those) return 0;
            channels = those;
        }
        return channels;
    }

    // A cue that lacks the variable is skipped silently, since the settings need not define it.
    void SetCueVariable(const Cue& cue, const char* name, float value) {
        const uint16_t index = FACTCue_GetVariableIndex(cue.cue, name);
        if (index != FACTVARIABLEINDEX_INVALID && std::isfinite(value)) FACTCue_SetVariable(cue.cue, index, value);
    }

    uint32_t CueState(CueId id) {
        const Cue* cue = FindCue(id);
        // An unknown or destroyed id reports as stopped, so a caller waiting for a cue to end does
        // not wait forever.
        uint32_t state = FACT_STATE_STOPPED;
        if (cue) FACTCue_GetState(cue->cue, &state);
        return state;
    }

    bool IsGlobalVariable(uint16_t index) const {
        return settings_ && index < settings_->variables.size() && settings_->variables[index].Global();
    }

    FACTAudioEngine* engine_ = nullptr;
    F3DAUDIO_HANDLE handle3D_{};
    bool have3D_ = false;
    uint32_t deviceChannels_ = 2;
    std::optional<xact::SettingsInfo> settings_;
    // One counter serves wave banks, sound banks and cues. If a wave bank gets 1 and a sound bank
    // 2, the next cue is 3, so an id passed to the wrong kind of call finds nothing.
    uint32_t lastId_ = 0;
    std::map<WaveBankId, WaveBank> waveBanks_;
    std::map<SoundBankId, SoundBank> soundBanks_;
    std::map<CueId, Cue> cues_;
};

}  // namespace

// The engine is not started yet: until Initialize succeeds, creating a bank returns 0 and the
// lookups find nothing.
std::unique_ptr<AudioEngine> CreateAudioEngine() { return std::make_unique<FAudioEngine>(); }

}  // namespace platform
