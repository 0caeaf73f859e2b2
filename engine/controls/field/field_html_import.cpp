// Reads HTML into paragraphs: the tags that the writer uses, and the common ones that have a meaning in a field.

#include "engine/controls/field/field.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/exec/context.h"
#include "engine/text/html/html_entities.h"
#include "engine/text/paragraph_list.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/unicode/native_charset.h"
#include "platform/colors.h"

#include <array>
#include <charconv>

namespace {

constexpr uint32_t kMostListDepth = 16;
constexpr size_t kMostReferenceLength = 17;
constexpr char32_t kMostCodepoint = 0x10FFFF;

enum class TagCode : uint8_t {
    Unknown,
    P,
    Li,
    H1,
    H2,
    H3,
    H4,
    H5,
    H6,
    Blockquote,
    Dt,
    Dd,
    Br,
    Hr,
    Ol,
    Ul,
    Pre,
    A,
    Img,
    Font,
    B,
    Strong,
    I,
    Em,
    U,
    Strike,
    Condensed,
    Expanded,
    Box,
    ThreeDBox,
    Sub,
    Sup,
    Span,
    Meta,
    Ignored,
};

struct TagName {
    const char* name;
    TagCode code;
};

constexpr TagName kTags[] = {
    {"p", TagCode::P},
    {"li", TagCode::Li},
    {"h1", TagCode::H1},
    {"h2", TagCode::H2},
    {"h3", TagCode::H3},
    {"h4", TagCode::H4},
    {"h5", TagCode::H5},
    {"h6", TagCode::H6},
    {"blockquote", TagCode::Blockquote},
    {"dt", TagCode::Dt},
    {"dd", TagCode::Dd},
    {"br", TagCode::Br},
    {"hr", TagCode::Hr},
    {"ol", TagCode::Ol},
    {"ul", TagCode::Ul},
    {"pre", TagCode::Pre},
    {"a", TagCode::A},
    {"img", TagCode::Img},
    {"font", TagCode::Font},
    {"b", TagCode::B},
    {"strong", TagCode::Strong},
    {"i", TagCode::I},
    {"em", TagCode::Em},
    {"u", TagCode::U},
    {"strike", TagCode::Strike},
    {"condensed", TagCode::Condensed},
    {"expanded", TagCode::Expanded},
    {"box", TagCode::Box},
    {"threedbox", TagCode::ThreeDBox},
    {"sub", TagCode::Sub},
    {"sup", TagCode::Sup},
    {"span", TagCode::Span},
    {"meta", TagCode::Meta},
    {"title", TagCode::Ignored},
    {"head", TagCode::Ignored},
    {"html", TagCode::Ignored},
    {"body", TagCode::Ignored},
    {"address", TagCode::Ignored},
    {"big", TagCode::Ignored},
    {"caption", TagCode::Ignored},
    {"cite", TagCode::Ignored},
    {"code", TagCode::Ignored},
    {"def", TagCode::Ignored},
    {"small", TagCode::Ignored},
    {"var", TagCode::Ignored},
    {"table", TagCode::Ignored},
    {"td", TagCode::Ignored},
    {"th", TagCode::Ignored},
    {"tr", TagCode::Ignored},
    {"tt", TagCode::Ignored},
};

bool isHeading(TagCode code)
{
    return code >= TagCode::H1 && code <= TagCode::Dd;
}

// Sizes and styles of h1 to h6; blockquote, dt and dd set neither.
constexpr uint16_t kHeadingSizes[] = {34, 24, 18, 14, 12, 10};
constexpr uint16_t kHeadingStyles[] = {0x57, 0x57, 0x57, 0x57, 0x157, 0x57};

char lower(char character)
{
    return character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character;
}

bool equalsCaseless(std::string_view left, std::string_view right)
{
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) { return lower(a) == lower(b); });
}

struct Entry {
    TagCode tag = TagCode::Unknown;
    bool block = false;
    VxRunStyle style;
};

struct Attribute {
    std::string name;
    std::u32string value;
    bool hasValue = false;
};

class HtmlReader {
public:
    HtmlReader(std::string_view bytes, bool utf8) : m_input(bytes), m_utf8(utf8)
    {
        m_stack.push_back({TagCode::Unknown, true, {}});
    }

