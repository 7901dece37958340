// Banks, global variables, background music, category volume, the 3D and linger switches, and the
// sound cues of actors, props and stars. Nothing here reports a failure to the script.
#include "audio/AudioManager.h"
#include "scene/Sprite.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

namespace {

// The returned 0 is the number of results Lua receives, so the script gets no value back, whether
// the bank loaded or not.
int LoadWaveBank(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->LoadWaveBank(args.Text(1));
    return 0;
}

// Does not return before the bank is prepared or the manager has given up waiting, so the game
// stands still meanwhile.
int LoadStreamingWaveBank(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->LoadStreamingWaveBank(args.Text(1));
    return 0;
}

int LoadSoundBank(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->LoadSoundBank(args.Text(1));
    return 0;
}

// Reaches banks loaded through LoadWaveBank only; the manager leaves a streaming bank of that name
// loaded.
int UnloadWaveBank(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->UnloadWaveBank(args.Text(1));
    return 0;
}

int UnloadSoundBank(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->UnloadSoundBank(args.Text(1));
    return 0;
}

int SetAudioVar(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->SetGlobalVariable(args.Text(1), args.Float(2));
    return 0;
}

// A script cannot tell a variable that is 0 from one the engine does not know: both give 0, as
// does a missing audio manager.
int GetAudioVar(lua_State* L) {
    const LuaArgs args(L);
    return PushNumber(L, TheAudioManager ? TheAudioManager->GetGlobalVariable(args.Text(1)) : 0.0);
}

// Takes the bank first and the cue second, the same order as in RegisterAudioCue after its id.
int PlayBGMusic(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->PlayBGMusic(args.Text(1), args.Text(2));
    return 0;
}

int StopBGMusic(lua_State*) {
    if (TheAudioManager) TheAudioManager->StopBGMusic();
    return 0;
}

// Hands the script a string in either case, an empty one without an audio manager.
int GetBGMusicName(lua_State* L) {
    return PushText(L, TheAudioManager ? TheAudioManager->GetBGMusicName() : std::string());
}

int SetVolume(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->SetVolume(args.Text(1), args.Float(2));
    return 0;
}

int Set3DAudioEnabled(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->Set3DAudioEnabled(args.Bool(1));
    return 0;
}

int SetAudioLingerEnabled(lua_State* L) {
    const LuaArgs args(L);
    if (TheAudioManager) TheAudioManager->SetLingerEnabled(args.Bool(1));
    return 0;
}

// Argument 1 is the sprite's id, 2 the bank, 3 the cue. The bank is named only here; the play and
// stop functions below take the id and the cue name. An id that finds no sprite does nothing.
int RegisterAudioCue(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->RegisterCue(args.Text(2), args.Text(3));
    return 0;
}

int PlayAudioCue(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->PlayCue(args.Text(2));
    return 0;
}

// The sound follows the sprite's own position, so the script passes no coordinates. While 3D audio
// is switched off the cue plays flat instead.
int Play3DAudioCue(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->Play3DCue(args.Text(2));
    return 0;
}

int StopAudioCue(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->StopCue(args.Text(2));
    return 0;
}

}  // namespace

// The functions above are local to this file, so this table is the only way they get out to be
// registered. A new function needs its row here, with the name scripts call it by.
std::vector<ScriptFunction> AudioFunctions() {
    return {
        {"LoadWaveBank", Guarded<LoadWaveBank>},
        {"LoadStreamingWaveBank", Guarded<LoadStreamingWaveBank>},
        {"LoadSoundBank", Guarded<LoadSoundBank>},
        {"UnloadWaveBank", Guarded<UnloadWaveBank>},
        {"UnloadSoundBank", Guarded<UnloadSoundBank>},
        {"SetAudioVar", Guarded<SetAudioVar>},
        {"GetAudioVar", Guarded<GetAudioVar>},
        {"PlayBGMusic", Guarded<PlayBGMusic>},
        {"StopBGMusic", Guarded<StopBGMusic>},
        {"GetBGMusicName", Guarded<GetBGMusicName>},
        {"SetVolume", Guarded<SetVolume>},
        {"Set3DAudioEnabled", Guarded<Set3DAudioEnabled>},
        {"SetAudioLingerEnabled", Guarded<SetAudioLingerEnabled>},
        {"RegisterAudioCue", Guarded<RegisterAudioCue>},
        {"PlayAudioCue", Guarded<PlayAudioCue>},
        {"Play3DAudioCue", Guarded<Play3DAudioCue>},
        {"StopAudioCue", Guarded<StopAudioCue>},
    };
}
