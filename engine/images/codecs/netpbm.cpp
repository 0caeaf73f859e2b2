/*
 * Reads the six netpbm kinds, P1 to P6, and writes binary colour images and bit masks. The loader
 * uses a single reader for header and pixels: loadHeader stops exactly at the first pixel byte and
 * loadFrames goes on from there, so neither can be repeated or reordered. Plain kinds parse each
 * sample as a text token, binary ones unpack whole rows. A table then scales the samples to 8
 * bits.
 */
#include <algorithm>
#include <string>

#include "engine/core/util/number_text.h"
#include "engine/images/codecs/image_writers.h"
#include "engine/images/codecs/loaders.h"

namespace {

// The digit after the "P".
enum class Kind : char { PlainBits = '1', PlainGray = '2', PlainColor = '3', Bits = '4', Gray = '5', Color = '6' };

class VxImageNetpbmLoader final : public VxImageLoader {
public:
    using VxImageLoader::VxImageLoader;

private:
    bool isBitMap() const { return m_kind == Kind::PlainBits || m_kind == Kind::Bits; }
    // Relies on the order of Kind, where the three plain digits come before the binary ones.
    bool isPlain() const { return m_kind < Kind::Bits; }
    unsigned channelCount() const { return m_kind == Kind::PlainColor || m_kind == Kind::Color ? 3 : 1; }
    // The file's maximum decides the width: up to 255 a sample takes one byte, above that two.
    unsigned bitsPerSample() const { return m_kind == Kind::Bits ? 1 : m_maximum > UINT8_MAX ? 16 : 8; }

    // Also takes the one white-space byte that ends the token. A comment vanishes with its line end, even in mid-token.
    std::string readToken()
    {
        std::string token;
        bool inComment = false;
        while (m_reader.remaining() > 0) {
            const auto character = m_reader.read<char>();
            const bool endsLine = character == '\n' || character == '\r';
            // The line end that closes a comment is swallowed here and does not separate: "1#x", a
            // line end and "2" read as 12.
            if (inComment || character == '#')
                inComment = !endsLine;
            else if (!endsLine && character != ' ' && character != '\t')
                token += character;
            else if (!token.empty())
                break;
        }
        return token;
    }

    bool readNumber(uint32_t& number)
    {
        const std::string token = readToken();
        int32_t value;
        // An empty token means that the data ran out.
        if (token.empty() || !VxUtilTextSpanToInt32(token, value))
            return false;
        // A negative number turns into a huge one: -1 becomes 4294967295, which the upper limits
        // on the maximum and the samples refuse.
        number = static_cast<uint32_t>(value);
        return true;
    }

    bool loadHeader(VxImageHeader& header) override
    {
        const std::string magic = readToken();
        if (magic.size() != 2 || magic[0] != 'P')
            return false;
        m_kind = static_cast<Kind>(magic[1]);
        // Bitmaps have no maximum in their header and keep the initial 1. The range from 1 to
        // 65535 keeps the division in loadFrames off zero and its table at 65536 entries or fewer.
        return m_kind >= Kind::PlainBits && m_kind <= Kind::Color && readNumber(header.width) &&
               readNumber(header.height) && (isBitMap() || readNumber(m_maximum)) && m_maximum >= 1 &&
               m_maximum <= UINT16_MAX;
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        std::vector<uint32_t> samples(getHeader()->width * channelCount());
        // A plain sample takes at least one character. A binary row has a fixed size: 10 colour
        // pixels with maximum 255 are 30 samples, 240 bits.
        const size_t leastRowSize = isPlain() ? samples.size() : VxImageRowSize(samples.size() * bitsPerSample());
        // Refuses a file too short for its height before any pixels are allocated. Dividing avoids
        // a product that could overflow.
        VxImageBitmap* bitmap = m_reader.remaining() / leastRowSize >= getHeader()->height ? addFrame(frames) : nullptr;
        if (bitmap == nullptr)
            return false;

        std::vector<uint8_t> levels(m_maximum + 1);
        // With maximum 15, sample 7 becomes 7 * 255 / 15 = 119. Bitmaps are inverted, since their
        // 0 is white and their 1 black. The largest product, 65535 * 255, fits in 32 bits.
        for (uint32_t sample = 0; sample <= m_maximum; ++sample)
            levels[sample] = static_cast<uint8_t>((isBitMap() ? 1 - sample : sample) * UINT8_MAX / m_maximum);

        // 0 for a single channel, so that red, green and blue all read the same sample, and 1 for
        // colour.
        const size_t channelStep = channelCount() > 1;
        for (uint32_t y = 0; y < bitmap->height; ++y) {
            if (!readSamples(samples))
                return false;
            const uint32_t* sample = samples.data();
            for (uint32_t& pixel : bitmap->row(y)) {
                pixel = VxPixelPack(levels[sample[0]], levels[sample[channelStep]], levels[sample[2 * channelStep]]);
                sample += channelCount();
            }
        }
        return true;
    }

