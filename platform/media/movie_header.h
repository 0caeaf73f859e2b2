// Reads the movie header of an MP4 or QuickTime file: the time scale that its times count in, its duration and its
// tracks. Every length is checked against what is left, so no input can read outside its bytes.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct VxMovieHeader {
    struct Track {
        uint32_t id = 0;
        uint64_t duration = 0; // In the movie's time scale.
        std::string handler;   // "vide", "soun", "text"... or empty.
    };

    uint32_t timeScale = 0;
    uint64_t duration = 0;
    std::vector<Track> tracks;
};

// Copies up to `size` bytes from the offset, and answers how many it copied.
using VxMovieByteReader = std::function<size_t(uint64_t offset, void* buffer, size_t size)>;

// Nothing when the bytes hold no valid movie header.
std::optional<VxMovieHeader> VxMovieHeaderRead(const VxMovieByteReader& read, uint64_t size);
std::optional<VxMovieHeader> VxMovieHeaderRead(std::span<const uint8_t> bytes);
std::optional<VxMovieHeader> VxMovieHeaderReadFile(const std::string& path);
