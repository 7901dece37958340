#pragma once
// Small fixtures shared by the unit tests.
#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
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

// PNG files made byte by byte, so a test can declare any size or damage any part.
inline std::string BigEndian32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

inline std::string PngChunk(const std::string& type, const std::string& data) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char c : type + data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return BigEndian32(static_cast<uint32_t>(data.size())) + type + data + BigEndian32(~crc);
}

// `rows` are the filtered scanlines (each led by its filter byte), stored in one uncompressed
// deflate block (so under 64 KiB); `chunks` go between the header and the data (a palette,
// transparency).
inline std::string HandMadePng(uint32_t width, uint32_t height, int bitDepth, int colourType, const std::string& rows,
                               const std::string& chunks = "") {
    const std::string header = BigEndian32(width) + BigEndian32(height) +
                               std::string{static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
    uint32_t a = 1, b = 0;
    for (const char c : rows) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    const auto size = static_cast<uint16_t>(rows.size());
    const std::string stored = std::string{0x78, 0x01, 0x01} + static_cast<char>(size & 0xFF) +
                               static_cast<char>(size >> 8) + static_cast<char>(~size & 0xFF) +
                               static_cast<char>((~size >> 8) & 0xFF) + rows + BigEndian32(b << 16 | a);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + chunks + PngChunk("IDAT", stored) +
           PngChunk("IEND", "");
}
