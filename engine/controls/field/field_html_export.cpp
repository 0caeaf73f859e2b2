// Writes the text of a field as HTML.

#include "engine/controls/field/field.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/text/html/html_entities.h"
#include "engine/text/paragraph_list.h"
#include "foundation/name.h"

#include <array>
#include <cstdio>

namespace {

// Writes a range of a field's paragraphs as HTML with list, paragraph and inline tags.
// VxField::exportAsHtml passes the paragraphs in order to one HtmlWriter, which appends to a
// single string and keeps the open lists and inline tags between calls. For a paragraph the writer
// first settles the lists, then opens the p tag, then compares the tags that each run wants with
// those that are open and writes only the difference. Inline tags end with their paragraph, while
// lists stay open until a later paragraph or the last one closes them. In effective mode, values
// that a run or paragraph does not set itself are written too.
constexpr uint32_t kMostListDepth = 16;

// The order counts: tags of one run are opened in this order, so a link comes outermost and the
// font innermost. kTagNames is indexed by these values and has to keep the same order.
enum Tag : uint8_t { A, Span, I, B, Strike, U, Sup, Sub, Condensed, Expanded, ThreeDBox, Box, Font, kTagCount };

constexpr const char* kTagNames[kTagCount] = {"a",   "span",      "i",        "b",         "strike", "u",   "sup",
                                              "sub", "condensed", "expanded", "threedbox", "box",    "font"};

// Indexed by the value of VxListStyle, so the order has to follow that type. Styles before Decimal
// are written as ul, the others as ol.
constexpr const char* kListTypes[] = {"", "disc", "circle", "square", "1", "a", "A", "i", "I", "disc"};
constexpr const char* kAlignments[] = {"left", "center", "right", "justify"};

// What a tag was opened with. Two states are the same tag only when every part is equal.
struct TagState {
    bool active = false;
    VxOwnedString text;
    bool flag = false;
    int32_t number = 0;
    std::optional<uint32_t> fore;
    std::optional<uint32_t> back;

