// Sound end to end: banks made by the bank builder, played by the real engine on the dummy device
// (and on the disk device, whose output is read back).
#include "tests/e2e/GameRun.h"
#include "tools/BankDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Cue times are real time: the games run until their markers have come and then close, with a
// generous frame bound.
GameOptions UntilClosed() {
    GameOptions options;
    options.frames = 200000;
    options.frameTime = 0.0625;
    options.timeoutSeconds = 120;
    return options;
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void WriteWav(const fs::path& path, const banks::Wave& wave) {
    const banks::Bytes bytes = banks::WavFile(wave);
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}

// The description the bank builder reads: an in-memory and a streaming wave bank, and cues with
// markers, one of them playing from a wave bank the game never loads.
const char* const kDescription = R"(# banks for the audio test
settings AudioMain
variable TestVar 0 -1000 1000
wavebank Waves
wave beep beep.wav
wavebank Stream streaming
wave long long.wav
wavebank Gone
wave beep beep.wav
soundbank Sounds
cue Marked
play Waves beep
marker 100 1
marker 250 2
cue Streamed category Music
play Stream long
marker 50 3
cue Orphan
play Gone beep
marker 10 99
cue Emitted
play Waves beep
marker 200 4
cue Looped
play Waves beep loop forever
marker 0 5 repeat 65535 every 40
)";

// The markers of cues on an actor and on a particle emitter, in time order across the cues; the
// scene-wide stop of another scene ends its looping cue's repeating marker after the first shout.
TEST(Audio, BuilderBanksLoadBothWaysAndTheirMarkersArriveInTimeOrder) {
    const fs::path source = MakeGame({{"banks.txt", kDescription}});
    WriteWav(source / "beep.wav", banks::Tone(440, 400));
    WriteWav(source / "long.wav", banks::Tone(220, 600, 2));
    const fs::path audio = source / "Resources/Audio";
    const std::string command =
        std::string(MAKE_AUDIO_BANKS) + " " + (source / "banks.txt").string() + " " + audio.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::remove(audio / "Gone.xwb");  // the game does not ship it
    EXPECT_TRUE(SaveSolidPng(source / "Resources/Sprites/Overlay/default.png", 1, 1, test_colors::kWhite));
    EXPECT_TRUE(SaveSolidPng(source / "Resources/Sprites/Particle/p.png", 4, 4, test_colors::kWhite));

    WriteText(source / "Resources/main.lua", R"(
ListenForCue(1, "SMarker")
local count = 0
function Play_SMarker(id, value)
  print("SMarker " .. value)
  count = count + 1
  -- The other scene's sounds stop: the looping cue's repeating marker ends with it.
  if value == 5 then StopAllAudioCues(other) end
  if count == 5 then CloseGame() end
end
LoadWaveBank("Waves")
LoadStreamingWaveBank("Stream")
LoadSoundBank("Sounds")
SetAudioVar("TestVar", 0.1)
print("TestVar " .. GetAudioVar("TestVar"))
print("unknown " .. GetAudioVar("Nope") .. " '" .. GetBGMusicName() .. "'")
LoadWaveBank("Nope") LoadStreamingWaveBank("Nope") LoadSoundBank("Nope") UnloadWaveBank("Nope")
UnloadSoundBank("Nope") PlayBGMusic("Nope", "Nope") SetVolume("Nope", 1) SetAudioVar("Nope", 1)
UnloadWaveBank("Stream") -- a streaming bank stays
local scene = NewScene("s")
NewLayer("l", scene)
MakeActiveScene(scene)
local actor = NewActor("", "", scene, "l")
for _, cue in ipairs({"Orphan", "Marked", "Streamed", "Nope"}) do RegisterAudioCue(actor, "Sounds", cue) end
other = NewScene("other")
NewLayer("l", other)
local looper = NewActor("", "", other, "l")
RegisterAudioCue(looper, "Sounds", "Looped")
local system = NewParticleSystem("", "", scene, "l", "sparks")
NewParticleEmitter(system, "e", "p", 4, 4, 20)
RegisterPEAudioCue(system, "e", "Sounds", "Emitted")
PlayPE3DAudioCue(system, "e", "Emitted")
PlayAudioCue(looper, "Looped")
PlayAudioCue(actor, "Orphan") -- its wave bank is not loaded: it does not play, its marker never comes
PlayAudioCue(actor, "Marked")
Play3DAudioCue(actor, "Streamed")
PlayAudioCue(actor, "Nope")
)");
    const GameRun run = RunGame(source, UntilClosed());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "TestVar 0.10000000149012\nunknown 0 ''\nSMarker 5\nSMarker 3\nSMarker 1\nSMarker 4\nSMarker 2\n");
    fs::remove_all(source);
    if (!HasFailure()) fs::remove_all(run.folder);
}

