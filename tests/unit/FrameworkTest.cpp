/*
 * Parses command lines, then drives whole headless runs of the framework and compares what the
 * callbacks logged with an expected list. A typical test sets up callbacks, constructs a
 * HeadlessRun, creates the device if it needs one, posts messages and enters MainLoop, which ends
 * at the frame given by -quitafterframe or at an unconsumed close request. The framework's state
 * belongs to the process, so one run has to end before the next begins. Logs and counters caught
 * by reference are declared before the run, because its destructor still makes device callbacks.
 */
#include "platform/Device.h"
#include "platform/Framework.h"
#include "platform/Image.h"
#include "platform/Messages.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::CommandLine;
using platform::FrameworkCallbacks;
using platform::Message;
namespace msg = platform::msg;
namespace vk = platform::vk;

TEST(CommandLineParsing, OptionsValuesAndWhatIsIgnored) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        CommandLine expected;
    };
    // Starts from a default CommandLine and applies the change, so a row names only the fields
    // that differ. A row whose expected value is {} demands that all compared fields keep their
    // defaults, such as windowed and vertical sync on.
    const auto line = [](auto change) {
        CommandLine result;
        change(result);
        return result;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"full screen", {"-fullscreen"}, line([](CommandLine& c) { c.windowed = false; })},
        {"the last of windowed and full screen wins", {"-fullscreen", "-windowed"}, {}},
        {"sizes", {"-width:1024", "-height:768"}, line([](CommandLine& c) { c.width = 1024, c.height = 768; })},
        {"slash and any case", {"/WIDTH:640", "/Height:480"}, line([](CommandLine& c) {
             c.width = 640, c.height = 480;
         })},
        {"start position, negative too", {"-startx:-10", "-starty:20"}, line([](CommandLine& c) {
             c.startX = -10, c.startY = 20;
         })},
        {"frame time and quitting", {"-constantframetime:0.25", "-quitafterframe:12"}, line([](CommandLine& c) {
             c.constantFrameTime = 0.25, c.quitAfterFrame = 12;
         })},
        {"flags", {"-noerrormsgboxes", "-Automation"}, line([](CommandLine& c) {
             c.noErrorMsgBoxes = c.automation = true;
         })},
        {"device options are accepted and change nothing",
         {"-adapter:1", "-forcehal", "-forceref", "-forcepurehwvp", "-forcehwvp", "-forceswvp", "-nostats",
          "-relaunchmce"},
         {}},
        {"vertical sync turned off", {"-forcevsync:0"}, line([](CommandLine& c) { c.vsync = false; })},
        {"vertical sync on again by a number but 0", {"-forcevsync:0", "-ForceVsync:2"}, {}},
        {"vertical sync on again without a value", {"-forcevsync:0", "-forcevsync"}, {}},
        {"vertical sync with a bad value keeps what it was",
         {"-forcevsync:0", "-forcevsync:off"},
         line([](CommandLine& c) { c.vsync = false; })},
        {"unknown options and plain words", {"-bogus:3", "game.lua", "width:5", "-", "/"}, {}},
        {"bad values are ignored", {"-width:wide", "-height:-5", "-width:12px", "-quitafterframe:", "-startx"}, {}},
        {"a frame time that is no time",
         {"-constantframetime:nan", "-constantframetime:-1", "-constantframetime:x"},
         {}},
    };
    // Fields are compared one at a time so that a failure names the option; a new field of
    // CommandLine needs its own line here to be covered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine parsed = platform::ParseCommandLine(c.args);
        EXPECT_EQ(parsed.windowed, c.expected.windowed);
        EXPECT_EQ(parsed.width, c.expected.width);
        EXPECT_EQ(parsed.height, c.expected.height);
        EXPECT_EQ(parsed.startX, c.expected.startX);
        EXPECT_EQ(parsed.startY, c.expected.startY);
        EXPECT_EQ(parsed.constantFrameTime, c.expected.constantFrameTime);
        EXPECT_EQ(parsed.quitAfterFrame, c.expected.quitAfterFrame);
        EXPECT_EQ(parsed.noErrorMsgBoxes, c.expected.noErrorMsgBoxes);
        EXPECT_EQ(parsed.automation, c.expected.automation);
        EXPECT_EQ(parsed.vsync, c.expected.vsync);
    }
}

