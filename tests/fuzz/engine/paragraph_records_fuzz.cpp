// Reads any bytes as paragraph records. What loads must lay out, draw, and be saved as records that load again.

#include "engine/objects/files/font_table.h"
#include "engine/system/memory_file.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the format version, so there must be at least one. A byte of 5 gives
    // 5 % 4 = 1, which is version 5500.
    if (size == 0)
        return 0;
    constexpr uint32_t versions[] = {7000, 5500, 1999, 1300};
    const TestField field(100);
    const VxFontTableScope fonts;
    VxMemoryFileHandle file(data + 1, size - 1);
    auto text = std::make_unique<VxParagraphList>();
    if (text->load(file, versions[data[0] % std::size(versions)]) != VxIOStatus::Normal)
        return 0;

    // The list is moved into the field, so from here on it is reached through field.paragraphs().
    field->installParagraphs(0, std::move(text));
    TestCanvas canvas(120, 60);
    field->draw(canvas.context, field->getRect(), false, false);

    VxMemoryFileHandle saved;
    VxParagraphList again;
    // Whatever version was read, version 7000 is written and read back. A zero byte is put behind
    // the records before the file is rewound, so the second load does not meet the end of the file
    // straight after them. Only the text length is compared.
    if (field.paragraphs().save(saved, 7000) != VxIOStatus::Normal || VxIoWriteUInt8(saved, 0) != VxIOStatus::Normal ||
        !saved.seek(0, VxSeekOrigin::Start) || again.load(saved, 7000) != VxIOStatus::Normal ||
        again.getLength() != field.paragraphs().getLength())
        std::abort();
    return 0;
}
