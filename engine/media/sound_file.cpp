/*
 * Recognises a sound file by its leading tags, takes out its samples with their layout, and builds
 * a playable .snd image from them. VxSoundFileRead picks a parser, which reads the header through
 * the bounds-checked VxSoundReader. Each parser fills a copy of the caller's samples and moves it
 * back only on success, so a failure halfway changes nothing. VxSoundImageCreate first converts
 * WAV-style samples in place, then puts a 24-byte header before them.
 */
#include "engine/media/sound_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Every read is checked against the end of the file in 64 bits, so no size in a header can wrap.
class VxSoundReader {
public:
    explicit VxSoundReader(std::span<const uint8_t> file) : m_file(file) {}

    bool has(uint64_t offset, uint64_t length) const
    {
        // The offset is tested first so that the subtraction cannot go below zero, and offset +
        // length is never formed. In a file of 100 bytes, 4 bytes at 96 pass and 4 bytes at 97 do
        // not.
        return offset <= m_file.size() && length <= m_file.size() - offset;
    }
    // The array length of 5 counts the terminating zero of a four-letter literal; only the four
    // letters are compared.
    bool tagAt(uint64_t offset, const char (&tag)[5]) const
    {
        return has(offset, 4) && std::memcmp(m_file.data() + offset, tag, 4) == 0;
    }
    std::optional<uint32_t> big32(uint64_t offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        const uint8_t* bytes = m_file.data() + offset;
        return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
    }
    std::optional<uint16_t> big16(uint64_t offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return static_cast<uint16_t>(m_file[offset] << 8 | m_file[offset + 1]);
    }
    std::optional<uint32_t> little32(uint64_t offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        const uint8_t* bytes = m_file.data() + offset;
        return uint32_t{bytes[3]} << 24 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[1]} << 8 | bytes[0];
    }
    std::optional<uint16_t> little16(uint64_t offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return static_cast<uint16_t>(m_file[offset + 1] << 8 | m_file[offset]);
    }
    // Makes no check of its own: the caller must already know that the range lies inside the file.
    std::vector<uint8_t> bytes(uint64_t offset, uint64_t length) const
    {
        return {m_file.begin() + static_cast<ptrdiff_t>(offset),
                m_file.begin() + static_cast<ptrdiff_t>(offset + length)};
    }
    // An 80-bit IEEE extended number, as AIFF keeps its rate.
    std::optional<double> extended(uint64_t offset) const
    {
        if (!has(offset, 10))
            return std::nullopt;
        const uint8_t* bytes = m_file.data() + offset;
        // The sign bit is masked off and the bias of 16383 removed. For 44100 the first two bytes
        // are 40 0E, which give 16398 - 16383 = 15.
        const int exponent = ((bytes[0] & 0x7F) << 8 | bytes[1]) - 16383;
        uint64_t mantissa = 0;
        for (int index = 2; index < 10; ++index)
            mantissa = mantissa << 8 | bytes[index];
        // The mantissa holds its leading one explicitly in bit 63, hence the 63. For 44100 it is
        // 44100 * 2^48, and scaling by 15 - 63 = -48 gives 44100 back.
        const double value = std::ldexp(static_cast<double>(mantissa), exponent - 63);
        return bytes[0] & 0x80 ? -value : value;
    }
    uint64_t size() const { return m_file.size(); }

private:
    std::span<const uint8_t> m_file;
};

uint16_t rateFrom(double rate)
{
    // Written as a negation so that NaN is refused too. The upper bound keeps the cast to 32 bits
    // defined; the second cast then keeps the low 16 bits, so 96000 becomes 30464.
    if (!(rate > 0) || rate >= 4294967296.0)
        return 0;
    return static_cast<uint16_t>(static_cast<uint32_t>(rate));
}

// The length field at offset 8 is not consulted: the samples run from the data offset to the end
// of the file.
bool readSun(const VxSoundReader& file, VxSoundSamples& sound)
{
    const std::optional<uint32_t> offset = file.big32(4), encoding = file.big32(12), rate = file.big32(16),
                                  channels = file.big32(20);
    // An offset equal to the file size passes and gives a sound without samples.
    if (!offset || !encoding || !rate || !channels || *offset > file.size())
        return false;
    VxSoundSamples read = sound;
    read.rate = static_cast<uint16_t>(*rate);
    read.channels = static_cast<uint16_t>(*channels);
    switch (*encoding) {
    case 0:
    case 1: read.sampleSize = 1, read.format = VxAudioClipSampleFormat::MuLaw; break;
    case 2: read.sampleSize = 1; break;
    case 3: read.sampleSize = 2; break;
    case 4: read.sampleSize = 3; break;
    case 5: read.sampleSize = 4; break; // 32-bit linear, the size that playing writes back as 5.
    // An unlisted encoding is no failure; the sample size and format stay as the caller had them.
    default: break;
    }
    read.bytes = file.bytes(*offset, file.size() - *offset);
    sound = std::move(read);
    return true;
}