    std::unique_ptr<VxParagraphList> read()
    {
        while (m_position < m_input.size()) {
            const char byte = m_input[m_position];
            const bool hasNext = m_position + 1 < m_input.size() && m_input[m_position + 1] != ' ';
            if (byte == '\r' || byte == '\n') {
                lineBreak();
            } else if (byte == '<' && hasNext) {
                tag();
            } else if (byte == '&' && hasNext) {
                const size_t start = m_position;
                if (const std::optional<char32_t> codepoint = reference(m_position))
                    append(*codepoint);
                else
                    appendText(m_input.substr(start, ++m_position - start));
                m_afterStartTag = false;
            } else {
                const size_t start = m_position;
                while (m_position < m_input.size()) {
                    const char next = m_input[m_position];
                    const bool special = next == '\r' || next == '\n' ||
                                         ((next == '<' || next == '&') && m_position + 1 < m_input.size() &&
                                          m_input[m_position + 1] != ' ');
                    if (special && m_position > start)
                        break;
                    ++m_position;
                    if (special)
                        break;
                }
                appendText(m_input.substr(start, m_position - start));
                m_afterStartTag = false;
            }
        }
        flush();
        popInline();
        if (m_paragraphs->isEmpty())
            m_paragraphs->append();
        return std::move(m_paragraphs);
    }

private:
    // Text

    bool dropsText() const { return m_depth > 0 && !m_inItem[m_depth]; }

    void appendText(std::string_view bytes)
    {
        for (size_t index = 0; index < bytes.size();) {
            const auto byte = static_cast<uint8_t>(bytes[index]);
            if (m_utf8 && byte >= 0x80) {
                const auto [codepoint, length] = decodeUtf8(bytes, index);
                append(codepoint);
                index += length;
            } else {
                append(VxUnicodeCharMapFromNative(byte));
                ++index;
            }
        }
    }

    static std::pair<char32_t, size_t> decodeUtf8(std::string_view bytes, size_t index)
    {
        const auto lead = static_cast<uint8_t>(bytes[index]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t next = 1; next < length; ++next) {
            if (index + next >= bytes.size() || (static_cast<uint8_t>(bytes[index + next]) & 0xC0) != 0x80)
                return {VxUnicodeCharMapFromNative(lead), 1};
            codepoint = codepoint << 6 | (static_cast<uint8_t>(bytes[index + next]) & 0x3F);
        }
        if (length == 1 || codepoint > kMostCodepoint)
            return {VxUnicodeCharMapFromNative(lead), 1};
        return {codepoint, length};
    }

    void append(char32_t codepoint)
    {
        if (dropsText())
            return;
        if (!(m_current == m_stack.back().style))
            flush();
        if (codepoint > 0xFFFF) {
            codepoint -= 0x10000;
            m_buffer.push_back(char16_t(0xD800 + (codepoint >> 10)));
            m_buffer.push_back(char16_t(0xDC00 + (codepoint & 0x3FF)));
        } else {
            m_buffer.push_back(char16_t(codepoint));
        }
    }

    void flush()
    {
        if (!m_buffer.empty()) {
            if (m_needParagraph || m_paragraphs->isEmpty())
                makeParagraph();
            m_paragraphs->last()->appendText(VxStringFromUTF16(m_buffer), m_current);
            m_buffer.clear();
        }
        m_current = m_stack.back().style;
    }

    void lineBreak()
    {
        const size_t start = m_position;
        if (m_preformatted) {
            m_position += m_input.substr(m_position, 2) == "\r\n" ? 2 : 1;
        } else {
            while (m_position < m_input.size() && (m_input[m_position] == '\r' || m_input[m_position] == '\n'))
                ++m_position;
        }
        const bool beforeEndTag = m_input.substr(m_position, 2) == "</" || m_position >= m_input.size();
        if (m_afterStartTag || beforeEndTag || dropsText()) {
            (void)start;
            return;
        }
        if (!m_preformatted) {
            if (!m_buffer.empty())
                append(' ');
            return;
        }
        if (!(m_needParagraph && m_buffer.empty())) {
            flush();
            // The base entry stays: the text after it is unstyled.
            while (m_stack.size() > 1)
                m_stack.pop_back();
            m_current = m_stack.back().style;
        }
        makeParagraph();
    }

    // References

