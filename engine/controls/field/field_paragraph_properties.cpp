// The properties of the paragraphs that a range of a field's text touches.

#include "engine/controls/field/field.h"
#include "engine/controls/field/field_value_types.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/settings/named_color.h"
#include "engine/core/values/value_context.h"
#include "engine/objects/properties/value_types.h"
#include "engine/text/paragraph_list.h"

namespace {

using enum VxPropertyId;
using Attributes = VxParagraphAttributes;

// Reads and writes the attributes of the paragraphs that a chunk of a field's text touches on one
// card. Getters pass a small lambda to readParagraphs, which boils the paragraphs down to one
// value and a mixed flag; setters pass one to writeParagraphs, which edits a copy of each
// paragraph's attributes, stores it and then tells the field. As a rule a plain getter shows what
// the paragraph itself holds, and an effective one fills the gap with 0 or with what the paragraph
// or field answers. Errors travel in the value context. The table at the end ties the pairs to
// property ids.
VxIndexRange indicesOf(VxChunkRange range)
{
    // A finish that lies before the start becomes the start, so {5, 3} turns into {5, 5} and the
    // walk over the paragraphs gets no range that runs backwards.
    return {range.start, std::max(range.start, range.finish)};
}

// The value that every paragraph of the range has, or mixed.
template<typename Value, typename Get>
VxMixed<Value> readParagraphs(VxField& field, uint32_t part, VxChunkRange chunk, Get get)
{
    // With no paragraph touched this goes back as it was constructed, so callers must cope with a
    // default value; getMetadata, for one, tests for a null text.
    VxMixed<Value> result;
    bool first = true;
    // The walk goes on to the end even after a difference is found. Values 10, 10, 20 give the
    // value 10 with mixed set: the value stays that of the first paragraph, and mixed is not
    // cleared again.
    field.getParagraphsForCard(part).forEachTouched(indicesOf(chunk), [&](VxParagraph& paragraph, VxIndexRange) {
        Value value = get(paragraph);
        // The exchange is true for the first paragraph alone, whose value is taken without a
        // comparison. Later ones are tested with == and not with !=, so a Value type needs no more
        // than operator==.
        if (std::exchange(first, false))
            result.value = std::move(value);
        else if (!(value == result.value))
            result.mixed = true;
    });
    return result;
}

// Stops at the first paragraph whose change fails.
template<typename Change>
void writeParagraphs(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk, Change change)
{
    // The list is kept in a reference because the field is told about the same list after the
    // walk.
    VxParagraphList& paragraphs = field.getParagraphsForCard(part);
    paragraphs.forEachTouched(indicesOf(chunk), [&](VxParagraph& paragraph, VxIndexRange) {
        // The callback returns nothing and so cannot end the walk. Once an error is set, this test
        // passes over the paragraphs that are left. An error that was set before the call means
        // that no paragraph is written at all.
        if (context.hasError())
            return;
        paragraph.mergeEqualRuns();
        // The change works on a copy. If it sets an error, the copy is dropped and the attributes
        // of this paragraph stay as they were, while the paragraphs before it keep their new ones:
        // there is no rollback.
        Attributes attributes = paragraph.getAttributes();
        // The change runs once for each paragraph, so it must copy what it captured and not move
        // it away, or the second paragraph would get an emptied value.
        change(attributes);
        if (context.hasError())
            return;
        paragraph.setAttributes(std::move(attributes));
        // The stored layout was made with the old attributes, so it is given up for each paragraph
        // that was changed and for no other.
        paragraph.invalidateLayout();
    });
    // Told once after the walk and not per paragraph. This also happens after an error, since
    // paragraphs before the failing one may already have changed.
    field.textAttributesChanged(paragraphs);
}

// Attributes that are a number or nothing

template<std::optional<int16_t> Attributes::*Member>
VxMixed<std::optional<int32_t>> getNumber(VxField& field, uint32_t part, VxChunkRange chunk)
{
    // Nothing and 0 are different values here. A paragraph without the attribute next to one that
    // holds 0 makes the result mixed, whereas getEffectiveNumber reads both as 0 and finds them
    // equal.
    return readParagraphs<std::optional<int32_t>>(field, part, chunk, [](const VxParagraph& paragraph) {
        const std::optional<int16_t> value = paragraph.getAttributes().*Member;
        return value ? std::optional<int32_t>(*value) : std::nullopt;
    });
}

// Nothing counts as 0 before the paragraphs are compared, so the answer is a plain number and an
// unset attribute does not make the range mixed with a 0.
template<std::optional<int16_t> Attributes::*Member>
VxMixed<int32_t> getEffectiveNumber(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<int32_t>(field, part, chunk, [](const VxParagraph& paragraph) {
        return int32_t{(paragraph.getAttributes().*Member).value_or(0)};
    });
}

// Writes the member directly, and nothing as the value clears the attribute. An attribute with
// rules of its own goes through a setter of Attributes instead, as setSpace does.
template<std::optional<int16_t> Attributes::*Member>
void setNumber(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk, std::optional<int16_t> value)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.*Member = value; });
}

