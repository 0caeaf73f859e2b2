// HyperCard stacks assembled field by field, as the format lays them out, for the tests of the import.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

// Bytes at fixed offsets, big-endian, growing as needed.
class Record {
public:
    explicit Record(size_t size = 0) : bytes(size, '\0') {}
    Record& u8(size_t at, uint8_t value);
    Record& u16(size_t at, uint16_t value);
    Record& u32(size_t at, uint32_t value);
    Record& text(size_t at, std::string_view value); // With its 0 byte.
    Record& append(std::string_view more);

    std::string bytes;
};

// A part record: a button (type 1) or a field (type 2).
struct Part {
    int16_t id;
    uint8_t type;
    std::string name;
    std::string script{};
    int16_t top = 10, left = 20, bottom = 39, right = 119;
    uint8_t flagsA = 0, flagsB = 0, style = 0;
    uint16_t iconId = 0;
    int16_t titleWidth = 0;
    int16_t alignment = 0;
    int16_t fontId = 0;
    int16_t textSize = 12;
    uint16_t textStyle = 0;
    int16_t lineHeight = 16;

    std::string record() const;
};

struct Contents {
    int16_t partId; // Negative: a part of the card itself.
    std::string text;
    std::vector<std::pair<uint16_t, uint16_t>> runs{}; // Position, style id.

    std::string entry() const; // Format 2.
};

std::string block(std::string_view type, uint32_t id, Record body);
std::string stackBlock(std::string_view script, uint8_t version = 2, uint16_t width = 640, uint16_t height = 480);
std::string cardBlock(uint32_t id, uint32_t backgroundId, const std::vector<Part>& parts,
                      const std::vector<Contents>& contents, std::string_view name = {}, std::string_view script = {},
                      uint32_t bitmapId = 0, uint8_t flags = 0);
std::string backgroundBlock(uint32_t id, const std::vector<Part>& parts, const std::vector<Contents>& contents,
                            std::string_view name = {}, std::string_view script = {}, uint32_t bitmapId = 0);
// Pages of 6-byte entries; each page ends with an id of 0.
std::string listAndPage(const std::vector<std::pair<uint32_t, bool>>& cards);
// A picture whose image is given as compressed data; no mask.
std::string bitmapBlock(uint32_t id, int16_t top, int16_t left, int16_t bottom, int16_t right,
                        std::string_view compressedImage, std::string_view compressedMask = {});
std::string fontTable(const std::vector<std::pair<int16_t, std::string>>& fonts);
// Entries {style id, font id, text style, text size}.
std::string styleTable(const std::vector<std::vector<int16_t>>& styles);
std::string tail();

// A MacBinary file of type STAK around the forks.
std::string macBinary(std::string_view name, std::string_view dataFork, std::string_view resourceFork = {});

} // namespace hc
