// Styled text as nested arrays: a numbered list of paragraphs, each with its style and a numbered list of runs.

#include "engine/controls/field/field.h"
#include "engine/core/util/color_text.h"
#include "engine/core/values/value_context.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/objects/properties/value_types.h"
#include "engine/text/paragraph_list.h"
#include "engine/text/tab_lists.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/number.h"

#include <cstdio>

namespace {

// Nested numbered lists are read with a stack of their own, no deeper than this.
constexpr size_t kMostNesting = 4096;

// Looks the value up by a plain search through the type's elements. A value that no element has
// gives an empty string rather than null, so the result can always be made into a std::string.
const char* enumName(const VxExecEnumTypeInfo& type, int32_t value)
{
    for (const VxExecEnumElement& element : type.elements) {
        if (element.value == value)
            return element.name;
    }
    return "";
}

// Takes the pixel as 0xRRGGBB and drops anything above the low 24 bits: 0xFF8000 gives
// "255,128,0".
std::string colorText(uint32_t pixel)
{
    // The longest result, "255,255,255", needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u,%u,%u", (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    return text;
}

// Where a laid-out line of a paragraph ends inside the exported range, and whether a vertical tab ends it there.
struct LineEnd {
    // One past the last character of the line, counted in the paragraph's text.
    uint32_t index;
    bool isVerticalTab;
};

// A wrap at the very end of the range is not reported; a vertical tab there still is.
std::vector<LineEnd> lineEndsWithin(VxParagraph& paragraph, VxIndexRange range)
{
    std::vector<LineEnd> ends;
    // The last line is left out, since it ends with the paragraph itself. Adding 1 to the line,
    // not taking 1 from the count, keeps a count of 0 from wrapping round.
    for (uint32_t line = 0; line + 1 < paragraph.getLineCount(); ++line) {
        const uint32_t end = paragraph.getLineRange(line).end;
        const bool isVerticalTab = end > 0 && VxStringGetCharAtIndex(paragraph.getText(), end - 1) == kVxVerticalTab;
        // With a range of 3 to 10, an end at 3 is dropped because nothing of that line is
        // exported, an end at 7 is kept, and an end at 10 is kept only for a vertical tab.
        if (end > range.start && (end < range.end || (isVerticalTab && end == range.end)))
            ends.push_back({end, isVerticalTab});
    }
    return ends;
}

// Stores values under names, or under the numbers 1 to n.
class ArrayBuilder {
public:
    ArrayBuilder() { m_valid = VxArrayCreateMutable(m_array.out()); }

    void value(VxArrayKey key, VxValueRef value)
    {
        // Validity only ever goes from true to false here: after one failed store, or a null
        // value, later stores do nothing. Callers can therefore write many values and ask
        // isValid() once.
        m_valid = m_valid && value && VxArrayStoreValue(m_array, false, key, value);
    }
    void text(VxNameRef key, VxStringRef text) { value(key, VxValueOf(text)); }
    // The temporary string lives until the end of this statement, so it is still there while the
    // value is stored.
    void text(VxNameRef key, const std::string& text) { value(key, VxValueOf(VxStringFromNative(text).get())); }
    void number(VxNameRef key, int32_t number)
    {
        VxOwnedNumber made;
        m_valid = m_valid && VxNumberCreateWithInteger(number, made.out());
        value(key, VxValueOf(made.get()));
    }
    void truth(VxNameRef key, bool truth) { value(key, VxValueOf(truth ? kVxTrue : kVxFalse)); }
    // The nested builder must be complete before it is handed over. Its validity is read only at
    // this moment, so a store into it that failed later would not be noticed by the outer one.
    void array(VxArrayKey key, ArrayBuilder& nested)
    {
        m_valid = m_valid && nested.m_valid;
        value(key, VxValueOf(nested.m_array.get()));
    }
    bool isValid() const { return m_valid; }
    // Moves the array out but leaves m_valid as it was, so a builder must not be used again after
    // this.
    VxOwnedArray take() { return std::move(m_array); }

private:
    VxOwnedArray m_array;
    bool m_valid = false;
};

// Builds the export one paragraph at a time. Each call of paragraph() fills an entry of its own
// and stores it in m_top under the next number, and finish() then hands m_top over. The flag
// m_formatted breaks runs at laid-out lines, and m_effective fills in the field's values where a
// run has none.
class StyledArrayWriter {
public:
    StyledArrayWriter(VxField& field, bool formatted, bool effective)
        : m_field(field), m_formatted(formatted), m_effective(effective)
    {}