// Takes a setter of Attributes where setNumber takes a member, so that the attributes decide what
// is stored. The unsigned 16-bit value is widened to the setter's 64 bits, so all of 0 to 65535
// arrives there unchanged, and nothing is passed on as nothing.
template<void (Attributes::*Setter)(std::optional<int64_t>)>
void setSpace(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk, std::optional<uint16_t> value)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) {
        (attributes.*Setter)(value ? std::optional<int64_t>(*value) : std::nullopt);
    });
}

// The counterpart of getNumber for attributes kept in an unsigned byte, 0 to 255. The value is
// widened to the same 32-bit type, with nothing kept apart from 0.
template<std::optional<uint8_t> Attributes::*Member>
VxMixed<std::optional<int32_t>> getByte(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::optional<int32_t>>(field, part, chunk, [](const VxParagraph& paragraph) {
        const std::optional<uint8_t> value = paragraph.getAttributes().*Member;
        return value ? std::optional<int32_t>(*value) : std::nullopt;
    });
}

template<std::optional<uint8_t> Attributes::*Member>
VxMixed<int32_t> getEffectiveByte(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<int32_t>(field, part, chunk, [](const VxParagraph& paragraph) {
        return int32_t{(paragraph.getAttributes().*Member).value_or(0)};
    });
}

// The parameter is already a byte, so a number outside 0 to 255 cannot reach this method; nothing
// clears the attribute.
template<std::optional<uint8_t> Attributes::*Member>
void setByte(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk, std::optional<uint8_t> value)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.*Member = value; });
}

// Alignment

VxMixed<std::optional<VxTextAlign>> getTextAlign(VxField& field, uint32_t part, VxChunkRange chunk)
{
    // Compares the paragraphs' own settings, so a paragraph with no alignment differs from one set
    // to the very alignment it would show anyway.
    return readParagraphs<std::optional<VxTextAlign>>(
        field, part, chunk, [](const VxParagraph& paragraph) { return paragraph.getAttributes().textAlign; });
}

// Asks the paragraph and not its attributes, which yields an alignment for each paragraph, also
// where none is set on it.
VxMixed<VxTextAlign> getEffectiveTextAlign(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<VxTextAlign>(field, part, chunk,
                                       [](const VxParagraph& paragraph) { return paragraph.getTextAlign(); });
}

void setTextAlign(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk,
                  std::optional<VxTextAlign> alignment)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.textAlign = alignment; });
}

// Lists

VxMixed<VxListStyle> getListStyle(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<VxListStyle>(field, part, chunk,
                                       [](const VxParagraph& paragraph) { return paragraph.getListStyle(); });
}

void setListStyle(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk, VxListStyle style)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) {
        // Has to be read before the style is set, because afterwards isList answers for the new
        // style and a paragraph that has just become a list could not be told from one that was a
        // list before.
        const bool wasList = attributes.isList();
        attributes.setListStyle(style);
        // A paragraph that has just become a list item starts at depth 1. One that was a list item
        // already, say at depth 3, changes its style and is not put back to 1 here.
        if (!wasList && attributes.isList())
            (void)attributes.setListDepth(1);
    });
}

