// Reads RTF into paragraphs: text, character and paragraph formatting, lists, links and metadata. Here are the tokens,
// the groups, the text and the paragraphs it makes; rtf_control_words.cpp has what each control word does.

#include "engine/controls/field/field.h"
#include "engine/controls/field/rtf_reader.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/system/text_encodings.h"
#include "engine/text/paragraph_list.h"
#include "engine/text/text_types.h"
#include "foundation/name.h"
#include "foundation/unicode/native_charset.h"

#include <array>
#include <cctype>
#include <cstring>

namespace VxRtf {

namespace {

// The Symbol font's letters are Greek.
char16_t symbolCharacter(uint8_t byte)
{
    // Entries follow the font's Latin key positions, not the order of the Greek alphabet: 'C' is
    // index 2 and gives 0x3A7, while 'G' is index 6 and gives 0x393. Sorting the table would break
    // the lookup.
    static constexpr char16_t kUpper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                            0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                            0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
    static constexpr char16_t kLower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                            0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                            0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
    if (byte >= 'A' && byte <= 'Z')
        return kUpper[byte - 'A'];
    if (byte >= 'a' && byte <= 'z')
        return kLower[byte - 'a'];
    switch (byte) {
    case 0x22: return 0x2200;
    case 0x24: return 0x2203;
    case 0x27: return 0x220B;
    case 0x2A: return 0x2217;
    case 0x2D: return 0x2212;
    case 0x40: return 0x2245;
    case 0x5C: return 0x2234;
    case 0x5E: return 0x22A5;
    case 0xB7: return 0x2022;
    // Other bytes below 0x80, such as digits, keep their value. A high byte not listed above
    // becomes the replacement character, so each input byte still yields one unit.
    default: return byte < 0x80 ? byte : 0xFFFD;
    }
}

} // namespace

// Mac Roman and Symbol map byte by byte, one unit each. Other code pages are converted as a whole,
// because a character may take several bytes; callers therefore gather the bytes of a run before
// they convert it. A conversion that fails gives an empty string, with no partial text kept.
std::u16string decodeBytes(std::string_view bytes, uint32_t codePage)
{
    std::u16string units;
    if (codePage == kCodePageMacRoman) {
        for (const char byte : bytes)
            units.push_back(VxUnicodeCharMapFromNative(static_cast<uint8_t>(byte)));
    } else if (codePage == kCodePageSymbol) {
        for (const char byte : bytes)
            units.push_back(symbolCharacter(static_cast<uint8_t>(byte)));
    } else if (!VxUtilBytesToUnicode(VxTextEncodingId(kCodePageIdBase + codePage), bytes, units)) {
        units.clear();
    }
    return units;
}

uint32_t codePageOfCharset(int32_t charset, uint32_t document)
{
    switch (charset) {
    case 0: return 1252;
    case 1: return document;
    case 2: return kCodePageSymbol;
    case 77: return kCodePageMacRoman;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    // A charset that is not listed: the document's code page.
    default: return document;
    }
}

std::unique_ptr<VxParagraphList> Reader::read()
{
    // This bottom group stands under the document's own braces, so that there is a current group
    // before the first brace, and closeGroup always finds a parent.
    m_groups.push_back({});
    for (;;) {
        Token token = next();
        if (token.kind == Token::Error)
            break;
        if (token.kind == Token::End)
            break;
        // m_skip counts tokens, not bytes: a hexadecimal escape or a control word with its number
        // is one. A brace ends the skipping early and is handled as usual, or the group stack
        // would lose its balance.
        if (m_skip > 0) {
            if (token.kind == Token::Open || token.kind == Token::Close) {
                m_skip = 0;
            } else {
                --m_skip;
                continue;
            }
        }
        if (token.kind == Token::Open) {
            // The new group starts as a copy of the one around it and so inherits its formatting
            // and destination. Only listTextHasCharacters starts afresh, as it tells about one
            // group's own bytes.
            m_groups.push_back(m_groups.back());
            m_groups.back().listTextHasCharacters = false;
            continue;
        }
        if (token.kind == Token::Close) {
            // A closing brace with only the bottom group left matches no opening one and ends the
            // reading. The brace that closes the document itself takes the stack from two groups
            // to one and does not stop here.
            if (m_groups.size() <= 1)
                break;
            closeGroup();
            continue;
        }
        handle(token);
    }
    // Whatever was read before the end, or before an error, stays.
    flush(true);
    reportOpenedParagraph();
    if (m_paragraphs->isEmpty())
        m_paragraphs->append();
    return std::move(m_paragraphs);
}

Token Reader::next()
{
    Token token;
    // Binary data is handed on byte by byte before any other test, so that a brace, a backslash or
    // a line break in it is not read as RTF.
    if (m_binary > 0) {
        token.kind = Token::Byte;
        token.byte = static_cast<uint8_t>(m_input[m_position++]);
        --m_binary;
        return token;
    }
    // Bare line breaks in the source carry no meaning in RTF and are dropped between tokens. This
    // also swallows the line feed of a pair whose carriage return followed a backslash.
    while (m_position < m_input.size() && (m_input[m_position] == '\r' || m_input[m_position] == '\n'))
        ++m_position;
    if (m_position >= m_input.size())
        return token;
    const char character = m_input[m_position++];
    if (character == '{') {
        token.kind = Token::Open;
    } else if (character == '}') {
        token.kind = Token::Close;
    } else if (character != '\\') {
        token.kind = Token::Byte;
        token.byte = static_cast<uint8_t>(character);
    } else if (m_position >= m_input.size()) {
        token.kind = Token::Error;
    } else {
        const char after = m_input[m_position];
        if ((after >= 'a' && after <= 'z') || (after >= 'A' && after <= 'Z')) {
            token.kind = Token::Word;
            while (m_position < m_input.size() && ((m_input[m_position] >= 'a' && m_input[m_position] <= 'z') ||
                                                   (m_input[m_position] >= 'A' && m_input[m_position] <= 'Z')))
                token.word.push_back(m_input[m_position++]);
            // An overlong word or number is an error, which ends the reading in read() but keeps
            // the paragraphs made so far.
            if (token.word.size() > kMostWordLength)
                return {Token::Error};
            bool negative = false;
            if (m_position < m_input.size() && m_input[m_position] == '-') {
                negative = true;
                ++m_position;
            }
            std::string digits;
            while (m_position < m_input.size() && m_input[m_position] >= '0' && m_input[m_position] <= '9')
                digits.push_back(m_input[m_position++]);
            if (digits.size() > kMostDigits)
                return {Token::Error};
            // Without a sign or digits the parameter stays empty, so that "b" can be told from
            // "b0". A minus sign alone gives 0. For "li-720 text" the word is "li", the parameter
            // is -720 and the text goes on at "t".
            if (!digits.empty() || negative) {
                int64_t value = 0;
                for (const char digit : digits)
                    value = value * 10 + (digit - '0');
                token.parameter = negative ? -value : value;
            }
            // Just one space belongs to the control word as its delimiter; a second one is text.
            if (m_position < m_input.size() && m_input[m_position] == ' ')
                ++m_position;
        } else if (after == '\'') {
            const auto hex = [](char digit) -> int {
                if (digit >= '0' && digit <= '9')
                    return digit - '0';
                if (digit >= 'a' && digit <= 'f')
                    return digit - 'a' + 10;
                if (digit >= 'A' && digit <= 'F')
                    return digit - 'A' + 10;
                return -1;
            };
            // The position is still at the apostrophe here, so both digits, one and two places on,
            // must lie inside the input. For the digits "e9" the byte is 14 * 16 + 9 = 233.
            if (m_position + 2 >= m_input.size())
                return {Token::Error};
            const int high = hex(m_input[m_position + 1]);
            const int low = hex(m_input[m_position + 2]);
            if (high < 0 || low < 0)
                return {Token::Error};
            token.kind = Token::Byte;
            token.byte = static_cast<uint8_t>(high * 16 + low);
            m_position += 3;
        } else if (after == '\\' || after == '{' || after == '}') {
            // An escaped backslash or brace becomes a plain byte and goes wherever text goes,
            // without opening or closing a group.
            token.kind = Token::Byte;
            token.byte = static_cast<uint8_t>(after);
            ++m_position;
        } else {
            // Any other character after a backslash is a control word of that one character. It
            // takes no parameter and no delimiter, so a space after it is text. A backslash at a
            // line's end means the same as "par".
            token.kind = Token::Word;
            token.word = after == '\n' || after == '\r' ? "par" : std::string(1, after);
            ++m_position;
        }
    }
    return token;
}

// A word without a parameter counts as 0, which is then moved into the range: with a least value
// of 1 it gives 1.
int32_t Reader::clamped(const Token& token, int64_t least, int64_t most) const
{
    return static_cast<int32_t>(std::clamp<int64_t>(token.parameter.value_or(0), least, most));
}

void Reader::closeGroup()
{
    // Text still waiting belongs to a paragraph formatted as the group that closes says, which matters for the
    // last paragraph of a document that ends without a paragraph mark.
    if (!(m_groups.back().paragraph == m_groups[m_groups.size() - 2].paragraph))
        flush(true);
    // The end of the document ends a last paragraph that was opened without text, as it is formatted.
    if (m_groups.size() == 2)
        reportOpenedParagraph();
    // The closing group is moved out before it is popped, so that group() then gives its parent.
    // The flush and the report above must come first, as they take the paragraph's formatting from
    // the group that is closing.
    Group closed = std::move(m_groups.back());
    m_groups.pop_back();
    Group& parent = group();
    // Nested groups inherit the destination, so comparing with the parent makes this happen once,
    // when the outermost group of that destination closes. The two tests below work the same way.
    // With a list table, the style comes from listOf instead.
    if (closed.destination == Destination::Numbering && parent.destination != Destination::Numbering &&
        !m_hasListTable) {
        parent.paragraph.style = closed.paragraph.style;
        parent.paragraph.level = closed.paragraph.level;
    }
    if (closed.destination == Destination::ListText && parent.destination != Destination::ListText &&
        !closed.listTextHasCharacters)
        parent.paragraph.style = VxListStyle::Skip;
    // The instruction is applied to the parent, so that the groups that follow inside it, which
    // copy it when they open, carry the link or metadata on their text.
    if (closed.destination == Destination::Instruction && parent.destination != Destination::Instruction)
        applyInstruction(parent);
}

void Reader::applyInstruction(Group& parent)
{
    // Taking the text out also empties the member, so that the next instruction starts clean.
    const std::string text = std::exchange(m_instruction, {});
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return;
    const size_t end = std::min(text.find(' ', start), text.size());
    std::string instruction = text.substr(start, end - start);
    for (char& character : instruction)
        character = char(std::toupper(static_cast<unsigned char>(character)));
    std::string argument;
    const size_t open = text.find('"', end);
    if (open != std::string::npos) {
        // The argument ends at a quote after which come only blanks or the instruction's switches (a backslash and
        // one letter), as in HYPERLINK "address" \t "frame"; a quote before that, which the writer leaves in link
        // texts, is part of it.
        const auto isSwitch = [&](size_t at) {
            return text[at] == '\\' && at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1])) &&
                   (at + 2 == text.size() || text[at + 2] == ' ');
        };
        // The last quote is the fallback when no quote is followed by blanks or a switch. If the
        // opening quote is the only one, both positions are equal and the argument stays empty. In
        // HYPERLINK "say "hi" now" \t "f" the quotes around hi are followed by letters, so the
        // argument is: say "hi" now.
        size_t close = text.rfind('"');
        for (size_t quote = text.find('"', open + 1); quote != std::string::npos; quote = text.find('"', quote + 1)) {
            const size_t after = text.find_first_not_of(" \t", quote + 1);
            if (after == std::string::npos || isSwitch(after)) {
                close = quote;
                break;
            }
        }
        if (close > open)
            argument = text.substr(open + 1, close - open - 1);
    }
    // HYPERLINK sets both the link and the flag that formattingOf turns into the link text style;
    // NVANCHOR sets the link alone. An instruction of another name changes nothing.
    if (instruction == "HYPERLINK") {
        parent.link = argument;
        parent.flags |= CharFlags::Link;
    } else if (instruction == "NVANCHOR") {
        parent.link = argument;
    } else if (instruction == "NVMETADATA") {
        parent.metadata = argument;
    } else if (instruction == "NVLINEMETADATA") {
        parent.paragraph.metadata = argument;
    }
}