    // Walks the runs once, clipped to the range, and gathers neighbours that look alike into one
    // pending stretch. The stretch is written out as an entry when a different run, a line end or
    // the end of the paragraph closes it.
    void paragraph(VxParagraph& paragraph, VxIndexRange range)
    {
        ArrayBuilder entry;
        // Without effective values, a paragraph that has no attributes gets no style key at all,
        // not an empty array.
        if (paragraph.hasAttributes() || m_effective) {
            ArrayBuilder style;
            writeParagraphStyle(paragraph, style);
            entry.array(VxNAME("style"), style);
        }
        const VxStringRef metadata = paragraph.getMetadata();
        if (!VxStringIsEmpty(metadata))
            entry.text(VxNAME("metadata"), metadata);
        if (paragraph.isHidden())
            entry.truth(VxNAME("hidden"), true);

        ArrayBuilder runs;
        int32_t number = 0;
        // The entry being filled. It is stored in runs only by flush, which the next entry or the
        // end of the paragraph calls.
        std::optional<ArrayBuilder> current;
        const auto flush = [&] {
            if (current)
                runs.array(VxArrayKey(number), *current);
            current.reset();
        };
        // An entry that ends a laid-out line has a vertical tab after its text.
        const auto addEntry = [&](const VxTextRun& run, VxIndexRange part, bool endsLine) {
            // The flush must come before the count goes up, because it stores the previous entry
            // under the number that is still current.
            flush();
            ++number;
            current.emplace();
            VxOwnedString text;
            // The substring call takes a start and a length, while part holds a start and an end.
            // The copy is made mutable first because the vertical tab is appended to it.
            if (!VxStringCopySubstring(paragraph.getText(), {part.start, part.length()}, text.out()) ||
                (endsLine && (!VxStringMakeMutable(text) || !VxStringAppendNative(text, "\v"))))
                return false;
            if (run.hasAttributes() && !VxStringIsEmpty(run.getStyle().metadata))
                current->text(VxNAME("metadata"), run.getStyle().metadata);
            if (run.hasAttributes() || m_effective) {
                ArrayBuilder style;
                writeRunStyle(run, style);
                current->array(VxNAME("style"), style);
            }
            current->text(VxNAME("text"), text);
            return true;
        };

        // An entry runs on over the runs that it cannot tell apart, from the first of which it takes its style.
        const std::vector<LineEnd> lineEnds = m_formatted ? lineEndsWithin(paragraph, range) : std::vector<LineEnd>();
        // Only moves forward, across all runs: line ends and runs both come in rising order, so
        // each line end is dealt with once.
        size_t nextLineEnd = 0;
        const VxTextRun* first = nullptr;
        VxIndexRange pending;
        for (const VxTextRun& run : paragraph.getRuns()) {
            // Cuts the run to the exported range. A run of 4 to 12 in a range of 6 to 10 gives 6
            // to 10, and a run wholly outside gives an empty piece, which is skipped.
            VxIndexRange piece{std::max(run.getStart(), range.start), std::min(run.getEnd(), range.end)};
            if (piece.isEmpty())
                continue;
            // The comparison is with the first run of the stretch, whose style the whole entry
            // takes, and not with the run just before.
            if (first != nullptr && !isSamePiece(*first, run)) {
                if (!addEntry(*first, pending, false))
                    return fail();
                first = nullptr;
            }
            if (first == nullptr) {
                first = &run;
                // Starts empty. Its end is moved on below, once the line ends inside this piece
                // have been dealt with.
                pending = {piece.start, piece.start};
            }
            // A piece also ends at the end of each laid-out line; a vertical tab there gives way to the break.
            for (; nextLineEnd < lineEnds.size() && lineEnds[nextLineEnd].index <= piece.end; ++nextLineEnd) {
                const LineEnd& end = lineEnds[nextLineEnd];
                // Leaves out the line's own vertical tab, since addEntry appends one. With a
                // stretch from 10 and a line end at 16, the text is 10 to 15 after a vertical tab
                // and 10 to 16 after a wrap, and both then get one vertical tab.
                const uint32_t textEnd = std::max(end.index - (end.isVerticalTab ? 1 : 0), pending.start);
                if (!addEntry(*first, {pending.start, textEnd}, true))
                    return fail();
                // What is left after the break belongs to this run, so the next entry takes its
                // style from here.
                first = &run;
                pending = {end.index, end.index};
                piece.start = end.index;
            }
            pending.end = std::max(pending.end, piece.end);
            // A piece that stops exactly at a line end leaves nothing pending, such as 16 to 16.
            // Forgetting the run here keeps an empty entry from being written after the break.
            if (pending.isEmpty())
                first = nullptr;
        }
        // The last stretch has no following run to close it.
        if (first != nullptr && !addEntry(*first, pending, false))
            return fail();
        flush();
        // Stored even when there are no runs. The key marks the entry as a paragraph, for
        // StyledArrayReader takes an entry without it as a single run.
        entry.array(VxNAME("runs"), runs);
        m_top.array(VxArrayKey(++m_paragraphs), entry);
    }

