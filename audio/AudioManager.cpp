/*
 * Plays sound through the platform's audio engine: banks are loaded by name, cues started from
 * them by index, and the markers a playing cue reaches become "SMarker" shouts to the scripts.
 * Banks and cues need a successful Init first. A cue whose handle is kept has one place that
 * answers for destroying it: its 3D slot, the background music, or the list of cues to reap, which
 * a marked play joins when it is done. Update, called once a frame, moves all this on: it places
 * the 3D cues, lets the engine work, destroys what has stopped and then shouts.
 */
#include "audio/AudioManager.h"

#include "platform/Framework.h"
#include "platform/MessageBox.h"
#include "script/CueManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

AudioManager* TheAudioManager = nullptr;

namespace {

constexpr const char* kSettingsPath = "Resources\\Audio\\AudioMain.xgs";
// Preparing a streaming bank takes the engine a few work passes; one that is not ready after this
// long never will be.
constexpr double kStreamingWaitSeconds = 5.0;
constexpr uint16_t kForever = 0xFFFF;
// The settings and sound banks are read whole into memory, and the engine builds its tables from
// them; a file past these sizes is refused (authored ones are far smaller).
constexpr size_t kMaxSettingsBytes = 16u << 20;
constexpr size_t kMaxSoundBankBytes = 64u << 20;

std::string BankPath(const std::string& name, const char* extension) { return "Resources\\Audio\\" + name + extension; }

// The whole file, or nothing when it holds more than `maxBytes`.
std::optional<std::string> ReadWhole(const std::string& path, size_t maxBytes) {
    // One byte more than allowed is asked for, so that a file over the limit shows itself by its
    // size: with a limit of 100 bytes, a result of 101 means too large.
    auto file = platform::ReadFile(path, maxBytes + 1);
    if (!file || file->size() <= maxBytes) return file;
    std::fprintf(stderr, "%s not read: larger than %zu bytes\n", path.c_str(), maxBytes);
    return std::nullopt;
}

// The seconds after the start of the play at which a marker's shout number `shout` (from 0) is due.
double MarkerDue(const platform::AudioMarker& marker, uint32_t shout) {
    // A marker at 500 ms with an interval of 250 ms has its shout 2 due at (500 + 2 * 250) / 1000
    // = 1.0 s. The cast makes the product a double, so a long-running marker cannot overflow it.
    return (marker.atMs + static_cast<double>(shout) * marker.intervalMs) / 1000.0;
}

// Here `shouts` is how many were made already. With repeats at 2 there are three shouts, the first
// and two repeats. An endless marker with no interval shouts once only: all its shouts would be
// due at the same moment, and the loop in TakeDueMarkers would never end.
bool MarkerHasMore(const platform::AudioMarker& marker, uint32_t shouts) {
    return marker.repeats == kForever ? (shouts == 0 || marker.intervalMs > 0) : shouts <= marker.repeats;
}

}  // namespace

AudioManager::AudioManager() : AudioManager(platform::CreateAudioEngine()) {}

AudioManager::AudioManager(std::unique_ptr<platform::AudioEngine> engine) : engine_(std::move(engine)) {}

// The engine goes before any other member is destroyed, so the mapped wave banks it plays from are
// still there while it shuts down.
AudioManager::~AudioManager() { engine_.reset(); }

// Succeeds once; a second call returns false. The flag is set last, so after a failure the bank
// and cue calls go on refusing.
bool AudioManager::Init() {
    if (initialised_ || !engine_) return false;
    const auto path = platform::FindMediaFile(kSettingsPath);
    if (!path) {
        platform::ShowMessageBox("ERROR", "MISSING XACT AUDIO FILES!");
        return false;
    }
    // An unreadable or oversized file starts the engine without settings.
    const auto file = ReadWhole(*path, kMaxSettingsBytes);
    const std::string settings = file.value_or(std::string());
    const auto* bytes = reinterpret_cast<const uint8_t*>(settings.data());
    if (!engine_->Initialize({bytes, settings.size()}) || !engine_->Initialize3D()) return false;
    initialised_ = true;
    return true;
}

