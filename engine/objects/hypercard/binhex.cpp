/*
 * Turns BinHex text back into a Macintosh file. VxBinHexDecode looks characters up in kValues,
 * packs the 6-bit values into bytes and passes them through VxBinHexExpandRuns before returning.
 * VxBinHexReadFile must be given that expanded result, because its offsets count from the name's
 * length byte. The functions share nothing but the constant table.
 */
#include "engine/objects/hypercard/binhex.h"

#include "engine/objects/hypercard/hc_bytes.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kAlphabet = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
constexpr uint8_t kRunMarker = 0x90;
constexpr uint8_t kNotInAlphabet = 0xFF;

// The inverse of kAlphabet, built at compile time. Real values stay below 64, so kNotInAlphabet
// cannot be mistaken for one.
constexpr std::array<uint8_t, 256> kValues = [] {
    std::array<uint8_t, 256> values{};
    values.fill(kNotInAlphabet);
    for (size_t index = 0; index < kAlphabet.size(); ++index)
        values[uint8_t(kAlphabet[index])] = uint8_t(index);
    return values;
}();

} // namespace

std::vector<uint8_t> VxBinHexDecode(VxBytes text)
{
    std::vector<uint8_t> packed;
    packed.reserve(text.size() / 4 * 3);
    uint8_t group[4];
    size_t count = 0;
    for (const uint8_t character : text) {
        if (character == '\r' || character == '\n')
            continue;
        const uint8_t value = kValues[character];
        if (value == kNotInAlphabet)
            break; // The closing ':', or the end of the text.
        group[count++] = value;
        // Four 6-bit values make three bytes: 1, 2, 3, 4 become 4, 32, 196.
        if (count == 4) {
            packed.push_back(uint8_t(group[0] << 2 | group[1] >> 4));
            packed.push_back(uint8_t(group[1] << 4 | group[2] >> 2));
            packed.push_back(uint8_t(group[2] << 6 | group[3]));
            count = 0;
        }
    }
    return VxBinHexExpandRuns(packed);
}

// A byte followed by the marker and a count stands for that many of it; a count of 0 makes the marker itself literal.
std::vector<uint8_t> VxBinHexExpandRuns(VxBytes packed)
{
    std::vector<uint8_t> output;
    output.reserve(packed.size());
    const size_t size = packed.size();
    // True for a marker with a byte after it, so that the count may be read without another bounds
    // check.
    const auto countAt = [&](size_t index) { return index + 1 < size && packed[index] == kRunMarker; };
    size_t index = 0;
    while (index < size) {
        const uint8_t byte = packed[index];
        if (byte == kRunMarker && index + 1 < size && packed[index + 1] == 0) {
            output.push_back(kRunMarker);
            index += 2;
        } else if (countAt(index + 1) && packed[index + 2] != 0) {
            // The count includes the byte itself: 41 90 05 gives five bytes of 41.
            output.insert(output.end(), size_t{packed[index + 2]}, byte);
            index += 3;
        } else if (countAt(index + 1)) {
            output.push_back(byte);
            index += 3;
            size_t literals = 1;
            // The literal marker can itself be repeated: 41 90 00 90 05 gives 41 and then five of
            // 90. A second 90 00 is one more literal marker, hence the minimum of 2.
            if (countAt(index)) {
                literals = std::max<size_t>(packed[index + 1], 2);
                index += 2;
            }
            output.insert(output.end(), literals, kRunMarker);
        } else {
            output.push_back(byte);
            ++index;
        }
    }
    return output;
}

std::optional<VxBinHexFile> VxBinHexReadFile(VxBytes expanded)
{
    VxHcBytes bytes(expanded);
    const uint8_t nameLength = bytes.u8(0);
    const VxBytes name = bytes.slice(1, nameLength);
    // With a name of 5 bytes the type is at 7, the lengths are at 17 and 21, and the data fork
    // starts at 27.
    const size_t header = 1 + size_t{nameLength} + 1; // And the 0 byte.
    const VxBytes type = bytes.slice(header, 4);
    const uint32_t dataLength = bytes.u32(header + 10);
    const uint32_t resourceLength = bytes.u32(header + 14);
    if (!bytes.ok())
        return std::nullopt;

    VxBinHexFile file{std::string(VxTextOf(name)), std::string(VxTextOf(type)), {}, {}};
    const size_t dataStart = header + 20; // After the header's checksum.
    const VxBytes data = bytes.rest(dataStart).first(std::min<size_t>(dataLength, bytes.rest(dataStart).size()));
    file.dataFork.assign(data.begin(), data.end());
    // Summed in 64 bits, as dataLength can be any 32-bit number. The 2 skips the data fork's
    // checksum.
    const uint64_t resourceStart = uint64_t{dataStart} + dataLength + 2;
    const VxBytes resources = bytes.rest(resourceStart);
    const VxBytes fork = resources.first(std::min<size_t>(resourceLength, resources.size()));
    file.resourceFork.assign(fork.begin(), fork.end());
    return file;
}