    bool finish(VxOwnedArray& result)
    {
        if (!m_top.isValid())
            return false;
        result = m_top.take();
        return true;
    }

private:
    void fail() { m_top = ArrayBuilder(); }

    // Runs that differ only in states that no export shows (visited, flagged, hilited) are one piece. With effective
    // values, runs are one piece where every value shows the same, whichever of them the run or the field gives.
    bool isSamePiece(const VxTextRun& first, const VxTextRun& next) const
    {
        // Without effective values the attributes themselves are compared, so a run that sets the
        // field's own size is not joined here by what it shows.
        if (!m_effective)
            return first.sameAttributes(next, true);
        // With effective values, a run with an image stays an entry of its own, even beside one
        // with the same image.
        if (first.hasImageSource() || next.hasImageSource())
            return false;
        const VxRunStyle &one = first.getStyle(), &other = next.getStyle();
        const auto sameText = [](VxStringRef left, VxStringRef right) {
            // Null and empty count as the same text. Null is replaced before the comparison, and
            // two equal pointers need none.
            return left == right || VxStringIsEqualTo(left ? left : kVxEmptyString, right ? right : kVxEmptyString,
                                                      VxStringOptions::Exact);
        };
        const auto backOf = [](const VxRunStyle& style) {
            // An unset background stays unset instead of taking the field's colour, because
            // writeRunStyle writes no background for such a run.
            return style.backColor ? std::optional(style.backColor->pixel & kRgb) : std::nullopt;
        };
        // Compares what would be written, not where it comes from: a run with its own size of 12
        // joins one that takes 12 from the field.
        return foregroundOf(one) == foregroundOf(other) && backOf(one) == backOf(other) &&
               sameText(one.linkText, other.linkText) && sameText(one.metadata, other.metadata) &&
               fontOf(one) == fontOf(other) && styleOf(one) == styleOf(other) && sizeOf(one) == sizeOf(other) &&
               one.textShift.value_or(0) == other.textShift.value_or(0);
    }

    // Masks a pixel to the 24 bits that colorText writes, so that colours with the same text also
    // compare as equal.
    static constexpr uint32_t kRgb = 0xFFFFFF;
    uint32_t foregroundOf(const VxRunStyle& own) const
    {
        return (own.foreColor ? own.foreColor->pixel : m_field.getPixel(VxColorSlot::Foreground)) & kRgb;
    }
    VxNameRef fontOf(const VxRunStyle& own) const
    {
        return own.textFont ? own.textFont.get() : m_field.getEffectiveTextFont();
    }
    uint16_t styleOf(const VxRunStyle& own) const
    {
        const uint16_t word = own.textStyle.value_or(m_field.getEffectiveTextStyle());
        // A word of 0 and Plain are written alike by writeRunStyle, so they have to compare alike
        // too.
        return word != 0 ? word : VxTextStyles::Plain;
    }
    uint16_t sizeOf(const VxRunStyle& own) const { return own.textSize.value_or(m_field.getEffectiveTextSize()); }

