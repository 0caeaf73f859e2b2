// Reads HTML into paragraphs. The reader keeps a stack of the open tags with the run style of each, and the lists it
// is in; field_html_import.cpp reads text, references and tags, and html_tags.cpp says what each tag does.

#pragma once

#include "engine/drawing/fonts/text_style.h"
#include "engine/text/paragraph_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VxHtml {

constexpr uint32_t kMostListDepth = 16;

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

inline char lower(char character)
{
    return character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character;
}

inline bool equalsCaseless(std::string_view left, std::string_view right)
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

class Reader {
public:
    Reader(std::string_view bytes, bool utf8) : m_input(bytes), m_utf8(utf8)
    {
        m_stack.push_back({TagCode::Unknown, true, {}});
    }

    std::unique_ptr<VxParagraphList> read();

private:
    // Text

    bool dropsText() const { return m_depth > 0 && !m_inItem[m_depth]; }

    void appendText(std::string_view bytes);

    static std::pair<char32_t, size_t> decodeUtf8(std::string_view bytes, size_t index);

    void append(char32_t codepoint);

    void flush();

    void lineBreak();

    // References

    std::optional<char32_t> reference(size_t& position) const;

    // Tags

    void tag();

    // Values are read as Unicode, with their references.
    std::u32string decodeValue(std::string_view bytes) const;

    static VxOwnedString toString(const std::u32string& value);

    static std::string toAscii(const std::u32string& value);

    static std::optional<int32_t> number(const Attribute& attribute, int32_t least, int32_t most);

    static std::optional<uint32_t> color(const Attribute& attribute);

    static const Attribute* find(const std::vector<Attribute>& attributes, std::string_view name);

    void blockBreak();

    void popInline();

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

    VxParagraph& makeParagraph();

    void paragraphAttributes(VxParagraph& paragraph, const std::vector<Attribute>& attributes);

    static std::optional<uint16_t> fontSize(const Attribute& attribute);

    void startTag(TagCode code, const std::vector<Attribute>& attributes);

    void startParagraph(const std::vector<Attribute>& attributes);

    // An item of a list, which may give its own number.
    void startItem(const std::vector<Attribute>& attributes);

    // A line break or a rule ends the paragraph; the next one goes on in the same list item without a marker.
    void breakLine();

    // A list, numbered or not, nested up to a depth.
    void startList(TagCode code, const std::vector<Attribute>& attributes);

    // A link to its address, or a named anchor, which is not shown as a link.
    void startLink(const std::vector<Attribute>& attributes);

    // An image in the text stands on one character of its own.
    void placeImage(const std::vector<Attribute>& attributes);

    void startFont(const std::vector<Attribute>& attributes);

    // Subscript and superscript move the text by the shift given, or by four points.
    void startShift(TagCode code, const std::vector<Attribute>& attributes);

    void startSpan(const std::vector<Attribute>& attributes);

    // A document may say that its bytes are UTF-8.
    void readMeta(const std::vector<Attribute>& attributes);

    // A heading is a paragraph of its own with the size and style of its level.
    void startHeading(TagCode code);

    void pushStyleBits(TagCode code, uint16_t bits);

    void endTag(TagCode code);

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

} // namespace VxHtml
