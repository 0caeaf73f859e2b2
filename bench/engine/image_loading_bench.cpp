// Loading a 24-megapixel photograph, beside the bare library calls that decode the same bytes.

#include <benchmark/benchmark.h>

#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include "engine/images/codecs/image_writers.h"

namespace {

constexpr uint32_t kWidth = 6000, kHeight = 4000;

// Each writer has its own static file, so a format is encoded once, on first use, and then shared
// by the benchmarks of that format.
template<auto Write>
const std::vector<uint8_t>& photograph()
{
    static const std::vector<uint8_t> file = [] {
        VxImageBitmap bitmap;
        std::vector<uint8_t> bytes;
        if (!VxImageBitmapCreate(kWidth, kHeight, bitmap))
            std::abort();
        for (uint32_t index = 0; uint32_t & pixel : bitmap.pixels()) {
            // Both values come from the same index, as `x` is initialized before the increment in
            // `y` takes effect. Index 6001 gives x = 1, y = 1.
            const uint32_t x = index % kWidth, y = index++ / kWidth;
            // The divisors keep each channel within a byte: at most 5999 / 24 + 4 = 253, 3999 / 16
            // = 249 and 9998 / 40 = 249. The term `x * y % 5` roughens the smooth ramp.
            pixel = VxPixelPack(x / 24 + x * y % 5, y / 16, (x + y) / 40);
        }
        if (!Write(bitmap, {}, bytes))
            std::abort();
        return bytes;
    }();
    return file;
}

template<auto Write>
void loadImage(benchmark::State& state)
{
    // Fetched before the loop, so that encoding on the first call is not timed.
    const VxBytes file = photograph<Write>();
    for ([[maybe_unused]] auto _ : state) {
        VxImageBitmapFrames frames;
        benchmark::DoNotOptimize(VxImageLoaderCreateForStream(file)->takeFrames(frames));
    }
}

void bareLibpng(benchmark::State& state)
{
    const VxBytes file = photograph<VxImageWritePng>();
    for ([[maybe_unused]] auto _ : state) {
        png_image image{.version = PNG_IMAGE_VERSION};
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        // Reading the header fills in the file's own format, so the wanted one has to be set after
        // it and before the pixels are read.
        image.format = PNG_FORMAT_BGRA;
        // Left uninitialized, as clearing 96,000,000 bytes would add to the time measured.
        const auto pixels = std::make_unique_for_overwrite<uint32_t[]>(kWidth * kHeight);
        png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr);
    }
}

void bareLibjpeg(benchmark::State& state)
{
    const VxBytes file = photograph<VxImageWriteJpeg>();
    for ([[maybe_unused]] auto _ : state) {
        jpeg_error_mgr errors;
        // The error handler has to be in place before the decompressor is created, since creating
        // it can already report an error.
        jpeg_decompress_struct jpeg{.err = jpeg_std_error(&errors)};
        jpeg_create_decompress(&jpeg);
        jpeg_mem_src(&jpeg, file.data(), file.size());
        jpeg_read_header(&jpeg, TRUE);
        // Reading the header chooses a default colour space, and starting fixes the choice, so
        // this has to stand between the two.
        jpeg.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&jpeg);
        const auto pixels = std::make_unique_for_overwrite<uint32_t[]>(kWidth * kHeight);
        // Each read advances `output_scanline`, which both picks the next row and ends the loop.
        while (jpeg.output_scanline < kHeight) {
            auto row = reinterpret_cast<JSAMPROW>(&pixels[jpeg.output_scanline * kWidth]);
            jpeg_read_scanlines(&jpeg, &row, 1);
        }
        jpeg_destroy_decompress(&jpeg);
    }
}

} // namespace

BENCHMARK(loadImage<VxImageWritePng>)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(loadImage<VxImageWriteJpeg>)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLibjpeg)->Unit(benchmark::kMillisecond);