VxMixed<std::optional<int32_t>> getListDepth(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::optional<int32_t>>(field, part, chunk, [](const VxParagraph& paragraph) {
        const Attributes& attributes = paragraph.getAttributes();
        // The stored depth counts from 0 and the property from 1: a stored 0 reads as 1 and a
        // stored 2 as 3. A paragraph outside a list reads as nothing, whatever its listDepth
        // holds.
        return attributes.isList() ? std::optional<int32_t>(attributes.listDepth + 1) : std::nullopt;
    });
}

void setListDepth(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk,
                  std::optional<int32_t> depth)
{
    // Nothing is no request to clear the depth. The call ends before any paragraph is touched and
    // sets no error.
    if (!depth)
        return;
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) {
        // The sign is tested before the cast, since -1 would become 4294967295 as an unsigned
        // number. A depth below 1 or one that the attributes refuse sets the error, which makes
        // writeParagraphs drop this paragraph's copy and skip the rest.
        if (*depth < 1 || !attributes.setListDepth(static_cast<uint32_t>(*depth)))
            context.setError();
    });
}

VxMixed<std::optional<int32_t>> getListIndent(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::optional<int32_t>>(
        field, part, chunk, [](const VxParagraph& paragraph) { return paragraph.getAttributes().getListIndent(); });
}

void setListIndent(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk,
                   std::optional<int16_t> indent)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) {
        attributes.setListIndent(indent);
        // An indent given to a paragraph outside a list brings depth 1 with it. Clearing the
        // indent leaves the depth alone, and so does setting it on a list item.
        if (indent && !attributes.isList())
            (void)attributes.setListDepth(1);
    });
}

VxMixed<std::optional<int32_t>> getListIndex(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::optional<int32_t>>(field, part, chunk, [](const VxParagraph& paragraph) {
        const uint16_t index = paragraph.getAttributes().listIndex;
        // A stored 0 stands for no index and reads as nothing in the plain property; the effective
        // one hands out the 0 itself.
        return index != 0 ? std::optional<int32_t>(index) : std::nullopt;
    });
}

VxMixed<int32_t> getEffectiveListIndex(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<int32_t>(
        field, part, chunk, [](const VxParagraph& paragraph) { return int32_t{paragraph.getAttributes().listIndex}; });
}

void setListIndex(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk,
                  std::optional<uint16_t> index)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) {
        // The index is widened to the setter's 64-bit type, and nothing is passed through for the
        // setter to handle.
        attributes.setListIndex(index ? std::optional<int64_t>(*index) : std::nullopt);
    });
}

// Indents

// A grid cell that is no list item has no first indent.
bool isGridCell(const VxParagraph& paragraph)
{
    // The list test comes from the paragraph's own attributes, but getVGrid is the paragraph's
    // answer, the same one that the effective VGrid property gives.
    return !paragraph.getAttributes().isList() && paragraph.getVGrid();
}

VxMixed<std::optional<int32_t>> getFirstIndent(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::optional<int32_t>>(field, part, chunk, [](const VxParagraph& paragraph) {
        const std::optional<int16_t> indent = paragraph.getAttributes().getFirstIndent();
        // The unset case is settled first, so a grid cell without an indent reads as nothing and
        // one with an indent of 20 reads as 0. The stored 20 is left in place and shows again once
        // the paragraph is no longer a grid cell.
        if (!indent)
            return std::optional<int32_t>();
        return std::optional<int32_t>(isGridCell(paragraph) ? 0 : *indent);
    });
}

VxMixed<int32_t> getEffectiveFirstIndent(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<int32_t>(field, part, chunk, [](const VxParagraph& paragraph) {
        return isGridCell(paragraph) ? 0 : paragraph.getFirstIndent();
    });
}

void setFirstIndent(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk,
                    std::optional<int16_t> indent)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.setFirstIndent(indent); });
}

// Tabs

std::vector<uint32_t> stopsAsValues(std::span<const uint16_t> stops)
{
    return {stops.begin(), stops.end()};
}

// Turns positions into distances: stops at 50, 120 and 200 give the widths 50, 70 and 80. The
// stops must not descend, because the subtraction is unsigned and a smaller stop after a larger
// one would wrap to a huge number.
std::vector<uint32_t> stopsAsWidths(std::span<const uint16_t> stops)
{
    std::vector<uint32_t> widths;
    uint32_t previous = 0;
    for (const uint16_t stop : stops)
        widths.push_back(stop - std::exchange(previous, stop));
    return widths;
}