void AudioManager::Update() {
    if (!initialised_) return;
    // Cues are placed on every second update. The parity below moves on even while 3D audio is
    // off.
    if (audio3DEnabled_ && frameParity_ == 0) Place3DCues();
    frameParity_ = (frameParity_ + 1) % 2;
    // Before the reap, so that a cue whose stop is reported during this work is destroyed in the
    // same update.
    engine_->DoWork();
    if (engine_->TakeCueStopReported() || reapPending_) ReapStoppedCues();
    // The due values are collected in full before the first shout: a shout runs scripts, and these
    // may start or stop cues and so change the list of marked plays.
    for (const int value : TakeDueMarkers())
        if (TheCueManager) TheCueManager->ShoutCue("SMarker", {value});
}

std::optional<Vector> AudioManager::Listener() const { return listener ? listener() : std::nullopt; }

void AudioManager::Place3DCues() {
    // Without an active scene there is no listener to place the cues for.
    const std::optional<Vector> heardFrom = Listener();
    if (!heardFrom) return;
    for (Audio3DCueSlot& slot : cueSlots_) {
        if (!slot.active) continue;
        // The copy lets the cue still be placed after DetachPosition has cleared the pointer.
        if (slot.position) slot.lastPosition = *slot.position;
        engine_->Apply3D(slot.cue, *heardFrom, slot.lastPosition);
    }
}

// Destroys the kept cues that the engine says have stopped. One that still sounds stays where it
// is until a later pass, which comes with the next reported stop or when reapPending_ is set
// again. A freed slot stays in the vector for Play3DCue to use again.
void AudioManager::ReapStoppedCues() {
    reapPending_ = false;
    for (Audio3DCueSlot& slot : cueSlots_) {
        if (!slot.active || !engine_->IsCueStopped(slot.cue)) continue;
        engine_->DestroyCue(slot.cue);
        slot.active = false;
    }
    std::erase_if(cuesToReap_, [this](platform::CueId cue) {
        if (!engine_->IsCueStopped(cue)) return false;
        engine_->DestroyCue(cue);
        return true;
    });
}

// Returns the values of the shouts that came due since the last call and drops the plays that have
// none left. A slow frame catches up: a marker at 0 ms, every 100 ms, with 5 repeats gives shouts
// 0, 1 and 2 at once if 0.25 s have passed at the first call.
std::vector<int> AudioManager::TakeDueMarkers() {
    std::vector<std::pair<double, int>> due;  // (seconds since the start, value)
    const double now = engine_->Seconds();
    for (auto play = markedPlays_.begin(); play != markedPlays_.end();) {
        bool more = false;
        // A cue that is ending shouts no more, not even what came due since the last call; `more`
        // stays false and the play is dropped below.
        if (!engine_->IsCueEnding(play->cue)) {
            const double elapsed = now - play->startSeconds;
            for (size_t i = 0; i < play->markers.size(); ++i) {
                const platform::AudioMarker& marker = play->markers[i];
                uint32_t& shouts = play->shouts[i];
                while (MarkerHasMore(marker, shouts) && MarkerDue(marker, shouts) <= elapsed) {
                    due.emplace_back(MarkerDue(marker, shouts), static_cast<int>(marker.value));
                    ++shouts;
                }
                more = more || MarkerHasMore(marker, shouts);
            }
        }
        if (more) {
            ++play;
            continue;
        }
        // Played out or stopped: the markers still ahead are never reached.
        if (play->owned) cuesToReap_.push_back(play->cue);
        reapPending_ = true;
        play = markedPlays_.erase(play);
    }
    // Stable, so shouts due at equal times keep the order of the plays and of their markers.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> values;
    for (const auto& [at, value] : due) values.push_back(value);
    return values;
}

// Begins to follow a cue that has just started. `owned` means that no one else will destroy it:
// without markers it goes straight to the reap list, otherwise when its markers are done.
void AudioManager::TrackMarkers(platform::SoundBankId bank, uint16_t index, platform::CueId cue, bool owned) {
    std::vector<platform::AudioMarker> markers = engine_->GetCueMarkers(bank, index);
    if (markers.empty()) {
        if (owned) cuesToReap_.push_back(cue);
        return;
    }
    MarkedPlay play;
    play.cue = cue;
    play.owned = owned;
    play.startSeconds = engine_->Seconds();
    // Sized before the move below empties `markers`; the two vectors run in parallel, one count
    // for each marker.
    play.shouts.assign(markers.size(), 0);
    play.markers = std::move(markers);
    markedPlays_.push_back(std::move(play));
}

