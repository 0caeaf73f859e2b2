// Reads RTF into paragraphs. The reader keeps a stack of groups with the formatting and destination of each; control
// words change the group on top (rtf_control_words.cpp), and text collects in runs of one formatting until a paragraph
// ends.

#pragma once

#include "engine/controls/field/field.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/text/paragraph_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace VxRtf {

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
    int32_t skipCount = 1;
    // None: the document's default font.
    std::optional<int32_t> fontNumber;
    uint8_t flags = 0;
    int32_t size = 0; // Half points.
    std::optional<uint32_t> fore, back;
    ParagraphValues paragraph;
    std::string metadata;
    std::optional<std::string> link;
    bool listTextHasCharacters = false;
    // Whether the border words that follow are the paragraph's, or those of a table, a character or the page.
    bool bordersParagraph = true;
    // Hidden text is not shown, and not read.
    bool hidden = false;
    // Whether the paragraph lies in a table cell.
    bool inTable = false;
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

struct Token {
    enum Kind : uint8_t { End, Open, Close, Word, Byte, Error } kind = End;
    std::string word;
    std::optional<int64_t> parameter;
    uint8_t byte = 0;
};

// A font's charset as a code page; one that is not listed gives the document's.
uint32_t codePageOfCharset(int32_t charset, uint32_t document);
std::u16string decodeBytes(std::string_view bytes, uint32_t codePage);

// An entry of the list table: the style and the first number of each level.
struct List {
    int32_t id = -1;
    std::array<VxListStyle, kMostLevels> styles{};
    std::array<int32_t, kMostLevels> starts{1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// How far the items of one list have been counted, level by level.
struct ListCount {
    std::array<uint32_t, kMostLevels> counts{};
};

class Reader {
public:
    // Text is given no font, size, style or colour of its own where it has what the defaults give it anyway.
    Reader(std::string_view input, VxTextDefaults defaults) : m_input(input), m_defaults(std::move(defaults)) {}

    std::unique_ptr<VxParagraphList> read();

private:
    Group& group() { return m_groups.back(); }

    // Tokens

    Token next();

    int32_t clamped(const Token& token, int64_t least, int64_t most) const;

    // Groups

    void closeGroup();

    void applyInstruction(Group& parent);

    // Control words and text

    void handle(const Token& token);

    // The entry of the font table that the group's text is in, or none.
    const std::tuple<int32_t, std::string, int32_t>* fontOf(const Group& current) const;

    uint32_t codePageOf(const Group& current) const;

    void setBulletOfLevel(char16_t character);

    void setNumberingBullet(char16_t character);

    void word(const Token& token);

    void fontTableWord(const Token& token, bool starred);

    void colorTableWord(const Token& token);

    // The list table, and the text of a level within it.
    void listTableWord(const Token& token);

    void overrideTableWord(const Token& token);

    static char16_t characterOfWord(std::string_view word);
    static bool isSkippedDestination(std::string_view word);
    static bool isUnderlineWord(std::string_view word);
    static bool isParagraphBorderWord(std::string_view word);
    static bool isOtherBorderWord(std::string_view word);

    // Breaks, tabs and characters by their code; true when the word was one of these.
    bool textWord(const Token& token);

    // Groups that set the paragraph back, hold binary data, or are skipped or read as tables.
    bool groupWord(const Token& token);

    // The font, size, style and colours of characters.
    bool characterWord(const Token& token);

    // The code page of the document, and characters named by a word.
    bool codePageWord(const Token& token);

    // The list, borders, indents, spacing and alignment of paragraphs.
    bool paragraphWord(const Token& token);

    void numbering(const Token& token);

    std::optional<uint32_t> colorAt(const Token& token) const;

    Formatting formattingOf(const Group& current) const;

    // Text carries the formatting that was in force when it was added.
    void prepareText();

    void addByte(uint8_t byte);

    void addUnit(char16_t unit);

    void convertBytes();

    // A break in a table cell waits: where the cell ends before more text, it was the cell's last paragraph mark,
    // which adds no line, as the cells of a row stay on one line.
    void paragraphBreak(bool mayEndCell = false);
    void takeCellBreak();
    void endCell();
    void endRow();

    void flush(bool = true);

    void reportParagraph();
    void reportOpenedParagraph();

    // The list, its level and the number that a word processor shows for the item.
    std::tuple<VxListStyle, uint32_t, int32_t> listOf(const ParagraphValues& values);
    int32_t numberOf(int32_t override, const List& list, uint32_t level);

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
    std::optional<int32_t> m_defaultFont;
    VxTextDefaults m_defaults;
    std::vector<List> m_lists;
    // How far each list has counted, by the number of its override.
    std::vector<std::pair<int32_t, ListCount>> m_listCounts;
    uint32_t m_level = 0;
    std::vector<std::pair<int32_t, int32_t>> m_overrides;
    bool m_hasListTable = false;
    std::string m_instruction;

    std::string m_bytes;
    uint32_t m_bytesCodePage = 1252;
    std::u16string m_units;
    Formatting m_formatting;
    bool m_paragraphPending = true;
    // A "pard" after the last paragraph break opens a paragraph that stays even when it gets no text.
    bool m_paragraphOpened = false;
    uint32_t m_cellTabs = 0;
    bool m_cellBreakPending = false;
    uint32_t m_footnotes = 0;
    std::unique_ptr<VxParagraphList> m_paragraphs = std::make_unique<VxParagraphList>();
};

} // namespace VxRtf
