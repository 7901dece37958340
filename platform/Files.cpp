#include "platform/Files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace platform {
namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

// A broken symlink still counts as existing: it is the entry the game names.
bool EntryExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The byte-wise smallest entry of the folder that equals the name without regard to case, so the
// choice does not depend on the order the file system lists entries in.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, std::string_view name) {
    std::optional<std::string> best;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (EqualIgnoringCase(entry, name) && (!best || entry < *best)) best = std::move(entry);
    }
    return best;
}

std::string Slashed(std::string_view gamePath) {
    std::string path(gamePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

std::string NativePath(std::string_view gamePath) {
    const std::string path = Slashed(gamePath);
    std::string result;
    fs::path folder = ".";
    // Below a component that matches nothing nothing can exist either, so matching stops there.
    bool matching = true;
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t slash = path.find('/', start);
        std::string component = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!first) result += '/';
        if (component.empty()) {
            if (first) folder = "/";
        } else {
            // "." and ".." exist in every folder, so they are never matched.
            if (matching && !EntryExists(folder / component)) {
                if (auto match = FindIgnoringCase(folder, component)) {
                    component = std::move(*match);
                } else {
                    matching = false;
                }
            }
            folder /= component;
        }
        result += component;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return result;
}

bool FileExists(std::string_view gamePath) {
    std::error_code error;
    return fs::is_regular_file(NativePath(gamePath), error);
}

bool FolderExists(std::string_view gamePath) {
    std::error_code error;
    return fs::is_directory(NativePath(gamePath), error);
}

std::optional<std::vector<std::string>> ListFolder(std::string_view gamePath) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(NativePath(gamePath), error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    if (error) return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

OpenFile OpenRegularFile(const std::string& nativePath) {
    // Without O_NONBLOCK opening a FIFO waits for a writer; on a regular file the flag changes
    // nothing. The type is checked on what was opened, so the file cannot be swapped in between.
    const int descriptor = open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat info {};
    OpenFile file;
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) file.reset(fdopen(descriptor, "rb"));
    if (!file) close(descriptor);
    return file;
}

std::optional<std::string> ReadFile(std::string_view gamePath) { return ReadFile(gamePath, SIZE_MAX); }

std::optional<std::string> ReadFile(std::string_view gamePath, size_t maxBytes) {
    const OpenFile file = OpenRegularFile(NativePath(gamePath));
    if (!file) return std::nullopt;
    std::string contents;
    char buffer[65536];
    while (contents.size() < maxBytes) {
        const size_t read = std::fread(buffer, 1, std::min(sizeof buffer, maxBytes - contents.size()), file.get());
        if (read == 0) break;
        contents.append(buffer, read);
    }
    if (std::ferror(file.get())) return std::nullopt;
    return contents;
}

std::optional<MappedFile> MappedFile::Open(std::string_view gamePath) {
    const int file = open(NativePath(gamePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    struct stat info {};
    void* data = MAP_FAILED;
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, file, 0);
    close(file);  // the mapping stays without the descriptor
    if (data == MAP_FAILED) return std::nullopt;
    return MappedFile(static_cast<const uint8_t*>(data), static_cast<size_t>(info.st_size));
}

MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        if (data_) munmap(const_cast<uint8_t*>(data_), size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (data_) munmap(const_cast<uint8_t*>(data_), size_);
}

}  // namespace platform
