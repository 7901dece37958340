#pragma once
// The audio engine: global settings, wave banks, sound banks and their cues, global variables,
// categories and 3D positioning. CreateAudioEngine gives the real one, over FAudio's XACT engine;
// tests give a fake of their own.
//
// Every call is checked before it reaches the engine, which validates nothing itself: files are
// read and refused unless every size and index inside them holds (platform/XactContent.h), a cue
// index must lie within its bank, a variable or category must be known, every wave bank a cue's
// sounds play from must be loaded and hold the waves, volumes and values must be numbers. A call
// that fails a check does nothing and answers false, 0 or nothing.
//
// Threads: every call is made on the main thread. The engine reports from threads of its own and
// from inside these calls; those reports only set flags here, read by IsWaveBankPrepared and
// TakeCueStopReported.
#include "common/Vector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Handles, never reused within one engine; 0 is none. A handle of a destroyed bank or cue, or one
// never given, is simply not found.
using WaveBankId = uint32_t;
using SoundBankId = uint32_t;
using CueId = uint32_t;

constexpr uint16_t kNoAudioIndex = 0xFFFF;  // no such cue, variable or category

// A marker event of a cue's sound, at its time from the start of the cue.
struct AudioMarker {
    uint32_t atMs = 0;
    uint32_t value = 0;
    uint16_t repeats = 0;  // further markers after the first, every intervalMs; 0xFFFF: while it plays
    uint16_t intervalMs = 0;
};

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Starts on the default audio device, or on a silent one when no device opens, with the global
    // settings file's image (empty: no settings). False only when the engine itself fails.
    virtual bool Initialize(std::span<const uint8_t> settings) = 0;
    // 3D positioning for the device's speakers; it needs the global variable "SpeedOfSound".
    virtual bool Initialize3D() = 0;
    // The engine's periodic work: streaming, notifications, finished cues.
    virtual void DoWork() = 0;
    // A monotonic clock in seconds that cue times (markers) are measured on.
    virtual double Seconds() const = 0;

    // `image` must stay unchanged and alive until the bank is destroyed: it is played in place.
    virtual WaveBankId CreateInMemoryWaveBank(std::span<const uint8_t> image) = 0;
    // Reads the bank from `path` (a native path) as it plays; prepared once IsWaveBankPrepared.
    virtual WaveBankId CreateStreamingWaveBank(const std::string& path) = 0;
    virtual bool IsWaveBankPrepared(WaveBankId bank) = 0;
    virtual void DestroyWaveBank(WaveBankId bank) = 0;
    // The image is read during the call only.
    virtual SoundBankId CreateSoundBank(std::span<const uint8_t> image) = 0;
    // The bank's cues go with it: their handles are not found any more.
    virtual void DestroySoundBank(SoundBankId bank) = 0;

    virtual uint16_t GetCueIndex(SoundBankId bank, const std::string& name) = 0;
    // The markers a play of the cue started now sends: a cue that picks its sound by a variable's
    // value (global, or the cue's own at its initial value), those of the sound the value picks.
    virtual std::vector<AudioMarker> GetCueMarkers(SoundBankId bank, uint16_t index) = 0;
    // Fire and forget: the engine frees the cue when it ends.
    virtual bool PlayCue(SoundBankId bank, uint16_t index) = 0;
    // A cue kept until DestroyCue (or its bank's destruction); 0 when it cannot be prepared.
    virtual CueId PrepareCue(SoundBankId bank, uint16_t index) = 0;
    virtual bool PlayPreparedCue(CueId cue) = 0;
    // Places the cue for a listener at `listener` facing +z: positions are scene units, x to the
    // right. False for a cue whose waves differ in their channel counts.
    virtual bool Apply3D(CueId cue, Vector listener, Vector emitter) = 0;
    // True for a cue that stopped, and for one that is not found.
    virtual bool IsCueStopped(CueId cue) = 0;
    // IsCueStopped, or stopping: its release phase plays, its timeline goes no further.
    virtual bool IsCueEnding(CueId cue) = 0;
    virtual void StopPreparedCue(CueId cue) = 0;  // its release phase plays
    virtual void DestroyCue(CueId cue) = 0;
    // Every playing instance of that cue of that bank; its release phase plays.
    virtual bool StopCue(SoundBankId bank, uint16_t index) = 0;
    // Whether the engine reported a stopped cue since the last call. The report is a hint: the
    // engine also reports stops of cues that play on, so callers check IsCueStopped.
    virtual bool TakeCueStopReported() = 0;

    // Global variables only; per-cue variables are not found.
    virtual uint16_t GetGlobalVariableIndex(const std::string& name) = 0;
    virtual bool SetGlobalVariable(uint16_t index, float value) = 0;  // not for read-only ones
    virtual std::optional<float> GetGlobalVariable(uint16_t index) = 0;
    virtual uint16_t GetCategory(const std::string& name) = 0;
    virtual bool SetVolume(uint16_t category, float volume) = 0;
};

// The engine over FAudio, not yet initialised.
std::unique_ptr<AudioEngine> CreateAudioEngine();

}  // namespace platform