    // Strings are compared only when both are there; a missing string equals only another missing
    // one. The comparison is exact, so link texts that differ in case are different tags.
    bool operator==(const TagState& other) const
    {
        return active == other.active && flag == other.flag && number == other.number && fore == other.fore &&
               back == other.back &&
               (text && other.text ? VxStringIsEqualTo(text, other.text, VxStringOptions::Exact)
                                   : !text == !other.text);
    }
};

bool isReferenceStart(const VxTextView& text, uint32_t index)
{
    // What follows an ampersand that a reader would take for a reference.
    if (index + 1 >= text.length())
        return false;
    if (text[index + 1] == u'#')
        return true;
    std::string name;
    for (uint32_t next = index + 1; next < text.length() && name.size() < 10; ++next) {
        const char16_t unit = text[next];
        if (!((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9')))
            break;
        name.push_back(char(unit));
        // The reader takes "apos" too, which is no name of the entity table.
        if (VxHtmlEntityCodepoint(name) || name == "apos")
            return true;
    }
    return false;
}

// Collects the output of one export. Paragraphs have to come in document order, with isLast set
// for the final one, since that call closes the lists; take is called after it.
class HtmlWriter {
public:
    HtmlWriter(VxField& field, bool effective) : m_field(field), m_effective(effective) {}

    void paragraph(VxParagraph& paragraph, VxIndexRange range, bool isLast)
    {
        beginParagraph(paragraph);
        for (const VxTextRun& run : paragraph.getRuns()) {
            // Clips the run to the exported range: a run from 5 to 12 in a range from 8 to 20
            // gives 8 to 12.
            const VxIndexRange piece{std::max(run.getStart(), range.start), std::min(run.getEnd(), range.end)};
            if (!piece.isEmpty())
                writePiece(paragraph, run, piece);
        }
        // The inline tags have to close before the p tag does. This also clears m_open, so the
        // next paragraph opens its tags afresh.
        closeTags(0);
        m_output += "</p>";
        if (!isLast || m_openLists != 0)
            m_output += "\n";
        if (isLast && m_openLists != 0) {
            m_output += "</li>\n";
            while (m_openLists > 0)
                closeList();
        }
    }

    VxOwnedString take() { return VxStringFromNative(m_output); }

private:
    // End tags of lists have no line feed after them; start tags do.
    void closeList() { m_output += m_listStyles[--m_openLists] < VxListStyle::Decimal ? "</ul>" : "</ol>"; }

    void beginParagraph(VxParagraph& paragraph)
    {
        openListItem(paragraph.getAttributes());
        openParagraph(paragraph);
    }

    // Closes the lists deeper than the paragraph and opens those it needs, with an item unless it goes on the last.
    void openListItem(const VxParagraphAttributes& own)
    {
        const VxListStyle style = own.listStyle;
        // Counts levels from 1, with 0 for no list, while listDepth counts from 0. The limit is
        // the size of m_listStyles, so a listDepth of 20 gives 16 and stays inside the array.
        const uint32_t depth = own.isList() ? std::min<uint32_t>(own.listDepth + 1u, kMostListDepth) : 0;
        const bool skip = style == VxListStyle::Skip;
        bool needsItem = !skip;
        if (m_openLists > 0) {
            // A skip paragraph at the open depth goes on in the item that is open. In all other
            // cases the item ends, also when a deeper list follows, and the lists below the wanted
            // depth are closed: from 3 open lists to depth 1, two end tags are written.
            if (skip && depth == m_openLists) {
                needsItem = false;
            } else {
                m_output += "</li>\n";
                while (m_openLists > depth)
                    closeList();
                // A skip paragraph after deeper lists goes on in the item that they followed, and the reader takes it
                // back there; one deeper than the open lists gets an item in the levels opened for it, below.
            }
        }
        if (depth != 0 && (needsItem || m_openLists < depth)) {
            // A change of style at the same depth needs a new list. Closing this one leaves the
            // count one short, so the loop below opens its replacement.
            if (!skip && m_openLists == depth && m_listStyles[m_openLists - 1] != style)
                closeList();
            while (m_openLists < depth) {
                // A skip paragraph has no marker style to pass on, so the levels opened for it are
                // disc lists.
                const VxListStyle opened = skip ? VxListStyle::Disc : style;
                m_listStyles[m_openLists++] = opened;
                m_output += opened < VxListStyle::Decimal ? "<ul" : "<ol";
                attribute("type", kListTypes[size_t(opened)]);
                m_output += ">\n";
                needsItem = true;
            }
            if (needsItem) {
                // An index of 0 means that the item has no number of its own, and no value is
                // written.
                if (own.listIndex != 0 && !skip) {
                    m_output += "<li";
                    attribute("value", int32_t(own.listIndex));
                    m_output += ">";
                } else {
                    m_output += "<li>\n";
                }
            }
        }
    }

    // The paragraph's own attributes, or all of them when effective ones are asked for.
    void openParagraph(VxParagraph& paragraph)
    {
        if (!paragraph.hasAttributes() && !m_effective) {
            m_output += "<p>";
            return;
        }
        const VxParagraphStyle style = paragraph.exportStyle(m_field, m_effective);
        m_output += "<p";
        if (!VxStringIsEmpty(style.metadata))
            escapedAttribute("metadata", style.metadata);
        // The shift is applied before the mask, so bits 9 and 10 choose the name: 0x400 gives 2,
        // which is right.
        if (style.textAlign)
            attribute("align", kAlignments[size_t(*style.textAlign) >> 9 & 3]);
        // Only one of the two indents is written, and the list indent goes first.
        if (style.hasListIndent)
            attribute("listindent", *style.getListIndent());
        else if (style.hasFirstIndent)
            attribute("firstindent", *style.getFirstIndent());
        numberAttribute("leftindent", style.leftIndent);
        numberAttribute("rightindent", style.rightIndent);
        numberAttribute("spaceabove", style.spaceAbove);
        numberAttribute("spacebelow", style.spaceBelow);
        // In effective mode the attribute is written even without tab stops, as an empty value.
        // Stops at 50 and 100 give "50,100".
        if (!style.tabStops.empty() || m_effective) {
            std::string stops;
            for (const uint16_t stop : style.tabStops)
                stops += (stops.empty() ? "" : ",") + std::to_string(stop);
            attribute("tabstops", stops.c_str());
        }
        if (style.backgroundColor)
            attribute("bgcolor", colorText(*style.backgroundColor).c_str());
        numberAttribute("borderwidth", style.borderWidth);
        if (style.borderColor)
            attribute("bordercolor", colorText(*style.borderColor).c_str());
        numberAttribute("padding", style.padding);
        flagAttribute(style.hGrid, " hgrid", " nohgrid");
        flagAttribute(style.vGrid, " vgrid", " novgrid");
        flagAttribute(style.dontWrap, " nowrap", " wrap");
        if (style.hidden)
            m_output += " hidden";
        m_output += ">";
    }

    template<typename Number>
    void numberAttribute(const char* name, const std::optional<Number>& value)
    {
        if (value)
            attribute(name, int32_t(*value));
    }

    // An unset flag writes nothing, so unset and false stay apart in the output.
    void flagAttribute(const std::optional<bool>& value, const char* on, const char* off)
    {
        if (value)
            m_output += *value ? on : off;
    }

    std::array<TagState, kTagCount> wantedFor(const VxTextRun& run) const
    {
        std::array<TagState, kTagCount> wanted{};
        if (!run.hasAttributes() && !m_effective)
            return wanted;
        const VxRunStyle& own = run.getStyle();
        const uint16_t fieldStyle = m_field.getEffectiveTextStyle();
        // A style that the run lacks comes from the field in effective mode; otherwise it counts
        // as 0, which gives no style tags.
        const uint16_t word = own.textStyle.value_or(m_effective ? fieldStyle : 0);
        // The flag records whether the text is a link, which openTag writes as href, or else an
        // anchor, written as name. A link style without link text gives the tag with no attribute.
        if (own.linkText || (word & VxTextStyles::Link))
            wanted[A] = {true, own.linkText ? VxRetained(own.linkText.get()) : VxOwnedString(),
                         (word & VxTextStyles::Link) != 0};
        if (!VxStringIsEmpty(own.metadata))
            wanted[Span] = {true, VxRetained(own.metadata.get())};
        wanted[I].active = (word & (VxTextStyles::Italic | VxTextStyles::Oblique)) != 0;
        wanted[B].active = VxTextStyleGetWeight(word) == kVxTextWeightBold;
        wanted[Strike].active = (word & VxTextStyles::Strikeout) != 0;
        wanted[U].active = (word & VxTextStyles::Underline) != 0;
        // The sign chooses the tag: -4 gives sup with shift -4, while 0 and above give sub. In
        // effective mode an unset shift counts as 0.
        const std::optional<int16_t> shift =
            m_effective ? std::optional<int16_t>(own.textShift.value_or(0)) : own.textShift;
        if (shift && *shift < 0)
            wanted[Sup] = {true, nullptr, false, *shift};
        else if (shift)
            wanted[Sub] = {true, nullptr, false, *shift};
        wanted[Condensed].active = VxTextStyleGetExpansion(word) == 3;
        wanted[Expanded].active = VxTextStyleGetExpansion(word) == 7;
        wanted[ThreeDBox].active = (word & VxTextStyles::ThreeDBox) != 0;
        wanted[Box].active = (word & VxTextStyles::Box) != 0;

        // Face, size and colors share one font tag, so a change in one of them closes and reopens
        // it with all its parts. A size of 0 means none. The colors keep the 24 bits that
        // colorText writes, so that other bits cannot make equal colors differ.
        TagState font;
        if (own.textFont)
            font.text = VxRetained(VxNameGetString(own.textFont));
        else if (m_effective)
            font.text = VxRetained(VxNameGetString(m_field.getEffectiveTextFont()));
        font.number = own.textSize.value_or(m_effective ? m_field.getEffectiveTextSize() : 0);
        if (own.foreColor)
            font.fore = own.foreColor->pixel & 0xFFFFFF;
        else if (m_effective)
            font.fore = m_field.getPixel(VxColorSlot::Foreground) & 0xFFFFFF;
        if (own.backColor)
            font.back = own.backColor->pixel & 0xFFFFFF;
        font.active = font.text || font.number != 0 || font.fore || font.back;
        if (font.active)
            wanted[Font] = std::move(font);
        return wanted;
    }

    // Closes the innermost tags until keep are left. Clearing m_open together with the stack is
    // what lets writePiece see which tags it has to open again.
    void closeTags(size_t keep)
    {
        while (m_stack.size() > keep) {
            const Tag tag = m_stack.back();
            m_stack.pop_back();
            m_output += "</";
            m_output += kTagNames[tag];
            m_output += ">";
            m_open[tag] = {};
        }
    }

    void writePiece(VxParagraph& paragraph, const VxTextRun& run, VxIndexRange piece)
    {
        std::array<TagState, kTagCount> wanted = wantedFor(run);
        // First the tags that end or change are closed, and with them those opened inside. The
        // second loop then opens what is still wanted: with i, b and font open and b no longer
        // wanted, font and b are closed and font is opened again.
        for (size_t tag = 0; tag < kTagCount; ++tag) {
            if (wanted[tag] == m_open[tag] || !m_open[tag].active)
                continue;
            // A link or span that ends or changes closes every tag, also those that were opened
            // before it.
            if (tag == A || tag == Span) {
                closeTags(0);
                break;
            }
            const auto place = std::ranges::find(m_stack, Tag(tag));
            // The position in the stack is the number of tags outside this one, which are kept.
            closeTags(size_t(place - m_stack.begin()));
        }
        for (size_t tag = 0; tag < kTagCount; ++tag) {
            if (wanted[tag] == m_open[tag] || !wanted[tag].active)
                continue;
            openTag(Tag(tag), wanted[tag]);
            m_open[tag] = std::move(wanted[tag]);
            m_stack.push_back(Tag(tag));
        }

        VxOwnedString text;
        if (!VxStringCopySubstring(paragraph.getText(), {piece.start, piece.length()}, text.out()))
            return;
        // An image takes the place of its characters, which are kept in the char attribute.
        if (run.hasImageSource()) {
            m_output += "<img";
            escapedAttribute("src", run.getStyle().imageSource);
            escapedAttribute("char", text);
            m_output += ">";
        } else {
            escape(text, false);
        }
    }

    void openTag(Tag tag, const TagState& state)
    {
        m_output += "<";
        m_output += kTagNames[tag];
        switch (tag) {
        case A:
            if (state.text)
                escapedAttribute(state.flag ? "href" : "name", state.text);
            break;
        case Span: escapedAttribute("metadata", state.text); break;
        case Sup:
        case Sub: attribute("shift", state.number); break;
        case Font:
            if (state.text)
                escapedAttribute("face", state.text);
            if (state.number != 0)
                attribute("size", state.number);
            if (state.fore)
                attribute("color", colorText(*state.fore).c_str());
            if (state.back)
                attribute("bgcolor", colorText(*state.back).c_str());
            break;
        default: break;
        }
        m_output += ">";
    }

    static std::string colorText(uint32_t pixel)
    {
        // Holds the number sign, six digits and the closing zero: 0xFF8000 becomes #FF8000.
        char text[8];
        std::snprintf(text, sizeof text, "#%2.2X%2.2X%2.2X", (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        return text;
    }

    // The value is written as it is. Text that comes from the field has to go through
    // escapedAttribute, or a quote in it would end the attribute.
    void attribute(const char* name, const char* value)
    {
        m_output += " ";
        m_output += name;
        m_output += "=\"";
        m_output += value;
        m_output += "\"";
    }
    void attribute(const char* name, int32_t value) { attribute(name, std::to_string(value).c_str()); }
    void escapedAttribute(const char* name, VxStringRef value)
    {
        m_output += " ";
        m_output += name;
        m_output += "=\"";
        escape(value, true);
        m_output += "\"";
    }

    void escape(VxStringRef source, bool inAttribute)
    {
        const VxTextView text = VxStringGetView(source ? source : kVxEmptyString);
        for (uint32_t index = 0; index < text.length();) {
            const char32_t codepoint = text.codepointAt(index);
            const uint32_t next = index + (text.isNative() ? 1 : VxUnicodeCodepointWidth(codepoint));
            // In an attribute, quotes are escaped, and an ampersand only where it could be read as
            // a reference: "a&b" stays, "a&#b" does not. Angle brackets are escaped in text alone.
            // Outside printable ASCII, a character from 160 up is written by its name if it has
            // one, and the rest by number, so a tab becomes reference 9.
            if (inAttribute && codepoint == '"')
                m_output += "&quot;";
            else if (codepoint == '&' && (!inAttribute || isReferenceStart(text, index)))
                m_output += "&amp;";
            else if (!inAttribute && codepoint == '<')
                m_output += "&lt;";
            else if (!inAttribute && codepoint == '>')
                m_output += "&gt;";
            else if (codepoint >= 32 && codepoint <= 126)
                m_output += char(codepoint);
            else if (const char* name = codepoint >= 160 ? VxHtmlEntityName(codepoint) : nullptr)
                m_output += std::string("&") + name + ";";
            else
                m_output += "&#" + std::to_string(uint32_t(codepoint)) + ";";
            // Moves on by at least one unit, so that the loop ends whatever width is reported.
            index = std::max(next, index + 1);
        }
    }

    VxField& m_field;
    bool m_effective;
    std::string m_output;
    uint32_t m_openLists = 0;
    // Only the first m_openLists entries count, outermost list first.
    std::array<VxListStyle, kMostListDepth> m_listStyles{};
    // Goes together with m_stack: an entry is active exactly while its tag is on the stack.
    std::array<TagState, kTagCount> m_open{};
    std::vector<Tag> m_stack;
};

} // namespace

VxOwnedString VxField::exportAsHtml(VxParagraphList& paragraphs, VxIndexRange range, bool effective)
{
    HtmlWriter writer(*this, effective);
    VxParagraph* last = nullptr;
    // The writer has to know the last paragraph while it writes it, so a first walk over the same
    // range finds it. With no paragraphs in the range the result is an empty string.
    paragraphs.forEachExported(range, [&](VxParagraph& paragraph, VxIndexRange) { last = &paragraph; });
    paragraphs.forEachExported(range, [&](VxParagraph& paragraph, VxIndexRange part) {
        writer.paragraph(paragraph, part, &paragraph == last);
    });
    return writer.take();
}
