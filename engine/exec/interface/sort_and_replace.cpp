#include "engine/exec/interface/sort_and_replace.h"

#include "engine/controls/field/field.h"

#include "engine/exec/strings/searching.h"
#include "engine/exec/strings/text_builder.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/card_search.h"

bool VxInterfaceSortText(VxExecutionContext& context, VxChunkType unit, const VxSortRule& rule, VxOwnedString& text)
{
    if (VxStringIsEmpty(text))
        return true;
    const bool byItems = unit == VxChunkType::Item;
    const VxOwnedString delimiter = VxRetained(byItems ? context.itemDelimiter() : context.lineDelimiter());
    if (VxStringIsEmpty(delimiter))
        return false;

    const std::vector<VxRange> pieces = VxStringsFindPieces(context, text, delimiter);
    const bool endsInLineDelimiter = !byItems && pieces.back().length == 0;
    std::vector<VxOwnedString> elements(pieces.size() - endsInLineDelimiter);
    for (size_t index = 0; index < elements.size(); ++index) {
        if (!VxStringCopySubstring(text, pieces[index], elements[index].out()))
            return false;
    }

    VxStringsSortItems(context, rule.direction, rule.kind, elements, rule.key);

    VxTextBuilder sorted;
    for (const VxOwnedString& element : elements) {
        sorted.startElement(delimiter);
        sorted.append(element);
    }
    if (endsInLineDelimiter)
        sorted.append(delimiter);
    return sorted.finish(text);
}

void VxInterfaceExecSortContainer(VxExecutionContext& context, VxOwnedString& text, VxChunkType unit,
                                  const VxSortRule& rule)
{
    if (!VxInterfaceSortText(context, unit, rule, text))
        context.throwError(VxExecErrors::SortFailed);
}

// Lines keep their styles; items are sorted as plain text.
void VxInterfaceExecSortField(VxExecutionContext& context, VxObjectPart part, VxChunkType unit, const VxSortRule& rule)
{
    VxField* field = VxField::from(part.object);
    if (!field)
        return context.throwError(VxExecErrors::SortFailed);
    if (unit != VxChunkType::Item) {
        if (!field->sortParagraphs(context, part.part, rule.direction, rule.kind, rule.key))
            context.throwError(VxExecErrors::SortFailed);
        return;
    }
    VxOwnedString text = field->GetText(part.part);
    if (!VxInterfaceSortText(context, unit, rule, text))
        return context.throwError(VxExecErrors::SortFailed);
    field->replaceAllText(part.part, text);
}

void VxInterfaceExecSortCardsOfStack(VxExecutionContext& context, VxStack* stack, const VxSortRule& rule,
                                     bool markedOnly)
{
    if (!VxStackSortCards(stack ? *stack : *Vxdefaultstack, context, rule, markedOnly))
        context.throwError(VxExecErrors::SortFailed);
}

void VxInterfaceExecReplaceInField(VxExecutionContext& context, VxStringRef pattern, VxStringRef replacement,
                                   const VxObjectChunk& chunk, bool preserveStyles)
{
    VxField* field = VxField::from(chunk.object);
    // A field named without a chunk has no marked text, and stands for all of it.
    const VxIndexRange range = chunk.mark.text
                                   ? VxIndexRange{chunk.mark.start, std::max(chunk.mark.start, chunk.mark.finish)}
                                   : VxIndexRange{0, kVxNoTextIndex};
    if (!field || !field->replaceInRange(context, chunk.part, range, pattern, replacement, preserveStyles))
        context.setError();
}