TEST(Audio, StartUpNeedsTheSettingsFileThatTheBuilderMakesInOneCommand) {
    const fs::path game = MakeGame({{"Resources/main.lua", "print('main ran')\n"}});
    const GameRun without = RunGame(game, GameOptions{});
    EXPECT_EQ(without.out, "");
    EXPECT_EQ(without.err,
              "[ERROR] MISSING XACT AUDIO FILES!\n"
              "[ERROR] XACT MANAGER DID NOT INITIALIZE PROPERLY: PLEASE TRY UPDATING DIRECTX OR CONTACT THE "
              "DEVELOPERS!\n");
    const std::string command =
        std::string(MAKE_AUDIO_BANKS) + " settings " + (game / "Resources/Audio/AudioMain.xgs").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const GameRun with = RunGame(game, GameOptions{});
    EXPECT_EQ(with.exitCode, 0);
    EXPECT_EQ(with.out, "main ran\n");
    EXPECT_EQ(with.err, "");
    // No audio device answers: the game starts all the same, on a silent one.
    GameOptions noDevice;
    noDevice.env = {{"SDL_AUDIODRIVER", "nosuchdriver"}};
    const GameRun silent = RunGame(game, noDevice);
    EXPECT_EQ(silent.exitCode, 0);
    EXPECT_EQ(silent.out, "main ran\n");
    EXPECT_EQ(silent.err.find('['), std::string::npos) << silent.err;
    fs::remove_all(silent.folder);
    fs::remove_all(game);
    fs::remove_all(without.folder);
    fs::remove_all(with.folder);
}

// A device that cannot be opened (the disk driver, its file in a folder that does not exist) sends
// the game to the silent device before the engine starts. The engine's own failed start would
// leave it reading and writing memory it has freed, which only valgrind sees: the engine is not
// built with the sanitizers.
TEST(Audio, ADeviceThatCannotBeOpenedLeavesNoFreedMemoryBehind) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "valgrind does not run a sanitizer build";
#endif
    const std::string valgrind = "/usr/bin/valgrind";
    if (!fs::exists(valgrind)) GTEST_SKIP() << "no valgrind";
    const fs::path game = fs::temp_directory_path() / ("proscenium-nodevice-" + std::to_string(getpid()));
    fs::create_directories(game / "Resources/Audio");
    std::ofstream(game / "Resources/main.lua") << "print('main ran')\nMakeActiveScene(NewScene('s'))\n";
    const std::string command =
        std::string(MAKE_AUDIO_BANKS) + " settings " + (game / "Resources/Audio/AudioMain.xgs").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    GameOptions options;
    options.frames = 2;
    options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/nonexistent/proscenium.raw"}};
    options.wrapper = {valgrind, "--error-exitcode=99", "--suppressions=" VALGRIND_SUPPRESSIONS};
    const GameRun run = RunGame(game, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "main ran\n");
    fs::remove_all(game);
    if (!HasFailure()) fs::remove_all(run.folder);
}

// The mean square of each channel of the disk device's output (32-bit floats, stereo) over the
// frames that sound: how much of a tone is mixed before the game has closed varies from run to
// run, its level does not.
std::pair<double, double> ChannelEnergy(const fs::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    std::pair<double, double> energy{0, 0};
    size_t sounding = 0;
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        if (frame[0] == 0 && frame[1] == 0) continue;
        energy.first += frame[0] * frame[0];
        energy.second += frame[1] * frame[1];
        ++sounding;
    }
    if (sounding > 0) energy = {energy.first / sounding, energy.second / sounding};
    return energy;
}

// A game that plays the cue "Tone" (400 ms of a tone of the category Default, whose marker at
// 300 ms ends the game) as `lua` says, on the disk device: the energy of each output channel.
std::pair<double, double> ToneGameEnergy(const std::string& lua,
                                         const std::function<void(banks::Cue&)>& vary = nullptr) {
    const banks::Settings settings = banks::MinimalSettings();
    const banks::WaveBank waves{"Waves", false, {banks::Tone(440, 400)}};
    banks::Cue tone;
    tone.name = "Tone";
    tone.plays = {{"Waves", 0, 0, 0}};
    tone.markers = {{300, 1, 0, 0}};
    if (vary) vary(tone);
    const banks::SoundBank sounds{"Sounds", {tone}};
    const fs::path game = MakeGame({{"Resources/main.lua", R"(
ListenForCue(1, "SMarker")
function Play_SMarker() CloseGame() end
LoadWaveBank("Waves")
LoadSoundBank("Sounds")
)" + lua}});
    fs::create_directories(game / "Resources/Audio");
    EXPECT_TRUE(banks::WriteFile(game / "Resources/Audio/AudioMain.xgs", *banks::BuildSettings(settings)));
    EXPECT_TRUE(banks::WriteFile(game / "Resources/Audio/Waves.xwb", *banks::BuildWaveBank(waves)));
    EXPECT_TRUE(
        banks::WriteFile(game / "Resources/Audio/Sounds.xsb", *banks::BuildSoundBank(sounds, settings, {waves})));
    GameOptions options = UntilClosed();
    const fs::path raw = game / "out.raw";
    options.env = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}};
    const GameRun run = RunGame(game, options);
    EXPECT_EQ(run.exitCode, 0);
    const auto energy = ChannelEnergy(raw);
    fs::remove_all(game);
    fs::remove_all(run.folder);
    return energy;
}