void Reader::handle(const Token& token)
{
    Group& current = group();
    if (token.kind == Token::Byte) {
        switch (current.destination) {
        case Destination::Normal: addByte(token.byte); break;
        case Destination::FontTable:
            // A semicolon completes an entry with the number and charset that hold at that moment.
            // The name is kept as raw bytes and decoded only in flush, with the document's code
            // page.
            if (token.byte == ';') {
                m_fonts.emplace_back(m_fontNumber, m_fontName, m_fontCharset);
                m_fontName.clear();
            } else {
                m_fontName.push_back(char(token.byte));
            }
            break;
        case Destination::ColorTable:
            if (token.byte == ';') {
                // An entry without a given colour is stored as empty instead of being left out,
                // since colours are referred to by their position in the table.
                m_colors.push_back(m_colorGiven ? std::optional(m_color) : std::nullopt);
                m_color = 0;
                m_colorGiven = false;
            }
            break;
        case Destination::Instruction: m_instruction.push_back(char(token.byte)); break;
        case Destination::ListText:
            if (token.byte != ' ')
                current.listTextHasCharacters = true;
            break;
        case Destination::LevelText:
            // Bytes under 32, such as the count that leads a level text in RTF, and the closing
            // semicolon are no bullet.
            if (token.byte >= 32 && token.byte != ';')
                setBulletOfLevel(decodeBytes(std::string(1, char(token.byte)), codePageOf(current)).front());
            break;
        case Destination::NumberingText:
            setNumberingBullet(decodeBytes(std::string(1, char(token.byte)), codePageOf(current)).front());
            // Only the first byte serves as the bullet; the rest of this group is ignored.
            current.destination = Destination::Ignored;
            break;
        default: break;
        }
        return;
    }
    word(token);
}

