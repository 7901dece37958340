#pragma once
#include "script/ScriptArgs.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// The registry of cue subscriptions and the road by which the subsystems reach the scripts.
// Subscribing takes effect at once; unsubscribing waits for ApplyPendingIgnores at the end of the
// frame's update, so a delivery in progress is never disturbed by the scripts it calls.
class CueManager {
public:
    void ListenForCue(const std::string& cue, int id);
    void IgnoreCue(const std::string& cue, int id);
    // Only the names the object listens to are touched, so destroying an object costs what it
    // subscribed to, not every cue name the game ever used.
    void IgnoreAllCues(int id);
    // Names left without a listener are forgotten here.
    void ApplyPendingIgnores();

    // The deliveries take their cue and values by value: a listener may destroy whatever owned them.
    void ShoutCue(std::string cue, ScriptArgs values);
    // Only listeners of the active context: the active scene and its members, the game object,
    // the global processes and the GUIs.
    void RaiseEvent(std::string cue, ScriptArgs values);
    void WhisperCue(int id, std::string cue, ScriptArgs values);

    // The cue's listeners as they stand, ascending; empty for a name nobody listens to.
    std::vector<int> GetListeners(const std::string& cue) const;

    std::map<std::string, std::set<int>> listeners;
    std::map<std::string, std::set<int>> pendingIgnores;

private:
    template <typename Admit>
    void Deliver(const std::string& cue, const ScriptArgs& values, Admit admit);
    void CallListener(int id, const std::string& cue, const ScriptArgs& values);

    // The names each id listens to and has not been told to ignore all of.
    std::unordered_map<int, std::set<std::string>> cuesOf_;
};

// The one cue manager, made first of start-up's services and deleted last of them: dying objects
// drop their subscriptions through it. Null before and after.
extern CueManager* TheCueManager;

// Whether a raised event reaches this id.
bool IsInActiveContext(int id);
