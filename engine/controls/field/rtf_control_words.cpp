// What each RTF control word does: the words of the font, colour, list and override tables, and those of text,
// groups, characters, code pages, paragraphs and old-style numbering.

#include "engine/controls/field/rtf_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace VxRtf {

// Carries out RTF control words one at a time. word() is the way in: the destination of the
// current group picks a table handler, or else the handlers for text, groups, characters, code
// pages and paragraphs are tried in turn until one returns true. Table words fill lists, overrides
// and colours kept for the whole document, while formatting goes into the current group. Text
// words add to the body only in the Normal destination. The colour table has to be read before
// colorAt() can resolve an index into it.
void Reader::setBulletOfLevel(char16_t character)
{
    // Levels count from 1 as they are met, so 0 means that no level has begun; the array has no
    // place for levels over kMostLevels.
    if (m_lists.empty() || m_level == 0 || m_level > kMostLevels)
        return;
    VxListStyle& style = m_lists.back().styles[m_level - 1];
    // The first choice stays: a number format read earlier, or an earlier character of the level's
    // text, is not replaced.
    if (style == VxListStyle::None)
        style = character == 9642 ? VxListStyle::Square : character == 9702 ? VxListStyle::Circle : VxListStyle::Disc;
}

// Overwrites the style, unlike setBulletOfLevel(), because a word such as pnlvlblt has already put
// a plain disc there.
void Reader::setNumberingBullet(char16_t character)
{
    group().paragraph.style = character == 9642   ? VxListStyle::Square
                              : character == 9702 ? VxListStyle::Circle
                                                  : VxListStyle::Disc;
}

// Words that stand for one character: a tab, a line break inside the paragraph, a space that does not break, a
// hyphen that does not break and one that shows only where a line breaks.
char16_t Reader::characterOfWord(std::string_view word)
{
    if (word == "tab")
        return u'\t';
    if (word == "line")
        return u'\v';
    if (word == "~")
        return 0x00A0;
    if (word == "_")
        return 0x2011;
    if (word == "-")
        return 0x00AD;
    // Zero tells the caller that the word is none of these, so it can be tested as a condition.
    return 0;
}

// Some words are looked at before the destination is, so that they work in any group, even an
// ignored one. What a word does after that depends on where it stands.
void Reader::word(const Token& token)
{
    Group& current = group();
    const std::string& word = token.word;
    // The star says something about the next word alone, so it is kept in a flag that the next
    // call takes and clears.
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
    // A table inside a cell ends each of its rows among the row's properties, which are otherwise skipped.
    if (word == "nestrow" && current.destination == Destination::Ignored) {
        endRow();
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
        // With the star, the group describes old-style numbering. It begins with no style and
        // level 1, and the words in it then fill these in.
        if (starred || current.destination == Destination::Ignored) {
            current.destination = Destination::Numbering;
            current.paragraph.style = VxListStyle::None;
            current.paragraph.level = 1;
        }
    } else if (current.destination == Destination::Numbering || current.destination == Destination::NumberingText) {
        numbering(token);
    } else if (!paragraphWord(token) && starred) {
        // A starred word that no handler knows marks a group that a reader may leave out, so its
        // text must not reach the body.
        current.destination = Destination::Ignored;
    }
}

void Reader::fontTableWord(const Token& token, bool starred)
{
    Group& current = group();
    const std::string& word = token.word;
    if (word == "f") {
        m_fontNumber = clamped(token, INT32_MIN, INT32_MAX);
        // The charset belongs to one font, so that of the font before must not carry over when a
        // new one begins.
        m_fontCharset = 0;
    } else if (word == "fcharset") {
        m_fontCharset = clamped(token, 0, 255);
    } else if (starred) {
        // Keeps the text of an unknown starred group out of the font table.
        current.destination = Destination::Ignored;
    }
}

void Reader::colorTableWord(const Token& token)
{
    const std::string& word = token.word;
    // Only the low byte counts, and a missing parameter is 0.
    const uint32_t component = uint32_t(token.parameter.value_or(0)) & 0xFF;
    if (word == "red" || word == "green" || word == "blue") {
        const uint32_t shift = word == "red" ? 16 : word == "green" ? 8 : 0;
        // Replaces one byte and keeps the other two, so the words may come in any order. From 0,
        // red 255, green 128 and blue 0 give 0xFF8000.
        m_color = (m_color & ~(0xFFu << shift)) | component << shift;
        // Records that a component was named, which the value can't show: black is 0 as well.
        m_colorGiven = true;
    }
}

