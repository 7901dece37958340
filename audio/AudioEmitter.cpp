/*
 * Resolves a cue name to its bank and index once, at registration, and hands only that pair to
 * TheAudioManager for each later play or stop. The map is the emitter's own, but the playing cues
 * belong to the manager, which keeps the pointer to the owner's position for 3D cues. That is why
 * the destructor has to take the pointer back.
 */
#include "audio/AudioEmitter.h"

#include "audio/AudioManager.h"

AudioEmitter::~AudioEmitter() {
    if (!TheAudioManager) return;
    if (!TheAudioManager->LingerEnabled()) StopAllCues();
    // Needed with linger on as well: a 3D cue that plays on would otherwise read the position of a
    // deleted owner at its next placing.
    TheAudioManager->DetachPosition(position_);
}

const AudioCueEntry* AudioEmitter::Find(const std::string& cue) const {
    const auto found = cues_.find(cue);
    return found == cues_.end() ? nullptr : &found->second;
}

bool AudioEmitter::RegisterCue(const std::string& bank, const std::string& cue) {
    if (!TheAudioManager || cues_.count(cue)) return false;
    const uint16_t index = TheAudioManager->GetCueIndex(bank, cue);
    if (index == platform::kNoAudioIndex) return false;
    cues_[cue] = {bank, index};
    return true;
}

bool AudioEmitter::PlayCue(const std::string& cue) {
    const AudioCueEntry* entry = Find(cue);
    return entry && TheAudioManager && TheAudioManager->PlayCue(entry->bank, entry->index);
}

bool AudioEmitter::Play3DCue(const std::string& cue) {
    const AudioCueEntry* entry = Find(cue);
    return entry && TheAudioManager && TheAudioManager->Play3DCue(entry->bank, entry->index, position_);
}

bool AudioEmitter::StopCue(const std::string& cue) {
    const AudioCueEntry* entry = Find(cue);
    return entry && TheAudioManager && TheAudioManager->StopCue(entry->bank, entry->index);
}

void AudioEmitter::StopAllCues() {
    if (!TheAudioManager) return;
    for (const auto& [name, entry] : cues_) TheAudioManager->StopCue(entry.bank, entry.index);
}
