// What each HTML tag does as it starts and ends: paragraphs and their attributes, list items, breaks and lists,
// links, images, fonts, styles, shifts, spans and headings.

#include "engine/controls/field/html_reader.h"

#include "engine/controls/field/field.h"
#include "engine/core/util/color_text.h"
#include "engine/text/tab_lists.h"

#include <cstdint>
#include <string>

namespace VxHtml {

namespace {

// Turns the start and end of tags into paragraphs and styled runs. startTag() and endTag() hand
// each tag on; inline and block tags that set a style push an entry on m_stack, which copies the
// style below it and is then changed. Buffered text keeps m_current, the style it was read in,
// until a flush takes over the style of the top entry, so the order of pushes, pops and flushes
// decides which text gets which style. Paragraphs are often made late: blockBreak() only sets
// m_needParagraph. List state lies in arrays indexed by m_depth, where depth 0 means outside a
// list.
bool isHeading(TagCode code)
{
    // Relies on the order of TagCode: the range from H1 to Dd takes in the six headings and
    // blockquote, dt and dd. A code put between them would be handled as a heading too.
    return code >= TagCode::H1 && code <= TagCode::Dd;
}

// Sizes and styles of h1 to h6; blockquote, dt and dd set neither.
constexpr uint16_t kHeadingSizes[] = {34, 24, 18, 14, 12, 10};
constexpr uint16_t kHeadingStyles[] = {0x57, 0x57, 0x57, 0x57, 0x157, 0x57};

} // namespace

// Ends the paragraph that is open. Later text, or a tag that makes a paragraph itself, begins the
// next one, so several block tags in a row leave no empty paragraphs behind.
void Reader::blockBreak()
{
    // With nothing to end, the open inline entries stay as well: in a document that begins with
    // <b><p>, the paragraph's text is still bold.
    if (m_needParagraph && m_buffer.empty())
        return;
    // The flush has to come before the pop, so that the buffered text goes into the paragraph it
    // was read for.
    flush();
    popInline();
    m_needParagraph = true;
}

// The style of the buffered text stays as it is: only a flush takes the style of the top entry.
void Reader::popInline()
{
    // The bottom entry, which the constructor pushes, is never popped, so m_stack.back() is valid
    // everywhere.
    while (m_stack.size() > 1 && !m_stack.back().block)
        m_stack.pop_back();
}

// Appends a paragraph that carries the list state of the moment and returns it, still owned by
// m_paragraphs, for the caller to add attributes.
VxParagraph& Reader::makeParagraph()
{
    auto paragraph = std::make_unique<VxParagraph>();
    if (m_depth > 0) {
        // The first paragraph of an item shows the marker; further ones of the same item are
        // indented with it but show none.
        const VxListStyle style = m_itemParagraphs > 0 ? VxListStyle::Skip : m_listStyles[m_depth];
        paragraph->changeAttributes([&](VxParagraphAttributes& attributes) {
            attributes.listStyle = style;
            // The depth counts from 1 here and from 0 in the attributes: a list that is not nested
            // has m_depth 1 and listDepth 0.
            attributes.listDepth = uint8_t(m_depth - 1);
            std::optional<int64_t> index;
            // The item's own number goes before the start of the list, and 0 means that none was
            // given. The start is used up as it is taken: with start="5" the first paragraph gets
            // index 5, and the next one gets none and counts on.
            if (m_inItem[m_depth] && m_itemValue != 0)
                index = m_itemValue;
            else if (m_listStarts[m_depth] != 0)
                index = std::exchange(m_listStarts[m_depth], 0);
            if (index)
                attributes.setListIndex(index);
        });
        ++m_itemParagraphs;
    }
    m_needParagraph = false;
    return m_paragraphs->append(std::move(paragraph));
}

// Applies the attributes in the order they were written, so a later one wins over an earlier one
// that sets the same field. Unknown names are passed over, and a number or colour that can't be
// read leaves its field as it was.
void Reader::paragraphAttributes(VxParagraph& paragraph, const std::vector<Attribute>& attributes)
{
    paragraph.changeAttributes([&](VxParagraphAttributes& style) {
        for (const Attribute& attribute : attributes) {
            const std::string& name = attribute.name;
            if (name == "bgcolor") {
                if (const auto pixel = color(attribute))
                    style.backgroundColor = *pixel;
            } else if (name == "bordercolor") {
                if (const auto pixel = color(attribute))
                    style.borderColor = *pixel;
            } else if (name == "metadata") {
                style.setMetadata(toString(attribute.value));
            } else if (name == "align") {
                const std::string value = toAscii(attribute.value);
                // An alignment that matches none of the four words changes nothing.
                for (const auto& [text, alignment] :
                     {std::pair{"left", VxTextAlign::Left}, std::pair{"center", VxTextAlign::Center},
                      std::pair{"right", VxTextAlign::Right}, std::pair{"justify", VxTextAlign::Justify}}) {
                    if (equalsCaseless(value, text))
                        style.textAlign = alignment;
                }
            } else if (name == "firstindent") {
                // The bounds given to number() are those of the field's type, here and below, so
                // the narrowing cast keeps the value.
                if (const auto value = number(attribute, INT16_MIN, INT16_MAX))
                    style.setFirstIndent(int16_t(*value));
            } else if (name == "listindent") {
                if (const auto value = number(attribute, INT16_MIN, INT16_MAX))
                    style.setListIndent(int16_t(*value));
            } else if (name == "leftindent") {
                if (const auto value = number(attribute, INT16_MIN, INT16_MAX))
                    style.leftIndent = int16_t(*value);
            } else if (name == "rightindent") {
                if (const auto value = number(attribute, INT16_MIN, INT16_MAX))
                    style.rightIndent = int16_t(*value);
            } else if (name == "spaceabove") {
                if (const auto value = number(attribute, INT16_MIN, INT16_MAX))
                    style.setSpaceAbove(*value);
            } else if (name == "spacebelow") {
                if (const auto value = number(attribute, INT16_MIN, INT16_MAX))
                    style.setSpaceBelow(*value);
            } else if (name == "tabstops") {
                std::vector<uint16_t> stops;
                // The stops are parsed into a vector of their own, so that a list that fails to
                // parse leaves the paragraph's stops untouched.
                if (VxTextParseTabList(toString(attribute.value), VxTabListForm::Stops, stops))
                    style.tabStops = std::move(stops);
            } else if (name == "borderwidth") {
                if (const auto value = number(attribute, 0, UINT8_MAX))
                    style.borderWidth = uint8_t(*value);
            } else if (name == "padding") {
                if (const auto value = number(attribute, 0, UINT8_MAX))
                    style.padding = uint8_t(*value);
            } else if (name == "hgrid" || name == "nohgrid") {
                // For the grid, wrap and hidden attributes the name alone decides and the value is
                // not looked at: hgrid="0" still turns the grid on, and nohgrid turns it off.
                style.hGrid = name == "hgrid";
            } else if (name == "vgrid" || name == "novgrid") {
                style.vGrid = name == "vgrid";
            } else if (name == "wrap" || name == "nowrap") {
                style.dontWrap = name == "nowrap";
            } else if (name == "hidden") {
                style.hidden = true;
            }
        }
    });
}

// Reads a size that is either absolute or, with a sign, a relative step. No result means that the
// inherited size stays.
std::optional<uint16_t> Reader::fontSize(const Attribute& attribute)
{
    // The text is needed besides the number, because "+3" and "3" give the same number but mean
    // different sizes.
    const std::string text = toAscii(attribute.value);
    const std::optional<int32_t> value = number(attribute, -100000, 100000);
    if (!value || *value == 0)
        return std::nullopt;
    if (text.starts_with('+') || text.starts_with('-')) {
        // Steps from -3 to 3 look up the table at value + 3: "+2" reads entry 5, which is 20, and
        // "-1" reads entry 2, which is 12. The 0 in the middle is never reached, as a value of 0
        // has returned above. Larger steps add 4, so "+10" gives 14, while "-10" gives -6 and so
        // no size.
        static constexpr int32_t kRelative[] = {8, 10, 12, 0, 17, 20, 25};
        const int32_t size = *value >= -3 && *value <= 3 && *value != 0 ? kRelative[*value + 3]
                             : *value == -4                             ? 14
                                                                        : *value + 4;
        return size > 0 ? std::optional(uint16_t(std::min(size, int32_t(UINT16_MAX)))) : std::nullopt;
    }
    return *value > 0 ? std::optional(uint16_t(std::min(*value, int32_t(UINT16_MAX)))) : std::nullopt;
}

// Does what a tag asks for as it opens. Codes without a case that are not headings, such as
// Unknown and Ignored, open no entry and leave the text around them alone.
void Reader::startTag(TagCode code, const std::vector<Attribute>& attributes)
{
    switch (code) {
    case TagCode::P: return startParagraph(attributes);
    case TagCode::Li: return startItem(attributes);
    case TagCode::Br:
    case TagCode::Hr: return breakLine();
    case TagCode::Ol:
    case TagCode::Ul: return startList(code, attributes);
    case TagCode::Pre:
        // The entry is a block, so popInline() and inline end tags inside the pre stop at it.
        push(code, true, [](VxRunStyle&) {});
        m_preformatted = true;
        return;
    case TagCode::A: return startLink(attributes);
    case TagCode::Img: return placeImage(attributes);
    case TagCode::Font: return startFont(attributes);
    case TagCode::B:
    case TagCode::Strong:
        // The weight is set through a helper and not by adding bits, as pushStyleBits() does for
        // the simple styles.
        push(code, false, [](VxRunStyle& style) {
            changeStyle(style, [](uint16_t& word) { word = VxTextStyleWithWeight(word, kVxTextWeightBold); });
        });
        return;
    case TagCode::I:
    case TagCode::Em: return pushStyleBits(code, VxTextStyles::Italic);
    case TagCode::U: return pushStyleBits(code, VxTextStyles::Underline);
    case TagCode::Strike: return pushStyleBits(code, VxTextStyles::Strikeout);
    case TagCode::Box: return pushStyleBits(code, VxTextStyles::Box);
    case TagCode::ThreeDBox: return pushStyleBits(code, VxTextStyles::ThreeDBox);
    case TagCode::Condensed:
    case TagCode::Expanded:
        push(code, false, [&](VxRunStyle& style) {
            changeStyle(style, [&](uint16_t& word) {
                word = VxTextStyleWithExpansion(word, code == TagCode::Condensed ? 3 : 7);
            });
        });
        return;
    case TagCode::Sub:
    case TagCode::Sup: return startShift(code, attributes);
    case TagCode::Span: return startSpan(attributes);
    case TagCode::Meta: return readMeta(attributes);
    default:
        // Blockquote, dt and dd come through here too.
        if (isHeading(code))
            startHeading(code);
        return;
    }
}

// Makes the paragraph at once, unlike blockBreak(), since the attributes need one to be set on.
// Directly inside a list but outside an item nothing is made, as text there is dropped.
void Reader::startParagraph(const std::vector<Attribute>& attributes)
{
    blockBreak();
    if (dropsText())
        return;
    // blockBreak() flushed before it popped the inline entries; this flush takes the style of the
    // entry that is on top now.
    flush();
    VxParagraph& paragraph = makeParagraph();
    paragraphAttributes(paragraph, attributes);
}

// Only sets the state of the item; the paragraph comes with its first content and then shows the
// marker, as m_itemParagraphs is 0 again. Outside a list this writes entry 0, which dropsText()
// and makeParagraph() don't consult.
void Reader::startItem(const std::vector<Attribute>& attributes)
{
    blockBreak();
    m_inItem[m_depth] = true;
    m_itemParagraphs = 0;
    const Attribute* value = find(attributes, "value");
    m_itemValue = value ? number(*value, 0, UINT16_MAX).value_or(0) : 0;
}

void Reader::breakLine()
{
    flush();
    // There has to be a paragraph for the break to end: a br at the very start gives an empty
    // paragraph and then the one that the text goes into.
    if (m_needParagraph || m_paragraphs->isEmpty())
        makeParagraph();
    VxParagraph* previous = m_paragraphs->last();
    auto paragraph = std::make_unique<VxParagraph>();
    // Copies the attributes instead of calling makeParagraph(), which would keep the list state
    // but lose alignment, indents and colours.
    paragraph->copyAttributes(*previous);
    paragraph->changeAttributes([](VxParagraphAttributes& style) {
        if (style.isList())
            style.listStyle = VxListStyle::Skip;
        // A copied index would give the same number out a second time.
        style.listIndex = 0;
    });
    m_paragraphs->append(std::move(paragraph));
    m_needParagraph = false;
}

void Reader::startList(TagCode code, const std::vector<Attribute>& attributes)
{
    blockBreak();
    // The arrays have kMostListDepth + 1 entries, so the deepest list may use index kMostListDepth
    // itself.
    if (m_depth >= kMostListDepth)
        return;
    m_itemParagraphs = 0;
    ++m_depth;
    // Until the first li, dropsText() holds, and blanks or text between the list tag and the item
    // are not shown.
    m_inItem[m_depth] = false;
    m_listKinds[m_depth] = code;
    VxListStyle style = code == TagCode::Ol ? VxListStyle::Decimal : VxListStyle::Disc;
    if (const Attribute* type = find(attributes, "type")) {
        // The position in this table is the value of VxListStyle, so the two must keep the same
        // order. The comparison minds case, because "a" and "A" are different styles. An unknown
        // type leaves the default of the tag.
        static constexpr const char* kTypes[] = {"", "disc", "circle", "square", "1", "a", "A", "i", "I"};
        const std::string value = toAscii(type->value);
        for (size_t index = 0; index < std::size(kTypes); ++index) {
            if (value == kTypes[index])
                style = VxListStyle(index);
        }
    }
    m_listStyles[m_depth] = style;
    const Attribute* start = find(attributes, "start");
    m_listStarts[m_depth] = start ? number(*start, 0, UINT16_MAX).value_or(0) : 0;
}

void Reader::startLink(const std::vector<Attribute>& attributes)
{
    const Attribute* link = nullptr;
    for (const Attribute& attribute : attributes) {
        // Where a tag has both href and name, the one written last wins.
        if ((attribute.name == "href" || attribute.name == "name") && attribute.hasValue)
            link = &attribute;
    }
    push(TagCode::A, false, [&](VxRunStyle& style) {
        if (link)
            style.linkText = toString(link->value);
        // A tag with neither attribute still gets the link style, but no link text.
        if (!link || link->name != "name")
            changeStyle(style, [](uint16_t& word) { word |= VxTextStyles::Link; });
    });
}

void Reader::placeImage(const std::vector<Attribute>& attributes)
{
    const Attribute* source = find(attributes, "src");
    const Attribute* character = find(attributes, "char");
    // The entry lives only within this method, as an img has no content and its end tag does
    // nothing. It is pushed before the flush, which writes the earlier text in its old style and
    // then takes the image's.
    push(TagCode::Img, false, [&](VxRunStyle& style) {
        if (source)
            style.imageSource = toString(source->value);
    });
    flush();
    const char32_t shown = character && !character->value.empty() ? character->value.front() : U' ';
    append(shown);
    // Closes the run after the one character, so that the text that follows doesn't share the
    // image.
    flush();
    m_stack.pop_back();
    m_current = m_stack.back().style;
}

// Changes just the properties that the tag names; the others come from the entry below.
void Reader::startFont(const std::vector<Attribute>& attributes)
{
    push(TagCode::Font, false, [&](VxRunStyle& style) {
        for (const Attribute& attribute : attributes) {
            if (attribute.name == "face" && !attribute.value.empty())
                style.textFont = VxField::importedFontName(toString(attribute.value));
            else if (attribute.name == "size") {
                if (const auto size = fontSize(attribute))
                    style.textSize = *size;
            } else if (attribute.name == "color") {
                if (const auto pixel = color(attribute))
                    style.foreColor = VxColorFromPixel(*pixel);
            } else if (attribute.name == "bgcolor") {
                if (const auto pixel = color(attribute))
                    style.backColor = VxColorFromPixel(*pixel);
            }
        }
    });
}

void Reader::startShift(TagCode code, const std::vector<Attribute>& attributes)
{
    const Attribute* shift = find(attributes, "shift");
    // A given shift replaces the default together with its direction: sup with shift="6" moves by
    // 6, not -6. One that can't be read counts as 0. The shift is set and not added, so nested
    // tags don't add up.
    const int32_t value = shift ? number(*shift, INT16_MIN, INT16_MAX).value_or(0) : code == TagCode::Sub ? 4 : -4;
    push(code, false, [&](VxRunStyle& style) { style.textShift = int16_t(value); });
}

void Reader::startSpan(const std::vector<Attribute>& attributes)
{
    const Attribute* metadata = find(attributes, "metadata");
    // Pushed even without metadata, so that the end tag finds an entry of its own and doesn't pop
    // the inline tags around it.
    push(TagCode::Span, false, [&](VxRunStyle& style) {
        if (metadata)
            style.metadata = toString(metadata->value);
    });
}

void Reader::readMeta(const std::vector<Attribute>& attributes)
{
    for (const Attribute& attribute : attributes) {
        // Searches within the value, since content usually names a type before the charset.
        // Nothing here turns m_utf8 off again.
        if ((attribute.name == "charset" || attribute.name == "content") &&
            toAscii(attribute.value).find("utf-8") != std::string::npos)
            m_utf8 = true;
    }
}

void Reader::startHeading(TagCode code)
{
    blockBreak();
    flush();
    makeParagraph();
    // h3 has level 2 and so takes size 18. Blockquote has level 6, past the end of both tables,
    // and keeps the inherited size and style.
    const size_t level = size_t(code) - size_t(TagCode::H1);
    push(code, true, [&](VxRunStyle& style) {
        if (level < std::size(kHeadingSizes)) {
            style.textSize = kHeadingSizes[level];
            style.textStyle = kHeadingStyles[level];
        }
    });
    // No flush follows the push, so the style is taken over by hand.
    m_current = m_stack.back().style;
}

void Reader::pushStyleBits(TagCode code, uint16_t bits)
{
    push(code, false, [&](VxRunStyle& style) { changeStyle(style, [&](uint16_t& word) { word |= bits; }); });
}

// Undoes what startTag() set up. It has to cope with end tags that match nothing and with tags
// closed out of order.
void Reader::endTag(TagCode code)
{
    switch (code) {
    case TagCode::P: blockBreak(); break;
    case TagCode::Li:
        blockBreak();
        m_inItem[m_depth] = false;
        break;
    case TagCode::Ol:
    case TagCode::Ul:
        blockBreak();
        m_inItem[m_depth] = false;
        // Leaves lists until one of the same kind is closed: </ol> after <ol><ul> closes both. If
        // none matches, all of them are left.
        while (m_depth > 0) {
            const TagCode kind = m_listKinds[m_depth--];
            if (kind == code)
                break;
        }
        // Back in the outer item, whose text goes on, even where its end tag came before the nested list.
        if (m_depth > 0)
            m_inItem[m_depth] = true;
        // Counts the outer item's paragraph with the marker as made, so text after the nested list
        // gets none. The next li sets it back to 0.
        m_itemParagraphs = 1;
        break;
    case TagCode::Pre:
        m_preformatted = false;
        popInline();
        // Another block may be on top, and an end tag without its start must not remove that.
        if (m_stack.size() > 1 && m_stack.back().tag == TagCode::Pre)
            m_stack.pop_back();
        break;
    case TagCode::Br:
    case TagCode::Hr:
    case TagCode::Img:
    case TagCode::Meta:
    case TagCode::Ignored: break;
    default:
        if (isHeading(code)) {
            blockBreak();
            // Looks from the top down for the nearest entry of this tag, leaving out the bottom
            // one.
            const auto heading = std::find_if(m_stack.rbegin(), m_stack.rend() - 1,
                                              [&](const Entry& entry) { return entry.tag == code; });
            if (heading != m_stack.rend() - 1)
                m_stack.erase(std::next(heading).base(), m_stack.end());
            m_current = m_stack.back().style;
            break;
        }
        // An inline end tag pops inline entries down to its own. The text read so far keeps the style it was read
        // in, and stays in the buffer until the next text differs: a line break after the tag is then a blank.
        while (m_stack.size() > 1 && !m_stack.back().block) {
            // An end tag without an entry of its kind pops all inline entries down to the nearest
            // block. </strong> also closes a b, and </em> an i.
            const TagCode popped = m_stack.back().tag;
            m_stack.pop_back();
            if (popped == code || (code == TagCode::Strong && popped == TagCode::B) ||
                (code == TagCode::Em && popped == TagCode::I))
                break;
        }
        break;
    }
}

} // namespace VxHtml