// Widths is fixed at compile time, so one template serves both TabStops and TabWidths. Attributes
// hold positions in either case, and widths are worked out on each read.
template<bool Widths>
VxMixed<std::vector<uint32_t>> getTabs(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::vector<uint32_t>>(field, part, chunk, [](const VxParagraph& paragraph) {
        const std::vector<uint16_t>& own = paragraph.getAttributes().tabStops;
        return Widths ? stopsAsWidths(own) : stopsAsValues(own);
    });
}

template<bool Widths>
VxMixed<std::vector<uint32_t>> getEffectiveTabs(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::vector<uint32_t>>(field, part, chunk, [&](const VxParagraph& paragraph) {
        const std::vector<uint16_t>& own = paragraph.getAttributes().tabStops;
        // An empty own list means that the paragraph has no stops of its own, and the field's are
        // used. The spans avoid a copy of either vector, and both arms are spelled as spans so
        // that they have one type.
        const std::span<const uint16_t> stops =
            own.empty() ? std::span<const uint16_t>(field.getOwnTabStops()) : std::span<const uint16_t>(own);
        return Widths ? stopsAsWidths(stops) : stopsAsValues(stops);
    });
}

template<bool Widths>
void setTabs(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk,
             const std::vector<uint32_t>& values)
{
    // The list is converted once, before the walk, so a refusal leaves all the paragraphs alone
    // and not just those after the first failure. Positions come out for both kinds of input.
    std::vector<uint16_t> stops;
    // A refused list keeps the stops that the paragraphs have.
    if (!VxInterfaceConvertTabStops(context, values, Widths, stops))
        return;
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.tabStops = stops; });
}

// A paragraph's own tab alignments, even an empty list, stand in for the field's.

VxMixed<std::vector<VxTabAlign>> getTabAlign(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::vector<VxTabAlign>>(field, part, chunk, [](const VxParagraph& paragraph) {
        // An unset list and an empty one both read as empty here and so do not make the range
        // mixed, though they differ in effect. getEffectiveTabAlign shows the difference.
        return paragraph.getAttributes().tabAligns.value_or(std::vector<VxTabAlign>{});
    });
}

VxMixed<std::vector<VxTabAlign>> getEffectiveTabAlign(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::vector<VxTabAlign>>(field, part, chunk, [](const VxParagraph& paragraph) {
        const std::span<const VxTabAlign> alignments = paragraph.getTabAlignments();
        return std::vector<VxTabAlign>(alignments.begin(), alignments.end());
    });
}

void setTabAlign(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk,
                 std::vector<VxTabAlign> alignments)
{
    // The list becomes the paragraph's own even when it is empty, so writing an empty list does
    // not bring the field's alignments back.
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.tabAligns = alignments; });
}

// Colours

template<std::optional<uint32_t> Attributes::*Member>
VxMixed<std::optional<VxNamedColor>> getColor(VxField& field, uint32_t part, VxChunkRange chunk)
{
    // The colours are compared as pixels and made into a named colour only at the end, so that
    // equality rests on a whole number. With mixed set, the value is still the first paragraph's.
    const VxMixed<std::optional<uint32_t>> pixels = readParagraphs<std::optional<uint32_t>>(
        field, part, chunk, [](const VxParagraph& paragraph) { return paragraph.getAttributes().*Member; });
    VxMixed<std::optional<VxNamedColor>> result{{}, pixels.mixed};
    if (pixels.value)
        result.value = VxNamedColor{VxColorFromPixel(*pixels.value)};
    return result;
}

template<std::optional<uint32_t> Attributes::*Member>
void setColor(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk,
              std::optional<VxNamedColor> color)
{
    std::optional<uint32_t> pixel;
    // A colour with a name that is present but empty clears the attribute, as no colour does. A
    // colour with a null name is a real one and is stored by its components.
    if (color && !(color->name && VxStringIsEmpty(color->name)))
        pixel = VxColorFromComponents(color->color.red, color->color.green, color->color.blue).pixel;
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.*Member = pixel; });
}

