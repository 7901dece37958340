#pragma once
// Game paths are written Windows-style (".\Resources\Sprites\Ship\Ship.lua"). Backslashes become
// slashes, and a component that does not exist as written is matched without regard to case, so
// a game made on a case-insensitive file system runs unchanged.
// Only regular files are read: a FIFO or a device in place of a game file would block whoever opens
// it, so anything else counts as missing.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// A regular file opened for reading in binary, or nothing (missing, unreadable or not a regular file).
OpenFile OpenRegularFile(const std::string& nativePath);

// The native path for a game path; components that match nothing are kept as written.
std::string NativePath(std::string_view gamePath);
bool FileExists(std::string_view gamePath);  // a regular file (or a link to one)
bool FolderExists(std::string_view gamePath);
// Entry names sorted byte-wise, without "." and ".."; nullopt when the folder cannot be read.
std::optional<std::vector<std::string>> ListFolder(std::string_view gamePath);
std::optional<std::string> ReadFile(std::string_view gamePath);

}  // namespace platform
