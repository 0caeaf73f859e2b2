// The properties of a field as a whole: its behaviour, its look, its scrolling and its text in several forms.

#include "engine/controls/field/field.h"
#include "engine/controls/field/field_value_types.h"
#include "engine/controls/scrollbar/scrollbar.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/settings/input.h"
#include "engine/core/values/value_context.h"
#include "engine/objects/card.h"
#include "engine/objects/card_data.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/properties/flag_accessors.h"
#include "engine/objects/properties/value_types.h"
#include "engine/text/layout/text_layout.h"
#include "engine/text/paragraph_list.h"

#include <cstdio>

namespace {

using enum VxPropertyId;
namespace Flags = VxFieldFlags;

// Serves the properties of a field as a whole by turning script values into flags, members and
// calls on the field. Most setters follow one pattern: store the value, then ask for one of three
// re-layouts, which are defined further down as methods of VxField and do nothing while the field
// is closed. Some flags are tied together, so list behaviour and the vertical grid force lines not
// to wrap. Other accessors convert the whole text to and from Unicode data, RTF, HTML and styled
// arrays, or split it into pages. The table ties them to property ids.
constexpr int16_t kWideMargin = 14;

// The style is not stored as such. getStyle works it out from the flags for border, opacity,
// shadow and vertical scrollbar, and setStyle writes those flags.
enum class FieldStyle : uint8_t { Scrolling = 0, Rectangle = 1, Transparent = 2, Shadow = 3, Opaque = 4 };

constexpr VxExecEnumElement kStyles[] = {
    {"scrolling", FieldStyle::Scrolling},     {"rectangle", FieldStyle::Rectangle},
    {"transparent", FieldStyle::Transparent}, {"shadow", FieldStyle::Shadow},
    {"opaque", FieldStyle::Opaque},
};
constexpr VxExecEnumTypeInfo kStyleType{kStyles};

constexpr VxExecEnumElement kCursorMovements[] = {
    {"default", VxCursorMovement::Default},
    {"visual", VxCursorMovement::Visual},
    {"logical", VxCursorMovement::Logical},
};
constexpr VxExecEnumTypeInfo kCursorMovementType{kCursorMovements};

// The script's auto leaves the direction to the first strong character of the text; the other two
// fix it.
constexpr VxExecEnumElement kDirections[] = {
    {"auto", VxBidiDirection::FirstStrong},
    {"rtl", VxBidiDirection::RightToLeft},
    {"ltr", VxBidiDirection::LeftToRight},
};
constexpr VxExecEnumTypeInfo kDirectionType{kDirections};

// How much has to be laid out again after a setting changes.
enum class Relayout : uint8_t { None, Light, KeepingScroll, FromTop };

// Maps the choice in a table row to the method that carries it out. Light keeps no scroll offset:
// it goes back to 0 on both axes but, unlike FromTop, leaves the caret alone and does not force
// the layout.
void relayout(VxField& field, Relayout how)
{
    switch (how) {
    case Relayout::None: return;
    case Relayout::Light: field.relayoutLightly(); return;
    case Relayout::KeepingScroll: field.relayoutKeepingScroll(); return;
    case Relayout::FromTop: field.relayoutFromTop(); return;
    }
}

template<uint32_t Flag, Relayout How>
void setFlagAndRelayout(VxField& field, bool on)
{
    // changeFlag tells whether the flag really changed, so setting a property to the value it has
    // costs no layout.
    if (field.changeFlag(Flag, on))
        relayout(field, How);
}

// Each pair of flag and re-layout gets a setter of its own at compile time, which lets the row
// hold plain function pointers and stay constexpr.
template<uint32_t Flag, Relayout How>
constexpr VxPropertyInfo flagRow(VxPropertyId id)
{
    return property<&VxGetFlag<Flag>, &setFlagAndRelayout<Flag, How>>(id);
}

void setDontWrap(VxField& field, bool on)
{
    const bool changed = field.changeFlag(Flags::DontWrap, on);
    // Runs after the change so that it has the last word: in a field with list behaviour or a
    // vertical grid, a write of false is turned back to true. changed still holds the answer from
    // before, so the layout is renewed in that case too.
    if (field.getFlag(Flags::ListBehavior) || field.getFlag(Flags::VGrid))
        field.setFlag(Flags::DontWrap, true);
    if (changed)
        field.relayoutKeepingScroll();
}

void setVGrid(VxField& field, bool on)
{
    const bool changed = field.changeFlag(Flags::VGrid, on);
    // Turning the grid on also stops wrapping. Turning it off leaves DontWrap as it stands, so a
    // script that wants wrapping back must set that itself.
    if (on)
        field.setFlag(Flags::DontWrap, true);
    if (changed)
        field.relayoutKeepingScroll();
}

bool getAutoHilite(const VxField& field)
{
    // The flag is stored the other way round, so a field with the flag clear does hilite; both
    // accessors have to negate it.
    return !field.getFlag(Flags::NoAutoHilite);
}

void setAutoHilite(VxField& field, bool on)
{
    field.setFlag(Flags::NoAutoHilite, !on);
}

void setListBehavior(VxField& field, bool on)
{
    // Comes before the test for a change, so writing the value that the field already has still
    // clears its hilited lines.
    if (field.isOpen()) {
        field.unhiliteAllLines();
        field.redrawIfOpen();
    }
    if (!field.changeFlag(Flags::ListBehavior, on))
        return;
    if (on) {
        field.setFlag(Flags::DontWrap, true);
        // The flags are set directly and not through setDontWrap and setLockText, so no re-layout
        // or caret work runs in between; one re-layout follows at the end. Turning list behaviour
        // off does not clear either flag.
        field.setFlag(Flags::LockText, true);
    } else if (field.getState(VxObjectState::KeyboardFocus)) {
        // A field that has the keyboard focus when it stops being a list needs this timer started
        // here, as no change of focus will follow to do it.
        Vxscreen->addTimer(field, VxNames::Internal, Vxblinkrate);
    }
    field.relayoutKeepingScroll();
}

void setLockText(VxField& field, bool on)
{
    const bool changed = field.changeFlag(Flags::LockText, on);
    // In a list field the steps below run even if the flag stays the same. Elsewhere an unchanged
    // flag ends the call.
    if (!changed && !field.getFlag(Flags::ListBehavior))
        return;
    // Made before the first call that acts on the field and kept to the end of the method, so that
    // the later uses of the field fall within the pin's life.
    const VxObjectPin pin(field);
    field.dropIbeam();
    if (field.getState(VxObjectState::KeyboardFocus)) {
        // The caret is hidden in both cases. When the text is unlocked, text input is switched on
        // first and the caret is then shown afresh.
        field.hideCaret();
        if (on) {
            Vxscreen->setTextInputActive(false);
        } else {
            Vxscreen->setTextInputActive(true);
            field.showCaret(false, false);
        }
    }
    field.redrawIfOpen();
}

void setSharedText(VxField& field, bool on)
{
    // The flag is changed first and the texts are swapped after it, and just on a real change:
    // shareText moves the shown text between records, and its re-layout should find the flag
    // already in its new state.
    if (field.changeFlag(Flags::SharedText, on))
        field.shareText(on);
}

FieldStyle getStyle(const VxField& field)
{
    // The order decides when several flags are set. A vertical scrollbar wins over all else, and a
    // field that is not opaque is transparent even with a border. Opaque with border and shadow
    // gives Shadow, opaque with border alone gives Rectangle, and opaque with neither gives
    // Opaque.
    if (field.getFlag(VxControlFlags::VerticalScrollbar))
        return FieldStyle::Scrolling;
    if (!field.getFlag(VxObjectFlags::Opaque))
        return FieldStyle::Transparent;
    if (field.getFlag(VxObjectFlags::Shadow))
        return FieldStyle::Shadow;
    return field.getFlag(VxObjectFlags::ShowBorder) ? FieldStyle::Rectangle : FieldStyle::Opaque;
}

void setScrollbar(VxField& field, VxScrollAxis axis, bool shown)
{
    if (!field.changeFlag(VxEmbeddedScrollbars::flagOf(axis), shown))
        return;
    const VxObjectPin pin(field);
    // The flag is already changed at this point, and followFlag brings the scrollbar in line with
    // it before the text is laid out around it.
    field.scrollbars().followFlag(field, axis);
    relayout(field, axis == VxScrollAxis::Horizontal ? Relayout::Light : Relayout::KeepingScroll);
}

void setStyle(VxField& field, FieldStyle style)
{
    // Kept for the comparison at the end, because the flags are cleared and set again on the way.
    // Setting Rectangle on a plain rectangle field clears border and opaque, sets both again and
    // ends with equal flags, so no work follows.
    const uint32_t before = field.getFlags();
    for (const uint32_t flag : {VxObjectFlags::ShowBorder, VxObjectFlags::Opaque, VxObjectFlags::Shadow})
        field.setFlag(flag, false);
    // Any other style drops both scrollbars. Scrolling adds the vertical one below and leaves a
    // horizontal one as it was.
    if (style != FieldStyle::Scrolling) {
        setScrollbar(field, VxScrollAxis::Horizontal, false);
        setScrollbar(field, VxScrollAxis::Vertical, false);
    }
    switch (style) {
    case FieldStyle::Opaque: field.setFlag(VxObjectFlags::Opaque, true); break;
    case FieldStyle::Shadow:
        for (const uint32_t flag : {VxObjectFlags::ShowBorder, VxObjectFlags::Opaque, VxObjectFlags::Shadow})
            field.setFlag(flag, true);
        break;
    case FieldStyle::Transparent: field.setFlag(VxObjectFlags::ThreeD, true); break;
    case FieldStyle::Rectangle:
    case FieldStyle::Scrolling:
        field.setFlag(VxObjectFlags::ShowBorder, true);
        field.setFlag(VxObjectFlags::Opaque, true);
        if (style == FieldStyle::Scrolling)
            setScrollbar(field, VxScrollAxis::Vertical, true);
        break;
    }
    if (field.getFlags() == before)
        return;
    // Opacity may have changed, which concerns the layer as well as the text, so the layer is
    // marked before the re-layout.
    field.layer().needsRecomputing = true;
    field.relayoutKeepingScroll();
}

int16_t getFirstIndent(const VxField& field)
{
    return field.getFirstIndent();
}

void setFirstIndent(VxField& field, int16_t indent)
{
    field.setFirstIndent(indent);
    field.relayoutLightly();
}

bool getWideMargins(const VxField& field)
{
    // Any left margin of 14 or more counts as wide, while setWideMargins looks for the exact
    // value. A left margin of 20 reads as wide, and setting wide to true still brings all four
    // margins to 14.
    return field.getMargins().left >= kWideMargin;
}

void setWideMargins(VxField& field, bool wide)
{
    const int16_t margin = wide ? kWideMargin : VxField::kDefaultMargin;
    if (field.getMargins().left == margin)
        return;
    // The qualified name calls the base class's method itself and bypasses any override in the
    // field; the re-layout is asked for here.
    field.VxControl::setMargins({margin, margin, margin, margin});
    field.relayoutLightly();
}

// One set of accessors for both axes. The axis is a compile-time constant, so each instance has
// its own function pointers and its own two rows, which the big table copies by index.
template<VxScrollAxis Axis>
struct ScrollRows {
    static constexpr bool kIsHorizontal = Axis == VxScrollAxis::Horizontal;

