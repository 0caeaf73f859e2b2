#include "engine/system/file_io.h"

#include "engine/core/engine_state.h"
#include "engine/system/system.h"
#include "foundation/byte_block.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using namespace std::string_view_literals;

struct KnownMark {
    std::string_view bytes;
    VxFileEncoding encoding;
    VxStringEncoding stringEncoding;
};

// The little-endian UTF-32 mark begins with that of UTF-16, and so comes before it.
constexpr KnownMark kKnownMarks[] = {
    {"\0\0\xFE\xFF"sv, VxFileEncoding::Utf32BigEndian, VxStringEncoding::Utf32BigEndian},
    {"\xFF\xFE\0\0"sv, VxFileEncoding::Utf32LittleEndian, VxStringEncoding::Utf32LittleEndian},
    {"\xFF\xFE"sv, VxFileEncoding::Utf16LittleEndian, VxStringEncoding::Utf16LittleEndian},
    {"\xFE\xFF"sv, VxFileEncoding::Utf16BigEndian, VxStringEncoding::Utf16BigEndian},
    {"\xEF\xBB\xBF"sv, VxFileEncoding::Utf8, VxStringEncoding::Utf8},
};
constexpr size_t kLongestMark = 4;

constexpr size_t kLargestData = UINT32_MAX;

} // namespace

VxIOStatus VxSystemReadFile(void* buffer, size_t length, VxFileHandle& file)
{
    size_t count;
    return VxIOStatusOf(!Vxinterrupt && file.read(buffer, length, count) && count == length);
}

VxIOStatus VxSystemReadFilePartial(void* buffer, size_t length, VxFileHandle& file, size_t& count)
{
    count = 0;
    if (Vxinterrupt)
        return VxIOStatus::Error;
    const bool succeeded = file.read(buffer, length, count);
    return file.isEof() ? VxIOStatus::EndOfFile : VxIOStatusOf(succeeded);
}

bool VxSystemReadRestIntoBlock(VxFileHandle& file, VxByteBlock& block, size_t largest)
{
    // The size is only a guess: pipes and the files in /proc claim to be empty, and any file may change meanwhile.
    const int64_t expected = std::max<int64_t>(file.getSize() - std::max<int64_t>(file.tell(), 0), 0);
    if (uint64_t(expected) > largest || !block.reserve(size_t(expected) + 1))
        return false;
    for (;;) {
        if (block.room().empty() && (block.size() >= largest || !block.reserve(1)))
            return false;
        size_t count;
        const VxIOStatus status = VxSystemReadFilePartial(block.room().data(), block.room().size(), file, count);
        if (status == VxIOStatus::Error)
            return false;
        block.add(count);
        if (status == VxIOStatus::EndOfFile || count == 0)
            return block.size() <= largest;
    }
}

VxIOStatus VxSystemReadFileToEnd(VxFileHandle& file, VxOwnedData& data)
{
    VxByteBlock block;
    return VxIOStatusOf(VxSystemReadRestIntoBlock(file, block, kLargestData) && block.takeData(data));
}

VxIOStatus VxSystemReadFileToEndAsNativeText(VxFileHandle& file, VxOwnedString& text)
{
    VxByteBlock block;
    return VxSystemReadRestIntoBlock(file, block, kVxStringMaxLength) && block.takeNativeText(text)
               ? VxIOStatus::EndOfFile
               : VxIOStatus::Error;
}

VxIOStatus VxSystemWriteFile(const void* data, size_t length, VxFileHandle& file)
{
    return VxIOStatusOf(&file == Vxstdin || file.write(data, length));
}

VxIOStatus VxSystemWriteFileAt(const void* data, size_t length, int64_t offset, VxFileHandle& file)
{
    const int64_t position = file.tell();
    return VxIOStatusOf(file.seek(offset, VxSeekOrigin::Start) && file.write(data, length) &&
                        file.seek(position, VxSeekOrigin::Start));
}

VxByteOrderMark VxSystemFindByteOrderMark(std::span<const uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const KnownMark& mark : kKnownMarks) {
        if (text.starts_with(mark.bytes))
            return {mark.encoding, mark.stringEncoding, static_cast<uint8_t>(mark.bytes.size())};
    }
    return {VxFileEncoding::Native, VxStringEncoding::Native, 0};
}

VxFileEncoding VxSystemDetectTextEncodingOfOpened(VxFileHandle& file)
{
    std::array<uint8_t, kLongestMark> start;
    size_t count = 0;
    if (!file.read(start.data(), start.size(), count))
        return VxFileEncoding::Native;
    return VxSystemFindByteOrderMark(std::span(start).first(count)).encoding;
}

VxFileEncoding VxSystemDetectTextEncoding(VxFileHandle& file)
{
    const int64_t position = file.tell();
    if (!file.seek(0, VxSeekOrigin::Start))
        return VxFileEncoding::Native;

    std::array<uint8_t, kLongestMark> start;
    size_t count = 0;
    const bool wasRead = file.read(start.data(), start.size(), count);
    if (!file.seek(position, VxSeekOrigin::Start) || !wasRead)
        return VxFileEncoding::Native;
    return VxSystemFindByteOrderMark(std::span(start).first(count)).encoding;
}