// Starts a cue in two steps because the engine's direct PlayCue gives no handle. On 0 nothing
// plays and the caller has nothing to release.
platform::CueId AudioManager::PlayKept(platform::SoundBankId bank, uint16_t index) {
    const platform::CueId cue = engine_->PrepareCue(bank, index);
    if (cue && engine_->PlayPreparedCue(cue)) return cue;
    engine_->DestroyCue(cue);
    return 0;
}

const platform::SoundBankId* AudioManager::FindSoundBank(const std::string& bank) const {
    const auto found = soundBanks_.find(bank);
    return found == soundBanks_.end() ? nullptr : &found->second;
}

// Both kinds of wave bank share one map of names, so a name loaded as either kind is refused here.
bool AudioManager::LoadWaveBank(const std::string& name) {
    if (!initialised_ || waveBanks_.count(name)) return false;
    const auto path = platform::FindMediaFile(BankPath(name, ".xwb"));
    if (!path) return false;
    auto view = platform::MappedFile::Open(*path);
    if (!view) return false;
    const platform::WaveBankId bank = engine_->CreateInMemoryWaveBank(view->Bytes());
    if (!bank) return false;
    waveBanks_[name] = bank;
    // The engine plays straight from the mapped file, so the view has to live as long as the bank.
    waveBankViews_.emplace(name, std::move(*view));
    return true;
}