// Switches

template<std::optional<bool> Attributes::*Member>
VxMixed<std::optional<bool>> getSwitch(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<std::optional<bool>>(field, part, chunk, [](const VxParagraph& paragraph) {
        // The template is shared by several switches, and these comparisons of member pointers
        // pick out the two with a special case. A list item reads as having no vertical grid,
        // whatever is stored.
        if (Member == &Attributes::vGrid && paragraph.getAttributes().isList())
            return std::optional(false);
        // A grid cell does not wrap, so it reads as true even when its own setting is false or
        // unset. Just the answer changes; setSwitch still stores what it is given.
        if (Member == &Attributes::dontWrap && isGridCell(paragraph))
            return std::optional(true);
        return paragraph.getAttributes().*Member;
    });
}

// Takes a getter of the paragraph in place of a member, so the answer is a plain yes or no with no
// unset state.
template<bool (VxParagraph::*Getter)() const>
VxMixed<bool> getEffectiveSwitch(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<bool>(field, part, chunk, [](const VxParagraph& paragraph) { return (paragraph.*Getter)(); });
}

template<std::optional<bool> Attributes::*Member>
void setSwitch(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk, std::optional<bool> value)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.*Member = value; });
}

VxMixed<bool> getHidden(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readParagraphs<bool>(field, part, chunk,
                                [](const VxParagraph& paragraph) { return paragraph.getAttributes().hidden; });
}

void setHidden(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk, bool hidden)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.hidden = hidden; });
}

// Metadata: empty where the paragraphs differ.
VxOwnedString getMetadata(VxField& field, uint32_t part, VxChunkRange chunk)
{
    // readParagraphs compares with ==, and this wrapper makes that an exact comparison of the
    // characters, in which case counts.
    struct Text {
        VxOwnedString text;
        bool operator==(const Text& other) const { return VxStringIsEqualTo(text, other.text, VxStringOptions::Exact); }
    };
    const VxMixed<Text> read = readParagraphs<Text>(field, part, chunk, [](const VxParagraph& paragraph) {
        // Missing metadata becomes the empty string before the comparison, so a paragraph without
        // metadata and one with empty metadata count as equal.
        return Text{VxRetained(paragraph.getMetadata() ? paragraph.getMetadata() : kVxEmptyString)};
    });
    // The null test covers a range that touched no paragraph, where Text was default constructed.
    // Callers thus get a string in all cases.
    return read.mixed || !read.value.text ? VxRetained(kVxEmptyString) : read.value.text;
}

void setMetadata(VxValueContext& context, VxField& field, uint32_t part, VxChunkRange chunk, VxOwnedString text)
{
    writeParagraphs(context, field, part, chunk, [&](Attributes& attributes) { attributes.setMetadata(text); });
}

