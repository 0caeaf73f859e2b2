// BinHex 4.0: Macintosh files as text, with both forks and a header that names the file.

#pragma once

#include "foundation/bytes.h"

#include <optional>
#include <string>
#include <vector>

struct VxBinHexFile {
    std::string name;
    std::string type; // Four characters.
    std::vector<uint8_t> dataFork;
    std::vector<uint8_t> resourceFork;
};

// The bytes that the characters stand for, from after the opening ':' up to the closing one, and with the runs
// expanded. Line ends may fall anywhere; anything else outside the alphabet ends the text.
std::vector<uint8_t> VxBinHexDecode(VxBytes text);
std::vector<uint8_t> VxBinHexExpandRuns(VxBytes packed);
// The header and the forks. Absent when the header is incomplete; a fork that is cut short keeps what there is.
// The checksums are not looked at.
std::optional<VxBinHexFile> VxBinHexReadFile(VxBytes expanded);
