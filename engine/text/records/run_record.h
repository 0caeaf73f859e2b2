// The record of a text run, which follows that of its paragraph in a stack file.
//
// Its start and length count bytes of the stored text, in 16 bits. A longer run is written as several records, and a
// start that does not fit wraps round; readers go by the sum of the lengths.

#pragma once

#include "engine/system/streams/record_tags.h"
#include "engine/text/text_run.h"

// What the records of one paragraph have in common.
struct VxRunRecordFormat {
    uint32_t version = 0;
    bool isUtf16 = false;
    bool hasSeveralSegments = false; // Noted by the formats before Unicode, and never read.
    VxRunFont inheritedFont;
};

struct VxStoredRun {
    VxTextRun run; // Without its range.
    uint16_t byteStart = 0;
    uint16_t byteLength = 0;
    bool isUtf16 = false;
};

constexpr bool VxRecordTagIsTextRun(VxRecordTag tag)
{
    return tag == VxRecordTag::TextRun || tag == VxRecordTag::TextRunWithMetadata;
}

[[nodiscard]] VxIOStatus VxTextRunSave(VxFileHandle& file, const VxTextRun& run, const VxRunRecordFormat& format);
// Reads what follows the tag.
[[nodiscard]] VxIOStatus VxTextRunLoad(VxFileHandle& file, VxRecordTag tag, uint32_t version, VxStoredRun& stored);