    std::optional<char32_t> reference(size_t& position) const
    {
        const size_t start = position;
        position = start + 1;
        const size_t end = m_input.find(';', start + 1);
        if (end == std::string_view::npos || end == start + 1 || end - start - 1 > kMostReferenceLength)
            return std::nullopt;
        const std::string_view name = m_input.substr(start + 1, end - start - 1);
        char32_t value = 0;
        if (name[0] == '#') {
            const bool hex = name.size() > 1 && name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint64_t number = 0;
            const auto [stop, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), number, hex ? 16 : 10);
            if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size() ||
                number > kMostCodepoint)
                return std::nullopt;
            value = char32_t(number);
            // References to 128 to 159 mean the characters that Windows-1252 puts there.
            if (value >= 128 && value < 160)
                value = VxUnicodeMapFromWindows1252(uint8_t(value));
        } else if (name == "apos") {
            value = '\'';
        } else if (const std::optional<char32_t> named = VxHtmlEntityCodepoint(name)) {
            value = *named;
        } else {
            return std::nullopt;
        }
        position = end + 1;
        return value;
    }

    // Tags

    void tag()
    {
        size_t position = m_position + 1;
        if (m_input.substr(position, 3) == "!--") {
            const size_t end = m_input.find("-->", position + 3);
            m_position = end == std::string_view::npos ? m_input.size() : end + 3;
            return;
        }
        const bool isEnd = m_input[position] == '/';
        if (isEnd)
            ++position;
        const size_t nameStart = position;
        while (position < m_input.size() && m_input[position] != ' ' && m_input[position] != '>' &&
               m_input[position] != '/' && m_input[position] != '\t' && m_input[position] != '\n' &&
               m_input[position] != '\r')
            ++position;
        const std::string_view name = m_input.substr(nameStart, position - nameStart);

        std::vector<Attribute> attributes;
        bool closed = false;
        while (position < m_input.size()) {
            const char character = m_input[position];
            if (character == '>') {
                closed = true;
                ++position;
                break;
            }
            if (character == ' ' || character == '/' || character == '\t' || character == '\n' || character == '\r') {
                ++position;
                continue;
            }
            Attribute attribute;
            while (position < m_input.size() && m_input[position] != ' ' && m_input[position] != '=' &&
                   m_input[position] != '>' && m_input[position] != '\t' && m_input[position] != '\n')
                attribute.name.push_back(lower(m_input[position++]));
            if (position < m_input.size() && m_input[position] == '=') {
                ++position;
                attribute.hasValue = true;
                size_t valueEnd;
                if (position < m_input.size() && (m_input[position] == '"' || m_input[position] == '\'')) {
                    const char quote = m_input[position++];
                    valueEnd = m_input.find(quote, position);
                    if (valueEnd == std::string_view::npos)
                        valueEnd = m_input.size();
                    attribute.value = decodeValue(m_input.substr(position, valueEnd - position));
                    position = std::min(valueEnd + 1, m_input.size());
                } else {
                    valueEnd = position;
                    while (valueEnd < m_input.size() && m_input[valueEnd] != ' ' && m_input[valueEnd] != '>')
                        ++valueEnd;
                    attribute.value = decodeValue(m_input.substr(position, valueEnd - position));
                    position = valueEnd;
                }
            }
            attributes.push_back(std::move(attribute));
        }
        m_position = position;
        if (!closed)
            return;

        TagCode code = TagCode::Unknown;
        for (const TagName& candidate : kTags) {
            if (equalsCaseless(name, candidate.name))
                code = candidate.code;
        }
        if (code == TagCode::Unknown)
            return;
        isEnd ? endTag(code) : startTag(code, attributes);
        m_afterStartTag = !isEnd;
    }

    // Values are read as Unicode, with their references.
    std::u32string decodeValue(std::string_view bytes) const
    {
        std::u32string value;
        for (size_t index = 0; index < bytes.size();) {
            if (bytes[index] == '&') {
                HtmlReader nested(bytes, m_utf8);
                size_t position = index;
                if (const std::optional<char32_t> codepoint = nested.reference(position)) {
                    value.push_back(*codepoint);
                    index = position;
                    continue;
                }
            }
            const auto byte = static_cast<uint8_t>(bytes[index]);
            if (m_utf8 && byte >= 0x80) {
                const auto [codepoint, length] = decodeUtf8(bytes, index);
                value.push_back(codepoint);
                index += length;
            } else {
                value.push_back(VxUnicodeCharMapFromNative(byte));
                ++index;
            }
        }
        return value;
    }

    static VxOwnedString toString(const std::u32string& value)
    {
        std::u16string units;
        for (char32_t codepoint : value) {
            if (codepoint > 0xFFFF) {
                codepoint -= 0x10000;
                units.push_back(char16_t(0xD800 + (codepoint >> 10)));
                units.push_back(char16_t(0xDC00 + (codepoint & 0x3FF)));
            } else {
                units.push_back(char16_t(codepoint));
            }
        }
        return VxStringFromUTF16(units);
    }

    static std::string toAscii(const std::u32string& value)
    {
        std::string text;
        for (const char32_t codepoint : value)
            text.push_back(codepoint < 128 ? char(codepoint) : '?');
        return text;
    }

    static std::optional<int32_t> number(const Attribute& attribute, int32_t least, int32_t most)
    {
        const std::string text = toAscii(attribute.value);
        const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
        int64_t value = 0;
        const auto [stop, error] = std::from_chars(begin, text.data() + text.size(), value);
        if (error != std::errc() || stop == begin)
            return std::nullopt;
        return int32_t(std::clamp<int64_t>(value, least, most));
    }

    static std::optional<uint32_t> color(const Attribute& attribute)
    {
        VxColor parsed;
        const VxOwnedString text = toString(attribute.value);
        if (VxStringIsEmpty(text) || !VxColorParse(text, parsed))
            return std::nullopt;
        return VxColorFromComponents(parsed.red, parsed.green, parsed.blue).pixel;
    }

    static const Attribute* find(const std::vector<Attribute>& attributes, std::string_view name)
    {
        const Attribute* found = nullptr;
        for (const Attribute& attribute : attributes) {
            if (attribute.name == name)
                found = &attribute;
        }
        return found;
    }

    void blockBreak()
    {
        if (m_needParagraph && m_buffer.empty())
            return;
        flush();
        popInline();
        m_needParagraph = true;
    }

    void popInline()
    {
        while (m_stack.size() > 1 && !m_stack.back().block)
            m_stack.pop_back();
        m_current = m_stack.back().style;
    }

    void push(TagCode tag, bool block, auto change)
    {
        Entry entry{tag, block, m_stack.back().style};
        change(entry.style);
        m_stack.push_back(std::move(entry));
    }

    static void changeStyle(VxRunStyle& style, auto change)
    {
        uint16_t word = style.textStyle.value_or(VxTextStyles::Plain);
        change(word);
        style.textStyle = word;
    }

    VxParagraph& makeParagraph()
    {
        auto paragraph = std::make_unique<VxParagraph>();
        if (m_depth > 0) {
            const VxListStyle style = m_itemParagraphs > 0 ? VxListStyle::Skip : m_listStyles[m_depth];
            paragraph->changeAttributes([&](VxParagraphAttributes& attributes) {
                attributes.listStyle = style;
                attributes.listDepth = uint8_t(m_depth - 1);
                std::optional<int64_t> index;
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

    void paragraphAttributes(VxParagraph& paragraph, const std::vector<Attribute>& attributes)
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
                    for (const auto& [text, alignment] :
                         {std::pair{"left", VxTextAlign::Left}, std::pair{"center", VxTextAlign::Center},
                          std::pair{"right", VxTextAlign::Right}, std::pair{"justify", VxTextAlign::Justify}}) {
                        if (equalsCaseless(value, text))
                            style.textAlign = alignment;
                    }
                } else if (name == "firstindent") {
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
                    if (VxField::parseTabList(toString(attribute.value), VxTabListForm::Stops, stops))
                        style.tabStops = std::move(stops);
                } else if (name == "borderwidth") {
                    if (const auto value = number(attribute, 0, UINT8_MAX))
                        style.borderWidth = uint8_t(*value);
                } else if (name == "padding") {
                    if (const auto value = number(attribute, 0, UINT8_MAX))
                        style.padding = uint8_t(*value);
                } else if (name == "hgrid" || name == "nohgrid") {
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

    static std::optional<uint16_t> fontSize(const Attribute& attribute)
    {
        const std::string text = toAscii(attribute.value);
        const std::optional<int32_t> value = number(attribute, -100000, 100000);
        if (!value || *value == 0)
            return std::nullopt;
        if (text.starts_with('+') || text.starts_with('-')) {
            static constexpr int32_t kRelative[] = {8, 10, 12, 0, 17, 20, 25};
            const int32_t size = *value >= -3 && *value <= 3 && *value != 0 ? kRelative[*value + 3]
                                 : *value == -4                             ? 14
                                                                            : *value + 4;
            return size > 0 ? std::optional(uint16_t(std::min(size, int32_t(UINT16_MAX)))) : std::nullopt;
        }
        return *value > 0 ? std::optional(uint16_t(std::min(*value, int32_t(UINT16_MAX)))) : std::nullopt;
    }

    void startTag(TagCode code, const std::vector<Attribute>& attributes)
    {
        switch (code) {
        case TagCode::P: return startParagraph(attributes);
        case TagCode::Li: return startItem(attributes);
        case TagCode::Br:
        case TagCode::Hr: return breakLine();
        case TagCode::Ol:
        case TagCode::Ul: return startList(code, attributes);
        case TagCode::Pre:
            push(code, true, [](VxRunStyle&) {});
            m_preformatted = true;
            return;
        case TagCode::A: return startLink(attributes);
        case TagCode::Img: return placeImage(attributes);
        case TagCode::Font: return startFont(attributes);
        case TagCode::B:
        case TagCode::Strong:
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
            if (isHeading(code))
                startHeading(code);
            return;
        }
    }

    void startParagraph(const std::vector<Attribute>& attributes)
    {
        blockBreak();
        if (dropsText())
            return;
        flush();
        VxParagraph& paragraph = makeParagraph();
        paragraphAttributes(paragraph, attributes);
    }

    // An item of a list, which may give its own number.
    void startItem(const std::vector<Attribute>& attributes)
    {
        blockBreak();
        m_inItem[m_depth] = true;
        m_itemParagraphs = 0;
        const Attribute* value = find(attributes, "value");
        m_itemValue = value ? number(*value, 0, UINT16_MAX).value_or(0) : 0;
    }

    // A line break or a rule ends the paragraph; the next one goes on in the same list item without a marker.
    void breakLine()
    {
        flush();
        if (m_needParagraph || m_paragraphs->isEmpty())
            makeParagraph();
        VxParagraph* previous = m_paragraphs->last();
        auto paragraph = std::make_unique<VxParagraph>();
        paragraph->copyAttributes(*previous);
        paragraph->changeAttributes([](VxParagraphAttributes& style) {
            if (style.isList())
                style.listStyle = VxListStyle::Skip;
            style.listIndex = 0;
        });
        m_paragraphs->append(std::move(paragraph));
        m_needParagraph = false;
    }

    // A list, numbered or not, nested up to a depth.
    void startList(TagCode code, const std::vector<Attribute>& attributes)
    {
        blockBreak();
        if (m_depth >= kMostListDepth)
            return;
        m_itemParagraphs = 0;
        ++m_depth;
        m_inItem[m_depth] = false;
        m_listKinds[m_depth] = code;
        VxListStyle style = code == TagCode::Ol ? VxListStyle::Decimal : VxListStyle::Disc;
        if (const Attribute* type = find(attributes, "type")) {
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

    // A link to its address, or a named anchor, which is not shown as a link.
    void startLink(const std::vector<Attribute>& attributes)
    {
        const Attribute* link = nullptr;
        for (const Attribute& attribute : attributes) {
            if ((attribute.name == "href" || attribute.name == "name") && attribute.hasValue)
                link = &attribute;
        }
        push(TagCode::A, false, [&](VxRunStyle& style) {
            if (link)
                style.linkText = toString(link->value);
            if (!link || link->name != "name")
                changeStyle(style, [](uint16_t& word) { word |= VxTextStyles::Link; });
        });
    }

    // An image in the text stands on one character of its own.
    void placeImage(const std::vector<Attribute>& attributes)
    {
        const Attribute* source = find(attributes, "src");
        const Attribute* character = find(attributes, "char");
        push(TagCode::Img, false, [&](VxRunStyle& style) {
            if (source)
                style.imageSource = toString(source->value);
        });
        flush();
        const char32_t shown = character && !character->value.empty() ? character->value.front() : U' ';
        append(shown);
        flush();
        m_stack.pop_back();
        m_current = m_stack.back().style;
    }

    void startFont(const std::vector<Attribute>& attributes)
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

    // Subscript and superscript move the text by the shift given, or by four points.
    void startShift(TagCode code, const std::vector<Attribute>& attributes)
    {
        const Attribute* shift = find(attributes, "shift");
        const int32_t value = shift ? number(*shift, INT16_MIN, INT16_MAX).value_or(0) : code == TagCode::Sub ? 4 : -4;
        push(code, false, [&](VxRunStyle& style) { style.textShift = int16_t(value); });
    }

    void startSpan(const std::vector<Attribute>& attributes)
    {
        const Attribute* metadata = find(attributes, "metadata");
        push(TagCode::Span, false, [&](VxRunStyle& style) {
            if (metadata)
                style.metadata = toString(metadata->value);
        });
    }

    // A document may say that its bytes are UTF-8.
    void readMeta(const std::vector<Attribute>& attributes)
    {
        for (const Attribute& attribute : attributes) {
            if ((attribute.name == "charset" || attribute.name == "content") &&
                toAscii(attribute.value).find("utf-8") != std::string::npos)
                m_utf8 = true;
        }
    }

    // A heading is a paragraph of its own with the size and style of its level.
    void startHeading(TagCode code)
    {
        blockBreak();
        flush();
        makeParagraph();
        const size_t level = size_t(code) - size_t(TagCode::H1);
        push(code, true, [&](VxRunStyle& style) {
            if (level < std::size(kHeadingSizes)) {
                style.textSize = kHeadingSizes[level];
                style.textStyle = kHeadingStyles[level];
            }
        });
        m_current = m_stack.back().style;
    }

    void pushStyleBits(TagCode code, uint16_t bits)
    {
        push(code, false, [&](VxRunStyle& style) { changeStyle(style, [&](uint16_t& word) { word |= bits; }); });
    }

    void endTag(TagCode code)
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
            while (m_depth > 0) {
                const TagCode kind = m_listKinds[m_depth--];
                if (kind == code)
                    break;
            }
            // Back in the outer item, whose text goes on.
            m_itemParagraphs = 1;
            break;
        case TagCode::Pre:
            m_preformatted = false;
            popInline();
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
                const auto heading = std::find_if(m_stack.rbegin(), m_stack.rend() - 1,
                                                  [&](const Entry& entry) { return entry.tag == code; });
                if (heading != m_stack.rend() - 1)
                    m_stack.erase(std::next(heading).base(), m_stack.end());
                m_current = m_stack.back().style;
                break;
            }
            // An inline end tag pops inline entries down to its own.
            flush();
            while (m_stack.size() > 1 && !m_stack.back().block) {
                const TagCode popped = m_stack.back().tag;
                m_stack.pop_back();
                if (popped == code || (code == TagCode::Strong && popped == TagCode::B) ||
                    (code == TagCode::Em && popped == TagCode::I))
                    break;
            }
            m_current = m_stack.back().style;
            break;
        }
    }

    std::string_view m_input;
    size_t m_position = 0;
    bool m_utf8;
    bool m_needParagraph = true;
    bool m_preformatted = false;
    bool m_afterStartTag = false;
    std::u16string m_buffer;
    VxRunStyle m_current;
    std::vector<Entry> m_stack;
    std::unique_ptr<VxParagraphList> m_paragraphs = std::make_unique<VxParagraphList>();

    uint32_t m_depth = 0;
    std::array<VxListStyle, kMostListDepth + 1> m_listStyles{};
    std::array<TagCode, kMostListDepth + 1> m_listKinds{};
    std::array<uint32_t, kMostListDepth + 1> m_listStarts{};
    std::array<bool, kMostListDepth + 1> m_inItem{};
    int32_t m_itemValue = 0;
    uint32_t m_itemParagraphs = 0;
};

} // namespace

std::unique_ptr<VxParagraphList> VxField::parseHtmlToParagraphs(VxValueRef value)
{
    std::string bytes;
    bool utf8 = false;
    if (value && VxValueGetTypeCode(value) == VxValueTypeCode::Data) {
        const std::span<const uint8_t> data = VxDataGetBytes(reinterpret_cast<VxDataRef>(value));
        bytes.assign(data.begin(), data.end());
    } else if (value && (VxValueGetTypeCode(value) == VxValueTypeCode::String ||
                         VxValueGetTypeCode(value) == VxValueTypeCode::Name)) {
        const VxStringRef text = VxValueGetTypeCode(value) == VxValueTypeCode::Name
                                     ? VxNameGetString(reinterpret_cast<VxNameRef>(value))
                                     : reinterpret_cast<VxStringRef>(value);
        const VxTextView view = VxStringGetView(text);
        if (view.isNative()) {
            bytes.assign(view.nativeView());
        } else {
            bytes = VxStringConvertToUTF8(text);
            utf8 = true;
        }
    }
    return HtmlReader(bytes, utf8).read();
}

std::unique_ptr<VxParagraphList> VxField::parseHtmlValue(VxExecutionContext& context, VxExecValue& value)
{
    if (value.isValueRef())
        return parseHtmlToParagraphs(value.asValue());
    VxOwnedString text;
    if (!context.convertExecValue(value, text))
        text = VxRetained(kVxEmptyString);
    return parseHtmlToParagraphs(VxValueOf(text.get()));
}
