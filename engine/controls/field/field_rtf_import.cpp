// Reads RTF into paragraphs: text, character and paragraph formatting, lists, links and metadata.

#include "engine/controls/field/field.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/kernel/util/text_encodings.h"
#include "engine/text/paragraph_list.h"
#include "foundation/name.h"
#include "foundation/unicode/native_charset.h"

#include <array>
#include <cstring>

namespace {

constexpr size_t kMostWordLength = 31;
constexpr size_t kMostDigits = 18;
constexpr uint32_t kMostLevels = 9;
constexpr uint32_t kCodePageMacRoman = 10000;
constexpr uint32_t kCodePageSymbol = 42;
constexpr uint32_t kCodePageIdBase = 0x10000;

enum class Destination : uint8_t {
    Normal,
    Ignored,
    FontTable,
    ColorTable,
    Numbering,
    NumberingText,
    ListTable,
    LevelText,
    OverrideTable,
    ListText,
    Instruction,
};

namespace CharFlags {
constexpr uint8_t Italic = 1, Bold = 2, Underline = 4, Raised = 8, Lowered = 16, Strike = 32, Link = 64;
}

struct ParagraphValues {
    uint32_t level = 0;
    int32_t override = 0;
    VxListStyle style = VxListStyle::None;
    uint8_t alignment = 0;
    int32_t borderWidth = 0, borderSpace = 0, firstIndent = 0, leftIndent = 0, rightIndent = 0, spaceBefore = 0,
            spaceAfter = 0;
    std::optional<uint32_t> background, borderColor;
    std::string metadata;
    bool operator==(const ParagraphValues&) const = default;
};

struct Group {
    Destination destination = Destination::Normal;
    uint32_t codePage = 0; // 0: the document's.
    int32_t skipCount = 1;
    std::string font;
    uint8_t flags = 0;
    int32_t size = 0; // Half points.
    std::optional<uint32_t> fore, back;
    ParagraphValues paragraph;
    std::string metadata;
    std::optional<std::string> link;
    bool listTextHasCharacters = false;
};

// What a run of text is styled with.
struct Formatting {
    std::optional<uint32_t> fore, back;
    std::string font;
    int32_t size = 0;
    uint16_t style = VxTextStyles::Plain;
    int16_t shift = 0;
    std::optional<std::string> link;
    std::string metadata;
    bool operator==(const Formatting&) const = default;
};

// The Symbol font's letters are Greek.
char16_t symbolCharacter(uint8_t byte)
{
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
    default: return byte < 0x80 ? byte : 0xFFFD;
    }
}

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

struct Token {
    enum Kind : uint8_t { End, Open, Close, Word, Byte, Error } kind = End;
    std::string word;
    std::optional<int64_t> parameter;
    uint8_t byte = 0;
};

class RtfReader {
public:
    explicit RtfReader(std::string_view input) : m_input(input) {}

    std::unique_ptr<VxParagraphList> read()
    {
        m_groups.push_back({});
        for (;;) {
            Token token = next();
            if (token.kind == Token::Error)
                break;
            if (token.kind == Token::End)
                break;
            if (m_skip > 0) {
                if (token.kind == Token::Open || token.kind == Token::Close) {
                    m_skip = 0;
                } else {
                    --m_skip;
                    continue;
                }
            }
            if (token.kind == Token::Open) {
                m_groups.push_back(m_groups.back());
                m_groups.back().listTextHasCharacters = false;
                continue;
            }
            if (token.kind == Token::Close) {
                if (m_groups.size() <= 1)
                    break;
                closeGroup();
                continue;
            }
            handle(token);
        }
        // Whatever was read before the end, or before an error, stays.
        flush(true);
        if (m_paragraphs->isEmpty())
            m_paragraphs->append();
        return std::move(m_paragraphs);
    }

private:
    Group& group() { return m_groups.back(); }

    // Tokens