bool readAiff(const VxSoundReader& file, VxSoundSamples& sound)
{
    VxSoundSamples read = sound;
    // Chunks start after the 12 bytes of form tag, size and type. A file without an SSND chunk
    // ends in the failure below, when the next chunk header lies past the end.
    for (uint64_t chunk = 12;;) {
        const std::optional<uint32_t> size = file.big32(chunk + 4);
        if (!size || !file.has(chunk + 8, *size))
            return false;
        if (file.tagAt(chunk, "COMM")) {
            const std::optional<uint16_t> channels = file.big16(chunk + 8), bits = file.big16(chunk + 14);
            const std::optional<double> rate = file.extended(chunk + 16);
            // The fields read above span 18 bytes of the chunk, up to the end of the ten-byte
            // rate. A shorter chunk would have lent them bytes of its neighbour.
            if (*size < 18 || !channels || !bits || !rate)
                return false;
            read.channels = *channels;
            read.sampleSize = *bits / 8;
            read.rate = rateFrom(*rate);
        } else if (file.tagAt(chunk, "SSND")) {
            if (*size < 8)
                return false;
            // The samples follow two 32-bit fields at the head of the chunk, so they start 16
            // bytes from its tag and are 8 fewer than its size. Reading stops here, so a COMM
            // chunk counts only if it came earlier.
            read.bytes = file.bytes(chunk + 16, *size - 8);
            sound = std::move(read);
            return true;
        }
        // An odd chunk is padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14. The
        // sum is taken in 64 bits, so a huge size cannot wrap round and loop.
        chunk += 8 + uint64_t{*size} + (*size & 1);
    }
}

bool readWave(const VxSoundReader& file, VxSoundSamples& sound)
{
    VxSoundSamples read = sound;
    // Samples are taken only once their layout is known: a data chunk before the fmt chunk is
    // passed over, and so is a second fmt chunk.
    bool hasFormat = false;
    for (uint64_t chunk = 12;;) {
        const std::optional<uint32_t> size = file.little32(chunk + 4);
        if (!size || !file.has(chunk + 8, *size))
            return false;
        if (!hasFormat && file.tagAt(chunk, "fmt ")) {
            // The rate field has 32 bits; reading 16 of them at its little-endian start gives the
            // low half, as rateFrom does for AIFF.
            const std::optional<uint16_t> channels = file.little16(chunk + 10), rate = file.little16(chunk + 12),
                                          bits = file.little16(chunk + 22);
            if (*size < 16 || !channels || !rate || !bits)
                return false;
            read.channels = *channels;
            read.rate = *rate;
            read.sampleSize = *bits / 8;
            hasFormat = true;
        } else if (hasFormat && file.tagAt(chunk, "data")) {
            read.bytes = file.bytes(chunk + 8, *size);
            read.format = VxAudioClipSampleFormat::Wave;
            sound = std::move(read);
            return true;
        }
        // Chunks of an odd size are followed by a pad byte.
        chunk += 8 + uint64_t{*size} + (*size & 1);
    }
}

void putBig32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

} // namespace

bool VxSoundFileRead(std::span<const uint8_t> data, VxSoundSamples& sound)
{
    if (data.empty())
        return false;
    const VxSoundReader file(data);
    if (file.tagAt(0, ".snd"))
        return readSun(file, sound);
    if (file.tagAt(0, "FORM") || file.tagAt(8, "AIFF"))
        return readAiff(file, sound);
    if (file.tagAt(0, "RIFF") && file.tagAt(8, "WAVE"))
        return readWave(file, sound);
    // With no known tag the whole file is samples; format, channels and sample size stay as the
    // caller set them.
    sound.bytes.assign(data.begin(), data.end());
    sound.rate = 11000;
    return true;
}

void VxSoundSamplesMakeLinear(VxSoundSamples& sound)
{
    if (sound.format != VxAudioClipSampleFormat::Wave)
        return;
    // A size of 0, from a header with fewer than 8 bits, has to go this way too: as a step in the
    // loop below it would never advance.
    if (sound.sampleSize <= 1) {
        // Moves the midpoint from 128 to 0: 128 becomes 0, 255 becomes 127, and 0 becomes 0x80,
        // which is -128 when signed.
        for (uint8_t& byte : sound.bytes)
            byte = static_cast<uint8_t>(byte - 128);
    } else {
        // Whole samples only: a last part-sample stays as it is.
        const size_t size = sound.sampleSize;
        for (size_t start = 0; start + size <= sound.bytes.size(); start += size)
            std::reverse(sound.bytes.begin() + static_cast<ptrdiff_t>(start),
                         sound.bytes.begin() + static_cast<ptrdiff_t>(start + size));
    }
    // Marks the work as done, so that a second call does not swap the bytes back.
    sound.format = VxAudioClipSampleFormat::Linear;
}

// Changes the caller's samples as well when they are WAV-style. Mu-law samples pass through
// untouched under encoding 1.
std::vector<uint8_t> VxSoundImageCreate(VxSoundSamples& sound)
{
    VxSoundSamplesMakeLinear(sound);
    uint32_t encoding = 1;
    if (sound.format == VxAudioClipSampleFormat::Linear)
        encoding = sound.sampleSize == 1 ? 2 : sound.sampleSize == 2 ? 3 : sound.sampleSize == 3 ? 4 : 5;
    std::vector<uint8_t> image;
    image.reserve(24 + sound.bytes.size());
    image.insert(image.end(), {'.', 's', 'n', 'd'});
    // The header length, which is also where the samples start: the tag and five 32-bit fields.
    putBig32(image, 24);
    putBig32(image, static_cast<uint32_t>(sound.bytes.size()));
    putBig32(image, encoding);
    putBig32(image, sound.rate);
    putBig32(image, sound.channels);
    image.insert(image.end(), sound.bytes.begin(), sound.bytes.end());
    return image;
}

double VxSoundSamplesGetDuration(const VxSoundSamples& sound)
{
    // Starting with a double keeps the product of three 16-bit values from overflowing. At 8000 a
    // second, one channel and one byte, 16000 bytes last 2 seconds.
    const double perSecond = static_cast<double>(sound.rate) * sound.channels * sound.sampleSize;
    return perSecond > 0 ? static_cast<double>(sound.bytes.size()) / perSecond : 0;
}
