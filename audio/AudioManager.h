#pragma once
// The game's sound: the audio engine started from "Resources\Audio\AudioMain.xgs", the wave banks
// and sound banks scripts load by name from "Resources\Audio\", cues played plainly, in 3D relative
// to the active scene's camera, or as background music, global variables, category volumes, and
// the markers of playing cues shouted as "SMarker". Every call runs on the main thread; loads,
// plays and stops that fail answer false and change nothing else.
#include "common/Vector.h"
#include "platform/AudioEngine.h"
#include "platform/Files.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One positioned cue. The slot is taken while its cue plays and free again once the engine says
// the cue has stopped; the cue is destroyed then.
struct Audio3DCueSlot {
    bool active = false;
    platform::CueId cue = 0;
    const Vector* position = nullptr;  // the owner's position; null once the owner is gone
    Vector lastPosition;               // where the cue sounds from when the owner is gone
};

class AudioManager {
public:
    // Over the real engine; tests hand in their own.
    AudioManager();
    explicit AudioManager(std::unique_ptr<platform::AudioEngine> engine);
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;
    // Shuts the engine down, which ends every bank and cue, then lets the wave-bank files go.
    ~AudioManager();

    // Start-up: false when the settings file is missing (after the "MISSING XACT AUDIO FILES!"
    // box), or the engine or its 3D positioning does not start. Once only.
    bool Init();
    // Every frame: 3D positions every second frame, the engine's work, finished cues, markers.
    // The markers' "SMarker" shouts come last, so their handlers may do anything here.
    void Update();

    // Where the listener of 3D cues stands: start-up answers with the active scene's camera centre.
    // None (unset, or no active scene): new 3D cues are placed from the origin, playing ones stay.
    std::function<std::optional<Vector>()> listener;

    bool LoadWaveBank(const std::string& name);
    // Returns once the engine has prepared the bank, or fails after a few seconds without it.
    bool LoadStreamingWaveBank(const std::string& name);
    bool LoadSoundBank(const std::string& name);
    // In-memory wave banks only: a streaming bank stays loaded.
    void UnloadWaveBank(const std::string& name);
    void UnloadSoundBank(const std::string& name);
    // Cues registered on objects keep their bank names and play again once a bank of that name
    // is loaded.
    void DestroySoundBanks();

    // platform::kNoAudioIndex when the bank is not loaded or has no cue of that name.
    uint16_t GetCueIndex(const std::string& bank, const std::string& cue) const;
    bool PlayCue(const std::string& bank, uint16_t index);
    // Follows `position` every second frame until the cue stops or DetachPosition; with 3D off
    // it is PlayCue.
    bool Play3DCue(const std::string& bank, uint16_t index, const Vector* position);
    // Every playing instance of the cue in that bank, whoever started it. A bank that is not
    // loaded: nothing, and true.
    bool StopCue(const std::string& bank, uint16_t index);
    // The owner of `position` goes: its slots keep the last position and read it no more.
    void DetachPosition(const Vector* position);

    // Does nothing when the cue name is the one last started, even after it stopped or ended;
    // otherwise stops the current music and plays the cue.
    bool PlayBGMusic(const std::string& bank, const std::string& cue);
    void StopBGMusic();
    const std::string& GetBGMusicName() const { return backgroundMusicName_; }

    // Global variables of the settings; a name that is none does nothing, reads 0.
    void SetGlobalVariable(const std::string& name, float value);
    uint16_t GetGlobalVariableIndex(const std::string& name) const;
    float GetGlobalVariable(const std::string& name) const;
    void SetVolume(const std::string& category, float volume);

    void Set3DAudioEnabled(bool on) { audio3DEnabled_ = on; }
    // While on (the default), a destroyed object's cues sound on to their end.
    void SetLingerEnabled(bool on) { lingerEnabled_ = on; }
    bool LingerEnabled() const { return lingerEnabled_; }

    const std::vector<Audio3DCueSlot>& CueSlots() const { return cueSlots_; }

private:
    // A playing cue whose markers are due at their times from `startSeconds`.
    struct MarkedPlay {
        platform::CueId cue = 0;
        bool owned = false;  // destroyed here once it stops; otherwise its slot or the music owns it
        double startSeconds = 0;
        std::vector<platform::AudioMarker> markers;
        std::vector<uint32_t> shouts;  // per marker: how many times it was shouted
    };

    const platform::SoundBankId* FindSoundBank(const std::string& bank) const;
    std::optional<Vector> Listener() const;
    void Place3DCues();
    // Frees the slots of stopped cues and destroys the cues no one keeps any more.
    void ReapStoppedCues();
    // The due marker values in time order; plays whose cue stopped are dropped.
    std::vector<int> TakeDueMarkers();
    void TrackMarkers(platform::SoundBankId bank, uint16_t index, platform::CueId cue, bool owned);
    // A cue kept for its markers or as the music: prepared and played, 0 on failure.
    platform::CueId PlayKept(platform::SoundBankId bank, uint16_t index);
    void ForgetSoundBank(platform::SoundBankId bank);

    std::vector<Audio3DCueSlot> cueSlots_;
    std::list<MarkedPlay> markedPlays_;
    std::vector<platform::CueId> cuesToReap_;  // stopped music, destroyed once silent
    bool lingerEnabled_ = true;
    platform::CueId backgroundCue_ = 0;
    platform::SoundBankId backgroundBank_ = 0;
    std::string backgroundMusicName_;
    int frameParity_ = 0;
    bool initialised_ = false;
    bool audio3DEnabled_ = true;
    bool reapPending_ = false;
    std::map<std::string, platform::SoundBankId> soundBanks_;
    std::map<std::string, platform::WaveBankId> waveBanks_;
    std::map<std::string, platform::MappedFile> waveBankViews_;  // the images in-memory banks play from
    // Last, so it shuts down before the images it plays from are unmapped.
    std::unique_ptr<platform::AudioEngine> engine_;
};

// Made and started after the texture cache; a failed start ends start-up. Deleted after every
// script object, whose sound cues read its linger flag while they die.
extern AudioManager* TheAudioManager;
