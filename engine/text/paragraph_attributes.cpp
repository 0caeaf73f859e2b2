/*
 * Applies the rules that tie a paragraph's own attributes together. A depth or list indent given
 * to a paragraph outside a list makes it a disc list. Both indents share one number and are told
 * apart by flags, so isEmpty() asks the flags and not the number.
 */
#include "engine/text/paragraph_attributes.h"

#include "foundation/string.h"

#include <cstdlib>

namespace {

std::optional<int16_t> spaceFrom(std::optional<int64_t> space)
{
    if (!space)
        return std::nullopt;
    // Values out of range are pulled in, not refused: -5 becomes 0 and 40000 becomes 32767.
    return int16_t(std::clamp<int64_t>(*space, 0, INT16_MAX));
}

} // namespace

bool VxParagraphAttributes::isEmpty() const
{
    return !(textAlign || isList() || listIndex != 0 || hasFirstIndent || hasListIndent || leftIndent || rightIndent ||
             spaceAbove || spaceBelow || !tabStops.empty() || tabAligns || backgroundColor || borderColor ||
             borderWidth || padding || hGrid || vGrid || dontWrap || hidden || metadata);
}

std::optional<int16_t> VxParagraphAttributes::getFirstIndent() const
{
    return hasFirstIndent ? std::optional(indent) : std::nullopt;
}

std::optional<int32_t> VxParagraphAttributes::getListIndent() const
{
    // The wider result has room for the magnitude of -32768, which int16_t lacks.
    return hasListIndent ? std::optional(std::abs(indent)) : std::nullopt;
}

void VxParagraphAttributes::setListStyle(VxListStyle style)
{
    // Changing from one list style to another keeps the depth; entering or leaving a list resets
    // it.
    if (!isList() || style == VxListStyle::None)
        listDepth = 0;
    listStyle = style;
}

bool VxParagraphAttributes::setListDepth(uint32_t depth)
{
    if (depth < 1 || depth > kVxMaxListDepth)
        return false;
    if (!isList())
        listStyle = VxListStyle::Disc;
    listDepth = uint8_t(depth - 1);
    return true;
}

void VxParagraphAttributes::setListIndex(std::optional<int64_t> index)
{
    // 0 stands for no number, so an explicit 0 becomes 1.
    listIndex = index ? uint16_t(std::clamp<int64_t>(*index, 1, UINT16_MAX)) : 0;
}

void VxParagraphAttributes::setListIndent(std::optional<int16_t> value)
{
    indent = value.value_or(0);
    hasListIndent = value.has_value();
    if (!value)
        return;
    hasFirstIndent = false;
    if (!isList())
        setListStyle(VxListStyle::Disc);
}

void VxParagraphAttributes::setFirstIndent(std::optional<int16_t> value)
{
    indent = value.value_or(0);
    hasFirstIndent = value.has_value();
}

void VxParagraphAttributes::setSpaceAbove(std::optional<int64_t> space)
{
    spaceAbove = spaceFrom(space);
}

void VxParagraphAttributes::setSpaceBelow(std::optional<int64_t> space)
{
    spaceBelow = spaceFrom(space);
}

void VxParagraphAttributes::setMetadata(VxStringRef text)
{
    metadata = VxRetained(text);
    // Empty text is stored as null, so isEmpty() does not count it as an attribute.
    if (VxStringIsEmpty(text) || !VxStringMakeImmutable(metadata))
        metadata.reset();
}