// A group without a font of its own uses the document's default font. The result is null when
// there is neither, or when the table lacks the number; if a number is listed twice, the first
// entry counts. The pointer leads into m_fonts, so use it before the table changes.
const std::tuple<int32_t, std::string, int32_t>* Reader::fontOf(const Group& current) const
{
    const std::optional<int32_t> number = current.fontNumber ? current.fontNumber : m_defaultFont;
    if (!number)
        return nullptr;
    const auto font = std::ranges::find(m_fonts, *number, [](const auto& entry) { return std::get<0>(entry); });
    return font != m_fonts.end() ? &*font : nullptr;
}

uint32_t Reader::codePageOf(const Group& current) const
{
    if (const auto* font = fontOf(current))
        return codePageOfCharset(std::get<2>(*font), m_codePage);
    // A font that the table lacks reads as Windows text; no font at all, as the document.
    return current.fontNumber ? 1252 : m_codePage;
}

Formatting Reader::formattingOf(const Group& current) const
{
    Formatting formatting;
    formatting.fore = current.fore;
    formatting.back = current.back;
    if (const auto* font = fontOf(current))
        formatting.font = std::get<1>(*font);
    // RTF gives sizes in half points: 24 becomes 12, and 25 also becomes 12.
    formatting.size = current.size / 2;
    uint16_t style = VxTextStyles::Plain;
    if (current.flags & CharFlags::Bold)
        style = VxTextStyleWithWeight(style, kVxTextWeightBold);
    if (current.flags & CharFlags::Italic)
        style |= VxTextStyles::Italic;
    if (current.flags & CharFlags::Underline)
        style |= VxTextStyles::Underline;
    if (current.flags & CharFlags::Strike)
        style |= VxTextStyles::Strikeout;
    if (current.flags & CharFlags::Link)
        style |= VxTextStyles::Link;
    formatting.style = style;
    // A negative shift raises the text. If both flags are set, raised wins.
    formatting.shift = current.flags & CharFlags::Raised ? -4 : current.flags & CharFlags::Lowered ? 4 : 0;
    formatting.link = current.link;
    formatting.metadata = current.metadata;
    return formatting;
}

