/*
 * Makes throwaway game folders and runs the program on a copy of one as a child process, through
 * POSIX calls. StartGame copies the folder, forks and redirects both output streams into files
 * inside the copy; WaitForOutput polls those files while the child runs, and WaitForGame reaps it
 * and reads them. RunGame chains start and wait, and RunCapturing adds the loading of frame images
 * and the clean-up. The StartedGame value carries the pid, folder and deadline between these
 * steps, so several games can run side by side.
 */
#include "tests/e2e/GameRun.h"

#include "platform/Image.h"
#include "tools/BankDescription.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the X's in place and creates the folder, so parallel runs never share one. An
// empty path means it failed.
fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "proscenium-e2e-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stream prints up to six significant digits without trailing zeros: 0.25 becomes "0.25" and
// 0.015625 stays exact.
std::string FormatSeconds(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// Polls every 5 ms instead of blocking, so that the deadline can be enforced. The peak memory is
// set only when the child ended by itself.
int WaitUntil(pid_t child, std::chrono::steady_clock::time_point deadline, long& peakResidentKb) {
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // The killed child must still be reaped, or it would stay a zombie.
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    peakResidentKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Without reaping it, so WaitForGame still collects its status.
bool Ended(pid_t child) {
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 while the child is still running; si_pid then stays 0,
    // so the pid comparison tells the two cases apart.
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

}  // namespace

fs::path MakeGame(const std::map<std::string, std::string>& files) {
    const fs::path folder = FreshFolder();
    for (const auto& [relative, contents] : files) {
        const fs::path path = folder / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    return folder;
}

bool SaveAudioSettings(const fs::path& game) {
    std::error_code error;
    fs::create_directories(game / "Resources/Audio", error);
    return banks::WriteFile(game / "Resources/Audio/AudioMain.xgs", *banks::BuildSettings(banks::MinimalSettings()));
}

bool SaveSolidPng(const fs::path& file, int width, int height, uint32_t color) {
    platform::Image image{width, height, {}};
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), color);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    return platform::SavePng(image, file.string());
}

StartedGame StartGame(const fs::path& gameFolder, const GameOptions& options) {
    StartedGame game;
    game.folder = FreshFolder();
    // The clock starts before the copy, so copying time counts towards the timeout.
    game.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    // Links are copied as links: a game can be handed a large sparse file that is not copied.
    fs::copy(gameFolder, game.folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks);
    // Made in the copy only. mkfifo does not replace an existing file, so the game must not
    // already hold one at that path.
    for (const std::string& fifo : options.fifos) {
        fs::create_directories((game.folder / fifo).parent_path());
        mkfifo((game.folder / fifo).c_str(), 0644);
    }
    const fs::path outPath = game.folder / ".stdout";
    const fs::path errPath = game.folder / ".stderr";

    // The wrapper comes first, so argv[0] is the wrapper when there is one and the program
    // otherwise.
    std::vector<std::string> args = options.wrapper;
    args.insert(args.end(), {options.testHost ? PROSCENIUM_TESTHOST : PROSCENIUM_BINARY,
                             "-quitafterframe:" + std::to_string(options.frames),
                             "-constantframetime:" + FormatSeconds(options.frameTime), "-noerrormsgboxes"});
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());

    const pid_t child = fork();
    if (child == 0) {
        // The child leaves with _exit, which skips the exit handlers and buffered output inherited
        // from the test process. A failed chdir shows as exit code 126, a failed exec as 127.
        if (chdir(game.folder.c_str()) != 0) _exit(126);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Set after the two SDL drivers, so a test's own value for either one wins.
        for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    game.pid = child;
    return game;
}

std::string OutputSoFar(const StartedGame& game) { return ReadAll(game.folder / ".stdout"); }

bool WaitForOutput(const StartedGame& game, const std::string& text, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (OutputSoFar(game).find(text) != std::string::npos) return true;
        if (game.pid <= 0 || Ended(game.pid)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Reads once more, since the game may have written the text between the last read and its end.
    return OutputSoFar(game).find(text) != std::string::npos;
}

// Reaps the child, so call it once for each started game.
GameRun WaitForGame(const StartedGame& game) {
    GameRun run;
    run.folder = game.folder;
    run.exitCode = game.pid > 0 ? WaitUntil(game.pid, game.deadline, run.peakResidentKb) : -1;
    run.out = ReadAll(game.folder / ".stdout");
    run.err = ReadAll(game.folder / ".stderr");
    return run;
}

CapturedRun RunCapturing(const fs::path& game, int frames, const std::vector<int>& capture, bool testHost) {
    // Beside the game folder, not in it, so the shots are not part of what is copied. Frames 1 and
    // 2 of /tmp/g give "1,2:/tmp/g-shots".
    const fs::path shots = game.string() + "-shots";
    std::string list;
    for (int frame : capture) list += (list.empty() ? "" : ",") + std::to_string(frame);
    GameOptions options;
    options.frames = frames;
    options.testHost = testHost;
    if (!capture.empty()) options.env["PROSCENIUM_CAPTURE"] = list + ":" + shots.string();
    CapturedRun result{RunGame(game, options), {}};
    for (int frame : capture) {
        auto image = platform::LoadImage((shots / ("frame-" + std::to_string(frame) + ".png")).string());
        // A frame without a readable image is left out of the map, which PixelAt reports as 0.
        if (image) result.frames[frame] = std::move(*image);
    }
    fs::remove_all(shots);
    fs::remove_all(result.run.folder);
    fs::remove_all(game);
    return result;
}

uint32_t PixelAt(const CapturedRun& captured, int frame, int x, int y) {
    const auto found = captured.frames.find(frame);
    if (found == captured.frames.end()) return 0;
    const platform::Image& image = found->second;
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// The count rises before `at` is looked up, so the first update is frame 1 and cues handled while
// the main script still loads print 0. `report` drops the receiver's id, and ipairs stops at the
// first nil value.
const char* const kFrameCounterLua = R"(
frame = 0
function Counter_Init(id) end
function Counter_Update(id, dt)
  frame = frame + 1
  if at and at[frame] then at[frame]() end
end
NewGlobalProcess("Counter", "")
function report(name)
  return function(id, ...)
    local line = frame .. " " .. name
    for _, v in ipairs({...}) do line = line .. " " .. tostring(v) end
    print(line)
  end
end
)";

GameRun RunGame(const fs::path& gameFolder, const GameOptions& options) {
    return WaitForGame(StartGame(gameFolder, options));
}
