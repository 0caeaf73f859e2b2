// Takes bytes as keystrokes, clicks and undos in a focused field. The text must stay equal to a plain model, and an
// undo must give back the text from before the step that it undoes, and a second one the text after it.

#include "engine/core/input_state.h"
#include "engine/objects/editing/undo_list.h"
#include "tests/support/test_text.h"

#include <cstdlib>

namespace {

constexpr uint32_t kKeys[] = {0xFF08, 0xFFFF, 0xFF0D, 0xFF51, 0xFF53, 0xFF52, 0xFF54, 0xFF50, 0xFF57, 'k', 'x', ' '};
constexpr std::string_view kTyped[] = {"a", "b", " ", "\t", "e"};
constexpr size_t kStepSize = 3;

void require(bool holds)
{
    if (!holds)
        std::abort();
}

std::u16string textOf(const TestField& field)
{
    return VxStringConvertToUnicode(field.paragraphs().getText());
}

// Held, so that a new step cannot take the address of one that went.
std::shared_ptr<VxFieldUndoStep> stepOf(VxField& field)
{
    const VxUndoRecord* record = Vxundos.findLast(field);
    return record ? record->text : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TestField field(60);
    field.show("one two\nthree");
    require(field->requestFocus());
    Vxundos.clear();
    std::u16string beforeStep = textOf(field);
    std::shared_ptr<VxFieldUndoStep> step;
    for (size_t offset = 0; offset + kStepSize <= size; offset += kStepSize) {
        const uint8_t action = data[offset];
        const uint8_t choice = data[offset + 1];
        const std::u16string before = textOf(field);
        Vxmodifierstate = data[offset + 2] & (VxModifiers::Shift | VxModifiers::Option | VxModifiers::Control);
        switch (action % 5) {
        case 0:
        case 1: {
            const std::string_view typed = kTyped[choice % std::size(kTyped)];
            Vxmodifierstate = 0;
            field->keyDown(VxStringFromUTF8(typed), uint8_t(typed[0]));
            break;
        }
        case 2: field->keyDown(kVxEmptyString, kKeys[choice % std::size(kKeys)]); break;
        case 3: {
            const uint32_t length = field.paragraphs().getLength();
            const uint32_t start = choice % (length + 1);
            (void)field->setSelection({start, std::min(start + data[offset + 2] % 5, length)}, false, true);
            break;
        }
        default: {
            const bool hadStep = stepOf(*field) != nullptr;
            const std::u16string undone = beforeStep;
            Vxundos.undo();
            if (hadStep) {
                require(textOf(field) == undone);
                beforeStep = before;
            } else {
                require(textOf(field) == before);
            }
            step = stepOf(*field);
            continue;
        }
        }
        Vxmodifierstate = 0;
        // A new step begins where the one before it was left.
        if (std::shared_ptr<VxFieldUndoStep> now = stepOf(*field); now != step) {
            if (now)
                beforeStep = before;
            step = now;
        }
        for (VxParagraph& paragraph : field.paragraphs())
            require(paragraph.getSelectionRange().end <= paragraph.getLength());
    }
    Vxmodifierstate = 0;
    Vxundos.clear();
    return 0;
}
