#include "engine/controls/eps/postscript.h"

#include "foundation/bytes.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr char kBinaryHeaderMark = '\xC5';
constexpr size_t kBinaryMagicSize = 4;

constexpr std::string_view kBeginPreview = "\n%%BeginPreview:";
constexpr std::string_view kEndPreview = "\n%%EndPreview";
constexpr std::string_view kBoundingBox = "\n%%BoundingBox:";
constexpr std::string_view kAtEnd = "(atend)";
constexpr std::string_view kPage = "\n%%Page:";
constexpr size_t kAbsent = std::string_view::npos;

bool isSameLetter(char first, char second)
{
    const auto lower = [](char letter) { return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter; };
    return lower(first) == lower(second);
}

bool hasAt(std::string_view text, size_t offset, std::string_view wanted)
{
    return offset <= text.size() && std::ranges::equal(text.substr(offset, wanted.size()), wanted, isSameLetter);
}

size_t findComment(std::string_view text, std::string_view comment, size_t from = 0)
{
    size_t offset = text.find('\n', from);
    while (offset != kAbsent && !hasAt(text, offset, comment))
        offset = text.find('\n', offset + 1);
    return offset;
}

// Comments are looked for only before the first zero byte.
std::string_view searchedPartOf(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

std::optional<std::string_view> sectionOf(std::string_view file)
{
    if (!file.starts_with(kBinaryHeaderMark))
        return file;
    VxByteReader reader(VxBytesOf(file), std::endian::little);
    const auto offset = reader.skip(kBinaryMagicSize).read<uint32_t>();
    const auto length = reader.read<uint32_t>();
    const VxBytes section = reader.seek(offset).take(length);
    return reader.ok() ? std::optional(VxTextOf(section)) : std::nullopt;
}

void removePreview(std::string& text)
{
    const size_t begin = findComment(searchedPartOf(text), kBeginPreview);
    const size_t end = findComment(searchedPartOf(text), kEndPreview);
    if (end != kAbsent && begin < end)
        text.erase(begin, end + kEndPreview.size() - begin);
}

bool scanNumber(std::string_view& text, double& number)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return error == std::errc{};
}

std::optional<VxRectangle> findBoundingBox(std::string_view text)
{
    size_t comment = findComment(text, kBoundingBox);
    if (comment != kAbsent && hasAt(text, comment + kBoundingBox.size() + 1, kAtEnd))
        comment = findComment(text, kBoundingBox, comment + 1);
    if (comment == kAbsent)
        return std::nullopt;
    text.remove_prefix(comment + kBoundingBox.size());
    double left = 0, bottom = 0, right = 0, top = 0;
    if (!scanNumber(text, left) || !scanNumber(text, bottom) || !scanNumber(text, right) || !scanNumber(text, top))
        return std::nullopt;
    return VxRectangle{VxSaturate<int16_t>(left), VxSaturate<int16_t>(bottom), VxSaturate<uint16_t>(right - left),
                       VxSaturate<uint16_t>(top - bottom)};
}

} // namespace

std::optional<VxPostScript> VxPostScriptParse(std::string_view file)
{
    const std::optional<std::string_view> section = sectionOf(file);
    if (!section || section->size() > UINT32_MAX)
        return std::nullopt;
    VxPostScript result;
    result.text = *section;
    removePreview(result.text);

    const std::string_view text = searchedPartOf(result.text);
    result.boundingBox = findBoundingBox(text).value_or(VxPostScript::kLetterPage);
    for (size_t page = findComment(text, kPage); page != kAbsent && result.pageOffsets.size() < VxPostScript::kMaxPages;
         page = findComment(text, kPage, page + 1))
        result.pageOffsets.push_back(static_cast<uint32_t>(page + 1));
    return result;
}