    void writeParagraphStyle(VxParagraph& paragraph, ArrayBuilder& style) const
    {
        const VxParagraphStyle values = paragraph.exportStyle(m_field, m_effective);
        if (values.textAlign)
            style.text(VxNAME("textAlign"), enumName(kVxTextAlignType, int32_t(*values.textAlign)));
        if (values.isList()) {
            style.text(VxNAME("listStyle"), enumName(kVxListStyleType, int32_t(values.listStyle)));
            // The depth counts from 0 inside and from 1 in the array, so the outermost level is
            // written as 1.
            style.number(VxNAME("listDepth"), values.listDepth + 1);
            if (values.hasListIndent)
                style.number(VxNAME("listIndent"), *values.getListIndent());
        }
        // A paragraph with a list indent never gets a firstIndent as well, even when it is not a
        // list and so has no listIndent written either.
        if (!values.hasListIndent && values.hasFirstIndent)
            style.number(VxNAME("firstIndent"), *values.getFirstIndent());
        // Writes only values that are set, so a missing key means that exportStyle gave none. The
        // value is generic because the fields may be of different integer types.
        const auto number = [&](VxNameRef key, const auto& value) {
            if (value)
                style.number(key, int32_t(*value));
        };
        const auto truth = [&](VxNameRef key, const std::optional<bool>& value) {
            if (value)
                style.truth(key, *value);
        };
        number(VxNAME("leftIndent"), values.leftIndent);
        // An index of 0 stands for none and is left out.
        if (values.listIndex != 0)
            style.number(VxNAME("listIndex"), values.listIndex);
        number(VxNAME("rightIndent"), values.rightIndent);
        number(VxNAME("spaceAbove"), values.spaceAbove);
        number(VxNAME("spaceBelow"), values.spaceBelow);
        // With effective values the key is written even for an empty list of stops.
        if (!values.tabStops.empty() || m_effective)
            style.text(VxNAME("tabStops"), VxTextFormatTabList(values.tabStops, VxTabListForm::Stops));
        if (values.backgroundColor)
            style.text(VxNAME("backgroundColor"), colorText(*values.backgroundColor));
        number(VxNAME("borderWidth"), values.borderWidth);
        truth(VxNAME("hGrid"), values.hGrid);
        truth(VxNAME("vGrid"), values.vGrid);
        if (values.borderColor)
            style.text(VxNAME("borderColor"), colorText(*values.borderColor));
        truth(VxNAME("dontWrap"), values.dontWrap);
        number(VxNAME("padding"), values.padding);
    }

    // With effective values, the text colour, font, style and size fall back on the field's.
    // Background, link, image and shift have no such fallback and appear only where the run sets
    // them. isSamePiece must keep to the same values, or runs that are written differently would
    // be joined.
    void writeRunStyle(const VxTextRun& run, ArrayBuilder& style) const
    {
        const VxRunStyle& own = run.getStyle();
        const bool all = m_effective;
        if (own.foreColor)
            style.text(VxNAME("textColor"), colorText(own.foreColor->pixel));
        else if (all)
            style.text(VxNAME("textColor"), colorText(m_field.getPixel(VxColorSlot::Foreground)));
        if (own.backColor)
            style.text(VxNAME("backgroundColor"), colorText(own.backColor->pixel));
        if (own.linkText)
            style.text(VxNAME("linkText"), own.linkText);
        if (own.imageSource)
            style.text(VxNAME("imageSource"), own.imageSource);
        if (own.textFont)
            style.text(VxNAME("textFont"), VxNameGetString(own.textFont));
        else if (all)
            style.text(VxNAME("textFont"), VxNameGetString(m_field.getEffectiveTextFont()));
        // A run's own style word of 0 is left out normally. With effective values it is written as
        // Plain, and does not fall back on the field's style.
        if ((own.textStyle && *own.textStyle != 0) || all) {
            const uint16_t word = own.textStyle.value_or(m_field.getEffectiveTextStyle());
            style.value(VxNAME("textStyle"),
                        VxValueOf(VxTextStyleFormat(word != 0 ? word : VxTextStyles::Plain).get()));
        }
        if (own.textSize || all)
            style.number(VxNAME("textSize"), own.textSize.value_or(m_field.getEffectiveTextSize()));
        if (own.textShift)
            style.number(VxNAME("textShift"), *own.textShift);
    }

