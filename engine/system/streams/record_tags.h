// The numbers of the stack-file format: its versions, and the bytes that introduce its records.
//
// Records carry no length. A reader knows a record by its tag, and leaves a tag that is not its own to its caller.

#pragma once

#include "engine/core/format_version.h"
#include "engine/system/streams/stream_io.h"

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