// Fills the last entry of m_lists level by level. Words that come before the first list are passed
// over, since there is no entry to hold them.
void Reader::listTableWord(const Token& token)
{
    Group& current = group();
    const std::string& word = token.word;
    const bool hasParameter = token.parameter.has_value();
    if (word == "list") {
        m_lists.push_back({});
        m_level = 0;
    } else if (word == "listid" && !m_lists.empty()) {
        m_lists.back().id = clamped(token, INT32_MIN, INT32_MAX);
    } else if (word == "listlevel") {
        // Not limited here; whoever uses m_level as an index checks its range first.
        ++m_level;
    } else if (word == "levelnfc" && hasParameter && !m_lists.empty() && m_level >= 1 && m_level <= 8) {
        VxListStyle& style = m_lists.back().styles[m_level - 1];
        const int32_t format = clamped(token, -1, 1000);
        // Formats that are not named below leave the style at None, so that setBulletOfLevel() can
        // still choose a bullet from the level's text.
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
    } else if (word == "levelstartat" && hasParameter && !m_lists.empty() && m_level >= 1 && m_level <= kMostLevels) {
        m_lists.back().starts[m_level - 1] = clamped(token, 0, UINT16_MAX);
    } else if (word == "leveltext") {
        current.destination = Destination::LevelText;
    } else if (word == "u" && hasParameter && current.destination == Destination::LevelText) {
        // The parameter may be negative and wraps to 16 bits: -3913 becomes 61623, which is
        // neither of the two special bullets and so gives a disc.
        setBulletOfLevel(char16_t(token.parameter.value_or(0)));
        m_skip = std::max(current.skipCount, 0);
    }
}

void Reader::overrideTableWord(const Token& token)
{
    const std::string& word = token.word;
    // Each pair holds the id of a list and the number by which paragraphs refer to it through ls.
    // Both are -1 until their words are read.
    if (word == "listoverride")
        m_overrides.push_back({-1, -1});
    else if (word == "listid" && !m_overrides.empty())
        m_overrides.back().first = clamped(token, INT32_MIN, INT32_MAX);
    else if (word == "ls" && !m_overrides.empty())
        m_overrides.back().second = clamped(token, INT32_MIN, INT32_MAX);
}

// Handles words that stand for text or for breaks in it. The result is true even where the
// destination makes the word have no effect, so that no later handler takes it for something else.
bool Reader::textWord(const Token& token)
{
    Group& current = group();
    const std::string& word = token.word;
    const bool hasParameter = token.parameter.has_value();
    if (word == "row" || word == "nestrow") {
        if (current.destination == Destination::Normal)
            endRow();
    } else if (word == "par" || (word == "u" && hasParameter && (token.parameter == 8232 || token.parameter == 8233))) {
        // A paragraph break may be written as par or as character 8233, and both pass true.
        // Character 8232, the line separator, passes false.
        if (current.destination == Destination::Normal)
            paragraphBreak(word == "par" || token.parameter == 8233);
        if (word == "u")
            m_skip = std::max(current.skipCount, 0);
    } else if (word == "cell" || word == "nestcell") {
        if (current.destination == Destination::Normal)
            endCell();
    } else if (word == "intbl") {
        current.inTable = true;
    } else if (const char16_t character = characterOfWord(word)) {
        // In the text of a list marker, characters are not kept; it only matters whether there are
        // any. A tab just parts the marker from the paragraph and doesn't count.
        if (current.destination == Destination::Normal)
            addUnit(character);
        else if (current.destination == Destination::ListText && character != u'\t')
            current.listTextHasCharacters = true;
    } else if (word == "chftn") {
        // The mark of a footnote keeps its number; the note itself is not body text.
        if (current.destination == Destination::Normal) {
            // Counted only for marks in the body. The note's own group is ignored, so its mark
            // doesn't raise the number again. The twelfth mark adds "1" and then "2".
            for (const char digit : std::to_string(++m_footnotes))
                addUnit(char16_t(digit));
        }
    } else if (word == "u" && hasParameter) {
        // RTF writes units over 32767 as negative numbers: -10179 becomes 55357. A character
        // outside the basic plane comes as two such words, and each adds one unit.
        const auto unit = static_cast<char16_t>(static_cast<uint16_t>(*token.parameter & 0xFFFF));
        if (current.destination == Destination::Normal)
            addUnit(unit);
        else if (current.destination == Destination::ListText && unit != u' ')
            current.listTextHasCharacters = true;
        else if (current.destination == Destination::NumberingText) {
            // The first character of the text decides the bullet, and the rest of the group is
            // then ignored.
            setNumberingBullet(unit);
            current.destination = Destination::Ignored;
        }
        // Done for each destination, since the replacement characters follow the word whether or
        // not its unit was used.
        m_skip = std::max(current.skipCount, 0);
    } else if (word == "uc" && hasParameter) {
        // Kept in the group, because the count holds only until the group ends.
        current.skipCount = clamped(token, 0, 16);
    } else {
        return false;
    }
    return true;
}