// A headless run of the framework: started with a window by the constructor (the device is the
// test's to create), shut down by the destructor.
class HeadlessRun {
public:
    explicit HeadlessRun(std::vector<std::string> args, FrameworkCallbacks callbacks = {}) {
        // The framework gets an argument list like that of main, with the program's name first, so
        // a test passes only its options. The name goes in before the pointers are taken, since
        // inserting may move the strings.
        args.insert(args.begin(), "unit_tests");
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        // By the C convention argv ends in a null pointer that the count leaves out, hence
        // args.size() and not argv.size() below. Both vectors end with this constructor, and so do
        // the pointers.
        argv.push_back(nullptr);
        // Callbacks are in place before start-up, so that nothing it might report goes unheard.
        platform::SetCallbacks(std::move(callbacks));
        platform::Init(static_cast<int>(args.size()), argv.data());
        platform::CreateWindow(u"Framework test");
    }
    // The order matters: Shutdown still reports a lost and a destroyed device, so the callbacks
    // have to be there until it returns. Clearing them afterwards drops the lambdas, which refer
    // to locals of the test that is ending.
    ~HeadlessRun() {
        platform::Shutdown(0);
        platform::SetCallbacks({});
    }
    // Static because the device belongs to the framework and not to this object. The two null
    // arguments leave out the acceptance test and the change of settings.
    static bool CreateDevice() { return platform::CreateDevice(800, 600, true, nullptr, nullptr); }
};

// Callbacks that log every call: "create", "frame 0.25 0.25", a message as "msg 100 41", and so on.
FrameworkCallbacks Logging(std::vector<std::string>& log) {
    FrameworkCallbacks callbacks;
    callbacks.onCreateDevice = [&log] { log.push_back("create"); };
    callbacks.onResetDevice = [&log] { log.push_back("reset"); };
    callbacks.onLostDevice = [&log] { log.push_back("lost"); };
    callbacks.onDestroyDevice = [&log] { log.push_back("destroy"); };
    callbacks.onFrameMove = [&log](double time, float dt) {
        log.push_back("move " + std::to_string(time) + " " + std::to_string(dt));
    };
    callbacks.onFrameRender = [&log](double, float) { log.push_back("render"); };
    return callbacks;
}

// Message and wParam are written in hexadecimal without leading zeros, and lParam is left out:
// pressing A (0x41) gives "msg 100 41". The longest text has 29 characters, well within the
// buffer.
std::string MessageText(const Message& m) {
    char text[48];
    std::snprintf(text, sizeof text, "msg %X %llX", m.msg, static_cast<unsigned long long>(m.wParam));
    return text;
}

TEST(Framework, CallbacksRunInTheirOrderFromDeviceCreationToShutdown) {
    std::vector<std::string> log;
    {
        // The inner block makes the destructor run before the final checks, so that "lost" and
        // "destroy" are in the log by then.
        HeadlessRun run({"-quitafterframe:3", "-constantframetime:0.25"}, Logging(log));
        ASSERT_TRUE(platform::HasWindow());
        EXPECT_TRUE(HeadlessRun::CreateDevice());
        EXPECT_TRUE(platform::device::Exists());
        log.push_back("created");
        platform::MainLoop();
        // Time moves on before onFrameMove is called: the first frame already sees 0.25, and three
        // frames of 0.25 make 0.75.
        EXPECT_EQ(platform::GetTime(), 0.75);
        log.push_back("loop ended");
    }
    EXPECT_FALSE(platform::HasWindow());
    EXPECT_FALSE(platform::device::Exists());
    const std::vector<std::string> expected = {"create",  "reset",
                                               "created", "move 0.250000 0.250000",
                                               "render",  "move 0.500000 0.250000",
                                               "render",  "move 0.750000 0.250000",
                                               "render",  "loop ended",
                                               "lost",    "destroy"};
    EXPECT_EQ(log, expected);
}