    static int32_t getOffset(const VxField& field) { return kIsHorizontal ? field.getHScroll() : field.getVScroll(); }

    static void setOffset(VxValueContext& context, VxField& field, int32_t offset)
    {
        // Passes the present offset along with the new one; a scroll that reports failure becomes
        // an error for the script.
        if (!field.scrollFromScript(Axis, getOffset(field), offset))
            context.setError();
    }

    static void setShown(VxField& field, bool shown) { setScrollbar(field, Axis, shown); }

    static constexpr VxPropertyInfo kRows[] = {
        property<&getOffset, &setOffset>(kIsHorizontal ? HScroll : VScroll),
        property<&VxGetFlag<VxEmbeddedScrollbars::flagOf(Axis)>, &setShown>(kIsHorizontal ? HScrollbar : VScrollbar),
    };
};

uint16_t getScrollbarWidth(VxField& field)
{
    return field.scrollbars().width;
}

void setScrollbarWidth(VxField& field, uint16_t width)
{
    if (field.scrollbars().width == width)
        return;
    field.scrollbars().width = width;
    // The bars are placed with their new width first, and the text is then laid out in the space
    // that is left.
    field.layoutScrollbars();
    field.relayoutKeepingScroll();
}

// The whole extent of the text, which for a long text is more than 16 bits can hold.
int32_t getFormattedWidth(VxField& field)
{
    if (!field.isOpen())
        return 0;
    // The bar's width is taken off just where a vertical bar exists and the text wraps. With a
    // text width of 300, margins of 8 and 8, a field 200 wide with an inner width of 160 and a bar
    // of 16, the result is 300 + 16 + 40 - 16 = 340, or 356 when lines do not wrap.
    const VxControl* vertical = field.scrollbars().vertical.get();
    const int32_t scrollbar = vertical && !field.getFlag(Flags::DontWrap) ? vertical->getRect().width : 0;
    return field.getTextWidth() + field.getMargins().left + field.getMargins().right +
           (field.getRect().width - field.getInnerWidth()) - scrollbar;
}

int32_t getFormattedHeight(VxField& field)
{
    // A closed field reports 0. For an open one with a text height of 500, margins of 8 and 8, a
    // field height of 200 and an inner height of 180, the sum is 500 + 16 + 20 - 12 = 524.
    if (!field.isOpen())
        return 0;
    return field.getTextHeight() + field.getMargins().top + field.getMargins().bottom +
           (field.getRect().height - field.getInnerHeight()) - 12;
}

VxCursorMovement getCursorMovement(const VxField& field)
{
    return field.getCursorMovement();
}

void setCursorMovement(VxField& field, VxCursorMovement movement)
{
    field.setCursorMovement(movement);
}

VxBidiDirection getTextDirection(const VxField& field)
{
    return field.getTextDirection();
}

void setTextDirection(VxField& field, VxBidiDirection direction)
{
    field.setTextDirection(direction);
    // Direction affects how every line is built, so the layout is forced and the view returns to
    // the start. This runs for an unchanged direction too.
    field.relayoutFromTop();
}

// Wrapped in an optional to match the setter's type, but the answer always holds a value: the
// field has no unset state to report.
std::optional<VxTextAlign> getTextAlign(const VxField& field)
{
    return field.getTextAlign();
}

VxTextAlign getEffectiveTextAlign(const VxField& field)
{
    return field.getTextAlign();
}

void setTextAlign(VxField& field, std::optional<VxTextAlign> alignment)
{
    // The alignment lives in some bits of the field's flags. The mask clears the old bits, and the
    // enumerator is put in without a shift, so the values of VxTextAlign must lie within the mask.
    // Nothing stores the enumerator with value zero.
    field.setFlags((field.getFlags() & ~kVxTextAlignMask) | static_cast<uint32_t>(alignment.value_or(VxTextAlign{})));
    field.relayoutFromTop();
}

std::vector<uint32_t> getTabStops(const VxField& field)
{
    return {field.getOwnTabStops().begin(), field.getOwnTabStops().end()};
}

// Gives the distance of each stop from the one before, the first from 0: stops at 40, 100 and 130
// read as 40, 60 and 30. The exchange returns the previous stop and remembers this one in a single
// step.
std::vector<uint32_t> getTabWidths(const VxField& field)
{
    std::vector<uint32_t> widths;
    uint32_t previous = 0;
    for (const uint16_t stop : field.getOwnTabStops())
        widths.push_back(stop - std::exchange(previous, stop));
    return widths;
}

// Relative says whether the numbers are widths or positions. The field stores positions either
// way, which is why getTabWidths has to take differences.
template<bool Relative>
void setTabs(VxValueContext& context, VxField& field, const std::vector<uint32_t>& values)
{
    std::vector<uint16_t> stops;
    // A refused list keeps the stops that the field has.
    if (!VxInterfaceConvertTabStops(context, values, Relative, stops))
        return;
    field.setTabStops(std::move(stops));
    field.relayoutKeepingScroll();
}

std::vector<VxTabAlign> getTabAlign(const VxField& field)
{
    return {field.getTabAlignments().begin(), field.getTabAlignments().end()};
}

void setTabAlign(VxField& field, std::vector<VxTabAlign> alignments)
{
    field.setTabAlignments(std::move(alignments));
    field.relayoutFromTop();
}

std::vector<uint32_t> getHilitedLines(const VxField& field)
{
    return field.isOpen() ? field.getHilitedLines() : std::vector<uint32_t>{};
}

void setHilitedLines(VxField& field, std::vector<uint32_t> lines)
{
    // A closed field ignores the write without an error, just as getHilitedLines reports none for
    // it.
    if (!field.isOpen())
        return;
    field.hiliteLineNumbers(lines, true);
    field.layerRedrawAll();
}

VxTextEncodingKind getEncoding(VxField& field)
{
    const VxParagraphList* paragraphs = field.getShownParagraphs();
    // Stays unset until a paragraph has been seen, which tells a text with no paragraphs from one
    // with a known encoding; such a text counts as native.
    std::optional<bool> native;
    if (paragraphs) {
        for (const VxParagraph& paragraph : *paragraphs) {
            const bool isNative = VxStringGetView(paragraph.getText()).isNative();
            // The first paragraph that differs from those before it settles the answer as mixed,
            // so the rest need not be looked at.
            if (native && *native != isNative)
                return VxTextEncodingKind::Mixed;
            native = isNative;
        }
    }
    return native.value_or(true) ? VxTextEncodingKind::Native : VxTextEncodingKind::Unicode;
}

VxOwnedString getLabel(const VxField& field)
{
    return VxRetained(field.getLabel());
}

void setLabel(VxField& field, const VxOwnedString& label)
{
    field.setLabel(label);
}

// The whole text

VxOwnedData getUnicodeText(VxValueContext& context, VxField& field, uint32_t part)
{
    return VxInterfaceEncodeUnicode(context, field.GetText(part));
}

void setUnicodeText(VxValueContext& context, VxField& field, uint32_t part, const VxOwnedData& data)
{
    VxOwnedString text;
    // Data that does not decode leaves the text of the field as it was.
    if (VxInterfaceDecodeUnicode(context, data, text))
        field.replaceAllText(part, text);
}

VxOwnedString getPlainText(VxField& field, uint32_t part)
{
    return field.copyPlainTextRange(part, {0, kVxNoTextIndex});
}

VxOwnedData getUnicodePlainText(VxValueContext& context, VxField& field, uint32_t part)
{
    return VxInterfaceEncodeUnicode(context, getPlainText(field, part));
}

VxOwnedString getFormattedText(VxField& field, uint32_t part)
{
    return field.exportAsFormattedText(part, {0, kVxNoTextIndex});
}

VxOwnedData getUnicodeFormattedText(VxValueContext& context, VxField& field, uint32_t part)
{
    return VxInterfaceEncodeUnicode(context, getFormattedText(field, part));
}

void setFormattedText(VxField& field, uint32_t part, const VxOwnedString& text)
{
    // The last argument marks the text as formatted; setUnicodeText calls the same method without
    // it.
    field.replaceAllText(part, text, true);
    field.relayoutKeepingScroll();
}

void setUnicodeFormattedText(VxValueContext& context, VxField& field, uint32_t part, const VxOwnedData& data)
{
    VxOwnedString text;
    if (VxInterfaceDecodeUnicode(context, data, text))
        setFormattedText(field, part, text);
}

using Ranges = VxCharacterRanges;

// A field that shares its text has it on card 0.
uint32_t cardOfText(const VxField& field, uint32_t part)
{
    return field.getFlag(Flags::SharedText) ? 0 : part;
}

Ranges getFlaggedRanges(VxField& field, uint32_t part)
{
    // Reads the whole text, as its range runs from 0 to kVxNoTextIndex. The card is mapped through
    // cardOfText both here and in the setter, so the two address the same record when the text is
    // shared.
    return field.getFlaggedRanges(cardOfText(field, part), {0, kVxNoTextIndex});
}

void setFlaggedRanges(VxField& field, uint32_t part, Ranges ranges)
{
    field.setFlaggedRanges(cardOfText(field, part), {0, kVxNoTextIndex}, ranges);
}

// The pages that the text breaks into when each is as high as the text area. A line taller than a page takes a page
// of its own, with the rest of its paragraph.
template<bool Heights>
auto getPages(VxField& field)
{
    // The same walk serves both properties and just the element type differs, so heights and
    // ranges agree page by page.
    std::conditional_t<Heights, std::vector<uint32_t>, Ranges> pages;
    VxParagraphList* paragraphs = field.getShownParagraphs();
    const int32_t pageHeight = field.getInnerHeight();
    // A page height above 0 is needed for the walk to make sense, as an empty page is recognised
    // by having its full height left. A closed field has no layout to measure, so it yields no
    // pages.
    if (!field.isOpen() || !paragraphs || pageHeight <= 0)
        return pages;
    // The height still free on the current page. It equals pageHeight exactly when nothing has
    // been placed there yet, and the loop relies on that.
    int32_t room = pageHeight;
    uint32_t first = 0; // Field indices of the page's first character and of the next one to place.
    uint32_t placed = 0;
    // Closes the page that runs from first up to placed and starts the next one there, so pages
    // follow each other with no gap. Ranges count characters from 1 and include their end: with
    // one index per character, indices 0 to 120 become 1 to 120 and the next page starts at 121.
    const auto addPage = [&](int32_t height) {
        if constexpr (Heights)
            pages.push_back(uint32_t(height));
        else
            pages.emplace_back(paragraphs->characterOfIndex(first) + 1, paragraphs->characterOfIndex(placed));
        first = placed;
    };
    for (VxParagraph& paragraph : *paragraphs) {
        VxPageCursor cursor{room, 0, 0};
        const uint32_t start = paragraphs->startOf(paragraph);
        for (;;) {
            // Just the free height is renewed on each pass. The cursor keeps its line and length,
            // so a paragraph that crosses a page goes on where it stopped.
            cursor.remainingHeight = room;
            const uint32_t firstLine = cursor.line;
            const bool fits = paragraph.skipLinesByHeight(cursor);
            placed = start + cursor.length;
            if (fits) {
                room = cursor.remainingHeight;
                // The 1 added stands for the break after the paragraph, so the next page starts
                // with the paragraph that follows.
                placed = start + paragraph.getLength() + 1;
                break;
            }
            // The lines that fitted stay on this page, and the paragraph goes on on the next.
            if (cursor.line > firstLine)
                room = cursor.remainingHeight;
            // Something is on this page, so it is closed and the same paragraph tried again on a
            // fresh one. With pages of 100 and seven lines of 20, five lines fill the first page,
            // and the other two go on the second and leave 60 free. After this, a pass either
            // places lines or ends the paragraph, so the loop cannot run for ever.
            if (room < pageHeight) {
                addPage(pageHeight - room);
                room = pageHeight;
                continue;
            }
            // Taller than a page: the rest of the paragraph is that page.
            placed = start + paragraph.getLength() + 1;
            addPage(paragraph.getHeight());
            room = pageHeight;
            break;
        }
    }
    // Closes the last page if anything is on it. When the last paragraph took a page of its own,
    // room is full again and no empty page is added.
    if (room < pageHeight) {
        // The last paragraph was counted with a break after it, so the end is held to at most one
        // past the length of the text.
        placed = std::min(placed, paragraphs->getLength() + 1);
        // In a text of several paragraphs the last page has the height it uses, 40 in the case of
        // two lines of 20. In a text of a single paragraph it is given as the full page height.
        addPage(paragraphs->count() > 1 ? pageHeight - room : pageHeight);
    }
    return pages;
}

std::vector<uint32_t> getPageHeights(VxField& field)
{
    return getPages<true>(field);
}

Ranges getPageRanges(VxField& field)
{
    return getPages<false>(field);
}

// Styled-text arrays

template<bool Formatted, bool Effective>
VxOwnedArray getStyledText(VxValueContext& context, VxField& field, uint32_t part)
{
    VxOwnedArray array;
    // The two template flags pick the four forms in the table. A failed export sets the error, and
    // the array is returned as it then stands.
    if (!field.exportAsStyledArray(field.getParagraphsForCard(part), {0, kVxNoTextIndex}, Formatted, Effective, array))
        context.setError();
    return array;
}

template<bool Effective>
VxOwnedString getHtmlText(VxField& field, uint32_t part)
{
    return field.exportAsHtml(field.getParagraphsForCard(part), {0, kVxNoTextIndex}, Effective);
}

void setHtmlText(VxValueContext& context, VxField& field, uint32_t part, VxExecValue value)
{
    // While an import is under way, a second one is refused with a message in the result and not
    // as a script error. The RTF setter refuses silently under the same state.
    if (field.getState(VxFieldState::Importing))
        return VxResultSetToCString(kVxImportingHtmlRefusal);
    const VxObjectPin pin(field);
    // The value is parsed in full as an argument, so the paragraphs exist before installImported
    // starts to change the field.
    field.installImported(part, std::nullopt, VxField::parseHtmlValue(context, value));
}

VxOwnedString getRtfText(VxField& field, uint32_t part)
{
    return field.exportAsRtf(field.getParagraphsForCard(part), {0, kVxNoTextIndex});
}

void setRtfText(VxField& field, uint32_t part, const VxOwnedString& text)
{
    if (field.getState(VxFieldState::Importing))
        return;
    const VxObjectPin pin(field);
    // RTF is read from the string's native bytes, and the field's text defaults are handed to the
    // parser along with them.
    field.installImported(part, std::nullopt,
                          VxField::parseRtfToParagraphs(VxField::nativeBytesOf(text), field.getTextDefaults()));
}

void setStyledText(VxField& field, uint32_t part, const VxOwnedArray& array)
{
    const VxObjectPin pin(field);
    field.installImported(part, std::nullopt, field.styledArrayToParagraphs(VxValueOf(array.get())));
}

// Rows made with flagRow need nothing beyond the flag and a re-layout; flags that pull others
// along have setters of their own. Rows marked effective have no setter, so writes go through the
// plain form.
constexpr VxPropertyInfo kRows[] = {
    flagRow<Flags::AutoTab, Relayout::None>(AutoTab),
    flagRow<Flags::DontSearch, Relayout::None>(DontSearch),
    property<&VxGetFlag<Flags::DontWrap>, &setDontWrap>(DontWrap),
    flagRow<Flags::FixedLineHeight, Relayout::KeepingScroll>(FixedLineHeight),
    property<&VxGetFlag<Flags::LockText>, &setLockText>(LockText),
    property<&VxGetFlag<Flags::SharedText>, &setSharedText>(SharedText),
    flagRow<Flags::ShowLines, Relayout::Light>(ShowLines),
    flagRow<Flags::HGrid, Relayout::KeepingScroll>(HGrid),
    property<&VxGetFlag<Flags::VGrid>, &setVGrid>(VGrid),
    property<&getStyle, &setStyle>(Style, kStyleType),
    property<&getAutoHilite, &setAutoHilite>(AutoHilite),
    flagRow<Flags::AutoArm, Relayout::None>(AutoArm),
    property<&getFirstIndent, &setFirstIndent>(FirstIndent),
    property<&getWideMargins, &setWideMargins>(WideMargins),
    ScrollRows<VxScrollAxis::Horizontal>::kRows[0],
    ScrollRows<VxScrollAxis::Horizontal>::kRows[1],
    ScrollRows<VxScrollAxis::Vertical>::kRows[0],
    ScrollRows<VxScrollAxis::Vertical>::kRows[1],
    property<&getScrollbarWidth, &setScrollbarWidth>(ScrollbarWidth),
    property<&getFormattedWidth>(FormattedWidth),
    property<&getFormattedHeight>(FormattedHeight),
    property<&VxGetFlag<Flags::ListBehavior>, &setListBehavior>(ListBehavior),
    flagRow<Flags::MultipleHilites, Relayout::None>(MultipleHilites),
    flagRow<Flags::NoncontiguousHilites, Relayout::None>(NoncontiguousHilites),
    property<&getCursorMovement, &setCursorMovement>(CursorMovement, kCursorMovementType),
    property<&getTextDirection, &setTextDirection>(TextDirection, kDirectionType),
    property<&getUnicodeText, &setUnicodeText>(UnicodeText),
    property<&getPlainText>(PlainText),
    property<&getUnicodePlainText>(UnicodePlainText),
    property<&getFormattedText, &setFormattedText>(FormattedText),
    property<&getUnicodeFormattedText, &setUnicodeFormattedText>(UnicodeFormattedText),
    property<&getLabel, &setLabel>(Label),
    property<&getFlaggedRanges, &setFlaggedRanges>(FlaggedRanges, kVxFieldRangesType),
    property<&getPageHeights>(PageHeights, kVxItems),
    property<&getPageRanges>(PageRanges, kVxFieldRangesType),
    property<&getRtfText, &setRtfText>(RtfText),
    property<&getHtmlText<false>, &setHtmlText>(HtmlText).plain(),
    property<&getHtmlText<true>>(HtmlText).effective(),
    property<&getStyledText<false, false>, &setStyledText>(StyledText).plain(),
    property<&getStyledText<false, true>>(StyledText).effective(),
    property<&getStyledText<true, false>>(FormattedStyledText).plain(),
    property<&getStyledText<true, true>>(FormattedStyledText).effective(),
    flagRow<Flags::ToggleHilites, Relayout::None>(ToggleHilites),
    flagRow<Flags::ThreeDHilite, Relayout::Light>(ThreeDHilite),
    property<&getEncoding>(Encoding, kVxEncodingType),
    property<&getHilitedLines, &setHilitedLines>(HilitedLines, kVxItems),
    property<&getTabStops, &setTabs<false>>(TabStops, kVxItems),
    property<&getTabAlign, &setTabAlign>(TabAlign, kVxTabAlignmentsType),
    property<&getTabWidths, &setTabs<true>>(TabWidths, kVxItems),
    property<&getTextAlign, &setTextAlign>(TextAlign, kVxTextAlignType).plain(),
    property<&getEffectiveTextAlign>(TextAlign, kVxTextAlignType).effective(),
};

const VxPropertyRegistration kRegistration(Vxfieldproperties, kRows);

} // namespace