    Token next()
    {
        Token token;
        if (m_binary > 0) {
            token.kind = Token::Byte;
            token.byte = static_cast<uint8_t>(m_input[m_position++]);
            --m_binary;
            return token;
        }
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
                if (!digits.empty() || negative) {
                    int64_t value = 0;
                    for (const char digit : digits)
                        value = value * 10 + (digit - '0');
                    token.parameter = negative ? -value : value;
                }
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
                token.kind = Token::Byte;
                token.byte = static_cast<uint8_t>(after);
                ++m_position;
            } else {
                token.kind = Token::Word;
                token.word = after == '\n' || after == '\r' ? "par" : std::string(1, after);
                ++m_position;
            }
        }
        return token;
    }

    int32_t clamped(const Token& token, int64_t least, int64_t most) const
    {
        return static_cast<int32_t>(std::clamp<int64_t>(token.parameter.value_or(0), least, most));
    }

    // Groups

    void closeGroup()
    {
        // Text still waiting belongs to a paragraph formatted as the group that closes says, which matters for the
        // last paragraph of a document that ends without a paragraph mark.
        if (!(m_groups.back().paragraph == m_groups[m_groups.size() - 2].paragraph))
            flush(true);
        Group closed = std::move(m_groups.back());
        m_groups.pop_back();
        Group& parent = group();
        if (closed.destination == Destination::Numbering && parent.destination != Destination::Numbering &&
            !m_hasListTable) {
            parent.paragraph.style = closed.paragraph.style;
            parent.paragraph.level = closed.paragraph.level;
        }
        if (closed.destination == Destination::ListText && parent.destination != Destination::ListText &&
            !closed.listTextHasCharacters)
            parent.paragraph.style = VxListStyle::Skip;
        if (closed.destination == Destination::Instruction && parent.destination != Destination::Instruction)
            applyInstruction(parent);
    }

    void applyInstruction(Group& parent)
    {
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
        const size_t close = text.rfind('"');
        if (open != std::string::npos && close != std::string::npos && close > open)
            argument = text.substr(open + 1, close - open - 1);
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

    // Control words and text

    void handle(const Token& token)
    {
        Group& current = group();
        if (token.kind == Token::Byte) {
            switch (current.destination) {
            case Destination::Normal: addByte(token.byte); break;
            case Destination::FontTable:
                if (token.byte == ';') {
                    m_fonts.emplace_back(m_fontNumber, m_fontName, m_fontCharset);
                    m_fontName.clear();
                } else {
                    m_fontName.push_back(char(token.byte));
                }
                break;
            case Destination::ColorTable:
                if (token.byte == ';') {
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
                if (token.byte >= 32 && token.byte != ';')
                    setBulletOfLevel(decodeBytes(std::string(1, char(token.byte)), codePageOf(current)).front());
                break;
            case Destination::NumberingText:
                setNumberingBullet(decodeBytes(std::string(1, char(token.byte)), codePageOf(current)).front());
                current.destination = Destination::Ignored;
                break;
            default: break;
            }
            return;
        }
        word(token);
    }

    uint32_t codePageOf(const Group& current) const { return current.codePage != 0 ? current.codePage : m_codePage; }

    void setBulletOfLevel(char16_t character)
    {
        if (m_lists.empty() || m_level == 0 || m_level > kMostLevels)
            return;
        VxListStyle& style = m_lists.back().second[m_level - 1];
        if (style == VxListStyle::None)
            style = character == 9642   ? VxListStyle::Square
                    : character == 9702 ? VxListStyle::Circle
                                        : VxListStyle::Disc;
    }

    void setNumberingBullet(char16_t character)
    {
        group().paragraph.style = character == 9642   ? VxListStyle::Square
                                  : character == 9702 ? VxListStyle::Circle
                                                      : VxListStyle::Disc;
    }

    void word(const Token& token)
    {
        Group& current = group();
        const std::string& word = token.word;
        if (word == "*") {
            m_starred = true;
            return;
        }
        const bool starred = std::exchange(m_starred, false);
        if (word == "fldinst") {
            current.destination = Destination::Instruction;
            return;
        }
        if (word == "listtable") {
            current.destination = Destination::ListTable;
            m_hasListTable = true;
            return;
        }
        if (word == "listoverridetable") {
            current.destination = Destination::OverrideTable;
            return;
        }
        switch (current.destination) {
        case Destination::Ignored: return;
        case Destination::FontTable: return fontTableWord(token, starred);
        case Destination::ColorTable: return colorTableWord(token);
        case Destination::ListTable:
        case Destination::LevelText: return listTableWord(token);
        case Destination::OverrideTable: return overrideTableWord(token);
        case Destination::Instruction:
            if (word == "u" && token.parameter)
                m_skip = std::max(current.skipCount, 0);
            return;
        default: break;
        }

        // Text and formatting, which apply also while the list text of a paragraph is read. Numbering takes the
        // words that none of these take.
        if (textWord(token) || groupWord(token) || characterWord(token) || codePageWord(token))
            return;
        if (word == "pn") {
            if (starred || current.destination == Destination::Ignored) {
                current.destination = Destination::Numbering;
                current.paragraph.style = VxListStyle::None;
                current.paragraph.level = 1;
            }
        } else if (current.destination == Destination::Numbering || current.destination == Destination::NumberingText) {
            numbering(token);
        } else if (!paragraphWord(token) && starred) {
            current.destination = Destination::Ignored;
        }
    }

    void fontTableWord(const Token& token, bool starred)
    {
        Group& current = group();
        const std::string& word = token.word;
        if (word == "f") {
            m_fontNumber = clamped(token, INT32_MIN, INT32_MAX);
            m_fontCharset = 0;
        } else if (word == "fcharset") {
            m_fontCharset = clamped(token, 0, 255);
        } else if (starred) {
            current.destination = Destination::Ignored;
        }
    }

    void colorTableWord(const Token& token)
    {
        const std::string& word = token.word;
        const uint32_t component = uint32_t(token.parameter.value_or(0)) & 0xFF;
        if (word == "red" || word == "green" || word == "blue") {
            const uint32_t shift = word == "red" ? 16 : word == "green" ? 8 : 0;
            m_color = (m_color & ~(0xFFu << shift)) | component << shift;
            m_colorGiven = true;
        }
    }

    // The list table, and the text of a level within it.
    void listTableWord(const Token& token)
    {
        Group& current = group();
        const std::string& word = token.word;
        const bool hasParameter = token.parameter.has_value();
        if (word == "list") {
            m_lists.push_back({-1, {}});
            m_level = 0;
        } else if (word == "listid" && !m_lists.empty()) {
            m_lists.back().first = clamped(token, INT32_MIN, INT32_MAX);
        } else if (word == "listlevel") {
            ++m_level;
        } else if (word == "levelnfc" && hasParameter && !m_lists.empty() && m_level >= 1 && m_level <= 8) {
            VxListStyle& style = m_lists.back().second[m_level - 1];
            const int32_t format = clamped(token, -1, 1000);
            if (style == VxListStyle::None) {
                if (format == 0 || format == 22)
                    style = VxListStyle::Decimal;
                else if (format == 1)
                    style = VxListStyle::UpperRoman;
                else if (format == 2)
                    style = VxListStyle::LowerRoman;
                else if (format == 3)
                    style = VxListStyle::UpperLatin;
                else if (format == 4)
                    style = VxListStyle::LowerLatin;
            }
        } else if (word == "leveltext") {
            current.destination = Destination::LevelText;
        } else if (word == "u" && hasParameter && current.destination == Destination::LevelText) {
            setBulletOfLevel(char16_t(token.parameter.value_or(0)));
            m_skip = std::max(current.skipCount, 0);
        }
    }

    void overrideTableWord(const Token& token)
    {
        const std::string& word = token.word;
        if (word == "listoverride")
            m_overrides.push_back({-1, -1});
        else if (word == "listid" && !m_overrides.empty())
            m_overrides.back().first = clamped(token, INT32_MIN, INT32_MAX);
        else if (word == "ls" && !m_overrides.empty())
            m_overrides.back().second = clamped(token, INT32_MIN, INT32_MAX);
    }

    // Breaks, tabs and characters by their code; true when the word was one of these.
    bool textWord(const Token& token)
    {
        Group& current = group();
        const std::string& word = token.word;
        const bool hasParameter = token.parameter.has_value();
        if (word == "par" || word == "line" || word == "row" ||
            (word == "u" && hasParameter && (token.parameter == 8232 || token.parameter == 8233))) {
            if (current.destination == Destination::Normal)
                paragraphBreak();
            if (word == "row")
                m_cellTab = false;
            if (word == "u")
                m_skip = std::max(current.skipCount, 0);
        } else if (word == "cell") {
            m_cellTab = true;
        } else if (word == "tab") {
            if (current.destination == Destination::Normal)
                addUnit(u'\t');
        } else if (word == "u" && hasParameter) {
            const auto unit = static_cast<char16_t>(static_cast<uint16_t>(*token.parameter & 0xFFFF));
            if (current.destination == Destination::Normal)
                addUnit(unit);
            else if (current.destination == Destination::ListText && unit != u' ')
                current.listTextHasCharacters = true;
            else if (current.destination == Destination::NumberingText) {
                setNumberingBullet(unit);
                current.destination = Destination::Ignored;
            }
            m_skip = std::max(current.skipCount, 0);
        } else if (word == "uc" && hasParameter) {
            current.skipCount = clamped(token, 0, 16);
        } else {
            return false;
        }
        return true;
    }

    // Groups that set the paragraph back, hold binary data, or are skipped or read as tables.
    bool groupWord(const Token& token)
    {
        Group& current = group();
        const std::string& word = token.word;
        const bool hasParameter = token.parameter.has_value();
        if (word == "pard") {
            const std::string metadata = current.paragraph.metadata;
            current.paragraph = {};
            current.paragraph.metadata = metadata;
        } else if (word == "bin" && hasParameter) {
            m_binary = std::min<size_t>(size_t(std::max<int64_t>(*token.parameter, 0)), m_input.size() - m_position);
        } else if (word == "header" || word == "info" || word == "object" || word == "pict" || word == "stylesheet" ||
                   word == "pntext" || word == "footer" || word == "headerl" || word == "headerr") {
            current.destination = Destination::Ignored;
        } else if (word == "fonttbl") {
            current.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            current.destination = Destination::ColorTable;
        } else {
            return false;
        }
        return true;
    }

    // The font, size, style and colours of characters.
    bool characterWord(const Token& token)
    {
        Group& current = group();
        const std::string& word = token.word;
        const bool hasParameter = token.parameter.has_value();
        const bool on = !hasParameter || *token.parameter != 0;
        if (word == "f" && hasParameter) {
            const auto font = std::ranges::find(m_fonts, clamped(token, INT32_MIN, INT32_MAX),
                                                [](const auto& entry) { return std::get<0>(entry); });
            if (font != m_fonts.end()) {
                current.font = std::get<1>(*font);
                current.codePage = codePageOfCharset(std::get<2>(*font), m_codePage);
            } else {
                current.font.clear();
                current.codePage = 1252;
            }
        } else if (word == "fs" && hasParameter) {
            current.size = clamped(token, 0, 2 * UINT16_MAX);
        } else if (word == "b" || word == "i" || word == "ul" || word == "strike") {
            const uint8_t flag = word == "b"    ? CharFlags::Bold
                                 : word == "i"  ? CharFlags::Italic
                                 : word == "ul" ? CharFlags::Underline
                                                : CharFlags::Strike;
            current.flags = on ? current.flags | flag : current.flags & ~flag;
        } else if (word == "ulnone") {
            current.flags &= ~CharFlags::Underline;
        } else if (word == "up" || word == "super") {
            current.flags =
                on ? (current.flags | CharFlags::Raised) & ~CharFlags::Lowered : current.flags & ~CharFlags::Raised;
        } else if (word == "dn" || word == "sub") {
            current.flags =
                on ? (current.flags | CharFlags::Lowered) & ~CharFlags::Raised : current.flags & ~CharFlags::Lowered;
        } else if (word == "nosupersub") {
            current.flags &= ~(CharFlags::Raised | CharFlags::Lowered);
        } else if (word == "plain") {
            current.font.clear();
            current.flags = 0;
            current.size = 0;
        } else if (word == "cf" && hasParameter) {
            current.fore = colorAt(token);
        } else if ((word == "cb" || word == "chcbpat" || word == "highlight") && hasParameter) {
            current.back = colorAt(token);
        } else {
            return false;
        }
        return true;
    }

    // The code page of the document, and characters named by a word.
    bool codePageWord(const Token& token)
    {
        Group& current = group();
        const std::string& word = token.word;
        const bool hasParameter = token.parameter.has_value();
        if (word == "ansi") {
            m_codePage = 1252;
        } else if (word == "mac") {
            m_codePage = kCodePageMacRoman;
        } else if (word == "pc") {
            m_codePage = 437;
        } else if (word == "pca") {
            m_codePage = 850;
        } else if (word == "ansicpg" && hasParameter) {
            m_codePage = uint32_t(clamped(token, 0, 65535));
        } else if (word == "bullet" || word == "lquote" || word == "rquote" || word == "ldblquote" ||
                   word == "rdblquote") {
            if (current.destination == Destination::Normal)
                addUnit(word == "bullet"      ? 8226
                        : word == "lquote"    ? 8216
                        : word == "rquote"    ? 8217
                        : word == "ldblquote" ? 8220
                                              : 8221);
        } else {
            return false;
        }
        return true;
    }

    // The list, borders, indents, spacing and alignment of paragraphs.
    bool paragraphWord(const Token& token)
    {
        Group& current = group();
        const std::string& word = token.word;
        const bool hasParameter = token.parameter.has_value();
        if (word == "listtext") {
            current.destination = Destination::ListText;
        } else if (word == "ls" && hasParameter) {
            current.paragraph.override = clamped(token, INT32_MIN, INT32_MAX);
        } else if (word == "ilvl" && hasParameter) {
            if (*token.parameter >= 0 && *token.parameter <= 8)
                current.paragraph.level = uint32_t(*token.parameter);
        } else if (word == "cbpat" && hasParameter) {
            current.paragraph.background = colorAt(token);
        } else if (word == "brdrw" && hasParameter) {
            current.paragraph.borderWidth = clamped(token, 0, 255 * 20);
        } else if (word == "brdrcf" && hasParameter) {
            current.paragraph.borderColor = colorAt(token);
        } else if (word == "brdsp" && hasParameter) {
            current.paragraph.borderSpace = clamped(token, 0, 255 * 20);
        } else if ((word == "fi" || word == "li" || word == "ri" || word == "sb" || word == "sa") && hasParameter) {
            const int32_t value = clamped(token, INT16_MIN * 20, INT16_MAX * 20);
            int32_t& target = word == "fi"   ? current.paragraph.firstIndent
                              : word == "li" ? current.paragraph.leftIndent
                              : word == "ri" ? current.paragraph.rightIndent
                              : word == "sb" ? current.paragraph.spaceBefore
                                             : current.paragraph.spaceAfter;
            target = value;
        } else if (word == "ql" || word == "qc" || word == "qr") {
            current.paragraph.alignment = word == "ql" ? 0 : word == "qc" ? 1 : 2;
        } else {
            return false;
        }
        return true;
    }

    void numbering(const Token& token)
    {
        ParagraphValues& values = group().paragraph;
        const std::string& word = token.word;
        if (word == "pnlvl" && token.parameter)
            values.level = uint32_t(clamped(token, 1, kMostLevels));
        else if (word == "pnlvlblt") {
            values.style = VxListStyle::Disc;
            values.level = 1;
        } else if (word == "pnlvlbody") {
            values.style = VxListStyle::Decimal;
            values.level = 1;
        } else if (word == "pndec")
            values.style = VxListStyle::Decimal;
        else if (word == "pnlcltr")
            values.style = VxListStyle::LowerLatin;
        else if (word == "pnucltr")
            values.style = VxListStyle::UpperLatin;
        else if (word == "pnlcrm")
            values.style = VxListStyle::LowerRoman;
        else if (word == "pnucrm")
            values.style = VxListStyle::UpperRoman;
        else if (word == "pntxtb")
            group().destination = Destination::NumberingText;
    }

    std::optional<uint32_t> colorAt(const Token& token) const
    {
        const int64_t index = token.parameter.value_or(0);
        if (index < 0 || index >= int64_t(m_colors.size()))
            return std::nullopt;
        return m_colors[size_t(index)];
    }

    Formatting formattingOf(const Group& current) const
    {
        Formatting formatting;
        formatting.fore = current.fore;
        formatting.back = current.back;
        formatting.font = current.font;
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
        formatting.shift = current.flags & CharFlags::Raised ? -4 : current.flags & CharFlags::Lowered ? 4 : 0;
        formatting.link = current.link;
        formatting.metadata = current.metadata;
        return formatting;
    }

    // Text carries the formatting that was in force when it was added.
    void prepareText()
    {
        if (m_cellTab) {
            m_cellTab = false;
            addUnit(u'\t');
        }
        const Formatting now = formattingOf(group());
        if (!(now == m_formatting) && (!m_units.empty() || !m_bytes.empty()))
            flush(false);
        m_formatting = now;
    }

    void addByte(uint8_t byte)
    {
        prepareText();
        const uint32_t codePage = codePageOf(group());
        if (codePage != m_bytesCodePage)
            convertBytes();
        m_bytesCodePage = codePage;
        m_bytes.push_back(char(byte));
    }

    void addUnit(char16_t unit)
    {
        if (unit != u'\t' || !m_cellTab)
            prepareText();
        convertBytes();
        m_units.push_back(unit);
    }

    void convertBytes()
    {
        if (m_bytes.empty())
            return;
        m_units += decodeBytes(m_bytes, m_bytesCodePage);
        m_bytes.clear();
    }

    void paragraphBreak()
    {
        flush(true);
        if (m_paragraphPending)
            reportParagraph();
        m_paragraphPending = true;
    }

    void flush(bool = true)
    {
        convertBytes();
        if (m_units.empty())
            return;
        if (m_paragraphPending)
            reportParagraph();
        VxRunStyle style;
        if (m_formatting.fore)
            style.foreColor = VxColorFromPixel(*m_formatting.fore);
        if (m_formatting.back)
            style.backColor = VxColorFromPixel(*m_formatting.back);
        if (!m_formatting.font.empty()) {
            const std::u16string name = decodeBytes(m_formatting.font, m_codePage);
            style.textFont = VxField::importedFontName(VxStringFromUTF16(name));
        }
        if (m_formatting.size > 0)
            style.textSize = uint16_t(std::min(m_formatting.size, int32_t(UINT16_MAX)));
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

    void reportParagraph()
    {
        m_paragraphPending = false;
        const ParagraphValues values = group().paragraph;
        auto paragraph = std::make_unique<VxParagraph>();
        paragraph->changeAttributes([&](VxParagraphAttributes& attributes) {
            if (values.alignment == 1)
                attributes.textAlign = VxTextAlign::Center;
            else if (values.alignment == 2)
                attributes.textAlign = VxTextAlign::Right;
            if (values.borderWidth != 0)
                attributes.borderWidth = uint8_t(std::min(values.borderWidth / 20, 255));
            if (values.borderSpace != 0)
                attributes.padding = uint8_t(std::min(values.borderSpace / 20, 255));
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
            if (values.borderColor)
                attributes.borderColor = *values.borderColor | 0xFF000000u;
            if (!values.metadata.empty())
                attributes.setMetadata(VxStringFromNative(values.metadata));
            const auto [style, level] = listOf(values);
            if (style != VxListStyle::None) {
                attributes.setListStyle(style);
                (void)attributes.setListDepth(level);
            }
        });
        m_paragraphs->append(std::move(paragraph));
    }

    std::pair<VxListStyle, uint32_t> listOf(const ParagraphValues& values) const
    {
        const uint32_t level = std::clamp<uint32_t>(values.level + 1, 1, kMostLevels);
        if (!m_hasListTable)
            return {values.style, std::clamp<uint32_t>(values.level, 1, kMostLevels)};
        if (values.style == VxListStyle::Skip)
            return {VxListStyle::Skip, level};
        if (values.override == 0)
            return {VxListStyle::None, 0};
        const auto override =
            std::ranges::find(m_overrides, values.override, [](const auto& entry) { return entry.second; });
        if (override == m_overrides.end())
            return {VxListStyle::None, 0};
        const auto list = std::ranges::find(m_lists, override->first, [](const auto& entry) { return entry.first; });
        if (list == m_lists.end())
            return {VxListStyle::None, 0};
        return {list->second[level - 1], level};
    }

    std::string_view m_input;
    size_t m_position = 0;
    size_t m_binary = 0;
    int32_t m_skip = 0;
    bool m_starred = false;
    uint32_t m_codePage = 1252;
    std::vector<Group> m_groups;

    std::vector<std::tuple<int32_t, std::string, int32_t>> m_fonts;
    int32_t m_fontNumber = 0;
    int32_t m_fontCharset = 0;
    std::string m_fontName;
    std::vector<std::optional<uint32_t>> m_colors;
    uint32_t m_color = 0;
    bool m_colorGiven = false;
    std::vector<std::pair<int32_t, std::array<VxListStyle, kMostLevels>>> m_lists;
    uint32_t m_level = 0;
    std::vector<std::pair<int32_t, int32_t>> m_overrides;
    bool m_hasListTable = false;
    std::string m_instruction;

    std::string m_bytes;
    uint32_t m_bytesCodePage = 1252;
    std::u16string m_units;
    Formatting m_formatting;
    bool m_paragraphPending = true;
    bool m_cellTab = false;
    std::unique_ptr<VxParagraphList> m_paragraphs = std::make_unique<VxParagraphList>();
};

} // namespace

std::unique_ptr<VxParagraphList> VxField::parseRtfToParagraphs(std::string_view text)
{
    return RtfReader(text).read();
}

std::string VxField::nativeBytesOf(VxStringRef text)
{
    const VxTextView view = VxStringGetView(text ? text : kVxEmptyString);
    if (view.isNative())
        return std::string(view.nativeView());
    std::string bytes;
    for (uint32_t index = 0; index < view.length(); ++index)
        bytes.push_back(char(VxUnicodeCharMapToNativeLossy(view[index])));
    return bytes;
}
