/*
 * Answers questions about a field's text, and edits it, for chunk expressions that hold only an
 * object and a part. Line lookups go through the paragraph list found for that part, so the whole
 * text is never gathered. The functions for clicked, found, moused-over and selected text first
 * choose a field from global state, or are handed an object, and then let the field, or in some
 * cases a button, work out the value. Nothing is kept here between calls.
 */
#include "engine/exec/chunks/field_chunks.h"

#include "engine/controls/button/button.h"

#include "engine/controls/field/field.h"
#include "engine/objects/card.h"
#include "engine/objects/card_data.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/text/paragraph_list.h"
#include "foundation/string.h"

bool VxFieldChunkReplace(VxObjectPart part, VxRange range, VxStringRef text)
{
    VxField* field = VxField::from(part.object);
    if (!field)
        return false;
    // Callers may name the end of the text by a huge offset, as a put after a whole field does, so
    // the range is cut down before its end is computed. The field takes a start and an end, not a
    // length.
    range = range.clampedTo(kVxNoTextIndex);
    field->replaceTextRange(part.part, {range.offset, range.end()}, text);
    return true;
}

bool VxFieldChunkFindLine(VxObjectPart part, int32_t number, VxFieldLine& line)
{
    VxField* field = VxField::from(part.object);
    VxCardData* data = field ? field->findCardData(part.part, false) : nullptr;
    if (data == nullptr || number == 0)
        return false;
    const VxParagraphList& paragraphs = *data->getParagraphs();
    const int64_t count = paragraphs.count();
    // An empty last paragraph only ends the line before it, so counting back skips it. For "a",
    // "b" and a final line feed there are 3 paragraphs but 2 lines: -1 gives place 2, which is
    // "b", and -3 gives place 0, which is refused. Counting forward, 3 still reaches the empty
    // paragraph.
    const int64_t lines = count - (paragraphs.last()->getLength() == 0 ? 1 : 0);
    const int64_t place = number > 0 ? number : lines + number + 1;
    if (place < 1 || place > count)
        return false;
    const VxParagraph& paragraph = *paragraphs.at(static_cast<uint32_t>(place - 1));
    // The last flag compares with the paragraph count, not the line count: "b" above is not last,
    // as a line feed follows it.
    line = {paragraph.getText(), paragraphs.startOf(paragraph), place == count};
    return true;
}

bool VxFieldChunkKeepsUnpatchedText(VxObjectPart part)
{
    VxField* field = VxField::from(part.object);
    VxCardData* data = field ? field->findCardData(part.part, false) : nullptr;
    return data != nullptr && data->getParagraphs()->keepsUnpatchedText();
}

bool VxFieldChunkCountLines(VxObjectPart part, uint32_t& count)
{
    VxField* field = VxField::from(part.object);
    if (field == nullptr)
        return false;
    // A card without text of its own has none; a text always has a paragraph, empty when the text is.
    VxCardData* data = field->findCardData(part.part, false);
    // Having no text is a successful count of 0 here, whereas finding a line in it fails.
    if (data == nullptr) {
        count = 0;
        return true;
    }
    const VxParagraphList& paragraphs = *data->getParagraphs();
    count = paragraphs.count() - (paragraphs.last()->getLength() == 0 ? 1 : 0);
    return true;
}

VxRange VxFieldChunkOfFunction(VxObjectPart part, VxFunctionId function)
{
    VxField* field = VxField::from(part.object);
    const std::optional<VxIndexRange> range = field ? field->rangeOfFunction(function) : std::nullopt;
    // An object that is no field and a function that names nothing both give the same empty range.
    return range ? VxRange{range->start, range->length()} : VxRange{};
}

void VxFieldChunkEvalFunction(VxExecutionContext&, VxFunctionId function, VxOwnedString& value)
{
    using enum VxFunctionId;
    const bool click = function == ClickChar || function == ClickCharChunk || function == ClickChunk ||
                       function == ClickLine || function == ClickText;
    const bool mouse = function == MouseChar || function == MouseCharChunk || function == MouseChunk ||
                       function == MouseLine || function == MouseText;
    const bool found = function == FoundChunk || function == FoundLine || function == FoundLoc || function == FoundText;
    VxField* field = click ? Vxclickfield.get() : found ? Vxfoundfield.get() : Vxactivefield.get();
    // This replaces the active field chosen above, and leaves null when the control is not a
    // field.
    if (mouse)
        field = VxField::from(VxCard::getMouseStackControl());
    const bool selected = function == SelectedChunk || function == SelectedLine || function == SelectedText;
    if (field == nullptr && selected) {
        // Without a field, a button with the focus names the chosen line of its menu.
        VxCard* card = Vxdefaultstack ? Vxdefaultstack->getCurrentCard() : nullptr;
        if (const VxButton* button = VxButton::from(card ? card->getFocusedControl() : nullptr)) {
            value = function == SelectedChunk  ? button->getSelectedChunkText()
                    : function == SelectedLine ? button->getSelectedLineText()
                                               : button->getSelectedText();
            return;
        }
    }
    value = field ? field->evalFunction(function) : VxRetained(kVxEmptyString);
}

bool VxFieldChunkEvalFunctionOf(VxObject& object, VxFunctionId function, VxOwnedString& value)
{
    using enum VxFunctionId;
    if (VxField* field = VxField::from(&object)) {
        value = field->evalFunction(function);
        return true;
    }
    const VxButton* button = VxButton::from(&object);
    if (button == nullptr)
        return false;
    // A button answers only the three selection functions; any other gives an empty string and
    // still succeeds.
    value = function == SelectedChunk  ? button->getSelectedChunkText()
            : function == SelectedLine ? button->getSelectedLineText()
            : function == SelectedText ? button->getSelectedText()
                                       : VxRetained(kVxEmptyString);
    return true;
}
