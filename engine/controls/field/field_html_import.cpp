// Reads HTML into paragraphs: the tags that the writer uses, and the common ones that have a meaning in a field. Here
// are the text, the character references and the tags as they are read; html_tags.cpp has what each tag does.

#include "engine/controls/field/field.h"
#include "engine/controls/field/html_reader.h"
#include "engine/core/util/color_text.h"
#include "engine/core/values/value_context.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/text/html/html_entities.h"
#include "engine/text/paragraph_list.h"
#include "engine/text/text_types.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/unicode/native_charset.h"

#include <array>
#include <charconv>

namespace VxHtml {

namespace {

// Turns HTML bytes into a paragraph list. VxField::parseHtmlValue and parseHtmlToParagraphs reduce
// a value to bytes, native or UTF-8, and Reader::read goes through them once, handing line breaks,
// tags, references and plain text to their own methods. Text collects in m_buffer in one style at
// a time, and flush moves it into the last paragraph when the style changes or a paragraph ends.
// The style on top of m_stack is the one that new text takes.
constexpr size_t kMostReferenceLength = 17;
constexpr char32_t kMostCodepoint = 0x10FFFF;

struct TagName {
    const char* name;
    TagCode code;
};

// A name marked Ignored still goes to startTag or endTag and counts as a tag for the line break
// after it. A name that is not listed is dropped with its attributes, though the text that follows
// it is kept.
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

} // namespace

// Can be called once for a reader, since the finished list is moved out at the end.
std::unique_ptr<VxParagraphList> Reader::read()
{
    while (m_position < m_input.size()) {
        const char byte = m_input[m_position];
        // A bracket or ampersand before a space or at the end of the input is plain text, as in "a
        // < b".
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
            // Plain text is taken in one stretch up to the next line break, tag or reference.
            // Those begin with ASCII bytes, so the cut does not fall within a UTF-8 sequence.
            while (m_position < m_input.size()) {
                const char next = m_input[m_position];
                const bool special =
                    next == '\r' || next == '\n' ||
                    ((next == '<' || next == '&') && m_position + 1 < m_input.size() && m_input[m_position + 1] != ' ');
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
    // Text still in the buffer has to reach its paragraph before the styles are taken down. Input
    // without text still gives a list with one paragraph.
    flush();
    popInline();
    if (m_paragraphs->isEmpty())
        m_paragraphs->append();
    return std::move(m_paragraphs);
}

void Reader::appendText(std::string_view bytes)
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

// Returns the codepoint and the number of bytes used. A malformed sequence gives its first byte as
// a native character and a length of 1, so the caller moves on and reads the next byte by itself.
// The bytes E2 82 AC give 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, the euro sign.
std::pair<char32_t, size_t> Reader::decodeUtf8(std::string_view bytes, size_t index)
{
    const auto lead = static_cast<uint8_t>(bytes[index]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The mask keeps the payload of the lead byte: 0x1F for two bytes, 0x0F for three and 0x07 for
    // four.
    char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t next = 1; next < length; ++next) {
        if (index + next >= bytes.size() || (static_cast<uint8_t>(bytes[index + next]) & 0xC0) != 0x80)
            return {VxUnicodeCharMapFromNative(lead), 1};
        codepoint = codepoint << 6 | (static_cast<uint8_t>(bytes[index + next]) & 0x3F);
    }
    // A length of 1 here means a stray continuation byte, since ASCII bytes do not come this way.
    if (length == 1 || codepoint > kMostCodepoint)
        return {VxUnicodeCharMapFromNative(lead), 1};
    return {codepoint, length};
}

void Reader::append(char32_t codepoint)
{
    if (dropsText())
        return;
    // A paragraph never holds a separator: one that a reference or UTF-8 spells breaks the line as a br tag does.
    if (codepoint == '\n' || codepoint == kVxParagraphSeparator)
        return breakLine();
    // The buffer holds text of a single style. When the style on the stack has changed, the old
    // text is flushed with m_current, and flush then takes up the new style.
    if (!(m_current == m_stack.back().style))
        flush();
    if (codepoint > 0xFFFF) {
        // Splits the codepoint into a surrogate pair: 0x1F600 leaves 0xF600, which gives 0xD83D
        // and 0xDE00.
        codepoint -= 0x10000;
        m_buffer.push_back(char16_t(0xD800 + (codepoint >> 10)));
        m_buffer.push_back(char16_t(0xDC00 + (codepoint & 0x3FF)));
    } else {
        m_buffer.push_back(char16_t(codepoint));
    }
}

void Reader::flush()
{
    if (!m_buffer.empty()) {
        // A paragraph is made only when there is text to put in it, so a pending one without text
        // leaves nothing behind here.
        if (m_needParagraph || m_paragraphs->isEmpty())
            makeParagraph();
        m_paragraphs->last()->appendText(VxStringFromUTF16(m_buffer), m_current);
        m_buffer.clear();
    }
    // Done with an empty buffer too, so that text after a change of tags starts in the right
    // style.
    m_current = m_stack.back().style;
}

void Reader::lineBreak()
{
    const size_t start = m_position;
    if (m_preformatted) {
        // In preformatted text each break counts, with a carriage return and line feed taken as
        // one. Elsewhere a whole row of breaks counts as one.
        m_position += m_input.substr(m_position, 2) == "\r\n" ? 2 : 1;
    } else {
        while (m_position < m_input.size() && (m_input[m_position] == '\r' || m_input[m_position] == '\n'))
            ++m_position;
    }
    // A break straight after a start tag, before an end tag or at the end of the input belongs to
    // the layout of the source and gives no text. This holds for preformatted text too.
    const bool beforeEndTag = m_input.substr(m_position, 2) == "</" || m_position >= m_input.size();
    if (m_afterStartTag || beforeEndTag || dropsText()) {
        (void)start;
        return;
    }
    // Outside preformatted text a break parts words, so it becomes a space; with nothing buffered
    // it is dropped.
    if (!m_preformatted) {
        if (!m_buffer.empty())
            append(' ');
        return;
    }
    // Skipped when a paragraph is already due and no text waits, as there is nothing to finish. A
    // paragraph is made in either case, so blank lines are kept.
    if (!(m_needParagraph && m_buffer.empty())) {
        flush();
        // The base entry stays: the text after it is unstyled.
        while (m_stack.size() > 1)
            m_stack.pop_back();
        m_current = m_stack.back().style;
    }
    makeParagraph();
}

// On success position is behind the semicolon: "&amp;" at 0 gives 5. On failure it has already
// moved past the ampersand, so a caller that needs the start keeps it itself.
std::optional<char32_t> Reader::reference(size_t& position) const
{
    const size_t start = position;
    position = start + 1;
    const size_t end = m_input.find(';', start + 1);
    // The semicolon is required, with 1 to 17 bytes before it; "&amp" without one stays text.
    if (end == std::string_view::npos || end == start + 1 || end - start - 1 > kMostReferenceLength)
        return std::nullopt;
    const std::string_view name = m_input.substr(start + 1, end - start - 1);
    char32_t value = 0;
    if (name[0] == '#') {
        const bool hex = name.size() > 1 && name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        uint64_t number = 0;
        // All digits have to be used up, so "#12a" is refused, as is a number that overflows.
        // "#x20AC" gives 8364. Only a small x marks hexadecimal.
        const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, hex ? 16 : 10);
        if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size() || number > kMostCodepoint)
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

// Needs at least one byte after the bracket, which read has checked.
void Reader::tag()
{
    size_t position = m_position + 1;
    if (m_input.substr(position, 3) == "!--") {
        // A comment without an end takes the rest of the input with it.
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
        // The slash is skipped like white space, so a br tag written with a closing slash gets no
        // attribute from it.
        if (character == ' ' || character == '/' || character == '\t' || character == '\n' || character == '\r') {
            ++position;
            continue;
        }
        Attribute attribute;
        while (position < m_input.size() && m_input[position] != ' ' && m_input[position] != '=' &&
               m_input[position] != '>' && m_input[position] != '\t' && m_input[position] != '\n')
            attribute.name.push_back(lower(m_input[position++]));
        // hasValue tells an attribute with an empty value from one written without an equals sign.
        if (position < m_input.size() && m_input[position] == '=') {
            ++position;
            attribute.hasValue = true;
            size_t valueEnd;
            if (position < m_input.size() && (m_input[position] == '"' || m_input[position] == '\'')) {
                const char quote = m_input[position++];
                // Everything up to the matching quote belongs to the value, so a closing bracket
                // inside it does not end the tag. If the quote is missing, the value runs to the
                // end of the input and the tag is dropped as unclosed.
                valueEnd = m_input.find(quote, position);
                if (valueEnd == std::string_view::npos)
                    valueEnd = m_input.size();
                attribute.value = decodeValue(m_input.substr(position, valueEnd - position));
                position = std::min(valueEnd + 1, m_input.size());
            } else {
                valueEnd = position;
                // An unquoted value ends at a space or the closing bracket and may hold slashes,
                // as paths do.
                while (valueEnd < m_input.size() && m_input[valueEnd] != ' ' && m_input[valueEnd] != '>')
                    ++valueEnd;
                attribute.value = decodeValue(m_input.substr(position, valueEnd - position));
                position = valueEnd;
            }
        }
        attributes.push_back(std::move(attribute));
    }
    // Set before the test, so an unclosed tag uses up the input without having an effect.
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
    // Lets lineBreak drop a break that comes directly after a start tag.
    m_afterStartTag = !isEnd;
}

std::u32string Reader::decodeValue(std::string_view bytes) const
{
    std::u32string value;
    for (size_t index = 0; index < bytes.size();) {
        if (bytes[index] == '&') {
            // reference works on a reader's own input, so a nested reader is set over the value's
            // bytes. When it fails, the ampersand is taken as a plain character below.
            Reader nested(bytes, m_utf8);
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

VxOwnedString Reader::toString(const std::u32string& value)
{
    std::u16string units;
    for (char32_t codepoint : value) {
        // Codepoints above 0xFFFF take two units, split as in append.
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

// Other characters become question marks, so that they cannot pass for a digit or a letter of a
// keyword.
std::string Reader::toAscii(const std::u32string& value)
{
    std::string text;
    for (const char32_t codepoint : value)
        text.push_back(codepoint < 128 ? char(codepoint) : '?');
    return text;
}

// Reads a leading number and ignores what follows, so "12px" gives 12. The result is brought into
// the limits: 300 with a most of 255 gives 255. Text without a number, or one too large for 64
// bits, gives nothing.
std::optional<int32_t> Reader::number(const Attribute& attribute, int32_t least, int32_t most)
{
    const std::string text = toAscii(attribute.value);
    // from_chars does not accept a plus sign, so it is stepped over.
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || stop == begin)
        return std::nullopt;
    return int32_t(std::clamp<int64_t>(value, least, most));
}

std::optional<uint32_t> Reader::color(const Attribute& attribute)
{
    VxColor parsed;
    const VxOwnedString text = toString(attribute.value);
    if (VxStringIsEmpty(text) || !VxColorParse(text, parsed))
        return std::nullopt;
    return VxColorFromComponents(parsed.red, parsed.green, parsed.blue).pixel;
}

// The last of several attributes with the same name wins. The name has to be in lower case, as tag
// stores it, and the result points into the vector.
const Attribute* Reader::find(const std::vector<Attribute>& attributes, std::string_view name)
{
    const Attribute* found = nullptr;
    for (const Attribute& attribute : attributes) {
        if (attribute.name == name)
            found = &attribute;
    }
    return found;
}

} // namespace VxHtml

// Data and native strings are passed on byte for byte, and other strings as UTF-8. A null value or
// one of another type leaves the input empty, which gives a single paragraph. The bytes have to
// outlive the reader, which works on a view of them.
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
    return VxHtml::Reader(bytes, utf8).read();
}

std::unique_ptr<VxParagraphList> VxField::parseHtmlValue(VxValueContext& context, VxExecValue& value)
{
    // Values held by reference go on unconverted, so that data is still recognized as data. The
    // others are turned into text first, and a failed conversion counts as empty text.
    if (value.isValueRef())
        return parseHtmlToParagraphs(value.asValue());
    VxOwnedString text;
    if (!context.convertExecValue(value, text))
        text = VxRetained(kVxEmptyString);
    return parseHtmlToParagraphs(VxValueOf(text.get()));
}
