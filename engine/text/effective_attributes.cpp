// A paragraph's own attributes, and what they come to together with the settings of its field.

#include "engine/text/paragraph_list.h"
#include "engine/text/text_client.h"

namespace {

// A space width of 4 gives a list indent of 32.
constexpr int32_t kSpacesPerListIndent = 8;
// What the left margin of a field with a vertical grid has in addition to the padding of its cells.
constexpr int32_t kGridMarginAllowance = 3;

// A paragraph without a field has none of the options, so callers need no check of their own.
bool fieldHas(const VxTextClient* field, VxTextOption option)
{
    return field && field->hasTextOption(option);
}

} // namespace

// Empty attributes are stored as a null pointer, and replacing nothing with nothing returns before
// the layout is thrown away. The list is told last, when the new attributes are already in place.
void VxParagraph::setAttributes(VxParagraphAttributes attributes)
{
    if (attributes.isEmpty() && !m_attributes)
        return;
    m_attributes = attributes.isEmpty() ? nullptr : std::make_unique<VxParagraphAttributes>(std::move(attributes));
    m_listNumberStamp = 0;
    invalidateLayout();
    if (m_list)
        m_list->surroundingsChanged(m_prev, m_next);
}

void VxParagraph::setAttributesFromArray(VxArrayRef style)
{
    changeAttributes([style](VxParagraphAttributes& attributes) { attributes.setFromArray(style); });
}

// With effective unset, what the paragraph leaves open stays open in the result. Otherwise the
// gaps are filled from the field that is passed in, which need not be the owner. Tab alignments
// are dropped in both cases.
VxParagraphStyle VxParagraph::exportStyle(const VxTextClient& field, bool effective) const
{
    VxParagraphStyle style = getAttributes();
    style.tabAligns.reset();
    if (!effective)
        return style;
    style.textAlign = style.textAlign.value_or(field.getTextAlign());
    // A list indent counts as an indent of the paragraph's own, so the field's first indent must
    // not be put in its place.
    if (!style.hasFirstIndent && !style.hasListIndent)
        style.setFirstIndent(field.getFirstIndent());
    for (std::optional<int16_t>* value : {&style.leftIndent, &style.rightIndent, &style.spaceAbove, &style.spaceBelow})
        *value = value->value_or(0);
    if (style.tabStops.empty())
        style.tabStops = field.getOwnTabStops();
    style.borderColor = style.borderColor.value_or(field.getTextPixel(VxColorSlot::Border));
    style.borderWidth = style.borderWidth.value_or(0);
    style.padding = style.padding.value_or(0);
    style.hGrid = style.hGrid.value_or(field.hasTextOption(VxTextOption::HorizontalGrid));
    // This is the plain setting: unlike getVGrid it does not turn the grid off for lists, and
    // dontWrap below is not forced by a grid as in getDontWrap.
    style.vGrid = style.vGrid.value_or(field.hasTextOption(VxTextOption::VerticalGrid));
    style.dontWrap = style.dontWrap.value_or(field.hasTextOption(VxTextOption::DontWrap));
    return style;
}

void VxParagraph::importStyle(VxParagraphStyle style)
{
    style.setMetadata(style.metadata);
    setAttributes(std::move(style));
}

VxTextAlign VxParagraph::getTextAlign() const
{
    const VxTextClient* field = getOwner();
    return getAttributes().textAlign.value_or(field ? field->getTextAlign() : VxTextAlign::Left);
}

int32_t VxParagraph::getListIndent() const
{
    if (const std::optional<int32_t> own = getAttributes().getListIndent())
        return *own;
    const VxTextClient* field = getOwner();
    return field ? kSpacesPerListIndent * field->getSpaceWidth() : 0;
}

// A negative first indent leaves its size as room for the marker: -20 gives 20, and a positive
// indent gives 0.
int32_t VxParagraph::getListMarkerIndent() const
{
    const VxParagraphAttributes& own = getAttributes();
    return own.hasFirstIndent ? std::max(-own.indent, 0) : getListIndent();
}

// A vertical grid overrides even the paragraph's own indent, so that its first cell starts at the
// margin.
int32_t VxParagraph::getFirstIndent() const
{
    const VxTextClient* field = getOwner();
    return getVGrid() ? 0 : getAttributes().getFirstIndent().value_or(field ? field->getFirstIndent() : 0);
}

// The field's margin sets the padding only if the grid comes from the field: a left margin of 5
// gives 2, and one of 3 or less gives 0. An own vGrid, even one set to false, gives 0.
int32_t VxParagraph::getCellPadding() const
{
    const VxParagraphAttributes& own = getAttributes();
    if (own.padding)
        return *own.padding;
    if (own.vGrid || !fieldHas(getOwner(), VxTextOption::VerticalGrid))
        return 0;
    // The owner cannot be null here, as fieldHas has just found an option on it.
    return std::max(getOwner()->getTextMargins().left - kGridMarginAllowance, 0);
}

// An own value of false turns the grid off even where the field has it on.
bool VxParagraph::getHGrid() const
{
    return getAttributes().hGrid.value_or(fieldHas(getOwner(), VxTextOption::HorizontalGrid));
}

// List paragraphs have no cells, whatever they or the field ask for.
bool VxParagraph::getVGrid() const
{
    const VxParagraphAttributes& own = getAttributes();
    return !own.isList() && own.vGrid.value_or(fieldHas(getOwner(), VxTextOption::VerticalGrid));
}

// Cells rule out wrapping, even if the paragraph's own dontWrap is false.
bool VxParagraph::getDontWrap() const
{
    return getVGrid() || getAttributes().dontWrap.value_or(fieldHas(getOwner(), VxTextOption::DontWrap));
}

// An empty own list means that the field's stops apply. The span of own stops points into the
// attributes, so it must not be kept across setAttributes.
std::span<const uint16_t> VxParagraph::getTabStops() const
{
    const std::vector<uint16_t>& own = getAttributes().tabStops;
    return own.empty() && getOwner() ? getOwner()->getTabStops() : std::span(own);
}

// Here it counts whether a list is set and not whether it has entries: an empty own list still
// hides the field's alignments.
std::span<const VxTabAlign> VxParagraph::getTabAlignments() const
{
    if (const auto& own = getAttributes().tabAligns)
        return *own;
    return getOwner() ? getOwner()->getTabAlignments() : std::span<const VxTabAlign>();
}

VxStringRef VxParagraph::getMetadata() const
{
    return getAttributes().metadata ? getAttributes().metadata.get() : kVxEmptyString;
}