    // None of them is above the maximum.
    bool readSamples(std::span<uint32_t> samples)
    {
        // The test also stores each number in its place, and stops at the first one that is
        // missing or too large.
        if (isPlain())
            return std::all_of(samples.begin(), samples.end(),
                               [this](uint32_t& sample) { return readNumber(sample) && sample <= m_maximum; });

        const unsigned bits = bitsPerSample();
        const VxBytes row = m_reader.take(VxImageRowSize(samples.size() * bits));
        // ok() is checked before row is indexed, as the take may have failed.
        for (size_t index = 0; m_reader.ok() && index < samples.size(); ++index) {
            // Two-byte samples have the high byte first: 1 and 44 make 300.
            const uint32_t sample =
                bits > 8 ? row[2 * index] << 8 | row[2 * index + 1] : VxImageGetPackedPixel(row, index, bits);
            // Samples index the table of levels, so one above the maximum is lowered to it here,
            // where a plain file would be refused.
            samples[index] = std::min(sample, m_maximum);
        }
        return m_reader.ok();
    }

    VxByteReader m_reader{m_bytes, std::endian::big};
    Kind m_kind{};
    uint32_t m_maximum = 1;
};

void writeHeader(std::vector<uint8_t>& output, Kind kind, const VxImageBitmap& bitmap)
{
    // A colour image of 3 by 2 gets the lines P6, 3 2 and 255. A bit map has no maximum line.
    // Pixel data must follow the last line feed directly.
    const std::string header = std::string{'P', static_cast<char>(kind), '\n'} + std::to_string(bitmap.width) + ' ' +
                               std::to_string(bitmap.height) + (kind == Kind::Bits ? "\n" : "\n255\n");
    output.insert(output.end(), header.begin(), header.end());
}

} // namespace

std::unique_ptr<VxImageLoader> VxImageNetpbmLoaderCreate(VxBytes bytes)
{
    return std::make_unique<VxImageNetpbmLoader>(bytes);
}

void VxImageWritePpm(const VxImageBitmap& bitmap, std::vector<uint8_t>& output)
{
    writeHeader(output, Kind::Color, bitmap);
    for (const uint32_t pixel : bitmap.pixels())
        output.insert(output.end(), {VxPixelRed(pixel), VxPixelGreen(pixel), VxPixelBlue(pixel)});
}

void VxImageWritePbmMask(const VxImageBitmap& bitmap, std::vector<uint8_t>& output)
{
    writeHeader(output, Kind::Bits, bitmap);
    // A set bit is black in this format, and any alpha above 0 sets it, so faint pixels count as
    // visible.
    for (uint32_t y = 0; y < bitmap.height; ++y)
        VxImageAppendPackedRow(output, bitmap.width, 1, 1,
                               [&](size_t x) { return VxPixelAlpha(bitmap.row(y)[x]) > 0; });
}