void Reader::prepareText()
{
    // The order matters: a held cell break comes first, then the tabs of the ended cells, and only
    // then the change of formatting. The tabs thus join the text before them and keep its
    // formatting.
    takeCellBreak();
    // The tabs of the cells that ended since the last text, added first.
    for (; m_cellTabs > 0; --m_cellTabs)
        addUnit(u'\t');
    const Formatting now = formattingOf(group());
    // Waiting text must be flushed before m_formatting changes, because flush styles it with that
    // member.
    if (!(now == m_formatting) && (!m_units.empty() || !m_bytes.empty()))
        flush(false);
    m_formatting = now;
}

// A paragraph never holds a separator: a line feed that a hexadecimal escape or a Unicode escape spells ends it, as
// "par" does.
void Reader::addByte(uint8_t byte)
{
    if (group().hidden)
        return;
    if (byte == '\n')
        return paragraphBreak();
    prepareText();
    const uint32_t codePage = codePageOf(group());
    // The gathered bytes are converted with the code page they were read under, so this must come
    // before m_bytesCodePage is set. As long as the page stays the same they remain together, and
    // a character of two bytes is decoded whole.
    if (codePage != m_bytesCodePage)
        convertBytes();
    m_bytesCodePage = codePage;
    m_bytes.push_back(char(byte));
}