// Where an id has two rows, the plain one carries the setter and the effective one can just be
// read. The two colours use the same getter in both rows, so an unset colour is nothing in the
// effective form as well.
constexpr VxPropertyInfo kRows[] = {
    property<&getMetadata, &setMetadata>(Metadata).ofParagraphs(),
    property<&getListStyle, &setListStyle>(ListStyle, kVxListStyleType).ofParagraphs(),
    property<&getListDepth, &setListDepth>(ListDepth).ofParagraphs(),
    property<&getListIndent, &setListIndent>(ListIndent).ofParagraphs(),
    property<&getListIndex, &setListIndex>(ListIndex).plain().ofParagraphs(),
    property<&getEffectiveListIndex>(ListIndex).effective().ofParagraphs(),
    property<&getFirstIndent, &setFirstIndent>(FirstIndent).plain().ofParagraphs(),
    property<&getEffectiveFirstIndent>(FirstIndent).effective().ofParagraphs(),
    property<&getNumber<&Attributes::leftIndent>, &setNumber<&Attributes::leftIndent>>(LeftIndent)
        .plain()
        .ofParagraphs(),
    property<&getEffectiveNumber<&Attributes::leftIndent>>(LeftIndent).effective().ofParagraphs(),
    property<&getNumber<&Attributes::rightIndent>, &setNumber<&Attributes::rightIndent>>(RightIndent)
        .plain()
        .ofParagraphs(),
    property<&getEffectiveNumber<&Attributes::rightIndent>>(RightIndent).effective().ofParagraphs(),
    property<&getTextAlign, &setTextAlign>(TextAlign, kVxTextAlignType).plain().ofParagraphs(),
    property<&getEffectiveTextAlign>(TextAlign, kVxTextAlignType).effective().ofParagraphs(),
    property<&getNumber<&Attributes::spaceAbove>, &setSpace<&Attributes::setSpaceAbove>>(SpaceAbove)
        .plain()
        .ofParagraphs(),
    property<&getEffectiveNumber<&Attributes::spaceAbove>>(SpaceAbove).effective().ofParagraphs(),
    property<&getNumber<&Attributes::spaceBelow>, &setSpace<&Attributes::setSpaceBelow>>(SpaceBelow)
        .plain()
        .ofParagraphs(),
    property<&getEffectiveNumber<&Attributes::spaceBelow>>(SpaceBelow).effective().ofParagraphs(),
    property<&getTabs<false>, &setTabs<false>>(TabStops, kVxItems).plain().ofParagraphs(),
    property<&getEffectiveTabs<false>>(TabStops, kVxItems).effective().ofParagraphs(),
    property<&getTabs<true>, &setTabs<true>>(TabWidths, kVxItems).plain().ofParagraphs(),
    property<&getEffectiveTabs<true>>(TabWidths, kVxItems).effective().ofParagraphs(),
    property<&getTabAlign, &setTabAlign>(TabAlign, kVxTabAlignmentsType).plain().ofParagraphs(),
    property<&getEffectiveTabAlign>(TabAlign, kVxTabAlignmentsType).effective().ofParagraphs(),
    property<&getByte<&Attributes::borderWidth>, &setByte<&Attributes::borderWidth>>(BorderWidth)
        .plain()
        .ofParagraphs(),
    property<&getEffectiveByte<&Attributes::borderWidth>>(BorderWidth).effective().ofParagraphs(),
    property<&getByte<&Attributes::padding>, &setByte<&Attributes::padding>>(Padding).plain().ofParagraphs(),
    property<&getEffectiveByte<&Attributes::padding>>(Padding).effective().ofParagraphs(),
    property<&getColor<&Attributes::backgroundColor>, &setColor<&Attributes::backgroundColor>>(BackColor,
                                                                                               kVxNamedColorType)
        .plain()
        .ofParagraphs(),
    property<&getColor<&Attributes::backgroundColor>>(BackColor, kVxNamedColorType).effective().ofParagraphs(),
    property<&getColor<&Attributes::borderColor>, &setColor<&Attributes::borderColor>>(BorderColor, kVxNamedColorType)
        .plain()
        .ofParagraphs(),
    property<&getColor<&Attributes::borderColor>>(BorderColor, kVxNamedColorType).effective().ofParagraphs(),
    property<&getSwitch<&Attributes::hGrid>, &setSwitch<&Attributes::hGrid>>(HGrid).plain().ofParagraphs(),
    property<&getEffectiveSwitch<&VxParagraph::getHGrid>>(HGrid).effective().ofParagraphs(),
    property<&getSwitch<&Attributes::vGrid>, &setSwitch<&Attributes::vGrid>>(VGrid).plain().ofParagraphs(),
    property<&getEffectiveSwitch<&VxParagraph::getVGrid>>(VGrid).effective().ofParagraphs(),
    property<&getSwitch<&Attributes::dontWrap>, &setSwitch<&Attributes::dontWrap>>(DontWrap).plain().ofParagraphs(),
    property<&getEffectiveSwitch<&VxParagraph::getDontWrap>>(DontWrap).effective().ofParagraphs(),
    property<&getHidden, &setHidden>(Invisible).ofParagraphs(),
};

// kRows is constexpr and so is complete before this object is constructed, whatever the order in
// which the program's static objects start up.
const VxPropertyRegistration kRegistration(Vxfieldproperties, kRows);

} // namespace

// Stands outside the unnamed namespace but has to stay in this source file, because kRows has
// internal linkage and cannot be named from another one.
VX_PROPERTY_HOME_ROWS(FieldParagraphs, kRows);