TEST(Audio, A3DCueOnAnActorSoundsOnItsSideOfTheCamera) {
    for (const int side : {-1, 1}) {
        const auto [left, right] = ToneGameEnergy(R"(
local scene = NewScene("s")
NewLayer("l", scene)
MakeActiveScene(scene)
SetCameraPosition(scene, 1000, 500)
local actor = NewActor("", "", scene, "l")
SetPosition(actor, 1000 + )" + std::to_string(300 * side) +
                                                  R"(, 500)
RegisterAudioCue(actor, "Sounds", "Tone")
Play3DAudioCue(actor, "Tone")
)");
        EXPECT_GT(left + right, 0) << "silence";
        if (side < 0) EXPECT_GT(left, 10 * right) << "left " << left << ", right " << right;
        if (side > 0) EXPECT_GT(right, 10 * left) << "left " << left << ", right " << right;
    }
}

// Markers are timed as the engine times a sound's events: once each from the start of the play,
// however often its wave loops; a repeating marker as often as it says, also past the end of its
// wave, which the engine plays on (silent) until the last event. A cue that picks at random sends
// the markers all its sounds have; one picked by a global variable, those of the sound picked. A
// repeating marker every 100 ms is the game's clock.
const char* const kVariedDescription = R"(
settings AudioMain
variable Pick 0 0 100
wavebank Waves
wave beep beep.wav
wave boop boop.wav
soundbank Sounds
cue Clock
play Waves boop loop forever
marker 0 9 repeat 65535 every 100
cue Looping
play Waves boop loop forever
marker 50 1
cue Repeating
play Waves boop
marker 50 2 repeat 3 every 300
cue Varied weight 3
play Waves beep pick shuffle
or Waves boop
pitch 10 200
volume 20 -3 repeat 2 every 10
marker 30 3
variant weight 1
play Waves boop
marker 30 3
cue Picked pick Pick for 0 10
play Waves beep
marker 20 4
variant for 10 20
play Waves boop
marker 20 5
)";

