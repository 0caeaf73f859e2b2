// Reads the input as an image file of whatever format it claims, and as each run-length form.

#include "engine/images/codecs/image_loader.h"
#include "tests/support/engine_fixture.h"

namespace {

// Four single bytes come first: width, height, number of colours and length of the mask. The mask
// follows, and the rest is the packed data. Each plane is given that same data.
void readAsRunLength(VxBytes bytes)
{
    VxByteReader reader(bytes, std::endian::big);
    VxImageCompressedBitmap compressed{.width = reader.read<uint8_t>(), .height = reader.read<uint8_t>()};
    compressed.colors.resize(reader.read<uint8_t>());
    const VxBytes mask = reader.take(reader.read<uint8_t>()), data = reader.take(reader.remaining());
    compressed.mask.assign(mask.begin(), mask.end());
    compressed.data.assign(data.begin(), data.end());
    compressed.planes.assign(kVxImageMaxPlaneCount, compressed.data);
    VxImageBitmap bitmap;
    (void)VxImageDecompressBitmapRle(compressed, bitmap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    startEngine();
    VxImageBitmapFrames frames;
    // Input of no known format yields no loader, and only the run-length reading below is tried.
    // Results are ignored, as decoding must merely finish.
    if (const auto loader = VxImageLoaderCreateForStream({bytes, size}))
        (void)loader->takeFrames(frames);
    readAsRunLength({bytes, size});
    return 0;
}
