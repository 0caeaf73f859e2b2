// Imports any bytes as an EPS file, resizes the control and stores it. What was imported must load again unchanged.

#include "engine/controls/eps/eps.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/record_tags.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>

// Input that the importer refuses ends the run quietly. After that a failed save or load is an
// error, because the control itself produced the record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    VxMemoryFileHandle input(data, size);
    VxEPS imported;
    if (!imported.readFile(VxSTR("picture.eps"), input))
        return 0;
    const VxPostScript& postScript = imported.getPostScript();
    // Each page offset must point at a '%' in the text. The at() call throws on an offset beyond
    // the end, which ends the run just as abort() does.
    for (const uint32_t offset : postScript.pageOffsets) {
        if (postScript.text.at(offset) != '%')
            std::abort();
    }
    imported.setRect({0, 0, UINT16_MAX, UINT16_MAX});

    VxMemoryFileHandle output;
    if (imported.save(output, 0, false, VxFormatVersion::Newest) != VxIOStatus::Normal ||
        VxIoWriteTag(output, VxRecordTag::End) != VxIOStatus::Normal)
        std::abort();
    // The record tag is consumed first, because load() is called with the file standing behind it.
    // Of the PostScript only the text is compared.
    VxMemoryFileHandle record(output.bytes().data(), output.bytes().size());
    VxEPS loaded;
    if (VxIoRequireTag(record, VxRecordTag::Eps) != VxIOStatus::Normal ||
        loaded.load(record, VxFormatVersion::Newest) != VxIOStatus::Normal ||
        loaded.getPostScript().text != postScript.text)
        std::abort();
    return 0;
}
