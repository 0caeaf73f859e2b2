// The properties of ranges of a field's text: the attributes of its runs and of its paragraphs, its text in several
// forms and where it is laid out.

#include "engine/controls/field/field.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/settings/named_color.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/exec/context.h"
#include "engine/objects/properties/value_types.h"
#include "engine/text/paragraph_list.h"
#include "foundation/name.h"

namespace {

using enum VxPropertyId;

// A finish that lies before the start gives an empty range at the start, so {7, 3} becomes {7, 7}.
// Ranges stay half-open, and no caller below has to handle one that runs backwards.
VxIndexRange indicesOf(VxChunkRange range)
{
    return {range.start, std::max(range.start, range.finish)};
}

// Each run that the range covers, or the one at its place when it is empty.
template<typename Visit>
void forEachRun(VxField& field, uint32_t part, VxChunkRange chunk, Visit visit)
{
    // An empty piece overlaps no run, so the run is looked up by place instead. This is how an
    // insertion point still answers with the attributes found there.
    field.getParagraphsForCard(part).forEachTouched(indicesOf(chunk), [&](VxParagraph& paragraph, VxIndexRange range) {
        if (range.isEmpty()) {
            visit(paragraph.findRunAtIndex(range.start));
            return;
        }
        // The test is for half-open overlap: with runs [0, 5) and [5, 9) and the piece [5, 7), the
        // first run ends at 5 and is passed over, and the second is visited. A run is visited
        // whole even if the piece covers just part of it.
        for (const VxTextRun& run : paragraph.getRuns()) {
            if (run.getEnd() > range.start && run.getStart() < range.end)
                visit(run);
        }
    });
}

// The value that every run of the range has, or mixed. A run without one of its own has the default, if any.
template<typename Value, typename Get>
VxMixed<std::optional<Value>> readRuns(VxField& field, uint32_t part, VxChunkRange chunk, Get get,
                                       std::optional<Value> byDefault = std::nullopt)
{
    // The first run sets the value and later ones are compared with it. When they differ, the
    // value stays that of the first run, so callers must look at mixed before they trust value.
    VxMixed<std::optional<Value>> result;
    bool first = true;
    forEachRun(field, part, chunk, [&](const VxTextRun& run) {
        std::optional<Value> value = get(run);
        // The default goes in before the comparison, so a run that has none and a run set to the
        // same value as the default agree. Sizes 12 and none are mixed without a default, but
        // plainly 12 with a default of 12.
        if (!value)
            value = byDefault;
        if (std::exchange(first, false))
            result.value = std::move(value);
        else if (!(value == result.value))
            result.mixed = true;
    });
    // This matters when no run was visited at all. Otherwise each value has had the default put in
    // already.
    if (!result.value)
        result.value = byDefault;
    return result;
}

// Changes the runs of the range, and lays out and redraws what they are in.
template<typename Change>
void writeRuns(VxField& field, uint32_t part, VxChunkRange chunk, Change change)
{
    // The list is fetched once and kept, because textAttributesChanged compares its address with
    // that of the list on show.
    VxParagraphList& paragraphs = field.getParagraphsForCard(part);
    paragraphs.forEachTouched(indicesOf(chunk), [&](VxParagraph& paragraph, VxIndexRange range) {
        // There is no character to change in an empty piece. Setting an attribute on an empty
        // chunk therefore leaves the runs alone, although reading it gives an answer.
        if (range.isEmpty())
            return;
        // The change can leave neighbouring runs with equal attributes, so they are merged after
        // it, and the paragraph's layout is dropped because fonts, sizes and shifts alter its
        // measurements.
        paragraph.changeRuns(range, [&](VxTextRun& run) { run.changeStyle(change); });
        paragraph.mergeEqualRuns();
        paragraph.invalidateLayout();
    });
    // This comes once, after the whole walk, so that a chunk of many paragraphs causes one layout
    // and one redraw.
    field.textAttributesChanged(paragraphs);
}

// Changes the flags of the runs of the range.
void writeRunFlag(VxField& field, uint32_t part, VxChunkRange chunk, uint8_t flag, bool on)
{
    // Same steps as writeRuns, but flags are set on the run itself and not through its style, so
    // changeStyle has no part in it.
    VxParagraphList& paragraphs = field.getParagraphsForCard(part);
    paragraphs.forEachTouched(indicesOf(chunk), [&](VxParagraph& paragraph, VxIndexRange range) {
        if (range.isEmpty())
            return;
        paragraph.changeRuns(range, [&](VxTextRun& run) { run.setFlag(flag, on); });
        paragraph.mergeEqualRuns();
        paragraph.invalidateLayout();
    });
    field.textAttributesChanged(paragraphs);
}

// What the field itself shows where its runs say nothing.
VxExecValue effectiveOfField(VxExecutionContext& context, VxField& field, uint32_t part, VxPropertyId id,
                             VxNameRef key = nullptr)
{
    // An error that the field raises stays in the context. A caller that goes on to use the value
    // has to check for it, as getEffectiveColor does.
    VxExecValue value;
    field.getProperty(context, part, id, key, true, value);
    return value;
}

// Picks between three answers: the word mixed, the runs' common value put through format, or the
// field's own value when no run has one. The result is an exec value because these differ in type.
// The format function is called with a present value only.
template<typename Value>
VxExecValue orFieldValue(VxExecutionContext& context, VxField& field, uint32_t part, VxPropertyId id,
                         const VxMixed<std::optional<Value>>& read, auto format)
{
    VxExecValue result;
    if (read.mixed)
        VxPropertyFormat(context, "mixed", result);
    else if (read.value)
        format(*read.value, result);
    else
        result = effectiveOfField(context, field, part, id);
    return result;
}

// Text font

std::optional<VxOwnedString> fontOf(const VxTextRun& run)
{
    // An unset name means that the run has no font of its own. The string belongs to the name, so
    // the result takes its own reference to it.
    const VxOwnedName& font = run.getStyle().textFont;
    return font ? std::optional(VxRetained(VxNameGetString(font))) : std::nullopt;
}

// Two absent texts are equal, and an absent one differs from a present one. The comparison is
// exact, so names that differ in case alone make a range mixed. The check on left keeps both from
// being dereferenced when neither is there.
bool sameText(const std::optional<VxOwnedString>& left, const std::optional<VxOwnedString>& right)
{
    return left.has_value() == right.has_value() && (!left || VxStringIsEqualTo(*left, *right, VxStringOptions::Exact));
}

// Wraps a string so that readRuns, which compares with ==, compares by content through sameText.
struct TextValue {
    std::optional<VxOwnedString> text;
    bool operator==(const TextValue& other) const { return sameText(text, other.text); }
};

// Reads the string member of the run style that the template argument names. A null string counts
// as no value, not as an empty text.
template<auto Member>
VxMixed<std::optional<TextValue>> readText(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readRuns<TextValue>(field, part, chunk, [](const VxTextRun& run) -> std::optional<TextValue> {
        const VxOwnedString& text = run.getStyle().*Member;
        return text ? std::optional(TextValue{VxRetained(text.get())}) : std::nullopt;
    });
}

// Texts have no separate answer for unset: a range without a value gives the empty string, which
// is also what a script puts back to clear it.
VxExecValue formatText(VxExecutionContext& context, const VxMixed<std::optional<TextValue>>& read)
{
    VxExecValue result;
    if (read.mixed)
        VxPropertyFormat(context, "mixed", result);
    else if (read.value && read.value->text)
        VxPropertyFormat(context, VxValueOf(read.value->text->get()), result);
    else
        VxPropertyFormat(context, VxValueOf(kVxEmptyString), result);
    return result;
}

// Fonts are kept as names and not as strings, so they need this reader in place of readText, but
// give the same result type and can share formatText.
VxMixed<std::optional<TextValue>> readFont(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readRuns<TextValue>(field, part, chunk, [](const VxTextRun& run) -> std::optional<TextValue> {
        std::optional<VxOwnedString> font = fontOf(run);
        return font ? std::optional(TextValue{std::move(font)}) : std::nullopt;
    });
}

VxExecValue getTextFont(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk)
{
    return formatText(context, readFont(field, part, chunk));
}

// The field is asked only if no run has a font. A range where some runs have a font and others
// have none reads as mixed here too, since readFont is given no default.
VxExecValue getEffectiveTextFont(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk)
{
    const VxMixed<std::optional<TextValue>> read = readFont(field, part, chunk);
    if (read.mixed || read.value)
        return formatText(context, read);
    return effectiveOfField(context, field, part, TextFont);
}

void setTextFont(VxField& field, uint32_t part, VxChunkRange chunk, const VxOwnedString& font)
{
    // An empty font leaves the name null. That is the state fontOf reads as having no font, so the
    // run goes back to what the field shows.
    VxOwnedName name;
    if (!VxStringIsEmpty(font))
        (void)VxNameCreate(font, name.out());
    writeRuns(field, part, chunk, [&](VxRunStyle& style) { style.textFont = name; });
}

// Text size and shift

std::optional<int32_t> sizeOf(const VxTextRun& run)
{
    // Size and shift are stored in 16 bits, one unsigned and one signed. Both are widened to
    // int32_t, which holds either range, so that they share one form of readRuns.
    const std::optional<uint16_t> size = run.getStyle().textSize;
    return size ? std::optional<int32_t>(*size) : std::nullopt;
}

std::optional<int32_t> shiftOf(const VxTextRun& run)
{
    const std::optional<int16_t> shift = run.getStyle().textShift;
    return shift ? std::optional<int32_t>(*shift) : std::nullopt;
}

VxMixed<std::optional<int32_t>> getTextSize(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readRuns<int32_t>(field, part, chunk, sizeOf);
}

// Runs are compared before the field is consulted. With one run at 12 and another unset the answer
// is mixed, even in a field whose own size is 12; the field's size is given when all the runs are
// unset.
VxExecValue getEffectiveTextSize(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk)
{
    return orFieldValue(context, field, part, TextSize, getTextSize(field, part, chunk),
                        [&](int32_t size, VxExecValue& result) { VxPropertyFormat(context, size, result); });
}

// A size that the run cannot hold is refused, as the field's own is.
void setTextSize(VxField& field, uint32_t part, VxChunkRange chunk, std::optional<uint16_t> size)
{
    writeRuns(field, part, chunk, [&](VxRunStyle& style) { style.textSize = size; });
}

VxMixed<std::optional<int32_t>> getTextShift(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readRuns<int32_t>(field, part, chunk, shiftOf);
}

// The default is 0 and does not come from the field. A run with an explicit shift of 0 and one
// without any therefore agree, and the result always has a number.
VxMixed<int32_t> getEffectiveTextShift(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const VxMixed<std::optional<int32_t>> read = readRuns<int32_t>(field, part, chunk, shiftOf, 0);
    return {read.value.value_or(0), read.mixed};
}

void setTextShift(VxField& field, uint32_t part, VxChunkRange chunk, std::optional<int16_t> shift)
{
    writeRuns(field, part, chunk, [&](VxRunStyle& style) { style.textShift = shift; });
}

// Text style

std::optional<uint16_t> styleOf(const VxTextRun& run)
{
    // A stored word of 0 is treated like no word at all, so that both fall back to the field's
    // style in the effective readers.
    const std::optional<uint16_t> style = run.getStyle().textStyle;
    return style && *style != 0 ? style : std::nullopt;
}

// Returns 0 for a range whose runs have no style. Given back to setTextStyle, that 0 clears the
// style again.
VxMixed<uint16_t> getTextStyle(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const VxMixed<std::optional<uint16_t>> read = readRuns<uint16_t>(field, part, chunk, styleOf);
    return {read.value.value_or(0), read.mixed};
}

// A style word of 0 is plain.
uint16_t fieldStyleOf(const VxField& field)
{
    const uint16_t style = field.getEffectiveTextStyle();
    return style != 0 ? style : VxTextStyles::Plain;
}

// The field's style is passed as the default, so it takes part in the comparison: an unset run in
// a bold field agrees with a run that is set to bold.
VxMixed<uint16_t> getEffectiveTextStyle(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const VxMixed<std::optional<uint16_t>> read = readRuns<uint16_t>(field, part, chunk, styleOf, fieldStyleOf(field));
    return {read.value.value_or(0), read.mixed};
}

void setTextStyle(VxField& field, uint32_t part, VxChunkRange chunk, uint16_t style)
{
    // Zero is stored as no style, which lets the run follow the field again. Plain text that
    // should hold against a styled field needs the Plain word.
    const std::optional<uint16_t> stored = style != 0 ? std::optional(style) : std::nullopt;
    writeRuns(field, part, chunk, [&](VxRunStyle& runStyle) { runStyle.textStyle = stored; });
}

// Turns the array key of the property into a single style. An unknown name sets the context's
// error and returns false, and callers must then leave without reading or changing runs.
bool parseStyleName(VxExecutionContext& context, VxNameRef key, VxSingleTextStyle& which)
{
    if (VxTextStyleParseStyleName(VxNameGetString(key), which))
        return true;
    context.setError();
    return false;
}

// Compares one style and not the whole word. For a bold run beside a bold italic one, asking for
// bold gives true for both and is not mixed, while asking for italic gives false and true, which
// is. Without a default, a run that has no style gives no value.
VxMixed<std::optional<bool>> readStyleElement(VxExecutionContext& context, VxField& field, uint32_t part,
                                              VxChunkRange chunk, VxNameRef key, std::optional<uint16_t> byDefault)
{
    VxSingleTextStyle which{};
    if (!parseStyleName(context, key, which))
        return {};
    return readRuns<bool>(
        field, part, chunk,
        [&](const VxTextRun& run) -> std::optional<bool> {
            const std::optional<uint16_t> style = styleOf(run);
            return style ? std::optional(VxTextStyleHasStyle(*style, which)) : std::nullopt;
        },
        byDefault ? std::optional(VxTextStyleHasStyle(*byDefault, which)) : std::nullopt);
}

VxMixed<std::optional<bool>> getStyleElement(VxExecutionContext& context, VxField& field, uint32_t part,
                                             VxChunkRange chunk, VxNameRef key)
{
    return readStyleElement(context, field, part, chunk, key, std::nullopt);
}

VxMixed<std::optional<bool>> getEffectiveStyleElement(VxExecutionContext& context, VxField& field, uint32_t part,
                                                      VxChunkRange chunk, VxNameRef key)
{
    return readStyleElement(context, field, part, chunk, key, fieldStyleOf(field));
}

void setStyleElement(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk, VxNameRef key,
                     bool on)
{
    VxSingleTextStyle which{};
    if (!parseStyleName(context, key, which))
        return;
    // A run with no style starts from the field's word. Turning italic on for such a run in a bold
    // field gives bold italic; starting from 0 would lose the bold. The run then has its own word
    // and no longer follows the field.
    const uint16_t inherited = fieldStyleOf(field);
    writeRuns(field, part, chunk, [&](VxRunStyle& style) {
        uint16_t word = style.textStyle.value_or(inherited);
        VxTextStyleSetStyle(word, which, on);
        style.textStyle = word;
    });
}

// Colours

struct ColorValue {
    // Equality looks at red, green and blue alone, and gives readRuns the == that it needs.
    VxColor color;
    bool operator==(const ColorValue& other) const
    {
        return color.red == other.color.red && color.green == other.color.green && color.blue == other.color.blue;
    }
};

template<std::optional<VxColor> VxRunStyle::*Member>
VxMixed<std::optional<ColorValue>> readColor(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return readRuns<ColorValue>(field, part, chunk, [](const VxTextRun& run) -> std::optional<ColorValue> {
        const std::optional<VxColor>& color = run.getStyle().*Member;
        return color ? std::optional(ColorValue{*color}) : std::nullopt;
    });
}

// Turns the common colour into a named colour with no name set. When the range is mixed, the
// colour is that of the first run and the mixed flag is carried along.
template<std::optional<VxColor> VxRunStyle::*Member>
VxMixed<std::optional<VxNamedColor>> getColor(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const VxMixed<std::optional<ColorValue>> read = readColor<Member>(field, part, chunk);
    VxMixed<std::optional<VxNamedColor>> result{{}, read.mixed};
    if (read.value)
        result.value = VxNamedColor{read.value->color};
    return result;
}

template<std::optional<VxColor> VxRunStyle::*Member, VxPropertyId Id>
VxMixed<std::optional<VxNamedColor>> getEffectiveColor(VxExecutionContext& context, VxField& field, uint32_t part,
                                                       VxChunkRange chunk)
{
    VxMixed<std::optional<VxNamedColor>> result = getColor<Member>(field, part, chunk);
    if (result.mixed || result.value)
        return result;
    // The field's own colour, as it would answer it.
    VxExecValue own = effectiveOfField(context, field, part, Id);
    // The field's answer is an exec value, so it is read as text and parsed as a colour. The text
    // is then kept as the name, after the parse, so the caller gets back the same wording that the
    // field gave. If there was an error the result stays without a value.
    VxOwnedString text;
    if (!context.hasError() && VxPropertyParse(context, own, text)) {
        VxNamedColor color;
        kVxNamedColorType.parse(context, text, color);
        color.name = std::move(text);
        result.value = std::move(color);
    }
    return result;
}

template<std::optional<VxColor> VxRunStyle::*Member>
void setColor(VxField& field, uint32_t part, VxChunkRange chunk, std::optional<VxNamedColor> color)
{
    // No colour, or one whose name is present but empty, clears the run's colour. A colour with no
    // name at all is still stored.
    std::optional<VxColor> stored;
    if (color && !(color->name && VxStringIsEmpty(color->name)))
        stored = color->color;
    writeRuns(field, part, chunk, [&](VxRunStyle& style) { style.*Member = stored; });
    field.redrawIfOpen();
}

// Link texts, image sources and metadata

// Only the run of the chunk's first character is read.
template<VxOwnedString VxRunStyle::*Member>
VxExecValue getRunText(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk)
{
    // Passing an empty range sends forEachRun down its lookup by place, so later runs of the chunk
    // cannot make the answer mixed.
    return formatText(context, readText<Member>(field, part, {chunk.start, chunk.start}));
}

template<VxOwnedString VxRunStyle::*Member>
void setRunText(VxField& field, uint32_t part, VxChunkRange chunk, const VxOwnedString& text)
{
    // Unlike the getter, this sets the text on the whole chunk. An empty text is stored as null,
    // which readText takes for unset.
    writeRuns(field, part, chunk, [&](VxRunStyle& style) {
        style.*Member = VxStringIsEmpty(text) ? VxOwnedString() : VxRetained(text.get());
    });
}

// An image stands in for one character: the chunk's first.
void setImageSource(VxField& field, uint32_t part, VxChunkRange chunk, const VxOwnedString& source)
{
    // A chunk of 4 to 9 sets the source on 4 to 5. Without the check, an empty chunk at 4 would
    // also be widened to 4 to 5 and would mark a character outside it.
    if (chunk.finish > chunk.start)
        setRunText<&VxRunStyle::imageSource>(field, part, {chunk.start, chunk.start + 1}, source);
}

// Run flags

template<uint8_t Flag>
VxMixed<bool> getRunFlag(VxField& field, uint32_t part, VxChunkRange chunk)
{
    // A run always has a flag, on or off, so the optional is there just to fit readRuns. It is
    // empty when no run was visited, and that reads as false.
    const VxMixed<std::optional<bool>> read = readRuns<bool>(
        field, part, chunk, [](const VxTextRun& run) -> std::optional<bool> { return run.getFlag(Flag); });
    return {read.value.value_or(false), read.mixed};
}

// Whether a link was followed cannot be mixed: runs that differ read false.
bool getVisited(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const VxMixed<bool> read = getRunFlag<VxTextRunFlags::LinkVisited>(field, part, chunk);
    return read.value && !read.mixed;
}

template<uint8_t Flag>
void setRunFlag(VxField& field, uint32_t part, VxChunkRange chunk, bool on)
{
    writeRunFlag(field, part, chunk, Flag, on);
}

// The pairs are relative to the chunk: character 1 is the first one in it, not the first of the
// field.
VxCharacterRanges getChunkFlaggedRanges(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return field.getFlaggedRanges(part, indicesOf(chunk));
}

void setChunkFlaggedRanges(VxField& field, uint32_t part, VxChunkRange chunk, VxCharacterRanges ranges)
{
    field.setFlaggedRanges(part, indicesOf(chunk), ranges);
}

// The text of the range

VxOwnedString getChunkText(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return field.getParagraphsForCard(part).getText(indicesOf(chunk));
}

void setChunkText(VxField& field, uint32_t part, VxChunkRange chunk, const VxOwnedString& text)
{
    field.replaceTextRange(part, indicesOf(chunk), text);
}

VxOwnedData getChunkUnicodeText(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk)
{
    return VxInterfaceEncodeUnicode(context, getChunkText(field, part, chunk));
}

void setChunkUnicodeText(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk,
                         const VxOwnedData& data)
{
    // The field's text is replaced only after the data has been decoded, so data that fails to
    // decode leaves the chunk as it was.
    VxOwnedString text;
    if (VxInterfaceDecodeUnicode(context, data, text))
        field.replaceTextRange(part, indicesOf(chunk), text);
}

VxOwnedString getChunkPlainText(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return field.copyPlainTextRange(part, indicesOf(chunk));
}

VxOwnedData getChunkUnicodePlainText(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk)
{
    return VxInterfaceEncodeUnicode(context, getChunkPlainText(field, part, chunk));
}

VxOwnedString getChunkFormattedText(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return field.exportAsFormattedText(part, indicesOf(chunk));
}

VxOwnedData getChunkUnicodeFormattedText(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk)
{
    return VxInterfaceEncodeUnicode(context, getChunkFormattedText(field, part, chunk));
}

// Positions

// Counted from 1 in characters.
uint32_t getCharIndex(VxField& field, uint32_t part, VxChunkRange chunk)
{
    // Indices and characters are counted differently, so the start is converted before 1 is added.
    return field.getParagraphsForCard(part).characterOfIndex(chunk.start) + 1;
}

// The number is that of the paragraph in which the chunk starts, counted from 1, so lines made by
// wrapping do not count. A place with no paragraph gives 1.
uint32_t getLineIndex(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const VxParagraphList& paragraphs = field.getParagraphsForCard(part);
    const VxTextPosition position = paragraphs.findIndex(chunk.start);
    return position.paragraph ? paragraphs.numberOf(*position.paragraph) + 1 : 1;
}

// The box around the range, in card coordinates, while the field shows the text.
std::optional<VxTextRect> formattedBox(VxField& field, uint32_t part, VxChunkRange chunk)
{
    // Only the list on show in an open field has places on the card. For a closed field or the
    // text of another card there is no box, and the getters below answer 0 or an empty rectangle.
    VxParagraphList& paragraphs = field.getParagraphsForCard(part);
    if (!field.isOpen() || &paragraphs != field.getShownParagraphs())
        return std::nullopt;
    std::optional<VxTextRect> box;
    bool first = true;
    paragraphs.forEachTouched(indicesOf(chunk), [&](VxParagraph& paragraph, VxIndexRange range) {
        const VxTextPoint origin = field.getParagraphOrigin(paragraph);
        const VxTextRect extent = paragraph.getRangeExtent(range, !std::exchange(first, true) == false ? false : true)
                                      .offsetBy(origin.x, origin.y);
        // Each extent is moved by its paragraph's origin and then joined by its edges, since
        // widths cannot be added. Boxes from 10 to 60 and from 5 to 25 across join to 5 to 60, a
        // width of 55.
        box = box ? VxTextRect::fromEdges(std::min(box->x, extent.x), std::min(box->y, extent.y),
                                          std::max(box->right(), extent.right()),
                                          std::max(box->bottom(), extent.bottom()))
                  : extent;
    });
    return box;
}

int32_t getFormattedLeft(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const std::optional<VxTextRect> box = formattedBox(field, part, chunk);
    return box ? box->x : 0;
}

int32_t getFormattedTop(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const std::optional<VxTextRect> box = formattedBox(field, part, chunk);
    return box ? box->y : 0;
}

int32_t getFormattedWidth(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const std::optional<VxTextRect> box = formattedBox(field, part, chunk);
    return box ? box->width : 0;
}

int32_t getFormattedHeight(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const std::optional<VxTextRect> box = formattedBox(field, part, chunk);
    return box ? box->height : 0;
}

// The box is turned into the rectangle type that properties use. The four getters above give the
// box's numbers as they are.
VxRectangle getFormattedRect(VxField& field, uint32_t part, VxChunkRange chunk)
{
    const std::optional<VxTextRect> box = formattedBox(field, part, chunk);
    return box ? box->clipped() : VxRectangle{};
}

// Styled-text arrays

template<bool Formatted, bool Effective>
VxOwnedArray getChunkStyledText(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk)
{
    // Formatted and Effective are fixed by the row in the table, so one body serves four
    // properties. A failed export sets the error and still returns the array.
    VxOwnedArray array;
    if (!field.exportAsStyledArray(field.getParagraphsForCard(part), indicesOf(chunk), Formatted, Effective, array))
        context.setError();
    return array;
}

template<bool Effective>
VxOwnedString getChunkHtmlText(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return field.exportAsHtml(field.getParagraphsForCard(part), indicesOf(chunk), Effective);
}

void setChunkHtmlText(VxExecutionContext& context, VxField& field, uint32_t part, VxChunkRange chunk, VxExecValue value)
{
    // An import that is asked for while the field is already importing is refused, and the refusal
    // text becomes the result. The chunk is not touched.
    if (field.getState(VxFieldState::Importing))
        return VxResultSetToCString(kVxImportingHtmlRefusal);
    // The pin is taken before the value is parsed and held until the paragraphs are installed, so
    // it covers both steps.
    const VxObjectPin pin(field);
    field.installImported(part, indicesOf(chunk), VxField::parseHtmlValue(context, value));
}

VxOwnedString getChunkRtfText(VxField& field, uint32_t part, VxChunkRange chunk)
{
    return field.exportAsRtf(field.getParagraphsForCard(part), indicesOf(chunk));
}

void setChunkRtfText(VxField& field, uint32_t part, VxChunkRange chunk, const VxOwnedString& text)
{
    // The same refusal as for HTML, but with no text in the result.
    if (field.getState(VxFieldState::Importing))
        return;
    const VxObjectPin pin(field);
    // The field's text defaults are handed to the parser, so the paragraphs made depend on the
    // field as well as on the RTF.
    field.installImported(part, indicesOf(chunk),
                          VxField::parseRtfToParagraphs(VxField::nativeBytesOf(text), field.getTextDefaults()));
}

void setChunkStyledText(VxField& field, uint32_t part, VxChunkRange chunk, const VxOwnedArray& array)
{
    const VxObjectPin pin(field);
    field.installImported(part, indicesOf(chunk), field.styledArrayToParagraphs(VxValueOf(array.get())));
}

// The encoding of the paragraphs that the range touches.
VxTextEncodingKind getChunkEncoding(VxField& field, uint32_t part, VxChunkRange chunk)
{
    std::optional<bool> native;
    bool mixed = false;
    // Each paragraph is compared with the one before it, and mixed stays set once it is true. That
    // is enough, because a difference anywhere must show between two neighbours: native, Unicode,
    // native is found at the second. If nothing is touched the answer is native.
    field.getParagraphsForCard(part).forEachTouched(indicesOf(chunk), [&](VxParagraph& paragraph, VxIndexRange) {
        const bool isNative = VxStringGetView(paragraph.getText()).isNative();
        mixed = mixed || (native && *native != isNative);
        native = isNative;
    });
    if (mixed)
        return VxTextEncodingKind::Mixed;
    return native.value_or(true) ? VxTextEncodingKind::Native : VxTextEncodingKind::Unicode;
}

// A property that has both plain and effective readers has a row for each, with the setter on the
// plain one. TextStyle has two such pairs: the first is for the whole style word, the second for
// one style picked by key. Rows without a setter can only be read.
constexpr VxPropertyInfo kRows[] = {
    property<&getChunkText, &setChunkText>(Text),
    property<&getChunkUnicodeText, &setChunkUnicodeText>(UnicodeText),
    property<&getChunkPlainText>(PlainText),
    property<&getChunkUnicodePlainText>(UnicodePlainText),
    property<&getChunkFormattedText>(FormattedText),
    property<&getChunkUnicodeFormattedText>(UnicodeFormattedText),
    property<&getChunkRtfText, &setChunkRtfText>(RtfText),
    property<&getChunkHtmlText<false>, &setChunkHtmlText>(HtmlText).plain(),
    property<&getChunkHtmlText<true>>(HtmlText).effective(),
    property<&getChunkStyledText<false, false>, &setChunkStyledText>(StyledText).plain(),
    property<&getChunkStyledText<false, true>>(StyledText).effective(),
    property<&getChunkStyledText<true, false>>(FormattedStyledText).plain(),
    property<&getChunkStyledText<true, true>>(FormattedStyledText).effective(),
    property<&getChunkEncoding>(Encoding, kVxEncodingType),
    property<&getCharIndex>(CharIndex),
    property<&getLineIndex>(LineIndex),
    property<&getFormattedTop>(FormattedTop),
    property<&getFormattedLeft>(FormattedLeft),
    property<&getFormattedWidth>(FormattedWidth),
    property<&getFormattedHeight>(FormattedHeight),
    property<&getFormattedRect>(FormattedRect),
    property<&getRunText<&VxRunStyle::linkText>, &setRunText<&VxRunStyle::linkText>>(LinkText),
    property<&getRunText<&VxRunStyle::imageSource>, &setImageSource>(ImageSource),
    property<&getRunText<&VxRunStyle::metadata>, &setRunText<&VxRunStyle::metadata>>(Metadata),
    property<&getVisited, &setRunFlag<VxTextRunFlags::LinkVisited>>(Visited),
    property<&getRunFlag<VxTextRunFlags::Flagged>, &setRunFlag<VxTextRunFlags::Flagged>>(Flagged),
    property<&getChunkFlaggedRanges, &setChunkFlaggedRanges>(FlaggedRanges, kVxFieldRangesType),
    property<&getColor<&VxRunStyle::foreColor>, &setColor<&VxRunStyle::foreColor>>(ForeColor, kVxNamedColorType)
        .plain(),
    property<&getEffectiveColor<&VxRunStyle::foreColor, ForeColor>>(ForeColor, kVxNamedColorType).effective(),
    property<&getColor<&VxRunStyle::backColor>, &setColor<&VxRunStyle::backColor>>(BackColor, kVxNamedColorType)
        .plain(),
    property<&getEffectiveColor<&VxRunStyle::backColor, BackColor>>(BackColor, kVxNamedColorType).effective(),
    property<&getTextFont, &setTextFont>(TextFont).plain(),
    property<&getEffectiveTextFont>(TextFont).effective(),
    property<&getTextSize, &setTextSize>(TextSize).plain(),
    property<&getEffectiveTextSize>(TextSize).effective(),
    property<&getTextStyle, &setTextStyle>(TextStyle, kVxTextStyleType).plain(),
    property<&getEffectiveTextStyle>(TextStyle, kVxTextStyleType).effective(),
    property<&getTextShift, &setTextShift>(TextShift).plain(),
    property<&getEffectiveTextShift>(TextShift).effective(),
    property<&getStyleElement, &setStyleElement>(TextStyle).plain(),
    property<&getEffectiveStyleElement>(TextStyle).effective(),
};

// The same rows are used here and by the FieldCharacters home below, so a change to the table
// reaches both.
const VxPropertyRegistration kRegistration(Vxfieldproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(FieldCharacters, kRows);

// Gives pairs that count from 1 at the start of the range and include both ends. For a range that
// starts at 10, with one index to each character, flagged indices 13 up to 16 become 13 - 10 + 1 =
// 4 and 16 - 10 = 6, which is three characters. Each paragraph adds its own pairs, so a flagged
// stretch that crosses a paragraph break comes out as more than one.
VxCharacterRanges VxField::getFlaggedRanges(uint32_t cardId, VxIndexRange range)
{
    const VxParagraphList& paragraphs = getParagraphsForCard(cardId);
    const int64_t origin = paragraphs.characterOfIndex(range.start);
    VxCharacterRanges ranges;
    uint32_t base = 0; // Field index of the paragraph being walked.
    const VxParagraph* previous = nullptr;
    paragraphs.forEachInRange(range, [&](VxParagraph& paragraph, VxIndexRange piece) {
        // The first paragraph's start is looked up, and later ones are found by adding the length
        // before them and 1 for the break. This depends on the paragraphs being visited in order
        // with none left out.
        base = previous ? base + previous->getLength() + 1 : paragraphs.startOf(paragraph);
        previous = &paragraph;
        for (const VxIndexRange flagged : paragraph.getFlaggedRanges(piece))
            ranges.emplace_back(paragraphs.characterOfIndex(base + flagged.start) - origin + 1,
                                paragraphs.characterOfIndex(base + flagged.end) - origin);
    });
    return ranges;
}

void VxField::setFlaggedRanges(uint32_t cardId, VxIndexRange range, std::span<const std::pair<int64_t, int64_t>> ranges)
{
    VxParagraphList& paragraphs = getParagraphsForCard(cardId);
    // The end is limited first and the start then limited to it. A range past the end of the text
    // becomes an empty one at the end, and the character counts below stay within the text.
    range.end = std::min(range.end, paragraphs.getLength());
    range.start = std::min(range.start, range.end);
    // Relayout is left out of this helper, since it runs once for the clearing and once more for
    // each pair.
    const auto flag = [&](VxIndexRange part, bool on) {
        paragraphs.forEachInRange(part, [&](VxParagraph& paragraph, VxIndexRange piece) {
            if (piece.isEmpty())
                return;
            paragraph.changeRuns(piece, [&](VxTextRun& run) { run.setFlag(VxTextRunFlags::Flagged, on); });
            paragraph.mergeEqualRuns();
            paragraph.invalidateLayout();
        });
    };
    // All flags in the range are cleared first, so the pairs replace the old ones. An empty list
    // simply clears, and pairs that overlap do no harm.
    flag(range, false);
    const int64_t origin = paragraphs.characterOfIndex(range.start);
    const int64_t length = int64_t(paragraphs.characterOfIndex(range.end)) - origin;
    for (const auto& [first, last] : ranges) {
        // Pairs from 1 with both ends included become half-open offsets: (2, 4) gives 1 to 4,
        // three characters. Limiting them to the range keeps (0, 3) at 0 to 3 and stops flags from
        // spilling past its end. A reversed pair such as (5, 2) gives 4 to 2 and is skipped.
        const int64_t start = std::clamp<int64_t>(first - 1, 0, length);
        const int64_t end = std::clamp<int64_t>(last, 0, length);
        if (end > start)
            flag({paragraphs.indexOfCharacter(uint32_t(origin + start)),
                  paragraphs.indexOfCharacter(uint32_t(origin + end))},
                 true);
    }
    textAttributesChanged(paragraphs);
}

void VxField::textAttributesChanged(VxParagraphList& paragraphs)
{
    // Changes to text that is not on show, such as that of another card, need no layout or redraw
    // now. Their paragraphs have had their layouts invalidated by the callers.
    if (&paragraphs != m_paragraphs.get() || !isOpen())
        return;
    // The caret is hidden before the layout moves the text under it, and shown again at the end if
    // the field has the keyboard focus.
    hideCaret();
    recomputeLayout(false);
    layerRedrawAll();
    if (getState(VxObjectState::KeyboardFocus))
        showCaret(false, false);
}