// The same names kRows and kRegistration occur in the table of paragraph properties; the unnamed
// namespaces keep them apart, and this line makes the rows known under the name Field.
VX_PROPERTY_HOME_ROWS(Field, kRows);

// Re-layouts after a change of a setting. A closed field lays out when it opens.

void VxField::relayoutLightly()
{
    if (!isOpen())
        return;
    // The layout is renewed without force, and the text then goes back to offset 0 on both axes.
    // The bars are updated last, when layout and offsets are settled. The caret is not touched.
    recomputeLayout(false);
    scrollHorizontally(0, false);
    scrollVertically(0, false);
    updateScrollbars(false);
    layerRedrawAll();
}

void VxField::relayoutKeepingScroll(VxLayoutRenewal renewal)
{
    if (!isOpen())
        return;
    // Both offsets are saved first, because the new layout and the caret's return to the top may
    // move the text. They are applied again once the new layout is there, and the bars are updated
    // after that.
    const int32_t horizontal = m_hScroll;
    const int32_t vertical = m_vScroll;
    recomputeLayout(renewal == VxLayoutRenewal::Forced);
    resetCaretToTop();
    scrollHorizontally(horizontal, false);
    scrollVertically(vertical, false);
    updateScrollbars(false);
    layerRedrawAll();
}

