/*
 * Compares the names in the table returned by AllScriptFunctions with a list written out by hand,
 * so that a script function cannot appear, vanish or be renamed unnoticed. The table is walked
 * once: each name goes into a multiset and each entry must carry a function. The multiset is then
 * compared with one built from the list. Adding, removing or renaming a table entry therefore
 * needs the same change in the list. The functions are never called, so what they do, and which
 * arguments they take, is not covered here.
 */
#include "script/ScriptFunctions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The global names scripts may call, by family; a family joins this list when it lands.
TEST(Registration, TheTableHoldsExactlyTheLandedFamiliesOnce) {
    // clang-format off
    const std::vector<std::string> expected = {
        // objects, processes, destruction, random numbers, debug drawing, the window
        "CloseGame", "DeleteGlobalProcess", "DeleteSceneProcess", "DestroyActor", "DestroyParticleSystem",
        "DestroyProp", "DestroyStar", "DisplayMessageBox", "DrawDebug", "GetBoolean", "GetNumber", "GetScript",
        "GetString", "GetType", "NewGlobalProcess", "NewSceneProcess", "Random", "RandomSeed", "SetBoolean",
        "SetGameTitle", "SetNextProcess", "SetNumber", "SetScript", "SetString", "SetType", "ToggleFullScreen",
        // cues
        "IgnoreAllCues", "IgnoreCue", "ListenForCue", "ShoutCue", "WhisperCue",
        // keyboard input
        "AddKey", "PopInput", "PushInput", "RemoveKey",
        // scenes
        "DestroyScene", "GetActiveScene", "MakeActiveScene", "NewScene", "OverlayEnabled", "SceneFadeIn",
        "SceneFadeOut", "SceneFlash", "SceneID", "SetOverlay", "StopAllAudioCues",
        // layers and their lines
        "AddLayerLine", "BringLayerToFront", "ChangeLayerLine", "ChangeLayerLineEnd", "ClearLines", "DestroyLayer",
        "GetLayerSpeed", "NewLayer", "RemoveLayerLine", "SendLayerToBack", "SetLayerSpeed",
        // the camera
        "CameraFollowActor", "CameraFollowLine", "CameraFollowLines", "ConstrainCamera", "GetCameraPosition",
        "ScreenToScene", "SetCameraPosition", "ShakeCamera", "StopCamera",
        // actors, props, stars, sprite definitions and sprites
        "AddAnimation", "CacheAnimation", "GetAnimation", "GetFlip", "GetLastPosition", "GetPosition", "GetSprite",
        "GetSpriteHeading", "GetSpriteRotate", "GetTimeScale", "GetVisible", "IsPropDynamic", "MakePropDynamic",
        "MakePropStatic", "NewActor", "NewProp", "NewStar", "SetAnimation", "SetFlip", "SetPosition", "SetSprite",
        "SetSpriteAccelOnHeading", "SetSpriteColor", "SetSpriteFriction", "SetSpriteFrictionDisabled",
        "SetSpriteHeadingDisabled", "SetSpriteRotate", "SetSpriteRotateByHeading", "SetSpriteRotateDisabled",
        "SetSpriteScale", "SetSpriteScaleDisabled", "SetTimeScale", "SetVisible",
        // the software mouse cursor
        "GetMCPos", "RegisterMCAnimations", "SetMCAnimation", "SetMCColor", "SetMCEnabled", "SetMCLocked", "SetMCPos",
        // motion, following and vectors
        "Follow", "FollowLine", "FollowLines", "GetAcceleration", "GetLerpTime", "GetVelocity", "IsFollowing",
        "ProjectVelocityOnSurfaceNormal", "SetAcceleration", "SetVelocity", "StopFollowing", "VectorReflect",
        // regions
        "DeleteRegion", "GetLayerRegionActive", "InRegion", "InRegionType", "InSpriteRegion", "IsPointInRegionType",
        "IsPointInSpriteRegion", "LayerRegionAddPoint", "NewLayerRegion", "NewSpriteRegion", "SetLayerRegionActive",
        "SetSpriteRegionActive",
        // particle systems and emitters
        "NewParticleEmitter", "NewParticleSystem", "PlayPE3DAudioCue", "PlayPEAudioCue", "RegisterPEAudioCue",
        "SetPEClearFade", "SetPEColorMax", "SetPEColorMin", "SetPEColors", "SetPEEmitFadeDisabled", "SetPEEmitFadeIn",
        "SetPEEmitFadeOut", "SetPEEmitFlash", "SetPEEmitRateMax", "SetPEEmitRateMin", "SetPEEmitRates",
        "SetPEFadeDisabled", "SetPEFadeOut", "SetPEFadeTo", "SetPEFollowActor", "SetPEFollowLine", "SetPEFollowLines",
        "SetPEFollowMC", "SetPEGravityForce", "SetPELifetimeMax", "SetPELifetimeMin", "SetPELifetimes",
        "SetPENewFadeColor", "SetPEParticleSizeMax", "SetPEParticleSizeMin", "SetPEParticleSizes",
        "SetPEParticleTexture", "SetPEPos", "SetPESpawnDirMax", "SetPESpawnDirMin", "SetPESpawnDirections",
        "SetPEStopFollow", "SetPSSwapLayer", "StopPEAudioCue",
        // audio
        "GetAudioVar", "GetBGMusicName", "LoadSoundBank", "LoadStreamingWaveBank", "LoadWaveBank", "Play3DAudioCue",
        "PlayAudioCue", "PlayBGMusic", "RegisterAudioCue", "Set3DAudioEnabled", "SetAudioLingerEnabled", "SetAudioVar",
        "SetVolume", "StopAudioCue", "StopBGMusic", "UnloadSoundBank", "UnloadWaveBank",
        // speech
        "Speak", "SpeakFile",
        // networking
        "NetConnect", "NetConnectionCount", "NetDisconnect", "NetEndHost", "NetExcludeCue", "NetInit", "NetShoutCue",
        "NetShutdown", "NetStartHost", "NetWhisperCue", "UDPBroadcast", "UDPSendTo", "UDPStartListen", "UDPStopListen",
        // GUIs and their controls
        "AddButton", "AddCheckBox", "AddComboBox", "AddEditBox", "AddListBox", "AddPicture", "AddRadioButton",
        "AddSlider", "AddStatic", "ControlGetPosition", "ControlGetSize", "ControlRemove", "ControlSetPosition",
        "ControlSetSize", "GUIEnableKeyboardInput", "GUIEnableMouseInput", "GUIEnableNonUserEvents", "GUISetCaption",
        "GUISetCaptionHeight", "GUISetMinimized", "GUISetPosition", "GUISetSize", "GUISetVisible", "HideGUIs",
        "NewGUI", "PopGUIs", "PushGUIs",
        // GUI textures, colours and drawing
        "CheckBoxSetTexture", "ComboBoxSetTexture", "ControlSetTextColor", "EditBoxSetCaratColor",
        "EditBoxSetTexture", "GUIDrawPolyLine", "GUIDrawRect", "GUIRegisterTexture", "RadioButtonSetTexture",
        "SetButtonBGBlend", "SetButtonFGBlend", "SetButtonTexture", "SetListBoxTexture", "SetPictureBlend",
        "SetPictureFadeEnabled", "SetPictureTexture", "SliderSetTexture",
        // control values, texts and items
        "CheckBoxGetChecked", "CheckBoxSetChecked", "ComboBoxAddLine", "ComboBoxClear", "ComboBoxGetSelected",
        "ComboBoxSetSelected", "ControlFocus", "ControlGetEnabled", "ControlGetVisible", "ControlSetEnabled",
        "ControlSetVisible", "EditBoxClearText", "EditBoxGetText", "EditBoxSetText", "GUIClearFocus",
        "GetListBoxScrollBarWidth", "GetListBoxSelected", "ListBoxAddLine", "ListBoxClear", "ListBoxRemoveLine",
        "ListBoxScrollBarSetVisibility", "ListBoxScrollToBottom", "ListBoxSelect", "ListBoxSort",
        "RadioButtonGetChecked", "RadioButtonSetChecked", "SetButtonText", "SetListBoxScrollBarWidth",
        "SliderGetValue", "SliderSetValue", "StaticSetText",
    };
    // clang-format on
    std::multiset<std::string> registered;
    // Walks the table itself and not the expected list, so entries that nobody listed are
    // collected too. An empty table would pass through the loop without a single check, and only
    // the comparison after it would fail.
    for (const ScriptFunction& function : AllScriptFunctions()) {
        // A multiset keeps repeated names, where a set would merge them and hide a double
        // registration. If "Random" stood in the table twice, it would be counted twice here and
        // once in the expected names, and the comparison would fail.
        registered.insert(function.name);
        // EXPECT rather than ASSERT lets the loop go on after a failure, so one run reports every
        // entry without a function, each by its name, and still reaches the comparison of the
        // names. With ASSERT the first such entry would end the test and hide the rest.
        EXPECT_NE(function.function, nullptr) << function.name;
    }
    // Both sides are sorted by the multiset, so neither the order of the table nor the grouping of
    // the list matters. Equality needs the same names with the same counts: a missing name, an
    // extra one, or a name listed twice in only one of the two makes it fail. Names are compared
    // exactly, including case, so "GetMCPos" and "GetMcPos" would count as one missing and one
    // extra name.
    EXPECT_EQ(registered, std::multiset<std::string>(expected.begin(), expected.end()));
}
