/*
 * Reads images that are written as C strings: a line of four numbers, one line for each colour and
 * one for each row of pixels. The header step fills a table from character keys to pixels, and the
 * frame step cuts each row into keys of the same length and looks them up. Both draw from one line
 * source, so the frame step depends on the header step having stopped right after the last colour.
 * The table's keys are views into the text and are valid only as long as it is.
 */
#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "engine/core/util/color_text.h"
#include "engine/images/codecs/line_source.h"
#include "engine/images/codecs/loaders.h"

namespace {

// A colour can be given for several kinds of display; the later in this list, the better.
constexpr std::string_view kDisplayKeys[] = {"s", "m", "g4", "g", "c"};
constexpr int kNoRank = -1;

// The place in the list is the rank, so "c" has 4 and "s" has 0. Any other word has no rank and so
// counts as part of a value.
int rankOf(std::string_view word)
{
    const auto found = std::find(std::begin(kDisplayKeys), std::end(kDisplayKeys), word);
    return found == std::end(kDisplayKeys) ? kNoRank : static_cast<int>(found - kDisplayKeys);
}

// Empty at the end of the text.
std::string_view takeWord(std::string_view& text)
{
    VxImageSkipCharacters(text, " \t\",");
    const std::string_view word = text.substr(0, text.find_first_of(" \t\""));
    text.remove_prefix(word.size());
    return word;
}

// Reads pairs of a display key and a value, which may be several words.
bool parseColorEntry(std::string_view text, uint32_t& pixel)
{
    int bestRank = kNoRank;
    std::string_view best;
    // The inner loop stops at the next display key and leaves it in word for the next round. In "m
    // white c light blue" the value white has rank 1, then light blue, stretched from its first
    // word to its last, wins with rank 4. Of two values with equal rank the later wins.
    for (std::string_view word = takeWord(text); rankOf(word) != kNoRank;) {
        const int rank = rankOf(word);
        std::string_view value;
        for (word = takeWord(text); !word.empty() && rankOf(word) == kNoRank; word = takeWord(text))
            value = {value.empty() ? word.begin() : value.begin(), word.end()};
        if (value.empty())
            return false;
        if (rank >= bestRank) {
            bestRank = rank;
            best = value;
        }
    }

    VxColor color;
    const bool isColor = VxColorLookup(best, color);
    // A value that the lookup does not know fails the entry, except none, which stands for a clear
    // pixel.
    pixel = isColor ? color.pixel : kVxPixelClear;
    return isColor || best == "none";
}

// What lies between the line's first and last double quote.
std::string_view quotedText(std::string_view line)
{
    const size_t first = line.find('"'), last = line.rfind('"');
    // With no quote both searches give npos, and with a single one the same place, so either case
    // yields an empty text.
    return first == last ? std::string_view() : line.substr(first + 1, last - first - 1);
}

class VxImageXpmLoader final : public VxImageLoader {
public:
    using VxImageLoader::VxImageLoader;

private:
    bool loadHeader(VxImageHeader& header) override
    {
        std::string_view line;
        if (!m_lines.read(line) || !line.starts_with("/* XPM") || line.find(" */") == line.npos ||
            !m_lines.read(line) || !(line.starts_with("static char") || line.starts_with("static const char")) ||
            !readCodeLine(line) || !line.starts_with('"'))
            return false;

        uint32_t colorCount;
        line.remove_prefix(1);
        // Zero is refused for each number, which keeps the row length that loadFrames divides by
        // above zero. Whatever follows the fourth number is ignored.
        for (uint32_t* number : {&header.width, &header.height, &colorCount, &m_keyLength}) {
            VxImageSkipCharacters(line, " \t");
            const auto [end, error] = std::from_chars(line.begin(), line.end(), *number);
            if (error != std::errc() || *number == 0)
                return false;
            line = {end, line.end()};
        }

        for (; colorCount > 0; --colorCount) {
            uint32_t pixel;
            if (!readCodeLine(line))
                return false;
            line = quotedText(line);
            if (line.size() < m_keyLength || !parseColorEntry(line.substr(m_keyLength), pixel))
                return false;
            // The key is cut by length and not as a word, because it may contain blanks. If a key
            // comes twice, the first colour stays.
            m_colors.emplace(line.substr(0, m_keyLength), pixel);
        }
        return true;
    }

    bool loadFrames(VxImageBitmapFrames& frames) override
    {
        const size_t rowLength = size_t{getHeader()->width} * m_keyLength;
        // Checks that the text left could hold all the rows before a bitmap is made for them. Rows
        // of 16 pixels with 2-character keys take 32 characters, so 10 rows need at least 320.
        // Dividing avoids a product that could overflow.
        VxImageBitmap* bitmap = m_lines.remaining() / rowLength >= getHeader()->height ? addFrame(frames) : nullptr;
        if (bitmap == nullptr)
            return false;

        for (uint32_t y = 0; y < bitmap->height; ++y) {
            std::string_view line;
            if (!readCodeLine(line))
                return false;
            line = quotedText(line);
            if (line.size() < rowLength)
                return false;
            for (uint32_t& pixel : bitmap->row(y)) {
                const auto color = m_colors.find(line.substr(0, m_keyLength));
                // A key without a colour is tolerated and painted black.
                pixel = color != m_colors.end() ? color->second : kVxPixelBlack;
                line.remove_prefix(m_keyLength);
            }
        }
        VxImageBitmapCheckTransparency(*bitmap);
        return true;
    }

    // Passes over comments that begin a line.
    bool readCodeLine(std::string_view& line)
    {
        // The line that closes a comment is passed over whole, including any text after the
        // closing mark.
        for (bool inComment = false; m_lines.read(line);) {
            if (!inComment && !line.starts_with("/*"))
                return true;
            inComment = line.find("*/") == line.npos;
        }
        return false;
    }

    VxImageLineSource m_lines{VxTextOf(m_bytes)};
    uint32_t m_keyLength = 0;
    std::unordered_map<std::string_view, uint32_t> m_colors;
};

} // namespace

std::unique_ptr<VxImageLoader> VxImageXpmLoaderCreate(VxBytes bytes)
{
    return std::make_unique<VxImageXpmLoader>(bytes);
}
