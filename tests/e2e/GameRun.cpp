#include "tests/e2e/GameRun.h"

#include "platform/Image.h"
#include "tools/BankDescription.h"

#include <fcntl.h>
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

std::string FormatSeconds(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

int WaitWithTimeout(pid_t child, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

GameRun RunGame(const fs::path& gameFolder, const GameOptions& options) {
    GameRun run;
    run.folder = FreshFolder();
    fs::copy(gameFolder, run.folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const std::string& fifo : options.fifos) {
        fs::create_directories((run.folder / fifo).parent_path());
        mkfifo((run.folder / fifo).c_str(), 0644);
    }
    const fs::path outPath = run.folder / ".stdout";
    const fs::path errPath = run.folder / ".stderr";

    std::vector<std::string> args = {options.testHost ? PROSCENIUM_TESTHOST : PROSCENIUM_BINARY,
                                     "-quitafterframe:" + std::to_string(options.frames),
                                     "-constantframetime:" + FormatSeconds(options.frameTime), "-noerrormsgboxes"};
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());

    const pid_t child = fork();
    if (child == 0) {
        if (chdir(run.folder.c_str()) != 0) _exit(126);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    run.exitCode = child > 0 ? WaitWithTimeout(child, options.timeoutSeconds) : -1;
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
}
