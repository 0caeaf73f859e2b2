// The PNG suite, with the odd GIF and JPEG files beside it, against ImageMagick's decoding of the same files, which
// make_decoded.py stored in data/suite/decoded. A file without a stored decoding is one that ImageMagick refuses,
// and the readers must refuse it too.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/settings/appearance.h"
#include "engine/images/codecs/loaders.h"
#include "foundation/data.h"
#include "foundation/data_filters.h"
#include "tests/support/engine_bitmaps.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/files.h"

namespace {

const std::filesystem::path kSuite = "engine/images/data/suite";
constexpr double kDefaultFileGamma = 0.45;
constexpr double kInsignificantGamma = 0.05;

// Samples of R, G, B and A, at most 16 bits each.
struct Decoding {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t maximum = 0;
    std::vector<std::array<uint16_t, 4>> pixels;
};

Decoding readPam(const std::string& packed)
{
    VxOwnedData member, unpacked;
    if (!VxDataCreateWithBytes(packed.data(), packed.size(), member.out()) ||
        !VxFilterGzipDecompress(member, unpacked.out()))
        throw std::runtime_error("not gzip");
    const std::string_view bytes = VxDataGetView(unpacked);
    const size_t end = bytes.find("ENDHDR\n");
    Decoding decoding;
    std::istringstream header(std::string(bytes.substr(0, end)));
    for (std::string word; header >> word;) {
        if (word == "WIDTH")
            header >> decoding.width;
        else if (word == "HEIGHT")
            header >> decoding.height;
        else if (word == "MAXVAL")
            header >> decoding.maximum;
    }
    const size_t size = decoding.maximum > UINT8_MAX ? 2 : 1;
    const auto* sample = reinterpret_cast<const uint8_t*>(bytes.data() + end + 7);
    if (bytes.size() - end - 7 != size_t(decoding.width) * decoding.height * 4 * size)
        throw std::runtime_error("short PAM");
    decoding.pixels.resize(size_t(decoding.width) * decoding.height);
    for (auto& pixel : decoding.pixels) {
        for (uint16_t& channel : pixel) {
            channel = size == 2 ? uint16_t(sample[0] << 8 | sample[1]) : sample[0];
            sample += size;
        }
    }
    return decoding;
}

// The chunks of a PNG file that decide how its colours are corrected, by type.
std::map<std::string, std::string> colorChunksOf(std::string_view file)
{
    std::map<std::string, std::string> chunks;
    for (size_t at = 8; at + 12 <= file.size();) {
        const auto byte = [&](size_t index) { return uint32_t(uint8_t(file[at + index])); };
        const uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        const std::string type(file.substr(at + 4, 4));
        if (type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP")
            chunks[type] = file.substr(at + 8, length);
        at += size_t(length) + 12;
    }
    return chunks;
}

// The exponent that takes stored PNG samples to what the reader shows: 1 where a colour transform is made from the
// sRGB chunk, which leaves sRGB as it is; otherwise the file gamma (from gAMA, else the default) to the screen's.
double gammaExponentOf(std::string_view file, bool managesColors)
{
    const auto chunks = colorChunksOf(file);
    if (managesColors && chunks.contains("sRGB"))
        return 1;
    // Neither the suite nor the files beside it hold a profile, or chromaticities without sRGB, whose transforms
    // the test would have to work out.
    if (managesColors && (chunks.contains("iCCP") || chunks.contains("cHRM")))
        throw std::runtime_error("a colour space that the test does not know");
    double fileGamma = kDefaultFileGamma;
    if (const auto found = chunks.find("gAMA"); found != chunks.end()) {
        const auto& value = found->second;
        const auto byte = [&](size_t index) { return uint32_t(uint8_t(value[index])); };
        fileGamma = (byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3)) / 100000.0;
    }
    // libpng leaves samples alone when the correction is within 5% of none.
    const double product = fileGamma * Vxscreengamma;
    return std::abs(product - 1) <= kInsignificantGamma ? 1 : 1 / product;
}

// ImageMagick's pixels in 8 bits, through the gamma rule for PNG files.
Pixels expectedPixels(const Decoding& decoding, double exponent)
{
    Pixels pixels;
    for (const auto& [red, green, blue, alpha] : decoding.pixels) {
        const auto scaled = [&](uint16_t sample, double power) {
            return uint32_t(std::lround(255 * std::pow(double(sample) / decoding.maximum, power)));
        };
        pixels.push_back(scaled(alpha, 1) << 24 | scaled(red, exponent) << 16 | scaled(green, exponent) << 8 |
                         scaled(blue, exponent));
    }
    return pixels;
}

// The colour of a clear pixel is nobody's concern.
Pixels visible(Pixels pixels)
{
    std::replace_if(
        pixels.begin(), pixels.end(), [](uint32_t pixel) { return VxPixelAlpha(pixel) == 0; }, 0);
    return pixels;
}

// The greatest difference in any channel, and where it is.
std::pair<int, size_t> distance(const Pixels& left, const Pixels& right)
{
    std::pair<int, size_t> greatest{left.size() == right.size() ? 0 : 256, 0};
    for (size_t index = 0; greatest.first < 256 && index < left.size(); ++index) {
        for (const auto channel : {VxPixelAlpha, VxPixelRed, VxPixelGreen, VxPixelBlue})
            greatest = std::max(greatest, {std::abs(channel(left[index]) - channel(right[index])), index});
    }
    return greatest;
}

// libpng corrects the gamma of 16-bit samples through tables indexed by their high bits, so that it can be 2 off at
// the darkest end; everything else decodes exactly.
int toleranceOf(const Decoding& decoding, double exponent)
{
    return decoding.maximum > UINT8_MAX && exponent != 1 ? 2 : 0;
}

void expectTheSuiteDecoded(bool managesColors)
{
    size_t decodedCount = 0, refusedCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSuite)) {
        const std::string name = entry.path().filename();
        if (!name.ends_with(".png") && !name.ends_with(".gif") && !name.ends_with(".jpeg"))
            continue;
        const std::string file = readFile(entry.path());
        VxImageBitmapFrames frames;
        const auto loader = VxImageLoaderCreateForStream(VxBytesOf(file));
        const bool decoded = loader && loader->takeFrames(frames) && !frames.empty();

        const std::filesystem::path stored = kSuite / "decoded" / (name + ".pam.gz");
        if (!std::filesystem::exists(stored)) {
            ++refusedCount;
            EXPECT_FALSE(decoded) << name << " is refused by ImageMagick";
            continue;
        }
        ++decodedCount;
        if (!decoded) {
            ADD_FAILURE() << name << " was not decoded";
            continue;
        }
        const Decoding expected = readPam(readFile(stored));
        const VxImageBitmap& bitmap = frames.front().bitmap;
        ASSERT_EQ(std::pair(bitmap.width, bitmap.height), std::pair(expected.width, expected.height)) << name;
        const double exponent = name.ends_with(".png") ? gammaExponentOf(file, managesColors) : 1;
        const auto [greatest, index] = distance(visible(pixelsOf(bitmap)), visible(expectedPixels(expected, exponent)));
        EXPECT_LE(greatest, toleranceOf(expected, exponent))
            << name << " at " << index % bitmap.width << ',' << index / bitmap.width << std::hex << ": "
            << pixelsOf(bitmap)[index] << " against " << expectedPixels(expected, exponent)[index];
    }
    EXPECT_EQ(std::pair(decodedCount, refusedCount), std::pair(size_t(74), size_t(5)));
}

} // namespace

TEST(ImageSuite, DecodesAsImageMagickDoesWithoutColorManagement)
{
    expectTheSuiteDecoded(false);
}

TEST(ImageSuite, DecodesAsImageMagickDoesOnTheDesktop)
{
    const FakeDesktop desktop;
    expectTheSuiteDecoded(true);
}
