// The numbers of the stack-file format: its versions, and the bytes that introduce its records.
//
// Records carry no length. A reader knows a record by its tag, and leaves a tag that is not its own to its caller.

#pragma once

#include "engine/objects/files/stream_io.h"

// Thousands count the major version. Each of these is the first version with what it is named for.
namespace VxFormatVersion {
constexpr uint32_t StackTitles = 1001;
constexpr uint32_t FontTable = 1301;
constexpr uint32_t LinkAttributes = 2300;
constexpr uint32_t OldestWritten = 2400;
constexpr uint32_t Blending = 2700; // Also the first with the short header.
constexpr uint32_t Utf8Labels = 5500;
constexpr uint32_t Unicode = 7000;
constexpr uint32_t Widgets = 8000;

constexpr uint32_t Newest = Widgets;
} // namespace VxFormatVersion

constexpr bool VxFormatIsUnicode(uint32_t version)
{
    return version >= VxFormatVersion::Unicode;
}

enum class VxRecordTag : uint8_t {
    End = 0,
    Stack = 3,
    Card = 4,
    Group = 5,
    GroupEnd = 6,
    Reference = 7,
    Button = 8,
    ButtonData = 9,
    Field = 10,
    FieldData = 11,
    Paragraph = 12,
    TextRun = 13,
    Image = 14,
    Scrollbar = 15,
    Magnifier = 16,
    ColorPalette = 17,
    Graphic = 18,
    Eps = 19,
    AudioClip = 20,
    VideoClip = 21,
    Player = 23,
    PropertySet = 24,
    StyledText = 25,
    ParagraphWithAttributes = 26,
    TextRunWithMetadata = 27,
    Widget = 28,
};

[[nodiscard]] inline VxIOStatus VxIoWriteTag(VxFileHandle& file, VxRecordTag tag)
{
    return VxIoWriteUInt8(file, static_cast<uint8_t>(tag));
}

[[nodiscard]] inline VxIOStatus VxIoReadTag(VxFileHandle& file, VxRecordTag& tag)
{
    return VxIoRead(file, &tag, sizeof tag);
}

// Leaves the tag that was just read for the next reader.
[[nodiscard]] inline VxIOStatus VxIoPutBackTag(VxFileHandle& file, VxRecordTag tag)
{
    return VxIOStatusOf(file.putBack(static_cast<uint8_t>(tag)));
}

// Fails unless this tag comes next.
[[nodiscard]] inline VxIOStatus VxIoRequireTag(VxFileHandle& file, VxRecordTag wanted)
{
    VxRecordTag tag;
    VX_IO_TRY(VxIoReadTag(file, tag));
    return VxIOStatusOf(tag == wanted);
}

// Calls the reader after each tag, for as long as records of this kind follow.
template<typename Reader>
[[nodiscard]] VxIOStatus VxIoReadRecords(VxFileHandle& file, VxRecordTag wanted, Reader readRecord)
{
    for (;;) {
        VxRecordTag tag;
        VX_IO_TRY(VxIoReadTag(file, tag));
        if (tag != wanted)
            return VxIoPutBackTag(file, tag);
        VX_IO_TRY(readRecord());
    }
}
