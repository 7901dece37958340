#pragma once
// Game paths are written Windows-style (".\Resources\Sprites\Ship\Ship.lua"). Backslashes become
// slashes, and a component that does not exist as written is matched without regard to case, so
// a game made on a case-insensitive file system runs unchanged.
#include <cstdint>
// Only regular files are read: a FIFO or a device in place of a game file would block whoever opens
// it, so anything else counts as missing.
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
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
// At most the first `maxBytes` bytes, whatever size the file claims (a /proc file claims 0 and may
// not end).
std::optional<std::string> ReadFile(std::string_view gamePath, size_t maxBytes);

// A whole file mapped read-only into memory, for data used in place (audio banks). Move-only; the
// mapping ends with the object.
class MappedFile {
public:
    // Nothing for a file that cannot be opened, is empty, or is not a regular file.
    static std::optional<MappedFile> Open(std::string_view gamePath);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();
    std::span<const uint8_t> Bytes() const { return {data_, size_}; }

private:
    MappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace platform