void Reader::addUnit(char16_t unit)
{
    if (group().hidden)
        return;
    if (unit == u'\n' || unit == kVxParagraphSeparator)
        return paragraphBreak();
    // The loop in prepareText adds its tabs through this method while m_cellTabs is above zero;
    // calling prepareText again for them would recurse.
    if (unit != u'\t' || m_cellTabs == 0)
        prepareText();
    // Bytes still waiting stand before this unit in the text, so they are converted first to keep
    // the order.
    convertBytes();
    m_units.push_back(unit);
}

void Reader::convertBytes()
{
    if (m_bytes.empty())
        return;
    m_units += decodeBytes(m_bytes, m_bytesCodePage);
    m_bytes.clear();
}

void Reader::paragraphBreak(bool mayEndCell)
{
    // A break does not make the next paragraph at once but only marks it as pending; it is made
    // when text or another break follows, with the formatting that holds by then. For "A", two
    // breaks and "B", the second break reports an empty paragraph and the flush of "B" reports the
    // one that holds it.
    flush(true);
    takeCellBreak();
    // Inside a table the break is held back. Text that follows in the same cell makes it real
    // through takeCellBreak, while the end of the cell or row drops it.
    if (mayEndCell && group().inTable) {
        m_cellBreakPending = true;
        return;
    }
    if (m_paragraphPending)
        reportParagraph();
    m_paragraphPending = true;
}

void Reader::takeCellBreak()
{
    if (!std::exchange(m_cellBreakPending, false))
        return;
    if (m_paragraphPending)
        reportParagraph();
    m_paragraphPending = true;
}

// Each cell ends with a tab before the text that follows, so that an empty cell keeps its column.
void Reader::endCell()
{
    m_cellBreakPending = false;
    // The tabs are only counted here and written by prepareText. Cells "a", an empty one and "b"
    // count two tabs before "b" and give "a", two tabs, "b".
    ++m_cellTabs;
}

// A row ends its line, and the cells that ended last add no tab at its end.
void Reader::endRow()
{
    // The held break is dropped first, or paragraphBreak would take it as a line of its own in
    // addition to the row's.
    m_cellBreakPending = false;
    paragraphBreak();
    m_cellTabs = 0;
}

// A paragraph break at the very end adds no paragraph; a break followed by "pard" does, so that a last empty
// paragraph comes back.
void Reader::reportOpenedParagraph()
{
    // Both flags are cleared by reportParagraph, so calling this when the document's group closes
    // and again at the end of read() adds the paragraph once.
    if (m_paragraphPending && m_paragraphOpened)
        reportParagraph();
}

