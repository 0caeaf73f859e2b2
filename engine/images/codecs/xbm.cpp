/*
 * Reads images that are written as C source: defines for the size and hot spot, then an array of
 * hexadecimal bytes with one bit a pixel. The header step consumes lines up to and including the
 * one that opens the array, and the frame step goes on with the line after it, so both share one
 * line source and must run in that order. The name prefix common to the defines and the array
 * becomes the image's name.
 */
#include <cstdlib>
#include <string>

#include "engine/core/util/number_text.h"
#include "engine/images/codecs/line_source.h"
#include "engine/images/codecs/loaders.h"
#include "foundation/string.h"

namespace {

struct Define {
    std::string_view prefix;
    std::string_view ending; // Empty for a name that means nothing here.
    int32_t value;
};

// Splits the name into prefix and ending. The line "#define icon_width 16" gives the prefix icon,
// the ending _width and the value 16. An unknown ending leaves both texts empty, but the value
// must still be a number or the line is refused.
bool VxImageXbmParseDefine(std::string_view line, Define& define)
{
    constexpr std::string_view kKeyword = "#define ";
    if (!line.starts_with(kKeyword))
        return false;
    line.remove_prefix(kKeyword.size());
    VxImageSkipCharacters(line, " ");
    const std::string_view name = line.substr(0, line.find(' '));

    define = {};
    for (const std::string_view ending :
         {"_width", "_height", "_x_hot", "_y_hot", "_format", "_ncolors", "_chars_per_pixel"}) {
        if (name.ends_with(ending))
            define = {name.substr(0, name.size() - ending.size()), ending};
    }
    return VxUtilTextSpanToInt32(line.substr(name.size()), define.value);
}

void applyDefine(const Define& define, VxImageHeader& header)
{
    if (define.ending == "_width") {
        header.width = static_cast<uint32_t>(define.value);
        // The hot spot starts at the middle, so a width of 16 gives 8. An _x_hot line that follows
        // replaces it.
        header.hotSpot.x = static_cast<int16_t>(define.value / 2);
    } else if (define.ending == "_height") {
        header.height = static_cast<uint32_t>(define.value);
        header.hotSpot.y = static_cast<int16_t>(define.value / 2);
    } else if (define.ending == "_x_hot") {
        header.hotSpot.x = static_cast<int16_t>(define.value);
    } else if (define.ending == "_y_hot") {
        header.hotSpot.y = static_cast<int16_t>(define.value);
    }
}

class VxImageXbmLoader final : public VxImageLoader {
public:
    using VxImageLoader::VxImageLoader;

private:
    bool loadHeader(VxImageHeader& header) override
    {
        // The first define with a known ending sets the prefix, and those with another prefix are
        // passed over. It is a view of an earlier line, so it needs lines that stay valid after
        // the next read.
        std::optional<std::string_view> prefix;
        std::string_view line;
        while (m_lines.read(line) && line.starts_with('#')) {
            Define define;
            if (!VxImageXbmParseDefine(line, define))
                return false;
            if (define.ending.empty() || define.prefix != prefix.value_or(define.prefix))
                continue;
            prefix = define.prefix;
            applyDefine(define, header);
        }

        const size_t position = prefix ? line.find(*prefix) : line.npos;
        if (position == line.npos)
            return false;
        header.name = VxStringFromNative(*prefix);
        return line.substr(position + prefix->size()).starts_with("_bits[] = {");
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        const size_t rowSize = VxImageRowSize(getHeader()->width);
        std::vector<uint8_t> rows;
        // All the bytes are gathered before the bitmap is made, so a file that ends early fails
        // without one. Bytes beyond the needed count are ignored.
        for (std::string_view line; rows.size() < rowSize * getHeader()->height;) {
            if (!m_lines.read(line))
                return false;
            appendNumbers(std::string(line), rows);
        }

        VxImageBitmap* bitmap = addFrame(frames);
        for (uint32_t y = 0; bitmap != nullptr && y < bitmap->height; ++y) {
            for (uint32_t x = 0; x < bitmap->width; ++x) {
                // The lowest bit is the leftmost pixel, so a first byte of 0x05 makes pixels 0 and
                // 2 white.
                const bool isSet =
                    VxImageGetPackedPixel(VxBytes(rows).subspan(y * rowSize), x, 1, VxPackingOrder::LowBitsFirst);
                bitmap->row(y)[x] = isSet ? kVxPixelWhite : kVxPixelBlack;
            }
        }
        return bitmap != nullptr;
    }

    // Hexadecimal numbers, each followed by one separating character.
    static void appendNumbers(const std::string& line, std::vector<uint8_t>& bytes)
    {
        for (const char* next = line.c_str(); next < line.c_str() + line.size();) {
            char* end;
            // strtol skips leading blanks and an 0x, and needs the terminated copy of the line.
            // From "0x0f, 0xf0};" it takes 15 and 240, then stops at the semicolon, where no
            // number begins.
            const long number = std::strtol(next, &end, 16);
            if (end == next)
                return;
            bytes.push_back(static_cast<uint8_t>(number));
            // When the number ends the line this points one past the terminator, and the loop's
            // condition then ends it.
            next = end + 1;
        }
    }

    VxImageLineSource m_lines{VxTextOf(m_bytes)};
};

} // namespace

std::unique_ptr<VxImageLoader> VxImageXbmLoaderCreate(VxBytes bytes)
{
    return std::make_unique<VxImageXbmLoader>(bytes);
}
