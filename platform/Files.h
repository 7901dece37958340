#pragma once
// Game paths are written Windows-style (".\Resources\Sprites\Ship\Ship.lua"). Backslashes become
// slashes, and a component that does not exist as written is matched without regard to case, so
// a game made on a case-insensitive file system runs unchanged.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The native path for a game path; components that match nothing are kept as written.
std::string NativePath(std::string_view gamePath);
bool FileExists(std::string_view gamePath);  // a regular file
bool FolderExists(std::string_view gamePath);
// Entry names sorted byte-wise, without "." and ".."; nullopt when the folder cannot be read.
std::optional<std::vector<std::string>> ListFolder(std::string_view gamePath);
std::optional<std::string> ReadFile(std::string_view gamePath);

}  // namespace platform
