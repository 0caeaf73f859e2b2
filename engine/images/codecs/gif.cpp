/*
 * Reads and writes GIF files through giflib, which gets its input and hands over its output
 * through small callbacks. The loader walks the records of the file in order; a control extension
 * is kept until the next image, which uses it up. Each image is drawn over a copy of the previous
 * frame, after the area of the previous image has been cleared or restored if it asked for that.
 * The writer emits one image with a global palette.
 */
#include <gif_lib.h>

#include <algorithm>

#include "engine/images/bitmap/quantization.h"
#include "engine/images/codecs/image_writers.h"
#include "engine/images/codecs/loaders.h"

namespace {

// The file counts delays in hundredths of a second, so 7 becomes 70 ms.
constexpr uint32_t kMillisecondsPerDelayUnit = 10;
constexpr GraphicsControlBlock kNoControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

struct RowPass {
    int first;
    int step;
};

constexpr RowPass kPlainPasses[] = {{0, 1}};
// An interlaced image of 10 rows stores rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
constexpr RowPass kInterlacedPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// Every frame is a whole picture: the one before it, disposed of as that one asked, with one image drawn on top.
class VxGifImageLoader final : public VxImageLoader {
public:
    using VxImageLoader::VxImageLoader;
    // If the file was never opened, m_gif is still null, which giflib turns away.
    ~VxGifImageLoader() override { DGifCloseFile(m_gif, nullptr); }

    // The number of frames is not in the header, so the frames have to be loaded to count them.
    uint32_t getFrameCount() override { return static_cast<uint32_t>(ensureFrames().size()); }

private:
    // Returning fewer bytes than asked for is how giflib learns that the data has ended.
    static int readBytes(GifFileType* gif, GifByteType* buffer, int count)
    {
        const VxBytes bytes = static_cast<VxByteReader*>(gif->UserData)->take(count);
        std::copy(bytes.begin(), bytes.end(), buffer);
        return static_cast<int>(bytes.size());
    }

    bool loadHeader(VxImageHeader& header) override
    {
        int error;
        m_gif = DGifOpen(&m_reader, readBytes, &error);
        if (m_gif == nullptr)
            return false;
        header.width = m_gif->SWidth;
        header.height = m_gif->SHeight;
        return true;
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        for (GifRecordType record; DGifGetRecordType(m_gif, &record) == GIF_OK;) {
            // Only the terminator ends a load well, and only after at least one frame. Data that
            // breaks off earlier fails, even if frames were read.
            if (record == TERMINATE_RECORD_TYPE)
                return !frames.empty();
            if (!(record == IMAGE_DESC_RECORD_TYPE ? readFrame(frames) : readExtension()))
                return false;
        }
        return false;
    }

    bool readExtension()
    {
        int code;
        GifByteType* block; // Its length, then its bytes.
        if (DGifGetExtension(m_gif, &code, &block) != GIF_OK)
            return false;
        // The first control extension before an image wins. It starts from the defaults, which
        // stay in place if giflib rejects the block for its length.
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && !m_nextControl)
            DGifExtensionToGCB(block[0], block + 1, &m_nextControl.emplace(kNoControlBlock));
        // The remaining blocks must be read to the end, or the next record would be looked for in
        // the middle of this one.
        while (block != nullptr) {
            if (DGifGetExtensionNext(m_gif, &block) != GIF_OK)
                return false;
        }
        return true;
    }

    bool readFrame(VxImageBitmapFrames& frames)
    {
        VxImageBitmap* canvas = DGifGetImageDesc(m_gif) == GIF_OK ? addFrame(frames) : nullptr;
        if (canvas == nullptr || m_gif->Image.Width == 0 || m_gif->Image.Height == 0)
            return false;
        // The new frame is already in the list, so the previous one is second from the end. The
        // disposal must run before the fields about the last image are overwritten below.
        if (frames.size() > 1) {
            std::copy_n(frames.end()[-2].bitmap.buffer.get(), canvas->pixels().size(), canvas->buffer.get());
            disposeOfLastImage(*canvas);
        }

        // Taking the control block out makes it count for this image alone.
        const GraphicsControlBlock control = std::exchange(m_nextControl, std::nullopt).value_or(kNoControlBlock);
        const GifImageDesc& image = m_gif->Image;
        const bool fits = image.Left + image.Width <= m_gif->SWidth && image.Top + image.Height <= m_gif->SHeight;
        m_lastDisposal = control.DisposalMode;
        // An empty area for an image that does not fit turns the saving, drawing and later
        // disposal into loops over nothing.
        m_lastArea = fits ? Area{image.Left, image.Top, image.Width, image.Height} : Area{};
        m_covered.clear();
        // The pixels are saved before the image is drawn, and only if they are to come back.
        // Otherwise m_covered stays empty, on which disposeOfLastImage relies.
        for (int y = 0; m_lastDisposal == DISPOSE_PREVIOUS && y < m_lastArea.height; ++y)
            m_covered.insert(m_covered.end(), m_lastArea.rowOf(*canvas, y),
                             m_lastArea.rowOf(*canvas, y) + m_lastArea.width);

        frames.back().duration = control.DelayTime * kMillisecondsPerDelayUnit;
        const bool drawn = drawImage(*canvas, control.TransparentColor);
        VxImageBitmapCheckTransparency(*canvas);
        return drawn;
    }