TEST(Audio, VariedCuesPlayAndTheirMarkersComeAsTheEngineTimesThem) {
    const fs::path source = MakeGame({{"banks.txt", kVariedDescription}, {"Resources/main.lua", R"(
ListenForCue(1, "SMarker")
local counts, ticks = {}, 0
function Play_SMarker(id, value)
  if value ~= 9 then counts[value] = (counts[value] or 0) + 1 return end
  ticks = ticks + 1
  if ticks < 25 then return end
  for value = 1, 5 do print(value .. ": " .. (counts[value] or 0)) end
  CloseGame()
end
LoadWaveBank("Waves")
LoadSoundBank("Sounds")
SetAudioVar("Pick", 15)
local actor = NewStar("", "")
for _, cue in ipairs({"Clock", "Looping", "Repeating", "Varied", "Picked"}) do
  RegisterAudioCue(actor, "Sounds", cue)
  PlayAudioCue(actor, cue)
end
)"}});
    WriteWav(source / "beep.wav", banks::Tone(440, 400));
    WriteWav(source / "boop.wav", banks::Tone(660, 200));
    const std::string command = std::string(MAKE_AUDIO_BANKS) + " " + (source / "banks.txt").string() + " " +
                                (source / "Resources/Audio").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const GameRun run = RunGame(source, UntilClosed());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "1: 1\n2: 4\n3: 1\n4: 0\n5: 1\n");
    fs::remove_all(source);
    if (!HasFailure()) fs::remove_all(run.folder);
}

// A sound bank of 65 535 simple cues and one complex cue: the engine keeps their number in 16 bits.
banks::Bytes TooManyCues() {
    const banks::Settings settings = banks::MinimalSettings();
    banks::Cue cue;
    cue.name = "A";
    cue.plays = {{"Waves", 0, 0, 0}};
    const banks::WaveBank waves{"Waves", false, {banks::Tone(440, 100)}};
    const banks::Bytes one = *banks::BuildSoundBank({"S", {cue}}, settings, {waves});
    auto u32At = [&](size_t at) {
        return one[at] | one[at + 1] << 8 | one[at + 2] << 16 | uint32_t{one[at + 3]} << 24;
    };
    const size_t simpleAt = u32At(34);
    banks::Bytes file(one.begin(), one.begin() + simpleAt);
    for (int i = 0; i < 0xFFFF; ++i) file.insert(file.end(), one.begin() + simpleAt, one.begin() + simpleAt + 5);
    const uint32_t complexAt = static_cast<uint32_t>(file.size());
    file.insert(file.end(), one.begin() + simpleAt, one.begin() + simpleAt + 5);
    for (const uint8_t byte : {0xFF, 0xFF, 0xFF, 0xFF, 255, 0, 0, 0, 0, 0}) file.push_back(byte);
    auto patch = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    patch(19, 0xFFFF, 2);  // simple cues
    patch(21, 1, 2);       // complex cues
    patch(38, complexAt, 4);
    patch(42, 0xFFFFFFFF, 4);  // no cue names
    return file;
}

// Each ends as a load that fails or plays nothing: the game runs on and ends by itself.
TEST(Audio, ACueWithoutAWaveAndABankOfTooManyCuesLeaveTheGameRunning) {
    struct Case {
        const char* what;
        std::string description;
        std::function<void(const fs::path&)> write;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a cue without a wave", "settings AudioMain\nsoundbank S\ncue M category Default\n", nullptr,
         "Cue \"M\" plays nothing"},
        {"65 536 cues", "settings AudioMain\n",
         [](const fs::path& audio) { EXPECT_TRUE(banks::WriteFile(audio / "S.xsb", TooManyCues())); },
         "Sound bank not loaded: more than 65535 cues"},
    };
    for (const Case& test : cases) {
        const fs::path game = MakeGame({{"banks.txt", test.description}, {"Resources/main.lua", R"(
LoadSoundBank("S")
local star = NewStar("", "")
RegisterAudioCue(star, "S", "M")
PlayAudioCue(star, "M")
print("played")
)"}});
        const fs::path audio = game / "Resources/Audio";
        const std::string command =
            std::string(MAKE_AUDIO_BANKS) + " " + (game / "banks.txt").string() + " " + audio.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << test.what;
        if (test.write) test.write(audio);
        GameOptions options;
        options.frames = 20;
        options.frameTime = 0.05;
        const GameRun run = RunGame(game, options);
        EXPECT_EQ(run.exitCode, 0) << test.what << "\n" << run.err;
        EXPECT_EQ(run.out, "played\n") << test.what;
        EXPECT_NE(run.err.find(test.message), std::string::npos) << test.what << ": " << run.err;
        fs::remove_all(game);
        if (!HasFailure()) fs::remove_all(run.folder);
    }
}

// The output's energy of a cue of the category Default after a category volume is set: the engine
// scales a category's own sounds by its volume, and a parent's volume does not reach its children.
const char* const kPlayTone = R"(
local star = NewStar("", "")
RegisterAudioCue(star, "Sounds", "Tone")
PlayAudioCue(star, "Tone")
)";

TEST(Audio, ACategoryVolumeActsOnItsOwnSoundsOnly) {
    auto energy = [](const std::string& volumes) {
        const auto [left, right] = ToneGameEnergy(volumes + kPlayTone);
        return left + right;
    };
    const double plain = energy("");
    ASSERT_GT(plain, 0);
    // Amplitude 0.25 is energy 1/16; Global at 0 leaves its child Default as it is.
    const std::vector<std::pair<const char*, double>> cases = {
        {"SetVolume('Global', 0.25)", 1.0},
        {"SetVolume('Default', 0.25)", 1.0 / 16},
        {"SetVolume('Global', 0) SetVolume('Default', 0.25)", 1.0 / 16},
        {"SetVolume('Music', 0)", 1.0},
    };
    for (const auto& [volumes, ratio] : cases) EXPECT_NEAR(energy(volumes) / plain, ratio, ratio / 10) << volumes;
}

// The builder's volume events as the engine plays them: -12 dB is a quarter of the amplitude.
TEST(Audio, AVolumeEventSetsTheLevelInDecibels) {
    // The game ends after the tone has played out.
    auto energy = [](const std::vector<banks::SettingEvent>& settings) {
        const auto [left, right] = ToneGameEnergy(kPlayTone, [&](banks::Cue& cue) {
            cue.plays[0].settings = settings;
            cue.markers[0].atMs = 600;
        });
        return left + right;
    };
    EXPECT_NEAR(energy({{true, 0, -12, 0, 0}}) / energy({}), 1.0 / 16, 1.0 / 64);
}

}  // namespace