void Reader::flush(bool)
{
    convertBytes();
    // With no text waiting, a pending paragraph stays pending. Otherwise it must be reported
    // before the text is appended, or the text would land in the paragraph before it.
    if (m_units.empty())
        return;
    if (m_paragraphPending)
        reportParagraph();
    // Only what differs from the field's defaults is set on the run, so that the remaining text
    // goes on following the field's own font, size, style and colour.
    VxRunStyle style;
    if (m_formatting.fore && m_formatting.fore != m_defaults.foreground)
        style.foreColor = VxColorFromPixel(*m_formatting.fore);
    if (m_formatting.back)
        style.backColor = VxColorFromPixel(*m_formatting.back);
    if (!m_formatting.font.empty()) {
        const VxOwnedString name = VxStringFromUTF16(decodeBytes(m_formatting.font, m_codePage));
        if (!VxStringIsEqualTo(name, VxStringFromUTF8(m_defaults.font), VxStringOptions::Caseless))
            style.textFont = VxField::importedFontName(name);
    }
    if (m_formatting.size > 0 && m_formatting.size != m_defaults.size)
        style.textSize = uint16_t(std::min(m_formatting.size, int32_t(UINT16_MAX)));
    if (m_formatting.style != m_defaults.style)
        style.textStyle = m_formatting.style;
    if (m_formatting.shift != 0)
        style.textShift = m_formatting.shift;
    if (m_formatting.link)
        style.linkText = VxStringFromNative(*m_formatting.link);
    if (!m_formatting.metadata.empty())
        style.metadata = VxStringFromNative(m_formatting.metadata);
    m_paragraphs->last()->appendText(VxStringFromUTF16(m_units), style);
    m_units.clear();
}

void Reader::reportParagraph()
{
    m_paragraphPending = false;
    m_paragraphOpened = false;
    // The formatting is that of the group current at this moment, which is why closeGroup flushes
    // before it pops a group whose paragraph values differ from its parent's.
    const ParagraphValues values = group().paragraph;
    auto paragraph = std::make_unique<VxParagraph>();
    int32_t listNumber = 0;
    paragraph->changeAttributes([&](VxParagraphAttributes& attributes) {
        if (values.alignment == 1)
            attributes.textAlign = VxTextAlign::Center;
        else if (values.alignment == 2)
            attributes.textAlign = VxTextAlign::Right;
        if (values.borderWidth != 0)
            // A border thinner than a pixel still shows, as one pixel.
            attributes.borderWidth = uint8_t(std::clamp(values.borderWidth / 20, 1, 255));
        if (values.borderSpace != 0)
            attributes.padding = uint8_t(std::min(values.borderSpace / 20, 255));
        // Distances under 20 divide to zero and leave the attribute unset; 30 gives 1.
        if (values.firstIndent / 20 != 0)
            attributes.setFirstIndent(int16_t(values.firstIndent / 20));
        if (values.leftIndent / 20 != 0)
            attributes.leftIndent = int16_t(values.leftIndent / 20);
        if (values.rightIndent / 20 != 0)
            attributes.rightIndent = int16_t(values.rightIndent / 20);
        if (values.spaceBefore / 20 != 0)
            attributes.setSpaceAbove(values.spaceBefore / 20);
        if (values.spaceAfter / 20 != 0)
            attributes.setSpaceBelow(values.spaceAfter / 20);
        if (values.background)
            attributes.backgroundColor = *values.background | 0xFF000000u;
        if (values.borderColor && values.borderColor != m_defaults.border)
            attributes.borderColor = *values.borderColor | 0xFF000000u;
        if (!values.metadata.empty())
            attributes.setMetadata(VxStringFromNative(values.metadata));
        // Call listOf just once for a paragraph, since numberOf counts the item as it works out
        // its number.
        const auto [style, level, number] = listOf(values);
        if (style != VxListStyle::None) {
            attributes.setListStyle(style);
            (void)attributes.setListDepth(level);
            listNumber = number;
        }
    });
    // The paragraph is appended before its number is asked for, because that number depends on the
    // paragraphs in front of it.
    VxParagraph& appended = m_paragraphs->append(std::move(paragraph));
    // The item is given its number only where the field would not count to it by itself, so that it goes on
    // counting with the items around it when the list is edited.
    if (listNumber > 0 && appended.getListNumber() != uint32_t(listNumber))
        appended.changeAttributes(
            [&](VxParagraphAttributes& attributes) { attributes.setListIndex(uint32_t(listNumber)); });
}