    // Held by reference, so the field must outlive the writer.
    VxField& m_field;
    bool m_formatted;
    bool m_effective;
    ArrayBuilder m_top;
    // The number of the last paragraph stored, and so the key that was last used in m_top.
    int32_t m_paragraphs = 0;
};

// Reading

class StyledArrayReader {
public:
    StyledArrayReader() : m_paragraphs(std::make_unique<VxParagraphList>()) {}

    // Walks nested numbered lists depth first with its own stack, so that deep nesting does not
    // use up the call stack. Entries reach readEntry in the order in which they are written.
    void read(VxArrayRef top)
    {
        struct Level {
            VxArrayRef list;
            uint32_t next;
            bool newParagraph;
        };
        // The flag starts as true so that a loose run at the front opens a paragraph. The loose
        // runs after it, in the same list, then join that paragraph.
        std::vector<Level> stack{{top, 1, true}};
        while (!stack.empty()) {
            Level& level = stack.back();
            // A change of the flag made inside a nested list does not come back.
            if (level.next > VxArrayGetCount(level.list)) {
                stack.pop_back();
                continue;
            }
            VxValueRef value = nullptr;
            // The place is moved on before anything is pushed, so that the list goes on with its
            // next element when the nested one is done.
            const int32_t index = static_cast<int32_t>(level.next++);
            if (!VxArrayFetchValue(level.list, false, VxArrayKey(index), value) || !isArray(value))
                continue;
            const auto entry = reinterpret_cast<VxArrayRef>(value);
            // A numbered list with elements is gone into, and any other array is an entry. An
            // empty array is thus read as an entry without runs.
            if (VxArrayIsSequence(entry) && !VxArrayIsEmpty(entry)) {
                // A list nested too deeply is passed over with all that it holds. Pushing may move
                // the stack's elements, so level must not be used after it.
                if (stack.size() < kMostNesting)
                    stack.push_back({entry, 1, level.newParagraph});
                continue;
            }
            // The flag goes by reference: readEntry changes it for the entries that follow in this
            // list.
            readEntry(entry, level.newParagraph);
        }
    }

    // Gives a list with at least one paragraph, even when nothing was read. The list is moved out,
    // so the reader is finished after this.
    std::unique_ptr<VxParagraphList> take()
    {
        if (m_paragraphs->isEmpty())
            m_paragraphs->append();
        return std::move(m_paragraphs);
    }

private:
    static bool isArray(VxValueRef value) { return value && VxValueGetTypeCode(value) == VxValueTypeCode::Array; }

    VxValueRef find(VxArrayRef array, VxNameRef key) const
    {
        VxValueRef value = nullptr;
        return VxArrayFetchValue(array, false, key, value) ? value : nullptr;
    }

    // Null for a missing value, for an array and for anything that does not convert to a string.
    VxOwnedString textOf(VxValueRef value) const
    {
        VxOwnedString text;
        return value && !isArray(value) && m_context.convertToString(value, text) ? text : VxOwnedString();
    }

    // An entry with runs is a paragraph, and one without is a run that belongs to the paragraph at
    // hand. Two loose runs in a row share a paragraph, but a loose run after a paragraph entry
    // opens a new one.
    void readEntry(VxArrayRef entry, bool& newParagraph)
    {
        VxValueRef runs = find(entry, VxNAME("runs"));
        // A null value under the key counts as no key.
        if (runs && VxValueGetTypeCode(runs) == VxValueTypeCode::Null)
            runs = nullptr;
        if (!runs) {
            if (newParagraph) {
                m_paragraphs->append();
                newParagraph = false;
            }
            readRunEntry(entry);
            return;
        }
        // Runs given as an empty string stand for a paragraph without text. Other text, or an
        // array with named keys, drops the whole entry, its style included.
        const bool usable =
            isArray(runs) ? VxArrayIsSequence(reinterpret_cast<VxArrayRef>(runs)) : VxStringIsEmpty(textOf(runs));
        if (!usable)
            return;
        VxValueRef style = find(entry, VxNAME("style"));
        VxParagraph& paragraph = appendParagraph(isArray(style) ? reinterpret_cast<VxArrayRef>(style) : nullptr,
                                                 textOf(find(entry, VxNAME("metadata"))), false);
        if (const VxOwnedString hidden = textOf(find(entry, VxNAME("hidden")));
            hidden && VxStringIsEqualTo(hidden, kVxTrueString, VxStringOptions::Caseless))
            paragraph.changeAttributes([](VxParagraphAttributes& attributes) { attributes.hidden = true; });
        // The paragraph is closed to loose runs: the next one in this list starts its own.
        newParagraph = true;
        if (!isArray(runs))
            return;
        const auto list = reinterpret_cast<VxArrayRef>(runs);
        // Numbers that are missing or hold no array are passed over, and the rest keep their
        // order.
        for (uint32_t index = 1; index <= VxArrayGetCount(list); ++index) {
            VxValueRef run = nullptr;
            if (VxArrayFetchValue(list, false, VxArrayKey(int32_t(index)), run) && isArray(run))
                readRunEntry(reinterpret_cast<VxArrayRef>(run));
        }
    }