void VxField::relayoutFromTop()
{
    if (!isOpen())
        return;
    // The layout is forced here, for changes such as direction and alignment after which the lines
    // already laid out cannot be kept.
    recomputeLayout(true);
    resetCaretToTop();
    scrollHorizontally(0, false);
    scrollVertically(0, false);
    updateScrollbars(false);
    layerRedrawAll();
}

// The shown text moves to the record of its new key, and what that record held to the one that was shown.
void VxField::shareText(bool shared)
{
    if (!m_paragraphs)
        return;
    const VxCard* card = getCard();
    // Shared text lies under key 0. Unshared text lies under the id of the current card, or under
    // 0 if the field has no card, in which case the key may be the one already shown and nothing
    // moves.
    const uint32_t key = shared ? 0 : (card ? card->getId() : 0);
    if (key == m_shownId)
        return;
    // The record at the front of m_cardTexts is the shown one. This holds throughout, and the end
    // of the method restores it for the new key.
    VxCardData& shown = *m_cardTexts.front();
    // The second argument asks for a record to be made if the key has none, so the result can be
    // used without a null test.
    VxCardData& found = *findCardData(key, true);
    // The two lists change places. When sharing is turned on at card 5, the list of record 5 goes
    // to record 0 and the former list of record 0 goes to record 5. The text on screen stays the
    // same, and no list is lost.
    std::shared_ptr<VxParagraphList> displayed = shown.getParagraphs();
    shown.setParagraphs(found.getParagraphs());
    found.setParagraphs(std::move(displayed));
    m_shownId = key;
    const auto front = findStored(key);
    // Brings the record of the new key to the front and keeps the order of the others: A, B, C
    // with C as the new one becomes C, A, B.
    std::rotate(m_cardTexts.begin(), front, front + 1);
    relayoutKeepingScroll();
}