bool AudioManager::LoadStreamingWaveBank(const std::string& name) {
    if (!initialised_ || waveBanks_.count(name)) return false;
    const auto path = platform::FindMediaFile(BankPath(name, ".xwb"));
    if (!path) return false;
    const platform::WaveBankId bank = engine_->CreateStreamingWaveBank(*path);
    if (!bank) return false;
    // Only this bank's own report ends the wait.
    const double deadline = engine_->Seconds() + kStreamingWaitSeconds;
    while (!engine_->IsWaveBankPrepared(bank)) {
        if (engine_->Seconds() > deadline) {
            engine_->DestroyWaveBank(bank);
            return false;
        }
        // The bank gets prepared in the engine's work passes. Update cannot run while this loop
        // holds the thread, so the loop has to drive them itself.
        engine_->DoWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waveBanks_[name] = bank;
    return true;
}

bool AudioManager::LoadSoundBank(const std::string& name) {
    if (!initialised_ || soundBanks_.count(name)) return false;
    const auto path = platform::FindMediaFile(BankPath(name, ".xsb"));
    const auto image = path ? ReadWhole(*path, kMaxSoundBankBytes) : std::nullopt;
    if (!image) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(image->data());
    const platform::SoundBankId bank = engine_->CreateSoundBank({bytes, image->size()});
    if (!bank) return false;
    soundBanks_[name] = bank;
    return true;
}

void AudioManager::UnloadWaveBank(const std::string& name) {
    const auto view = waveBankViews_.find(name);
    if (view == waveBankViews_.end()) return;
    // The bank first, its memory after: the engine may read the mapped bytes until the bank is
    // destroyed.
    engine_->DestroyWaveBank(waveBanks_[name]);
    waveBanks_.erase(name);
    waveBankViews_.erase(view);
}

// Leaves the entry in soundBanks_ to the caller, because DestroySoundBanks calls this while it
// walks that map.
void AudioManager::ForgetSoundBank(platform::SoundBankId bank) {
    engine_->DestroySoundBank(bank);
    // Its cues went with it: the music is forgotten, and the slots and marked plays holding them
    // find their cues stopped at the next reap.
    if (backgroundBank_ == bank) backgroundCue_ = 0;
    reapPending_ = true;
}

void AudioManager::UnloadSoundBank(const std::string& name) {
    const auto found = soundBanks_.find(name);
    if (found == soundBanks_.end()) return;
    ForgetSoundBank(found->second);
    soundBanks_.erase(found);
}

void AudioManager::DestroySoundBanks() {
    for (const auto& [name, bank] : soundBanks_) ForgetSoundBank(bank);
    soundBanks_.clear();
}

// A bank that is not loaded gives kNoAudioIndex, which AudioEmitter::RegisterCue takes as a
// refusal.
uint16_t AudioManager::GetCueIndex(const std::string& bank, const std::string& cue) const {
    const platform::SoundBankId* found = FindSoundBank(bank);
    return found ? engine_->GetCueIndex(*found, cue) : platform::kNoAudioIndex;
}

// A cue without markers leaves no handle here; StopCue can still reach it, since it goes by bank
// and index.
bool AudioManager::PlayCue(const std::string& bank, uint16_t index) {
    const platform::SoundBankId* found = FindSoundBank(bank);
    if (!initialised_ || !found) return false;
    // A cue with markers is kept, so its time and its stop can be followed.
    if (engine_->GetCueMarkers(*found, index).empty()) return engine_->PlayCue(*found, index);
    const platform::CueId cue = PlayKept(*found, index);
    if (cue) TrackMarkers(*found, index, cue, true);
    return cue != 0;
}

bool AudioManager::Play3DCue(const std::string& bank, uint16_t index, const Vector* position) {
    if (!initialised_) return false;
    if (!audio3DEnabled_) return PlayCue(bank, index);
    const platform::SoundBankId* found = FindSoundBank(bank);
    const platform::CueId cue = found ? engine_->PrepareCue(*found, index) : 0;
    if (!cue) return false;
    auto slot = std::find_if(cueSlots_.begin(), cueSlots_.end(), [](const auto& slot) { return !slot.active; });
    if (slot == cueSlots_.end()) slot = cueSlots_.insert(cueSlots_.end(), Audio3DCueSlot{});
    slot->active = true;
    slot->cue = cue;
    slot->position = position;
    slot->lastPosition = position ? *position : Vector{};
    // Placed before it starts, so that its first moment is already heard from the right side.
    // Without an active scene the listener is taken to be at the origin.
    const bool placed = engine_->Apply3D(cue, Listener().value_or(Vector{}), slot->lastPosition);
    // A cue that does not start would hold its slot for ever.
    if (!engine_->PlayPreparedCue(cue)) {
        engine_->DestroyCue(cue);
        slot->active = false;
        return false;
    }
    // Not owned: the slot destroys the cue once it has stopped.
    TrackMarkers(*found, index, cue, false);
    return placed;
}

bool AudioManager::StopCue(const std::string& bank, uint16_t index) {
    if (!initialised_) return false;
    const platform::SoundBankId* found = FindSoundBank(bank);
    // With the bank not loaded there is nothing to stop, and that counts as success.
    return !found || engine_->StopCue(*found, index);
}

void AudioManager::DetachPosition(const Vector* position) {
    for (Audio3DCueSlot& slot : cueSlots_)
        if (slot.position == position) slot.position = nullptr;
}

bool AudioManager::PlayBGMusic(const std::string& bank, const std::string& cue) {
    if (!initialised_) return false;
    // Only the cue's name is compared: asking for the current name from another bank changes
    // nothing.
    if (cue == backgroundMusicName_) return true;
    if (backgroundCue_) {
        engine_->StopPreparedCue(backgroundCue_);
        // The old music is not destroyed on the spot, since it may need time to stop; the reap
        // waits until the engine says it has.
        cuesToReap_.push_back(backgroundCue_);
        reapPending_ = true;
        backgroundCue_ = 0;
    }
    const platform::SoundBankId* found = FindSoundBank(bank);
    if (!found) return false;
    const uint16_t index = engine_->GetCueIndex(*found, cue);
    const platform::CueId played = PlayKept(*found, index);
    if (!played) return false;
    backgroundCue_ = played;
    backgroundBank_ = *found;
    backgroundMusicName_ = cue;
    TrackMarkers(*found, index, played, false);
    return true;
}

void AudioManager::StopBGMusic() {
    if (initialised_ && backgroundCue_) engine_->StopPreparedCue(backgroundCue_);
}

// Needs the engine but not a successful Init, unlike the volume below.
void AudioManager::SetGlobalVariable(const std::string& name, float value) {
    if (engine_) engine_->SetGlobalVariable(GetGlobalVariableIndex(name), value);
}

uint16_t AudioManager::GetGlobalVariableIndex(const std::string& name) const {
    return engine_ ? engine_->GetGlobalVariableIndex(name) : platform::kNoAudioIndex;
}

float AudioManager::GetGlobalVariable(const std::string& name) const {
    if (!engine_) return 0;
    return engine_->GetGlobalVariable(GetGlobalVariableIndex(name)).value_or(0.0f);
}

void AudioManager::SetVolume(const std::string& category, float volume) {
    if (initialised_ && engine_) engine_->SetVolume(engine_->GetCategory(category), volume);
}