    // Inheriting applies only where neither a style nor metadata is given. The paragraph returned
    // belongs to m_paragraphs.
    VxParagraph& appendParagraph(VxArrayRef style, VxStringRef metadata, bool inherit)
    {
        auto paragraph = std::make_unique<VxParagraph>();
        if (style || !VxStringIsEmpty(metadata)) {
            if (style)
                paragraph->setAttributesFromArray(style);
            if (!VxStringIsEmpty(metadata))
                paragraph->changeAttributes(
                    [&](VxParagraphAttributes& attributes) { attributes.setMetadata(metadata); });
        } else if (inherit && m_paragraphs->last()) {
            paragraph->copyAttributes(*m_paragraphs->last());
            // An explicit list index is meant for one paragraph. Copied along, it would give each
            // following line the same number.
            if (paragraph->getListIndex() != 0)
                paragraph->changeAttributes([](VxParagraphAttributes& attributes) { attributes.listIndex = 0; });
        }
        return m_paragraphs->append(std::move(paragraph));
    }

    // Numbered lists of runs may nest; they are read in place, in order.
    void readRunEntry(VxArrayRef entry)
    {
        struct Level {
            VxArrayRef list;
            uint32_t next;
        };
        std::vector<Level> stack;
        for (;;) {
            // A numbered list with elements is put on the stack, and anything else is read as a
            // run. A list beyond the limit is dropped.
            if (VxArrayIsSequence(entry) && !VxArrayIsEmpty(entry)) {
                if (stack.size() < kMostNesting)
                    stack.push_back({entry, 1});
            } else {
                readRun(entry);
            }
            entry = nullptr;
            // Looks for the next array, going back to the outer list whenever an inner one is used
            // up. If none is found the stack is empty and the reading ends.
            while (!entry && !stack.empty()) {
                Level& level = stack.back();
                VxValueRef run = nullptr;
                if (level.next > VxArrayGetCount(level.list))
                    stack.pop_back();
                else if (VxArrayFetchValue(level.list, false, VxArrayKey(int32_t(level.next++)), run) && isArray(run))
                    entry = reinterpret_cast<VxArrayRef>(run);
            }
            if (!entry)
                return;
        }
    }

    void readRun(VxArrayRef entry)
    {
        // The text below goes to the last paragraph, so there has to be one.
        if (m_paragraphs->isEmpty())
            m_paragraphs->append();
        VxValueRef styleValue = find(entry, VxNAME("style"));
        const VxRunStyle style =
            isArray(styleValue) ? runStyleOf(reinterpret_cast<VxArrayRef>(styleValue)) : VxRunStyle{};
        VxOwnedString metadata = textOf(find(entry, VxNAME("metadata")));
        VxOwnedString text = textOf(find(entry, VxNAME("text")));
        // The key unicodeText counts only when text is missing or empty.
        if (VxStringIsEmpty(text))
            text = textOf(find(entry, VxNAME("unicodeText")));
        if (VxStringIsEmpty(text))
            return;

        VxRunStyle withMetadata = style;
        if (!VxStringIsEmpty(metadata))
            withMetadata.metadata = std::move(metadata);
        const VxTextView view = VxStringGetView(text);
        uint32_t start = 0;
        // Runs one step past the last character, so that the end closes the last piece just as a
        // newline does. The text "a\n\nb" gives "a", an empty paragraph and "b". Only newlines
        // divide; a vertical tab stays in the text.
        for (uint32_t index = 0; index <= view.length(); ++index) {
            if (index < view.length() && view[index] != u'\n')
                continue;
            VxOwnedString piece;
            if (index > start && VxStringCopySubstring(text, {start, index - start}, piece.out()))
                m_paragraphs->last()->appendText(piece, withMetadata);
            // Each newline opens a paragraph with the attributes of the one before, so a run of
            // many lines keeps its paragraph style throughout.
            if (index < view.length())
                appendParagraph(nullptr, nullptr, true);
            start = index + 1;
        }
    }