// The acceptance test runs before anything is created. When it refuses, neither the settings
// function nor a device callback follows, so the log holds "accept" alone.
TEST(Framework, TheAcceptanceTestSeesTheForcedTextureLimitsAndMayRefuse) {
    struct Case {
        const char* limits;
        bool accept;
        bool square;
        bool powerOfTwo;
    };
    const Case cases[] = {
        {nullptr, true, false, false}, {"square", true, true, false}, {"pow2,square", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits ? c.limits : "none");
        // The limits stay set until CreateDevice has returned and are then removed, so they cannot
        // leak into the next case or another test.
        if (c.limits) setenv("PROSCENIUM_TEXTURE_LIMITS", c.limits, 1);
        std::vector<std::string> log;
        // Declared after log in the loop body and therefore destroyed before it, which the
        // callbacks during shutdown need.
        HeadlessRun run({}, Logging(log));
        platform::DeviceCaps seen;
        platform::DeviceSettings settings;
        const bool created = platform::CreateDevice(
            800, 600, true,
            [&](const platform::DeviceCaps& caps) {
                seen = caps;
                log.push_back("accept");
                return c.accept;
            },
            [&](platform::DeviceSettings& s) {
                settings = s;
                log.push_back("settings");
                return true;
            });
        unsetenv("PROSCENIUM_TEXTURE_LIMITS");
        EXPECT_EQ(created, c.accept);
        EXPECT_EQ(platform::device::Exists(), c.accept);
        // Checked in the refused case too: the capabilities are filled in before the test is
        // asked.
        EXPECT_TRUE(seen.postPixelShaderBlending);
        EXPECT_EQ(seen.squareTexturesOnly, c.square);
        EXPECT_EQ(seen.powerOfTwoTexturesOnly, c.powerOfTwo);
        const std::vector<std::string> accepted = {"accept", "settings", "create", "reset"};
        EXPECT_EQ(log, c.accept ? accepted : std::vector<std::string>{"accept"});
        if (c.accept) {
            EXPECT_EQ(settings.width, 800);
            EXPECT_EQ(settings.height, 600);
            EXPECT_TRUE(settings.windowed);
            EXPECT_FALSE(settings.referenceRasterizer);
        }
    }
}

TEST(Framework, MessagesArriveInOrderBeforeTheNextFrameAndPostingFromTheCallbackIsSafe) {
    std::vector<std::string> log;
    // Stays at 0 outside the callback. If PostMessage delivered at once instead of queueing, the
    // post from inside would enter the callback again at depth 1 and fail the check.
    int depth = 0;
    int frames = 0;
    FrameworkCallbacks callbacks;
    callbacks.onFrameMove = [&](double, float) {
        log.push_back("move");
        // Posted once, from the first frame, to show that a message from a frame callback waits
        // for the round before the second frame.
        if (++frames == 1) platform::PostMessage({msg::Speech, 0, 0});
    };
    callbacks.msgProc = [&](const Message& m) {
        EXPECT_EQ(depth, 0) << "the message callback was entered again";
        ++depth;
        log.push_back(MessageText(m));
        // Posted from inside the callback: handled in a later round, never lost.
        if (m.msg == msg::Socket) platform::PostMessage({msg::Speech, m.wParam + 1, 0});
        --depth;
        return false;
    };
    HeadlessRun run({"-quitafterframe:3"}, std::move(callbacks));
    platform::PostMessage({msg::Socket, 7, 0});
    platform::PostMessage({msg::MouseMove, 0, 0});
    platform::MainLoop();
    // Socket (405) and the mouse move (200) arrive before frame 1. Handling Socket 7 posts Speech
    // 8, which waits until after that frame although it was posted before it, and so comes ahead
    // of the Speech 0 posted by the frame itself. Nothing is left for frame 3.
    EXPECT_EQ(log,
              (std::vector<std::string>{"msg 405 7", "msg 200 0", "move", "msg 406 8", "msg 406 0", "move", "move"}));
}