std::tuple<VxListStyle, uint32_t, int32_t> Reader::listOf(const ParagraphValues& values)
{
    // With a list table the levels in RTF count from 0 and are moved up by one here. Without one,
    // the level is taken as it is, and 0 is raised to 1.
    const uint32_t level = std::clamp<uint32_t>(values.level + 1, 1, kMostLevels);
    if (!m_hasListTable)
        return {values.style, std::clamp<uint32_t>(values.level, 1, kMostLevels), 0};
    // Override 0 means no list. The entries pair a list's id with an override number, so the
    // search goes from the number to the id and then to the list.
    const auto override = values.override == 0 ? m_overrides.end()
                                               : std::ranges::find(m_overrides, values.override,
                                                                   [](const auto& entry) { return entry.second; });
    const auto list = override == m_overrides.end()
                          ? m_lists.end()
                          : std::ranges::find(m_lists, override->first, [](const List& entry) { return entry.id; });
    if (values.style == VxListStyle::Skip) {
        // A level without numbers or bullets, such as that of a word processor's headings, makes no list item.
        if (list != m_lists.end() && list->styles[level - 1] == VxListStyle::None)
            return {VxListStyle::None, 0, 0};
        // A skipped paragraph returns before numberOf is called and so does not advance the count.
        return {VxListStyle::Skip, level, 0};
    }
    if (list == m_lists.end())
        return {VxListStyle::None, 0, 0};
    const VxListStyle style = list->styles[level - 1];
    // A bullet shows no number, whatever start its level was written with.
    const int32_t number = numberOf(values.override, *list, level - 1);
    return {style, level, VxListStyleIsBullet(style) ? 0 : number};
}

// A word processor numbers each level of a list from its start and goes on counting across paragraphs outside the
// list and items of other lists; a level's count starts again after an item of a level above it.
int32_t Reader::numberOf(int32_t override, const List& list, uint32_t level)
{
    // Counts are kept for each override number, so two overrides of one list count separately.
    auto counts = std::ranges::find(m_listCounts, override, [](const auto& entry) { return entry.first; });
    if (counts == m_listCounts.end()) {
        m_listCounts.push_back({override, {}});
        counts = m_listCounts.end() - 1;
    }
    std::array<uint32_t, kMostLevels>& count = counts->second.counts;
    // With all starts at 1, items at levels 0, 1, 1, 0, 1 get the numbers 1, 1, 2, 2, 1: the
    // second item at level 0 clears the count of level 1. The result is never below 1, even for a
    // start of 0.
    std::fill(count.begin() + level + 1, count.end(), 0);
    return std::max(list.starts[level] + int32_t(count[level]++), 1);
}

} // namespace VxRtf

std::unique_ptr<VxParagraphList> VxField::parseRtfToParagraphs(std::string_view text, const VxTextDefaults& defaults)
{
    return VxRtf::Reader(text, defaults).read();
}

std::string VxField::nativeBytesOf(VxStringRef text)
{
    // A null text is read as an empty one. Native text is copied as it is; any other is mapped one
    // unit to one byte, so the length stays the same even where a character has no native form.
    const VxTextView view = VxStringGetView(text ? text : kVxEmptyString);
    if (view.isNative())
        return std::string(view.nativeView());
    std::string bytes;
    for (uint32_t index = 0; index < view.length(); ++index)
        bytes.push_back(char(VxUnicodeCharMapToNativeLossy(view[index])));
    return bytes;
}