    void disposeOfLastImage(VxImageBitmap& canvas)
    {
        // Without clearing or restoring, the canvas stays and only the treatment of transparent
        // pixels is decided. The other two disposals leave m_composesOver as it was.
        if (m_lastDisposal != DISPOSE_BACKGROUND && m_lastDisposal != DISPOSE_PREVIOUS) {
            m_composesOver = m_lastDisposal == DISPOSE_DO_NOT;
            return;
        }
        // One copy serves both cases: for a restore the saved pixels already have this size, and
        // for a clear the empty vector is filled with clear pixels.
        m_covered.resize(static_cast<size_t>(m_lastArea.width) * m_lastArea.height, kVxPixelClear);
        for (int y = 0; y < m_lastArea.height; ++y)
            std::copy_n(&m_covered[static_cast<size_t>(y) * m_lastArea.width], m_lastArea.width,
                        m_lastArea.rowOf(canvas, y));
    }

    // An image that does not fit the canvas is read, but not drawn.
    bool drawImage(VxImageBitmap& canvas, int transparentIndex)
    {
        const GifImageDesc& image = m_gif->Image;
        // The image's own colours go before the shared ones. With neither, the whole palette stays
        // clear.
        const ColorMapObject* map = image.ColorMap ? image.ColorMap : m_gif->SColorMap;
        VxImagePalette palette(kVxImageMaxPaletteSize, kVxPixelClear);
        for (int index = 0; map != nullptr && index < map->ColorCount; ++index) {
            // The transparent index keeps its clear entry. Without one, the index is -1 and
            // matches no colour.
            if (index != transparentIndex)
                palette[index] = VxPixelPack(map->Colors[index].Red, map->Colors[index].Green, map->Colors[index].Blue);
        }

        std::vector<GifPixelType> indices(image.Width);
        for (const RowPass pass : image.Interlace ? std::span<const RowPass>(kInterlacedPasses) : kPlainPasses) {
            for (int y = pass.first; y < image.Height; y += pass.step) {
                // The lines are decoded even if nothing is drawn, as giflib can go on to the next
                // record only after the image data.
                if (DGifGetLine(m_gif, indices.data(), image.Width) != GIF_OK)
                    return false;
                for (int x = 0; x < m_lastArea.width; ++x) {
                    // A transparent pixel leaves the canvas alone when composing over it, and
                    // otherwise replaces it with a clear one.
                    if (indices[x] != transparentIndex || !m_composesOver)
                        m_lastArea.rowOf(canvas, y)[x] = palette[indices[x]];
                }
            }
        }
        return true;
    }

    // A rectangle inside the canvas.
    struct Area {
        int left, top, width, height;

        uint32_t* rowOf(VxImageBitmap& canvas, int y) const { return canvas.row(top + y).data() + left; }
    };

    VxByteReader m_reader{m_bytes, std::endian::little};
    GifFileType* m_gif = nullptr;
    std::optional<GraphicsControlBlock> m_nextControl;
    int m_lastDisposal = DISPOSAL_UNSPECIFIED;
    Area m_lastArea{};
    std::vector<uint32_t> m_covered; // What the last image covered, if it is to be restored.
    bool m_composesOver = false;     // Otherwise transparent pixels punch through.
};

int appendBytes(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto& output = *static_cast<std::vector<uint8_t>*>(gif->UserData);
    output.insert(output.end(), bytes, bytes + count);
    return count;
}

bool putImage(GifFileType* gif, const VxImageIndexedBitmap& indexed)
{
    // Colour tables have a power of two as their size: 5 colours need 3 bits and 8 entries, of
    // which the last three stay black.
    const int bits = GifBitSize(static_cast<int>(indexed.palette.size()));
    std::vector<GifColorType> colors(1 << bits);
    std::transform(indexed.palette.begin(), indexed.palette.end(), colors.begin(), [](uint32_t color) {
        return GifColorType{VxPixelRed(color), VxPixelGreen(color), VxPixelBlue(color)};
    });
    const ColorMapObject map{1 << bits, bits, false, colors.data()};
    const auto width = static_cast<int>(indexed.width), height = static_cast<int>(indexed.height);
    // Transparency needs the 89a version, and the version is written along with the screen
    // description, so it is set first.
    EGifSetGifVersion(gif, indexed.transparentIndex.has_value());
    if (EGifPutScreenDesc(gif, width, height, bits, 0, &map) != GIF_OK)
        return false;

    // The control extension applies to the image after it and so must come before the image
    // description.
    if (indexed.transparentIndex) {
        const GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, *indexed.transparentIndex};
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof block, block) != GIF_OK)
            return false;
    }

    // Without a palette of its own the image uses the global one.
    bool written = EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; written && y < height; ++y) {
        std::vector<GifPixelType> row(indexed.row(y).begin(), indexed.row(y).end()); // giflib writes to it.
        written = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    return written;
}

} // namespace

std::unique_ptr<VxImageLoader> VxImageGifLoaderCreate(VxBytes bytes)
{
    return std::make_unique<VxGifImageLoader>(bytes);
}

bool VxImageWriteGif(const VxImageIndexedBitmap& indexed, std::vector<uint8_t>& output)
{
    int error;
    // Output is appended as giflib produces it, so after a failure the vector may hold part of a
    // file.
    GifFileType* gif = indexed.indices.empty() ? nullptr : EGifOpen(&output, appendBytes, &error);
    if (gif == nullptr)
        return false;
    const bool written = putImage(gif, indexed);
    // Closing writes the end of the file and frees gif, so it comes first in the condition and
    // also runs after a failed write.
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

bool VxImageExportGif(const VxImageBitmap& bitmap, bool dither, std::vector<uint8_t>& output)
{
    VxImageIndexedBitmap indexed;
    return VxImageBitmapConvertToScreenPalette(bitmap, dither, indexed) && VxImageWriteGif(indexed, output);
}