    // A key that is missing, empty or does not convert leaves its part of the style unset.
    VxRunStyle runStyleOf(VxArrayRef array) const
    {
        VxRunStyle style;
        const auto color = [&](VxNameRef key) -> std::optional<VxColor> {
            const VxOwnedString text = textOf(find(array, key));
            VxColor parsed;
            if (VxStringIsEmpty(text) || !VxColorParse(text, parsed))
                return std::nullopt;
            return VxColorFromComponents(parsed.red, parsed.green, parsed.blue);
        };
        style.foreColor = color(VxNAME("textColor"));
        style.backColor = color(VxNAME("backgroundColor"));
        if (VxValueRef shift = find(array, VxNAME("textShift")); shift && !VxStringIsEmpty(textOf(shift))) {
            int32_t number = 0;
            // Numbers beyond 16 bits are held to the nearest limit instead of wrapping: 40000
            // becomes 32767.
            if (m_context.convertToInteger(shift, number))
                style.textShift = static_cast<int16_t>(std::clamp<int32_t>(number, INT16_MIN, INT16_MAX));
        }
        if (const VxOwnedString font = textOf(find(array, VxNAME("textFont"))); !VxStringIsEmpty(font)) {
            VxOwnedString name = font;
            const VxTextView view = VxStringGetView(font);
            for (uint32_t index = 0; index < view.length(); ++index) {
                // Only what stands before the first comma is the font's name, so "Body,Other"
                // gives "Body".
                if (view[index] == u',') {
                    (void)VxStringCopySubstring(font, {0, index}, name.out());
                    break;
                }
            }
            (void)VxNameCreate(name, style.textFont.out());
        }
        if (VxValueRef size = find(array, VxNAME("textSize")); size && !VxStringIsEmpty(textOf(size))) {
            uint32_t number = 0;
            // Held to 65535 at most, so 70000 does not wrap round to 4464.
            if (m_context.convertToUnsignedInteger(size, number))
                style.textSize = static_cast<uint16_t>(std::min<uint32_t>(number, UINT16_MAX));
        }
        if (const VxOwnedString text = textOf(find(array, VxNAME("textStyle"))); !VxStringIsEmpty(text)) {
            uint16_t word = 0;
            // A style word of 0 is left unset, as is text that does not parse.
            if (VxTextStyleParse(text, word) && word != 0)
                style.textStyle = word;
        }
        if (const VxOwnedString link = textOf(find(array, VxNAME("linkText"))); !VxStringIsEmpty(link))
            style.linkText = link;
        if (const VxOwnedString source = textOf(find(array, VxNAME("imageSource"))); !VxStringIsEmpty(source))
            style.imageSource = source;
        return style;
    }

    std::unique_ptr<VxParagraphList> m_paragraphs;
    VxValueContext m_context;
};

} // namespace

// The result is assigned only when this returns true. The part given for each paragraph is counted
// within that paragraph's own text.
bool VxField::exportAsStyledArray(VxParagraphList& paragraphs, VxIndexRange range, bool formatted, bool effective,
                                  VxOwnedArray& result)
{
    StyledArrayWriter writer(*this, formatted, effective);
    paragraphs.forEachExported(range,
                               [&](VxParagraph& paragraph, VxIndexRange part) { writer.paragraph(paragraph, part); });
    return writer.finish(result);
}

// Null, a value of another type or an array that is not a numbered list is not read at all, and
// gives one empty paragraph.
std::unique_ptr<VxParagraphList> VxField::styledArrayToParagraphs(VxValueRef value)
{
    StyledArrayReader reader;
    if (value && VxValueGetTypeCode(value) == VxValueTypeCode::Array &&
        VxArrayIsSequence(reinterpret_cast<VxArrayRef>(value)))
        reader.read(reinterpret_cast<VxArrayRef>(value));
    return reader.take();
}