// Destinations whose text is not body text: headers and footers of every kind, notes and their separators,
// comments and what names them, index and contents entries, the revision table, pictures, objects, styles and the
// document's information, and what a table inside a cell stands in for where such tables are not read.
bool Reader::isSkippedDestination(std::string_view word)
{
    static constexpr std::string_view kSkipped[] = {
        "header",  "headerl",    "headerr", "headerf",   "footer",     "footerl", "footerr",
        "footerf", "footnote",   "ftnsep",  "ftnsepc",   "ftncn",      "aftnsep", "aftnsepc",
        "aftncn",  "annotation", "atnid",   "atnauthor", "atndate",    "atntime", "atnicn",
        "atnref",  "atnparent",  "xe",      "tc",        "tcn",        "txe",     "rxe",
        "revtbl",  "info",       "object",  "pict",      "stylesheet", "pntext",  "nonesttables",
    };
    // Whole words are compared, so each variant of a header or footer has to be listed by itself.
    return std::ranges::find(kSkipped, word) != std::end(kSkipped);
}

bool Reader::groupWord(const Token& token)
{
    Group& current = group();
    const std::string& word = token.word;
    const bool hasParameter = token.parameter.has_value();
    if (word == "pard") {
        // Everything about the paragraph goes back to its defaults except the metadata, which has
        // to be saved first because the assignment clears it. Character formatting is untouched;
        // plain resets that.
        m_paragraphOpened = m_paragraphPending;
        current.bordersParagraph = true;
        current.inTable = false;
        const std::string metadata = current.paragraph.metadata;
        current.paragraph = {};
        current.paragraph.metadata = metadata;
    } else if (word == "bin" && hasParameter) {
        // Limits the count to the bytes that are left, so that skipping can't run past the input:
        // 500 with 20 bytes left gives 20. A negative count is 0.
        m_binary = std::min<size_t>(size_t(std::max<int64_t>(*token.parameter, 0)), m_input.size() - m_position);
    } else if (isSkippedDestination(word)) {
        // From here on word() returns early for most words of the group.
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

// Every kind of underline (double, dotted, dashed, wavy, thick, of words only) is an underline here.
bool Reader::isUnderlineWord(std::string_view word)
{
    static constexpr std::string_view kUnderlines[] = {
        "ul",    "uld",      "uldash",    "uldashd",    "uldashdd",  "uldb",       "ulhwave", "ulldash", "ulth",
        "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave",
    };
    // ulnone is not in the list; characterWord() has a branch of its own for it.
    return std::ranges::find(kUnderlines, word) != std::end(kUnderlines);
}

bool Reader::characterWord(const Token& token)
{
    Group& current = group();
    const std::string& word = token.word;
    const bool hasParameter = token.parameter.has_value();
    // A switch without a parameter turns on and one with 0 turns off: b is bold and b0 ends it.
    const bool on = !hasParameter || *token.parameter != 0;
    if (word == "f" && hasParameter) {
        current.fontNumber = clamped(token, INT32_MIN, INT32_MAX);
    } else if (word == "fs" && hasParameter) {
        // The size is in half points, so 24 means 12 points. The upper limit still fits 16 bits
        // once it is halved.
        current.size = clamped(token, 0, 2 * UINT16_MAX);
    } else if (word == "b" || word == "i" || isUnderlineWord(word) || word == "strike" || word == "striked") {
        // Both strike words share a prefix, and what is left after these tests can only be an
        // underline.
        const uint8_t flag = word == "b"               ? CharFlags::Bold
                             : word == "i"             ? CharFlags::Italic
                             : word.starts_with("str") ? CharFlags::Strike
                                                       : CharFlags::Underline;
        current.flags = on ? current.flags | flag : current.flags & ~flag;
    } else if (word == "ulnone") {
        current.flags &= ~CharFlags::Underline;
    } else if (word == "up" || word == "super") {
        // Raised and lowered exclude each other: turning one on clears the other, while turning it
        // off clears just itself. The distance given with up or dn is not kept.
        current.flags =
            on ? (current.flags | CharFlags::Raised) & ~CharFlags::Lowered : current.flags & ~CharFlags::Raised;
    } else if (word == "dn" || word == "sub") {
        current.flags =
            on ? (current.flags | CharFlags::Lowered) & ~CharFlags::Raised : current.flags & ~CharFlags::Lowered;
    } else if (word == "nosupersub") {
        current.flags &= ~(CharFlags::Raised | CharFlags::Lowered);
    } else if (word == "v" || word == "webhidden") {
        current.hidden = on;
    } else if (word == "deff" && hasParameter) {
        m_defaultFont = clamped(token, INT32_MIN, INT32_MAX);
    } else if (word == "plain") {
        // Values are emptied, not set: a missing font or colour and a size of 0 mean that the
        // group gives none.
        current.hidden = false;
        current.fontNumber.reset();
        current.flags = 0;
        current.size = 0;
        current.fore.reset();
        current.back.reset();
    } else if (word == "cf" && hasParameter) {
        // An index outside the table empties the colour and so also ends one that was set before.
        current.fore = colorAt(token);
    } else if ((word == "cb" || word == "chcbpat" || word == "highlight") && hasParameter) {
        current.back = colorAt(token);
    } else {
        return false;
    }
    return true;
}

// The code page is held for the whole document and not for the group, so it stays in force after
// the group ends.
bool Reader::codePageWord(const Token& token)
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
    } else if (word == "bullet" || word == "lquote" || word == "rquote" || word == "ldblquote" || word == "rdblquote") {
        // These words name their character directly, so the code page plays no part.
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

bool Reader::isParagraphBorderWord(std::string_view word)
{
    return word == "box" || word == "brdrt" || word == "brdrb" || word == "brdrl" || word == "brdrr" ||
           word == "brdrbtw" || word == "brdrbar";
}

bool Reader::isOtherBorderWord(std::string_view word)
{
    // The prefixes cover all sides of a border, such as clbrdrt and clbrdrl.
    return word == "trowd" || word == "chbrdr" || word.starts_with("clbrdr") || word.starts_with("trbrdr") ||
           word.starts_with("pgbrdr");
}

// The last handler in the chain; a starred word that it refuses makes its group ignored.
bool Reader::paragraphWord(const Token& token)
{
    Group& current = group();
    const std::string& word = token.word;
    const bool hasParameter = token.parameter.has_value();
    if (word == "listtext") {
        current.destination = Destination::ListText;
    } else if (word == "ls" && hasParameter) {
        current.paragraph.override = clamped(token, INT32_MIN, INT32_MAX);
    } else if (word == "ilvl" && hasParameter) {
        // A level outside the range leaves the one before in place and is not moved to the
        // nearest.
        if (*token.parameter >= 0 && *token.parameter <= 8)
            current.paragraph.level = uint32_t(*token.parameter);
    } else if (word == "cbpat" && hasParameter) {
        current.paragraph.background = colorAt(token);
    } else if (isParagraphBorderWord(word)) {
        current.bordersParagraph = true;
    } else if (isOtherBorderWord(word)) {
        // The borders of table cells and rows, of characters and of pages are not those of the paragraph.
        current.bordersParagraph = false;
    } else if ((word == "brdrw" || word == "brdrcf" || word == "brdsp" || word == "brsp") && hasParameter) {
        // Returns true all the same: the word is known, it just describes a border that is not the
        // paragraph's.
        if (!current.bordersParagraph)
            return true;
        // Measures are in twentieths of a point, so a width of 20 is one point, and the limit is
        // 255 points.
        if (word == "brdrw")
            current.paragraph.borderWidth = clamped(token, 0, 255 * 20);
        else if (word == "brdrcf")
            current.paragraph.borderColor = colorAt(token);
        else
            current.paragraph.borderSpace = clamped(token, 0, 255 * 20);
    } else if ((word == "fi" || word == "li" || word == "ri" || word == "sb" || word == "sa") && hasParameter) {
        // Also in twentieths of a point: 720 is an indent of 36 points. The limits keep the value
        // within 16 bits once it is turned into points.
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

// Reads the words inside a pn group. They apply in the order they come, so a kind such as
// pnlvlbody sets a general style first and a later word refines it: pnlvlbody and then pnucrm ends
// as upper-case Roman. pntxtb opens the text from which textWord() picks the bullet.
void Reader::numbering(const Token& token)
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

// Looks a colour up by its index in the colour table, counted from 0; a missing parameter means
// entry 0.
std::optional<uint32_t> Reader::colorAt(const Token& token) const
{
    const int64_t index = token.parameter.value_or(0);
    // The index comes from the document, so it is checked as a signed 64-bit number before it is
    // cast.
    if (index < 0 || index >= int64_t(m_colors.size()))
        return std::nullopt;
    return m_colors[size_t(index)];
}

} // namespace VxRtf
