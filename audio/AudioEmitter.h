#pragma once
// The sound cues of one game object, by name: the base part of every sprite and the leading part
// of every particle emitter. A cue is registered once under its own name in its sound bank and is
// then played, played in 3D at the owner's position, or stopped by that name alone. All sound goes
// through TheAudioManager; without it every call fails quietly.
#include "common/Vector.h"

#include <cstdint>
#include <map>
#include <string>

struct AudioCueEntry {
    std::string bank;    // the sound bank's name as loaded
    uint16_t index = 0;  // the cue's index in that bank, fixed at registration
};

class AudioEmitter {
public:
    // `position` is the owner's own position field, read while a 3D cue plays.
    explicit AudioEmitter(const Vector* position) : position_(position) {}
    AudioEmitter(const AudioEmitter&) = delete;
    AudioEmitter& operator=(const AudioEmitter&) = delete;
    // Stops every registered cue unless linger is on; 3D cues still playing keep the owner's last
    // position and read it no more.
    ~AudioEmitter();

    // False when the name is registered already (the first registration stays) or the bank is not
    // loaded or has no such cue.
    bool RegisterCue(const std::string& bank, const std::string& cue);
    // False for a name not registered here.
    bool PlayCue(const std::string& cue);
    bool Play3DCue(const std::string& cue);
    // Every playing instance of the cue in its bank stops, also those other objects started.
    bool StopCue(const std::string& cue);
    // In ascending name order.
    void StopAllCues();

    const std::map<std::string, AudioCueEntry>& Cues() const { return cues_; }

private:
    const AudioCueEntry* Find(const std::string& cue) const;

    std::map<std::string, AudioCueEntry> cues_;
    const Vector* position_;
};