// Setters shared by every object, after which the text is laid out again.

void VxField::SetTextFont(VxNameRef name)
{
    // The base class stores the font first, as the layout has to read the new value. The setters
    // that follow keep the same order.
    VxControl::SetTextFont(name);
    relayoutKeepingScroll();
}

void VxField::SetTextSize(uint16_t size)
{
    VxControl::SetTextSize(size);
    relayoutKeepingScroll();
}

void VxField::SetTextStyle(uint16_t style)
{
    VxControl::SetTextStyle(style);
    relayoutKeepingScroll();
}

void VxField::SetTextHeight(uint16_t height)
{
    VxControl::SetTextHeight(height);
    relayoutKeepingScroll();
}

void VxField::SetShowBorder(bool show)
{
    VxControl::SetShowBorder(show);
    relayoutKeepingScroll();
}

void VxField::SetBorderWidth(uint16_t width)
{
    VxControl::SetBorderWidth(width);
    // The border takes room from the inside of the field, so the bars are placed anew before the
    // text is laid out between them.
    layoutScrollbars();
    relayoutKeepingScroll();
}

void VxField::SetThreeD(bool threeD)
{
    VxControl::SetThreeD(threeD);
    // The embedded scrollbars hold flags of their own, which are copied from the field after the
    // base class has set the new one; copied earlier they would get the old state.
    m_scrollbars.copyFlags(*this);
    relayoutKeepingScroll();
}