TEST(Framework, CloseEscapeAndTheirConsumption) {
    struct Case {
        const char* name;
        Message message;
        bool consume;
        int frames;  // -quitafterframe:5 is the limit
    };
    const Case cases[] = {
        {"the close message ends the loop before the next frame", {msg::Close, 0, 0}, false, 1},
        {"Escape closes the window", {msg::KeyDown, vk::Escape, 0x00010001}, false, 1},
        {"a consumed Escape does not", {msg::KeyDown, vk::Escape, 0x00010001}, true, 5},
        {"a consumed close message does not", {msg::Close, 0, 0}, true, 5},
        {"Escape as a system key does not", {msg::SysKeyDown, vk::Escape, 0x20010001}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int frames = 0;
        FrameworkCallbacks callbacks;
        callbacks.onFrameRender = [&](double, float) {
            // Sent while the first frame is drawn, so a count of 1 means that the loop ended
            // before a second frame, and 5 that the message closed nothing and the frame limit was
            // reached.
            if (++frames == 1) platform::PostMessage(c.message);
        };
        // Returning true consumes the message and keeps the framework's own reaction, here the
        // closing, from happening.
        callbacks.msgProc = [&](const Message& m) { return c.consume && m.msg == c.message.msg; };
        HeadlessRun run({"-quitafterframe:5"}, std::move(callbacks));
        platform::MainLoop();
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(Framework, CloseWindowPostsTheCloseMessage) {
    std::vector<std::string> log;
    FrameworkCallbacks callbacks;
    // Asks in every frame, yet one message is logged: the request of frame 1 is delivered before
    // frame 2 and ends the loop. Returning false below leaves the message to the framework.
    callbacks.onFrameMove = [](double, float) { platform::CloseWindow(); };
    callbacks.msgProc = [&log](const Message& m) {
        log.push_back(MessageText(m));
        return false;
    };
    HeadlessRun run({"-quitafterframe:5"}, std::move(callbacks));
    platform::MainLoop();
    EXPECT_EQ(log, std::vector<std::string>{"msg 10 0"});
}

// Frames go on during a pause, but with a step of 0 and the time standing still. The press sent in
// frame 1 acts from frame 2 on, and the one sent in frame 3 from frame 4 on, so the times read
// 0.5, 0.5, 0.5, 1.0, 1.5.
TEST(Framework, PauseStopsTimeUntilPressedAgain) {
    std::vector<float> dts;
    std::vector<double> times;
    FrameworkCallbacks callbacks;
    callbacks.onFrameMove = [&](double time, float dt) {
        dts.push_back(dt);
        times.push_back(time);
        // Pause pressed after frame 1, an auto-repeat after frame 2 (ignored), pressed again after frame 3.
        if (dts.size() == 1) platform::PostMessage({msg::KeyDown, vk::Pause, 0x00450001});
        // This lParam differs from the other two in bit 0x40000000, which says that the key was
        // already down. Were it taken as a new press, time would run again in frame 3.
        if (dts.size() == 2) platform::PostMessage({msg::KeyDown, vk::Pause, 0x40450001});
        if (dts.size() == 3) platform::PostMessage({msg::KeyDown, vk::Pause, 0x00450001});
    };
    HeadlessRun run({"-quitafterframe:5", "-constantframetime:0.5"}, std::move(callbacks));
    platform::MainLoop();
    EXPECT_EQ(dts, (std::vector<float>{0.5f, 0.0f, 0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(times, (std::vector<double>{0.5, 0.5, 0.5, 1.0, 1.5}));
}

// At 0.25 seconds a frame, four frames fill a second. The rate is 0 until the first second is
// complete, becomes visible as 4 in the move of frame 5, and then holds between counts.
TEST(Framework, FramesPerSecondAreCountedOverEachSecond) {
    std::vector<float> rates;
    FrameworkCallbacks callbacks;
    callbacks.onFrameMove = [&](double, float) { rates.push_back(platform::GetFPS()); };
    HeadlessRun run({"-quitafterframe:10", "-constantframetime:0.25"}, std::move(callbacks));
    platform::MainLoop();
    EXPECT_EQ(rates, (std::vector<float>{0, 0, 0, 0, 4, 4, 4, 4, 4, 4}));
}

TEST(Framework, AltEnterTogglesFullScreenThroughADeviceReset) {
    std::vector<std::string> log;
    FrameworkCallbacks callbacks = Logging(log);
    // Frame entries would only clutter the log here, so the move callback does nothing. The render
    // callback is empty altogether, which the loop has to bear.
    callbacks.onFrameMove = [](double, float) {};
    callbacks.onFrameRender = nullptr;
    HeadlessRun run({"-quitafterframe:2"}, std::move(callbacks));
    ASSERT_TRUE(HeadlessRun::CreateDevice());
    EXPECT_TRUE(platform::IsWindowed());
    // Drops the "create" and "reset" of the first creation, leaving only what the toggle causes.
    log.clear();
    platform::PostMessage({msg::SysKeyDown, vk::Return, 0x201C0001});
    // If the repeat counted, the window would be back where it began and the log would hold two
    // pairs of entries.
    platform::PostMessage({msg::SysKeyDown, vk::Return, 0x601C0001});  // its auto-repeat changes nothing
    platform::MainLoop();
    EXPECT_FALSE(platform::IsWindowed());
    EXPECT_EQ(log, (std::vector<std::string>{"lost", "reset"}));
    // The direct call needs no message and no running loop: the mode has changed when it returns.
    platform::ToggleFullScreen();
    EXPECT_TRUE(platform::IsWindowed());
}

// The state is read inside the callback, so the test also shows that a message is taken into
// account before it is handed out: A is already down in the message that reports its press, and up
// in the one for its release.
TEST(Framework, KeyStateIsWhatTheMessagesReported) {
    std::vector<std::string> log;
    FrameworkCallbacks callbacks;
    callbacks.msgProc = [&log](const Message& m) {
        log.push_back(MessageText(m) + (platform::IsKeyDown('A') ? " A down" : "") +
                      (platform::IsKeyDown(vk::LButton) ? " L down" : "") +
                      (platform::IsKeyToggled(vk::Capital) ? " caps" : ""));
        return false;
    };
    HeadlessRun run({"-quitafterframe:1"}, std::move(callbacks));
    // The toggle state at the start comes from the session, and the expected log only holds if it
    // is off.
    const bool capsAtStart = platform::IsKeyToggled(vk::Capital);
    ASSERT_FALSE(capsAtStart) << "Caps Lock is on in this session";
    for (const Message& m : std::vector<Message>{{msg::KeyDown, 'A', 0},
                                                 {msg::KeyUp, 'A', 0},
                                                 {msg::LButtonDown, platform::mk::LButton, 0},
                                                 {msg::LButtonUp, 0, 0},
                                                 {msg::KeyDown, vk::Capital, 0},
                                                 {msg::KeyDown, vk::Capital, 0x40000000},
                                                 {msg::KeyUp, vk::Capital, 0},
                                                 {msg::KeyDown, vk::Capital, 0},
                                                 {msg::KeyUp, vk::Capital, 0}}) {
        platform::PostMessage(m);
    }
    platform::MainLoop();
    // Caps Lock switches on at the first press, is unmoved by the repeat (0x40000000) and by the
    // release, and switches off at the second press. The left button is reported by mouse messages
    // but asked for by its key code.
    EXPECT_EQ(log, (std::vector<std::string>{"msg 100 41 A down", "msg 101 41", "msg 201 1 L down", "msg 202 0",
                                             "msg 100 14 caps", "msg 100 14 caps", "msg 101 14 caps", "msg 100 14",
                                             "msg 101 14"}));
    // Codes outside the key table answer false instead of reading beyond it.
    EXPECT_FALSE(platform::IsKeyDown(-1));
    EXPECT_FALSE(platform::IsKeyToggled(100000));
}

TEST(Framework, RequestedFramesAreCapturedAsPng) {
    const TempGame game(std::map<std::string, std::string>{});
    const std::string folder = (game.Folder() / "shots").string();
    // The value is a list of frame numbers, a colon and the target folder. It is removed again
    // before the loop runs, so the framework has to read it while starting up.
    setenv("PROSCENIUM_CAPTURE", ("2,3:" + folder).c_str(), 1);
    int frame = 0;
    FrameworkCallbacks callbacks;
    // Each frame gets a colour of its own, 0xFF102031 for the first and 0xFF102032 for the second,
    // so a picture shows which frame it was taken from.
    callbacks.onFrameRender = [&frame](double, float) { platform::device::Clear(0xFF102030 + ++frame); };
    HeadlessRun run({"-quitafterframe:3"}, std::move(callbacks));
    unsetenv("PROSCENIUM_CAPTURE");
    ASSERT_TRUE(HeadlessRun::CreateDevice());
    platform::MainLoop();
    EXPECT_FALSE(std::filesystem::exists(folder + "/frame-1.png"));
    for (const int captured : {2, 3}) {
        const auto image = platform::LoadImage(folder + "/frame-" + std::to_string(captured) + ".png");
        ASSERT_TRUE(image) << "frame " << captured;
        EXPECT_EQ(image->width, 800);
        EXPECT_EQ(image->height, 600);
        // The first and the last pixel together show that the frame was covered from corner to
        // corner.
        EXPECT_EQ(image->pixels.front(), 0xFF102030u + captured);
        EXPECT_EQ(image->pixels.back(), 0xFF102030u + captured);
    }
}

TEST(Framework, WindowTextDisplayAndMediaFiles) {
    const TempGame game(std::map<std::string, std::string>{{"Media/Thing.txt", "x"}});
    HeadlessRun run({});
    EXPECT_EQ(platform::GetWindowText(), u"Framework test");
    // The last character lies beyond 16 bits and takes two UTF-16 units, which have to survive the
    // round trip as a pair.
    platform::SetWindowText(u"Titre \u00e9t\u00e9 \U0001F600");
    EXPECT_EQ(platform::GetWindowText(), u"Titre \u00e9t\u00e9 \U0001F600");
    EXPECT_FALSE(platform::HasDisplay()) << "offscreen is no display";
    // The answer has the spelling on disk, not the one asked for.
    EXPECT_EQ(platform::FindMediaFile("media\\thing.txt"), "Media/Thing.txt");
    EXPECT_EQ(platform::FindMediaFile("Media/Missing.txt"), std::nullopt);
    EXPECT_EQ(platform::FindMediaFile(""), std::nullopt);
}

// The option asks for waiting, but with no display there is nothing to wait for.
TEST(Framework, HeadlessPresentsNeverWaitForVerticalSync) {
    HeadlessRun run({"-forcevsync:1"});
    ASSERT_TRUE(HeadlessRun::CreateDevice());
    EXPECT_FALSE(platform::WaitsForVerticalSync());
}

TEST(Framework, SimulatedDeviceLossReleasesAndRebuilds) {
    std::vector<std::string> log;
    HeadlessRun run({}, Logging(log));
    platform::SimulateDeviceLostAndReset();  // no device yet: nothing to lose
    ASSERT_TRUE(HeadlessRun::CreateDevice());
    platform::SimulateDeviceLostAndReset();
    // A loss keeps the device: "lost" and "reset" come without "destroy" or another "create". The
    // check is made while the run still lives, before shutdown adds its own entries.
    EXPECT_EQ(log, (std::vector<std::string>{"create", "reset", "lost", "reset"}));
}

TEST(Framework, ATextureOutlivingItsDeviceIsHarmless) {
    const uint32_t texel = 0xFFFFFFFF;
    // Declared outside both blocks so that it survives the first device and meets the second.
    std::unique_ptr<platform::Texture> texture;
    {
        HeadlessRun run({});
        ASSERT_TRUE(HeadlessRun::CreateDevice());
        texture = std::make_unique<platform::Texture>(1, 1, &texel);
        EXPECT_NE(texture->Handle(), 0u);
    }
    {
        HeadlessRun run({});
        ASSERT_TRUE(HeadlessRun::CreateDevice());
        platform::device::SetTexture(texture.get());  // made on the old device: drawn as no texture
        texture->Fill(&texel);
        // Destroyed while it is still the texture set on the new device. A texture made afterwards
        // must get a working handle all the same.
        texture.reset();
        const platform::Texture fresh(1, 1, &texel);
        EXPECT_NE(fresh.Handle(), 0u);
    }
}

// Positions are given and read back in the 800 x 600 logical screen. At 1600 x 1200 a point is
// doubled on its way to the window; at 1000 x 600 the scale stays 1 and bars of 100 shift it, so
// 123 lies at 223. Both corners are tried because rounding or a wrong bar would show there first.
TEST(Framework, TheCursorIsPlacedOnTheLogicalScreenWhateverTheWindowSize) {
    struct Case {
        const char* width;
        const char* height;
    };
    // The same size, twice the size, and wider with bars left and right.
    for (const Case& c : {Case{"800", "600"}, Case{"1600", "1200"}, Case{"1000", "600"}}) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        HeadlessRun run({std::string("-width:") + c.width, std::string("-height:") + c.height});
        ASSERT_TRUE(HeadlessRun::CreateDevice());
        for (const platform::Point point :
             {platform::Point{0, 0}, platform::Point{123, 456}, platform::Point{799, 599}}) {
            platform::SetCursorPos(point);
            const platform::Point cursor = platform::GetCursorPos();
            EXPECT_EQ(cursor.x, point.x);
            EXPECT_EQ(cursor.y, point.y);
        }
    }
}

TEST(Framework, TheClipboardHoldsUtf16) {
    HeadlessRun run({});
    const std::u16string text = u"caf\u00e9 \U0001F600 \u4e2d";
    EXPECT_TRUE(platform::SetClipboardText(text));
    EXPECT_EQ(platform::GetClipboardText(), text);
}

// The death-test style that starts the test binary afresh: a process whose video system never ran.
TEST(Framework, WithoutTheVideoSystemTheClipboardReportsFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so its verdict can only come back as the exit code: 0
    // when both the writing and the reading reported failure.
    EXPECT_EXIT(
        {
            const bool failed = !platform::SetClipboardText(u"lost") && !platform::GetClipboardText();
            std::exit(failed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
