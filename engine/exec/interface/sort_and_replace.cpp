/*
 * Sorts delimited text, the paragraphs of a field and the cards of a stack, and replaces text
 * inside a field. Container text and the items of a field go through VxInterfaceSortText, which
 * splits the text into ranges, has the ranges put in order and then lets joinPieces build the
 * result in one pass. The text itself stays unchanged until that result is complete, because the
 * ranges are offsets into it. The inner functions report failure by returning false, and the
 * VxInterfaceExec functions turn that into an error on the context.
 */
#include "engine/exec/interface/sort_and_replace.h"

#include <algorithm>
#include <span>

#include "foundation/memory.h"

#include "engine/controls/field/field.h"

#include "engine/exec/context.h"
#include "engine/exec/strings/searching.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/card_search.h"

namespace {

// Visits the pieces in turn. They are read in an order that the cache cannot foresee, so each is asked for some way
// ahead.
template<typename Visit>
bool forEachPiece(VxTextView whole, std::span<const VxRange> pieces, Visit visit)
{
    constexpr size_t kAhead = 16;
    // The storage is addressed in bytes but offsets count characters, so an offset is doubled when
    // the text is not native: 10 is byte 10 of native text and byte 20 otherwise.
    const auto* units = static_cast<const uint8_t*>(whole.storage());
    for (size_t index = 0; index < pieces.size(); ++index) {
        if (index + kAhead < pieces.size())
            __builtin_prefetch(units + (size_t{pieces[index + kAhead].offset} << !whole.isNative()));
        // The first visit that returns false ends the walk, which is how a failed append stops the
        // join.
        if (!visit(index, whole.slice(pieces[index])))
            return false;
    }
    return true;
}

// The pieces joined by the separator, and ended by it if asked, in one buffer of the size that the text will have:
// copied straight into it where every character is native, as mostly, else appended to a string.
bool joinPieces(VxTextView whole, VxTextView separator, std::span<const VxRange> pieces, bool endsInSeparator,
                uint32_t length, VxOwnedString& joined)
{
    if (whole.isNative() && separator.isNative()) {
        void* block;
        // The block is one byte larger than the text, and the same size is stated again when the
        // string takes it over.
        if (!VxMemoryAllocate(size_t{length} + 1, block))
            return false;
        auto* const chars = static_cast<VxNativeChar*>(block);
        VxNativeChar* end = chars;
        // Nothing checks the end of the block here, so the caller's length must be the exact sum
        // of all pieces and separators.
        const auto copy = [&](VxTextView piece) { end = std::copy_n(piece.native(), piece.length(), end); };
        forEachPiece(whole, pieces, [&](size_t index, VxTextView piece) {
            if (index != 0)
                copy(separator);
            copy(piece);
            return true;
        });
        if (endsInSeparator)
            copy(separator);
        // On success the string owns the block. On failure it is still ours and has to be freed.
        if (VxStringCreateWithNativeCharBufferAndRelease(chars, length, length + 1, joined.out()))
            return true;
        VxMemoryDeallocate(chars);
        return false;
    }
    // The first step to fail ends the chain, and the string is made immutable only once everything
    // has been appended.
    return VxStringCreateMutable(length, joined.out()) &&
           forEachPiece(whole, pieces,
                        [&](size_t index, VxTextView piece) {
                            return (index == 0 || VxStringAppendText(joined, separator)) &&
                                   VxStringAppendText(joined, piece);
                        }) &&
           (!endsInSeparator || VxStringAppendText(joined, separator)) && VxStringMakeImmutable(joined);
}

} // namespace

bool VxInterfaceSortText(VxExecutionContext& context, VxChunkType unit, const VxSortRule& rule, VxOwnedString& text)
{
    // Empty text succeeds before the delimiter is looked at, and past this point there is a last
    // piece to examine.
    if (VxStringIsEmpty(text))
        return true;
    const bool byItems = unit == VxChunkType::Item;
    // Held by a reference of its own, since evaluating the sort key uses the context while the
    // delimiter is still needed for the join.
    const VxOwnedString delimiter = VxRetained(byItems ? context.itemDelimiter() : context.lineDelimiter());
    if (VxStringIsEmpty(delimiter))
        return false;

    std::vector<VxRange> pieces = VxStringsFindPieces(context, text, delimiter);
    // With lines, "b\na\n" splits into "b", "a" and an empty piece. Dropping the last one gives
    // "a\nb\n"; left in, it would be sorted as a line of its own. Items keep their empty last
    // piece as an element.
    const bool endsInLineDelimiter = !byItems && pieces.back().length == 0;
    if (endsInLineDelimiter)
        pieces.pop_back();
    // Only the ranges change places here; the characters they point to are not moved.
    if (!VxStringsSortPieces(context, rule.direction, rule.kind, text, pieces, rule.key, rule.keyPlace))
        return false;

    const VxTextView whole = VxStringGetView(text);
    const VxTextView separator = VxStringGetView(delimiter);
    // Summed in 64 bits so that it cannot wrap before the limit is checked. For "b\na\n" there are
    // two pieces and a final delimiter: 1 * (2 - 1 + 1) + 2 = 4, the length of the input.
    uint64_t length = uint64_t(separator.length()) * (pieces.size() - 1 + endsInLineDelimiter);
    for (const VxRange& piece : pieces)
        length += piece.length;
    if (length > kVxStringMaxLength)
        return false;
    VxOwnedString sorted;
    if (!joinPieces(whole, separator, pieces, endsInLineDelimiter, static_cast<uint32_t>(length), sorted))
        return false;
    // Both views look into the old text, so it is replaced only after the join has finished with
    // them. After any earlier failure the caller still has the original.
    text = std::move(sorted);
    return true;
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
    // Every unit other than items is sorted by the field itself, paragraph by paragraph.
    if (unit != VxChunkType::Item) {
        if (!field->sortParagraphs(context, part.part, rule.direction, rule.kind, rule.key))
            context.throwError(VxExecErrors::SortFailed);
        return;
    }
    // Works on the field's text as a separate string, so a failed sort leaves the field as it was.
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
    // A finish before the start is raised to the start, giving an empty range: 5 to 3 becomes 5 to
    // 5.
    VxField* field = VxField::from(chunk.object);
    // A field named without a chunk has no marked text, and stands for all of it.
    const VxIndexRange range = chunk.mark.text
                                   ? VxIndexRange{chunk.mark.start, std::max(chunk.mark.start, chunk.mark.finish)}
                                   : VxIndexRange{0, kVxNoTextIndex};
    if (!field || !field->replaceInRange(context, chunk.part, range, pattern, replacement, preserveStyles))
        context.setError();
}
