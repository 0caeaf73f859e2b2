/*
 * Checks the image readers and writers against outside tools. For reading, rose makes a small
 * picture in a given format, decoded takes it through the engine's loader, decodedByImageMagick
 * gives the reference pixels, and distance reduces the two to one number. Writers go the other
 * way, from a bitmap through the engine to ImageMagick. Where exact bytes matter, as in GIF
 * disposal, the files are spelt out by hand. The tools named in the commands must be installed.
 */
#include <gtest/gtest.h>

#include "engine/images/codecs/image_writers.h"
#include "foundation/string.h"
#include "tests/support/engine_bitmaps.h"
#include "tests/support/files.h"

using namespace std::string_literals;

namespace {

constexpr uint32_t kBlack = kVxPixelBlack, kWhite = kVxPixelWhite, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

VxImageBitmapFrames framesOf(std::string_view file)
{
    VxImageBitmapFrames frames;
    if (const auto loader = VxImageLoaderCreateForStream(VxBytesOf(file)))
        (void)loader->takeFrames(frames);
    return frames;
}

// The colour of a clear pixel is nobody's concern.
Pixels visible(Pixels pixels)
{
    std::replace_if(
        pixels.begin(), pixels.end(), [](uint32_t pixel) { return VxPixelAlpha(pixel) == 0; }, 0);
    return pixels;
}

// Empty on failure.
Pixels decoded(std::string_view file)
{
    const VxImageBitmapFrames frames = framesOf(file);
    return frames.empty() ? Pixels() : visible(pixelsOf(frames.front().bitmap));
}

Pixels decodedByImageMagick(std::string_view file, const std::string& options = "")
{
    // ImageMagick reads some BMP files from "-" into memory that it never fills; through a path it does not.
    const std::string bytes = runTool("convert /dev/stdin " + options + " -colorspace sRGB -depth 8 bgra:-", file);
    // Bytes in the order B, G, R, A read as 0xAARRGGBB on a little-endian machine, which is the
    // layout of the engine's pixels.
    const auto* first = reinterpret_cast<const uint32_t*>(bytes.data());
    return visible({first, first + bytes.size() / sizeof(uint32_t)});
}

// The greatest difference in any channel.
int distance(const Pixels& left, const Pixels& right)
{
    // 256 is more than two 8-bit channels can differ by, so bitmaps of unequal size fail under
    // every tolerance used here, and the loop is skipped.
    int greatest = left.size() == right.size() ? 0 : 256;
    for (size_t index = 0; greatest < 256 && index < left.size(); ++index) {
        for (const auto channel : {VxPixelAlpha, VxPixelRed, VxPixelGreen, VxPixelBlue})
            greatest = std::max(greatest, std::abs(channel(left[index]) - channel(right[index])));
    }
    return greatest;
}

std::string rose(const std::string& options)
{
    // The exclamation mark forces 35 by 23 whatever the proportions. Neither side is a multiple of
    // 8, so padded rows and part-filled JPEG blocks are exercised, and the unequal sides give away
    // a turned picture. The options reach a shell, so they may hold a pipe.
    return runTool("convert rose: -resize '35x23!' -strip " + options);
}

std::string textOf(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(ImageReaders, AgreeWithImageMagick)
{
    const std::string softEdge = "-alpha set -channel A -fx i/w +channel ";
    // Opaque where the column exceeds the row, clear elsewhere. The quotes keep the shell from
    // taking > as a redirection.
    const std::string holes = "-alpha set -channel A -fx 'i>j' +channel ";
    // Each number is the greatest channel difference allowed. It is 1 where samples have to be
    // converted to 8 bits or from another colour model and rounding may differ, as with 16-bit,
    // 5-6-5 and CMYK files.
    const std::pair<std::string, int> cases[] = {
        {"png24:-", 0},
        {"-interlace PNG png24:-", 0},
        {"png48:-", 1},
        {softEdge + "png32:-", 0},
        {holes + "png8:-", 0},
        {"-monochrome png:-", 0},
        {"-colorspace Gray -depth 4 png:-", 0},
        {softEdge + "-colorspace Gray png:-", 1},
        {"gif:-", 0},
        {"-interlace GIF gif:-", 0},
        {holes + "gif:-", 0},
        {"jpg:-", 0},
        {"-interlace JPEG jpg:-", 0},
        {"-colorspace Gray jpg:-", 0},
        {"-colorspace CMYK jpg:-", 1},
        {"bmp2:-", 0},
        {"bmp3:-", 0},
        {softEdge + "bmp:-", 0},
        {"-monochrome bmp3:-", 0},
        {"-colors 16 bmp3:-", 0},
        {"-colors 200 -compress None bmp3:-", 0},
        {"-colors 200 -compress RLE bmp3:-", 0},
        {"-define bmp:subtype=RGB565 bmp:-", 1},
        {"ppm:-", 0},
        {"pgm:-", 0},
        {"pbm:-", 0},
        {"-compress None ppm:-", 0},
        {"-compress None pbm:-", 0},
        {"ppm:- | pnmdepth 1000", 1},
        {"-colors 200 xpm:-", 0},
        {"ppm:- | ppmtobmp -quiet -os2", 0},
        {softEdge + "png64:-", 1},
        {"-colors 200 png8:-", 0},
        {"-colors 12 -compress RLE bmp3:-", 0},
        {"-depth 16 ppm:-", 1},
        {"-depth 16 pgm:-", 1},
        {"-compress None pgm:-", 0},
        {"-sampling-factor 2x1 jpg:-", 0},
        {"-colors 5 xpm:-", 0},
    };
    for (const auto& [options, tolerance] : cases) {
        const std::string file = rose(options);
        EXPECT_LE(distance(decoded(file), decodedByImageMagick(file)), tolerance) << options;
    }

    const std::string paletted = rose("-colors 100 ppm:-"), bits = rose("pbm:-");
    EXPECT_EQ(decoded(runTool("pnmtoxwd -quiet", paletted)), decoded(paletted));
    // ImageMagick cannot tell an XWD file from its bytes alone, so its own are checked against the same picture.
    // Its colour tables hold 16-bit values, of which the high byte is taken.
    for (const std::string options : {"-colors 100", "-colors 2", ""})
        EXPECT_LE(distance(decoded(rose(options + " xwd:-")), decoded(rose(options + " ppm:-"))), 1) << options;
    // A set PBM bit is black, but the reader shows a set XBM bit as white. Inverting first cancels
    // that: a black 1 becomes 0, which reads as black again.
    EXPECT_EQ(decoded(runTool("pnminvert | pbmtoxbm", bits)), decoded(bits)) << "set bits are white";
}

TEST(ImageWriters, AreReadBackByImageMagick)
{
    for (const uint32_t colorCount : {2, 3, 17, 255, 300}) {
        const VxImageBitmap opaque = colorfulBitmap(colorCount), holed = colorfulBitmap(colorCount, true);
        std::vector<uint8_t> png, holedPng, gif, bmp, ppm;
        ASSERT_TRUE(VxImageWritePng(opaque, {}, png) && VxImageWritePng(holed, {}, holedPng) &&
                    VxImageExportGif(holed, false, gif));
        VxImageWriteBmp(opaque, bmp);
        VxImageWritePpm(opaque, ppm);
        for (const std::vector<uint8_t>& file : {png, bmp, ppm})
            EXPECT_EQ(decodedByImageMagick(textOf(file)), pixelsOf(opaque)) << colorCount << ' ' << file[1];
        EXPECT_EQ(decodedByImageMagick(textOf(holedPng)), pixelsOf(holed)) << colorCount;
        EXPECT_EQ(decoded(textOf(holedPng)), pixelsOf(holed)) << colorCount;
        // A GIF palette has 256 entries, one of them taken by the clear pixels, so up to 255
        // colours come back exactly; 300 must be reduced and may be off by 40.
        EXPECT_LE(distance(decodedByImageMagick(textOf(gif)), pixelsOf(holed)), colorCount < 256 ? 0 : 40)
            << colorCount;
    }
}

TEST(ImageWriters, KeepTheDensity)
{
    const VxImageBitmap bitmap = bitmapOf(8, Pixels(64, 0xFF3080C0));
    std::vector<uint8_t> png, jpeg;
    ASSERT_TRUE(VxImageWritePng(bitmap, {72}, png) && VxImageWriteJpeg(bitmap, {144.9}, jpeg));
    EXPECT_EQ(VxImageLoaderCreateForStream(png)->getHeader()->metadata.density, 72);
    EXPECT_EQ(VxImageLoaderCreateForStream(jpeg)->getHeader()->metadata.density, 144);
    EXPECT_LE(distance(decodedByImageMagick(textOf(jpeg)), pixelsOf(bitmap)), 2);
}

TEST(ImageWriters, WriteRawPixelsAndMasks)
{
    std::vector<uint8_t> raw, mask, packed;
    for (const auto order :
         {VxImageRawOrder::Argb, VxImageRawOrder::Abgr, VxImageRawOrder::Rgba, VxImageRawOrder::Bgra})
        VxImageWriteRawPixels(bitmapOf(1, {0xAA112233}), order, raw);
    EXPECT_EQ(textOf(raw), fromHex("AA112233 AA332211 112233AA 332211AA"));
    // An alpha of 1 is enough to set the bit: the pixels give 1, 0, 1, padded to 1010 0000, which
    // is 0xA0.
    VxImageWritePbmMask(bitmapOf(3, {kRed, 0, 0x01000000}), mask);
    EXPECT_EQ(textOf(mask), "P4\n3 1\n\xA0");
    // Colours are numbered as they first appear, and three of them need 2 bits each: 0, 1, 2, 0, 2
    // packs to 00011000 10000000, or 18 80.
    ASSERT_TRUE(VxImageWritePackedIndicesOfBitmap(bitmapOf(5, {kRed, kBlue, kWhite, kRed, kWhite}), packed));
    EXPECT_EQ(textOf(packed), fromHex("18 80"));
}

TEST(JpegReader, TurnsPhotosUpright)
{
    const std::string jpeg = rose("jpg:-");
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // The length 0x22 = 34 counts itself (2), the Exif mark (6), the TIFF header (8) and a
        // directory of one entry (2 + 12 + 4), so adding an entry means changing it too.
        const std::string exif = fromHex("FFE1 0022 457869660000 4D4D 002A 00000008 0001 0112 0003 00000001 000" +
                                         std::to_string(orientation) + "0000 00000000");
        const std::string file = jpeg.substr(0, 2) + exif + jpeg.substr(2);
        EXPECT_EQ(decoded(file), decodedByImageMagick(file, "-auto-orient")) << orientation;
        EXPECT_EQ(framesOf(file).at(0).bitmap.width, orientation < 5 ? 35u : 23u);
    }
}

TEST(GifReader, DisposesOfFrames)
{
    // Two pixels in red, blue and transparent. Each image's data is a clear code, its indices and an end code.
    const std::string screen = "GIF89a" + fromHex("0200 0100 81 00 00  FF0000 0000FF 000000 000000");
    const auto control = [](int disposal) {
        // The packed byte holds the disposal from bit 2 up and the transparency flag in bit 0, so
        // disposal 2 gives 0x09. Then come a delay of 5 hundredths of a second, low byte first,
        // and the clear index 2.
        return fromHex("21 F9 04") + static_cast<char>(disposal << 2 | 1) + fromHex("0500 02 00");
    };
    // Codes are 3 bits wide, lowest bit first: 04 0A holds 4 (clear), 0, 0 and 5 (end).
    const std::string bothRed = fromHex("2C 0000 0000 0200 0100 00 02 02 04 0A 00");
    const std::string leftBlue = fromHex("2C 0000 0000 0100 0100 00 02 02 4C 01 00");
    const std::string rightClear = fromHex("2C 0100 0000 0100 0100 00 02 02 54 01 00");

    // The three images in turn; how the second is disposed of is what each case asks.
    const auto file = [&](int disposal) {
        return screen + control(1) + bothRed + control(disposal) + leftBlue + control(0) + rightClear + ";";
    };

    // The third image is one clear pixel on the right, so its frame shows what the disposal left.
    // 0 keeps the blue but lets the clear pixel replace the red, 1 keeps both, 2 clears the area
    // of the blue pixel, and 3 brings back the red under it.
    const std::pair<int, Pixels> cases[] = {{0, {kBlue, 0}}, {1, {kBlue, kRed}}, {2, {0, kRed}}, {3, {kRed, kRed}}};
    for (const auto& [disposal, expected] : cases) {
        const VxImageBitmapFrames frames = framesOf(file(disposal));
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(pixelsOf(frames[1].bitmap), (Pixels{kBlue, kRed}));
        EXPECT_EQ(pixelsOf(frames[2].bitmap), expected) << disposal;
        EXPECT_EQ(frames[2].duration, 50u);
    }
}

TEST(ImageReaders, HandleTheCornersOfTheirFormats)
{
    const std::string xpm = "/* XPM */\nstatic char* x[] = {\n/* a\n b */\n\"2 1 1 1\",\n";
    const std::string bmp = "BM" + fromHex("00000000 0500 0700");
    // An empty list means that the file must be refused. Among the others, the comment in the
    // middle of 25#joined 5 does not end the number, which is 255; a sample above the maximum is
    // shown as white; and a character missing from the colours of an XPM is black.
    const std::pair<std::string, Pixels> cases[] = {
        {"P1 2 1 1 0\n", {kBlack, kWhite}},
        {"P1 2 1 10 \n", {}},
        {"P2 1 1 25#joined\n5 255", {kWhite}},
        {"P5 1 1 100\n\xFF", {kWhite}},
        {"P5 -1 -1 255\n\0"s, {}},
        {"P6 65535 65535 255\n\0"s, {}},
        {xpm + "\"a m white c #FF0000 g blue\",\n\"a?\"", {kRed, kBlack}},
        {xpm + "\"a s hole c none\",\n\"aa\"", {0, 0}},
        {xpm + "\"a c None\",\n\"aa\"", {}},
        {"#define pic_width 2\n#define pic_height 1\nstatic unsigned char pic_bits[] = {\n 0x01 };", {kWhite, kBlack}},
        // Top-down 5-5-5, with a gap before the pixels.
        {bmp + fromHex("38000000 28000000 01000000 FEFFFFFF 0100 1000") + std::string(26, 0) +
             fromHex("FF7F0000 1F000000"),
         {kWhite, kBlue}},
        // Four-bit runs: one that alternates and is cut at the edge, after a skipped pixel.
        {bmp + fromHex("00000000 28000000 03000000 01000000 0100 0400 02000000") + std::string(12, 0) +
             fromHex("02000000 00000000 0000FF00 FF000000 00020100 0901 0001"),
         {0, kRed, kBlue}},
        {bmp + fromHex("36000000 28000000 01000000 01000000 0100 0900") + std::string(40, 0), {}},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(decoded(file), expected) << file;
}

TEST(ImageReaders, RefuseEveryTruncation)
{
    for (const char* format : {"png", "gif", "bmp", "ppm", "xwd"}) {
        const std::string file = runTool("convert rose: -resize 4x4 -strip "s + format + ":-");
        // The loop stops one byte short of the whole file, so even the loss of the last byte must
        // be noticed.
        for (size_t size = 0; size < file.size(); ++size)
            EXPECT_TRUE(framesOf(file.substr(0, size)).empty()) << format << ' ' << size;
    }
}

TEST(ImageImport, KeepsSomeFormatsAndDecodesTheRest)
{
    VxImageImport import;
    // After the size come top 1, left 2, bottom 21 and right 32, hence 30 by 20. The 512 bytes put
    // before it are dropped from what is kept.
    const std::string pict = fromHex("0000 0001 0002 0015 0020 0011 02FF") + std::string(40, 0);
    ASSERT_TRUE(VxImageDecodeStream(VxBytesOf(std::string(512, 0) + pict), {}, import));
    EXPECT_EQ(std::tuple(import.compressed->width, import.compressed->height, textOf(import.compressed->data)),
              std::tuple(30u, 20u, pict));

    ASSERT_TRUE(VxImageDecodeStream(
        VxBytesOf("#define arrow_width 10\n#define arrow_height 1\n#define arrow_y_hot 3\narrow_bits[] = {\n0,0"), {},
        import = {}));
    EXPECT_EQ(VxStringConvertToUTF8(import.name), "arrow");
    // With no arrow_x_hot given, x falls to the middle, 10 / 2 = 5.
    EXPECT_EQ(import.hotSpot, (VxPoint{5, 3}));

    ASSERT_TRUE(VxImageDecodeStream(VxBytesOf("P2 2 1 1 1 1"), VxBytesOf("P1 2 1 0 1"), import = {}));
    // A black mask pixel clears the alpha but leaves the colour; a mask of another size is
    // refused.
    EXPECT_EQ(pixelsOf(import.bitmap), (Pixels{kWhite, 0x00FFFFFF}));
    EXPECT_TRUE(import.bitmap.hasTransparency);
    EXPECT_FALSE(VxImageDecodeStream(VxBytesOf("P2 2 1 1 1 1"), VxBytesOf("P1 1 1 0"), import));

    // What is kept must at least have a header that can be read.
    for (const std::string format : {"png:-", "gif:-", "jpg:-"}) {
        const std::string file = rose(format);
        EXPECT_TRUE(VxImageDecodeStream(VxBytesOf(file), {}, import = {})) << format;
        EXPECT_FALSE(VxImageDecodeStream(VxBytesOf(file.substr(0, 12)), {}, import = {})) << format;
    }
}
