#pragma once
// Small fixtures shared by the unit tests.
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// Collects what is written to standard error (the box lines) while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        char name[] = "/tmp/proscenium-stderr-XXXXXX";
        file_ = mkstemp(name);
        path_ = name;
        saved_ = dup(STDERR_FILENO);
        dup2(file_, STDERR_FILENO);
    }
    ~StderrCapture() {
        Restore();
        std::filesystem::remove(path_);
    }
    std::string Text() {
        Restore();
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(file_);
        saved_ = -1;
    }
    int file_ = -1;
    int saved_ = -1;
    std::string path_;
};

// A game folder in a temporary directory that is the working directory while it lives.
class TempGame {
public:
    explicit TempGame(const std::map<std::string, std::string>& files) {
        char name[] = "/tmp/proscenium-unit-XXXXXX";
        folder_ = mkdtemp(name);
        for (const auto& [relative, contents] : files) {
            const std::filesystem::path path = folder_ / relative;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << contents;
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    ~TempGame() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