// Disabled text is drawn grey in lines of the same breaks, so the lines that were laid out stay good; the field is
// settled again as after any change of its settings, a setting of the same value included, which puts the caret back
// at the top and forgets the click as every setting does.
void VxField::SetDisabled(uint32_t part, bool disabled)
{
    VxControl::SetDisabled(part, disabled);
    m_scrollbars.copyFlags(*this);
    relayoutKeepingScroll(VxLayoutRenewal::WhereOutOfDate);
}

namespace {

// Reads a comma-separated list of left, center and right in any mix of case. Empty text gives an
// empty list and no error. An unknown name sets the error and ends the work, with the names before
// it left in the list, so a caller has to look at the context before using the result.
void parseTabAlignments(VxValueContext& context, VxStringRef text, std::vector<VxTabAlign>& alignments)
{
    alignments.clear();
    if (VxStringIsEmpty(text))
        return;
    for (const VxRange item : VxStringBreakIntoChunks(text, ',', VxStringOptions::Caseless)) {
        VxOwnedString name;
        if (!VxStringCopySubstring(text, item, name.out()))
            return context.setError();
        if (VxStringIsEqualTo(name, VxSTR("left"), VxStringOptions::Caseless))
            alignments.push_back(VxTabAlign::Left);
        else if (VxStringIsEqualTo(name, VxSTR("center"), VxStringOptions::Caseless))
            alignments.push_back(VxTabAlign::Center);
        else if (VxStringIsEqualTo(name, VxSTR("right"), VxStringOptions::Caseless))
            alignments.push_back(VxTabAlign::Right);
        else
            return context.setError();
    }
}

// The inverse of parseTabAlignments: center followed by left gives "center,left", without spaces.
// An alignment that is neither center nor right is written as left.
void formatTabAlignments(VxValueContext&, const std::vector<VxTabAlign>& alignments, VxOwnedString& text)
{
    std::string names;
    for (const VxTabAlign alignment : alignments) {
        // The string is empty just before the first name, so that name gets no comma in front.
        names += names.empty() ? "" : ",";
        names += alignment == VxTabAlign::Center ? "center" : alignment == VxTabAlign::Right ? "right" : "left";
    }
    text = VxStringFromNative(names);
}

} // namespace

// constinit makes this ready at compile time, so property tables in other source files can point
// to it without depending on the order of static initialization.
constinit const VxExecCustomTypeInfo<std::vector<VxTabAlign>> kVxTabAlignmentsType{&parseTabAlignments,
                                                                                   &formatTabAlignments};
