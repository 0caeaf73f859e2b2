// Writes the text of a field as RTF.

#include "engine/controls/field/field.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/text/export_list_numbers.h"
#include "engine/text/paragraph_list.h"
#include "foundation/name.h"
#include "foundation/unicode/native_charset.h"

#include <array>
#include <cstdio>
#include <unordered_map>

namespace {

// Turns a range of a field's paragraphs into an RTF document in two walks. The first collects
// fonts, colors and list structures, because RTF puts these tables ahead of the text that refers
// to them by number. The second writes the header before the first paragraph and then the
// paragraphs, looking up the numbers collected earlier. Both walks must therefore see the same
// paragraphs in the same order, with the collecting finished in between. During the writing, a
// stack of character states mirrors the open RTF groups, so that only changes of style are
// written.
constexpr uint32_t kMostLevels = 9;

// Values in the order in which they first come, each numbered once.
template<typename Key>
class Table {
public:
    // The size before insertion is the number that a new key gets; a known key keeps its old one.
    // Adding A, B and A again returns 0, 1 and 0.
    uint32_t add(const Key& key)
    {
        const auto [place, added] = m_numbers.emplace(key, uint32_t(m_keys.size()));
        if (added)
            m_keys.push_back(key);
        return place->second;
    }
    // A key that was never added gives 0, which is also the number of the first key, so the result
    // does not tell whether the key is there.
    uint32_t find(const Key& key) const
    {
        const auto place = m_numbers.find(key);
        return place != m_numbers.end() ? place->second : 0;
    }
    const std::vector<Key>& keys() const { return m_keys; }

private:
    std::vector<Key> m_keys;
    std::unordered_map<Key, uint32_t> m_numbers;
};

std::string format(const char* pattern, auto... values)
{
    char text[256];
    // snprintf returns the length that the full text would have had, or a negative number on
    // failure. Clamping cuts a text of 300 characters to 255 and turns a failure into an empty
    // string.
    const int length = std::snprintf(text, sizeof text, pattern, values...);
    return std::string(text, std::clamp(length, 0, int(sizeof text) - 1));
}

// A list structure: the number of levels in the low four bits, then three bits of style for each level.
uint32_t levelsOf(uint32_t structure)
{
    return structure & 0xF;
}

uint32_t styleAt(uint32_t structure, uint32_t level)
{
    return (structure >> (4 + 3 * level)) & 7;
}

// Sets the style of one level and raises the count if the level is new. Setting style 3 at level 1
// of an empty structure gives 3 << 7 plus a count of 2, or 0x182; level 0 then has style 0. Nine
// levels take 4 + 27 bits, so they fit in 32.
uint32_t withLevel(uint32_t structure, uint32_t level, uint32_t style)
{
    structure &= ~(7u << (4 + 3 * level));
    structure |= style << (4 + 3 * level);
    return (structure & ~0xFu) | std::max(levelsOf(structure), level + 1);
}

// Font, size and color start without a value, so the first comparison with a real state always
// writes them out.
struct CharState {
    bool italic = false, bold = false, strike = false, underline = false, lowered = false, raised = false;
    std::optional<uint32_t> font, size, fore;
    std::optional<uint32_t> back;
    std::optional<std::string> link;
    bool linkStyle = false;
    std::optional<std::string> metadata;
    bool hasBack = false;
};

class RtfWriter {
public:
    explicit RtfWriter(VxField& field) : m_field(field), m_defaults(field.getTextDefaults()) {}

    // The first walk: the tables.
    void collect(VxParagraph& paragraph, VxIndexRange range)
    {
        // Colors are cut to their low 24 bits here and again in colorNumber. Both places must do
        // the same, or the lookup would miss the entry.
        m_colors.add(paragraph.getAttributes().borderColor.value_or(m_field.getPixel(VxColorSlot::Border)) & 0xFFFFFF);
        if (const auto back = paragraph.getAttributes().backgroundColor)
            m_colors.add(*back & 0xFFFFFF);
        forEachPiece(paragraph, range, [&](const VxTextRun& run, VxIndexRange) {
            m_fonts.add(fontOf(run));
            m_colors.add(foreOf(run));
            if (run.getStyle().backColor)
                m_colors.add(run.getStyle().backColor->pixel & 0xFFFFFF);
        });

        const VxParagraphAttributes& own = paragraph.getAttributes();
        // A paragraph outside any list ends the current one, so items after it go to a new list.
        // The 0 keeps one entry per paragraph, which the second walk relies on.
        if (!own.isList()) {
            endList();
            m_listOfParagraph.push_back(0);
            return;
        }
        if (own.listStyle != VxListStyle::Skip) {
            const uint32_t level = std::min<uint32_t>(own.listDepth, kMostLevels - 1);
            // Styles are stored one lower to fit three bits; writeHeader adds the 1 back.
            const uint32_t style = uint32_t(own.listStyle) - 1;
            // A list can gain deeper levels but cannot change the style of one it has. Items at
            // depth 0 and then 1 share a list of two levels; a later item at depth 0 in another
            // style starts a new list.
            if (levelsOf(m_current) > level && styleAt(m_current, level) != style) {
                endList();
                m_current = withLevel(0, level, style);
            } else if (levelsOf(m_current) <= level) {
                m_current = withLevel(m_current, level, style);
            }
            // An item that starts its count again begins a list of its own, whose level starts at its number.
            if (own.listIndex != 0) {
                if (m_currentHasItems) {
                    // Ending the list clears the current structure, so it is kept here for the new
                    // list to take over. After two items, one with index 5 thus gets a second list
                    // of the same shape, starting at 5.
                    const uint32_t structure = m_current;
                    endList();
                    m_current = structure;
                }
                m_currentStarts[level] = own.listIndex;
            }
            m_currentHasItems = true;
        }
        // A skipped item joins the list that is open. If there is none, it gets a list with a
        // single level of the first style.
        if (levelsOf(m_current) == 0)
            m_current = withLevel(0, 0, 0);
        // The open list is not in the table yet, but this is the place it will get when it ends.
        // Numbers count from 1, since 0 stands for no list.
        m_listOfParagraph.push_back(uint32_t(m_lists.size()) + 1);
    }

    // A list that runs to the last paragraph is still open, and without this call the number given
    // to its items would have no entry in the table.
    void finishCollecting() { endList(); }

    // The second walk: the document.
    void write(VxParagraph& paragraph, VxIndexRange range, bool isLast)
    {
        if (m_paragraphNumber == 0)
            writeHeader();
        else
            m_output += "\\par ";
        const uint32_t list = m_paragraphNumber < m_listOfParagraph.size() ? m_listOfParagraph[m_paragraphNumber] : 0;
        const uint32_t number = m_listNumbers.countFrom(paragraph);
        ++m_paragraphNumber;

        const VxParagraphAttributes& own = paragraph.getAttributes();
        // This word resets the paragraph's settings, which is why the code below can leave out
        // every value that is 0 and the left alignment. RTF measures in twentieths of a point,
        // hence the factor 20.
        m_output += "\\pard ";
        if (own.backgroundColor)
            m_output += format("\\cbpat%u ", colorNumber(*own.backgroundColor));
        if (paragraph.getBorderWidth() != 0)
            m_output += format("\\box\\brdrs\\brdrw%d\\brdrcf%u\\brsp%d ", paragraph.getBorderWidth() * 20,
                               colorNumber(own.borderColor.value_or(m_field.getPixel(VxColorSlot::Border))),
                               paragraph.getPadding() * 20);
        // The first indent that the paragraph was given, or the field's; a grid cell keeps it here.
        int32_t first = paragraph.exportStyle(m_field, true).getFirstIndent().value_or(m_field.getFirstIndent());
        int32_t left = paragraph.getLeftIndent();
        if (own.isList()) {
            // The marker hangs to the left of the text, so the first indent is made negative or 0.
            // With a list indent of 18 at depth 1 and no left indent, first is -18 and left is 36,
            // which gives \fi-360, \li720 and a tab at 360. Without a list indent, the sign of the
            // first indent is dropped and left stays as it is.
            if (own.hasListIndent) {
                first = -*own.getListIndent();
                left += (own.listDepth + 1) * *own.getListIndent();
            } else {
                first = -std::abs(first);
            }
        }
        if (first != 0)
            m_output += format("\\fi%d ", first * 20);
        if (left != 0)
            m_output += format("\\li%d ", left * 20);
        if (paragraph.getRightIndent() != 0)
            m_output += format("\\ri%d ", paragraph.getRightIndent() * 20);
        if (list != 0) {
            m_output += format("\\tx%d\\ls%u\\ilvl%u{\\listtext\\tab", -first * 20, list,
                               std::min<uint32_t>(own.listDepth, kMostLevels - 1));
            writeDefaultCharacters();
            const VxListStyle style = own.listStyle;
            if (VxListStyleIsBullet(style))
                m_output += format("\\u%d.\\tab}", int(VxParagraph::bulletChar(style)));
            else if (style == VxListStyle::Skip)
                m_output += "\\tab}";
            else
                m_output += " " + VxParagraph::formatListMarker(style, number) + "\\tab}";
        }
        if (paragraph.getTextAlign() == VxTextAlign::Center)
            m_output += "\\qc ";
        else if (paragraph.getTextAlign() == VxTextAlign::Right)
            m_output += "\\qr ";
        if (paragraph.getSpaceAbove() != 0)
            m_output += format("\\sb%d ", paragraph.getSpaceAbove() * 20);
        if (paragraph.getSpaceBelow() != 0)
            m_output += format("\\sa%d ", paragraph.getSpaceBelow() * 20);

        forEachPiece(paragraph, range, [&](const VxTextRun& run, VxIndexRange piece) {
            const CharState state = stateOf(run);
            // Links, metadata and background colors are groups, which must nest. When one of them
            // changes, all are closed and the needed ones are opened again, always with the link
            // outside, then the metadata, then the background.
            if (state.link != top().link || state.metadata != top().metadata || state.back != top().back) {
                closeGroups();
                if (state.link) {
                    openField(state.linkStyle ? "HYPERLINK" : "NVANCHOR", *state.link);
                    // The new level starts as a copy of the one below. Recording the link in it is
                    // what lets closeGroups see which kind of group to close.
                    m_stack.back().link = state.link;
                    m_stack.back().linkStyle = state.linkStyle;
                }
                if (state.metadata) {
                    openField("NVMETADATA", *state.metadata);
                    m_stack.back().metadata = state.metadata;
                }
                if (state.back) {
                    m_output += "{";
                    // The copy has no background yet. writeDifferences sees the difference, writes
                    // the color and records it in this level.
                    m_stack.push_back(top());
                }
            }
            writeDifferences(state);
            writeText(paragraph.getText(), piece);
        });
        // No group stays open past its paragraph, so a link that spans two paragraphs is written
        // as two fields. The font and other settings of the bottom level do carry over.
        closeGroups();
        if (!isLast)
            m_output += "\n";
    }

    VxOwnedString finish()
    {
        // With no paragraph in the range nothing has written the header yet, and the closing brace
        // below would have no partner.
        if (m_paragraphNumber == 0)
            writeHeader();
        m_output += "\n}";
        return VxStringFromNative(m_output);
    }

private:
    // Calling this with no open list adds nothing to the table, so a series of plain paragraphs is
    // harmless. The starting numbers go back to 1 for the next list.
    void endList()
    {
        if (levelsOf(m_current) != 0)
            m_lists.push_back({m_current, m_currentStarts});
        m_current = 0;
        m_currentStarts.fill(1);
        m_currentHasItems = false;
    }

    template<typename Visit>
    static void forEachPiece(VxParagraph& paragraph, VxIndexRange range, Visit visit)
    {
        for (const VxTextRun& run : paragraph.getRuns()) {
            // The run is cut to the range: a run from 5 to 12 in a range from 0 to 8 gives 5 to 8.
            const VxIndexRange piece{std::max(run.getStart(), range.start), std::min(run.getEnd(), range.end)};
            if (!piece.isEmpty())
                visit(run, piece);
        }
    }

    // A theme's font goes out as the font that it stands for, which other programs have.
    std::string fontOf(const VxTextRun& run) const
    {
        const VxOwnedName& own = run.getStyle().textFont;
        // Both walks get the name from here, so the name that is looked up is the one that was
        // added.
        if (!own)
            return m_defaults.font;
        return VxField::exportedFontName(own);
    }

    uint32_t foreOf(const VxTextRun& run) const
    {
        const std::optional<VxColor>& own = run.getStyle().foreColor;
        return (own ? own->pixel : m_field.getPixel(VxColorSlot::Foreground)) & 0xFFFFFF;
    }

    // The color table begins with an empty entry, so the first collected color is number 1 in the
    // document and not 0.
    uint32_t colorNumber(uint32_t pixel) const { return m_colors.find(pixel & 0xFFFFFF) + 1; }

    CharState stateOf(const VxTextRun& run) const
    {
        const VxRunStyle& own = run.getStyle();
        const uint16_t fieldStyle = m_field.getEffectiveTextStyle();
        // The run's own style comes first, then the field's, and plain text if the field's is 0.
        const uint16_t word = own.textStyle.value_or(fieldStyle != 0 ? fieldStyle : VxTextStyles::Plain);
        CharState state;
        state.italic = (word & (VxTextStyles::Italic | VxTextStyles::Oblique)) != 0;
        state.bold = VxTextStyleGetWeight(word) == kVxTextWeightBold;
        state.strike = (word & VxTextStyles::Strikeout) != 0;
        state.underline = (word & VxTextStyles::Underline) != 0;
        // A positive shift moves the text down and a negative one up. The distance is not
        // exported, just the direction.
        state.lowered = own.textShift.value_or(0) > 0;
        state.raised = own.textShift.value_or(0) < 0;
        state.linkStyle = (word & VxTextStyles::Link) != 0;
        state.font = m_fonts.find(fontOf(run));
        // RTF gives sizes in half points, so 12 is written as 24.
        state.size = uint32_t(own.textSize.value_or(m_field.getEffectiveTextSize())) * 2;
        state.fore = colorNumber(foreOf(run));
        if (own.backColor)
            state.back = colorNumber(own.backColor->pixel);
        if (own.linkText)
            state.link = VxStringConvertToUTF8(own.linkText);
        if (!VxStringIsEmpty(own.metadata))
            state.metadata = VxStringConvertToUTF8(own.metadata);
        return state;
    }

    CharState& top() { return m_stack.back(); }

    // Leaves two groups open, the field and its result, which closeGroups ends with two braces.
    // The caller must then set the link or the metadata in the new top level.
    void openField(const char* instruction, const std::string& argument)
    {
        m_output += "{\\field{\\*\\fldinst ";
        m_output += instruction;
        m_output += " \"";
        writeText(VxStringFromUTF8(argument), {0, kVxNoTextIndex});
        m_output += "\"}{\\fldrslt ";
        m_stack.push_back(top());
    }

    void closeGroups()
    {
        // Each level above the bottom differs from the one below in exactly one of link, metadata
        // and background, and that tells how many braces it needs. Popping it brings back the
        // earlier character settings, just as RTF does at the end of a group. The bottom level
        // always stays.
        while (m_stack.size() > 1) {
            const CharState level = m_stack.back();
            m_stack.pop_back();
            if (level.metadata != top().metadata)
                m_output += "}}";
            if (level.link != top().link)
                m_output += "}}";
            if (level.back != top().back)
                m_output += "}";
        }
    }

    void writeDifferences(const CharState& state)
    {
        CharState& current = top();
        const auto flag = [&](bool now, bool& was, const char* on, const char* off) {
            if (now != was)
                m_output += now ? on : off;
            was = now;
        };
        flag(state.italic, current.italic, "\\i ", "\\i0 ");
        flag(state.bold, current.bold, "\\b ", "\\b0 ");
        flag(state.strike, current.strike, "\\strike ", "\\strike0 ");
        flag(state.underline, current.underline, "\\ul ", "\\ul0 ");
        // Lowered and raised text share one word for switching off, so the two flags are compared
        // together. Going from lowered to raised writes just \super.
        if (state.lowered != current.lowered || state.raised != current.raised)
            m_output += state.lowered ? "\\sub " : state.raised ? "\\super " : "\\nosupersub ";
        current.lowered = state.lowered;
        current.raised = state.raised;
        if (state.font != current.font)
            m_output += format("\\f%u ", *state.font);
        if (state.size != current.size)
            m_output += format("\\fs%u ", *state.size);
        if (state.fore != current.fore)
            m_output += format("\\cf%u ", *state.fore);
        // There is no word here for removing a background, because that happens when its group
        // closes.
        if (state.back && state.back != current.back)
            m_output += format("\\cb%u\\chcbpat%u ", *state.back, *state.back);
        current.font = state.font;
        current.size = state.size;
        current.fore = state.fore;
        current.back = state.back;
    }

    // The list text is a group of its own, so what it sets ends with it and the text after it starts from before.
    void writeDefaultCharacters()
    {
        const CharState before = top();
        writeDifferences(stateOf(VxTextRun()));
        top() = before;
    }

    // Byte 11 is a line break within a paragraph. Braces and backslashes have a meaning in RTF, so
    // they go out as hexadecimal like other bytes outside the printable range: an opening brace
    // becomes \'7B.
    void writeNative(uint8_t byte)
    {
        if (byte == 11)
            m_output += "\\line ";
        else if (byte >= 32 && byte < 128 && byte != '\\' && byte != '{' && byte != '}')
            m_output += char(byte);
        else
            m_output += format("\\'%02X", unsigned(byte));
    }

    void writeText(VxStringRef text, VxIndexRange range)
    {
        const VxTextView view = VxStringGetView(text);
        // Callers that want the whole text pass an open end, which is cut to the length here.
        const uint32_t end = std::min(range.end, view.length());
        for (uint32_t index = range.start; index < end; ++index) {
            if (view.isNative()) {
                writeNative(view.native()[index]);
                continue;
            }
            VxNativeChar native;
            // A letter and the mark after it go out as one native letter where the character set has it.
            if (index + 1 < end && VxUnicodeIsCombiningMark(view[index + 1]) &&
                VxUnicodeMapPairToNative(view[index], view[index + 1], native)) {
                writeNative(native);
                ++index;
            } else if (VxUnicodeCharMapToNative(view[index], native)) {
                writeNative(native);
            } else {
                // The control word takes a signed 16-bit number, so the upper half of the units goes out below 0.
                m_output += format("\\u%d?", int(int16_t(view[index])));
            }
        }
    }

    // Must run after all collecting, since it writes the tables as they are at this moment. The
    // position of a font among the keys is the same number that find returns for it.
    void writeHeader()
    {
        m_output += "{\\rtf1\\mac ";
        if (!m_fonts.keys().empty()) {
            m_output += "{\\fonttbl";
            uint32_t number = 0;
            for (const std::string& font : m_fonts.keys()) {
                m_output += format("{\\f%u\\fnil \\fcharset77 ", number++);
                writeText(VxStringFromUTF8(font), {0, kVxNoTextIndex});
                m_output += ";}";
            }
            m_output += "}\n";
        }
        if (!m_colors.keys().empty()) {
            m_output += "{\\colortbl;";
            for (const uint32_t pixel : m_colors.keys())
                m_output +=
                    format("\\red%u\\green%u\\blue%u;", (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
            m_output += "}\n";
        }
        if (!m_lists.empty()) {
            m_output += "{\\*\\listtable";
            uint32_t number = 0;
            for (const auto& [structure, starts] : m_lists) {
                m_output += "{\\list\n";
                for (uint32_t level = 0; level < levelsOf(structure); ++level) {
                    // The bullet styles must stay the first three, and the numbered ones must
                    // follow Decimal in the order of kFormats, because both arrays are indexed by
                    // the value of the style.
                    const auto style = VxListStyle(styleAt(structure, level) + 1);
                    if (VxListStyleIsBullet(style)) {
                        static constexpr const char* kNames[] = {"disc", "circle", "square"};
                        m_output +=
                            format("{\\listlevel\\levelnfc23\\leveljc0\\levelstartat%u\\levelfollow0{\\*\\levelmarker "
                                   "\\{%s\\}}{\\leveltext\\'01\\u%d.;}{\\levelnumbers;}",
                                   starts[level], kNames[size_t(style) - 1], int(VxParagraph::bulletChar(style)));
                    } else {
                        // The level text has two characters, a placeholder holding the level and a
                        // dot; \levelnumbers says that the placeholder comes first.
                        static constexpr int kFormats[] = {0, 4, 3, 2, 1};
                        m_output +=
                            format("{\\listlevel\\levelnfc%d\\leveljc0\\levelstartat%u\\levelfollow0"
                                   "{\\leveltext\\'02\\'%02X.;}{\\levelnumbers\\'01;}",
                                   kFormats[size_t(style) - size_t(VxListStyle::Decimal)], starts[level], level);
                    }
                    CharState base;
                    // Starting from an empty state makes every level spell out its font, size and
                    // color, whatever the level before it set.
                    m_stack = {base};
                    writeDifferences(stateOf(VxTextRun()));
                    m_output += "}\n";
                }
                m_output += format("\\listid%u}\n", ++number);
            }
            m_output += "}\n{\\*\\listoverridetable";
            // Paragraphs refer to an override and not to the list itself. Each override has the
            // number of its list, so the number kept for a paragraph fits both.
            for (uint32_t list = 1; list <= m_lists.size(); ++list)
                m_output += format("{\\listoverride\\listid%u\\listoverridecount0\\ls%u}\n", list, list);
            m_output += "}\n";
        }
        // The groups of the header are closed and their settings gone, so the first paragraph must
        // start from an empty state too.
        m_stack = {CharState{}};
    }

    VxField& m_field;
    VxTextDefaults m_defaults;
    Table<std::string> m_fonts;
    Table<uint32_t> m_colors;
    // Each list's structure, and the number at which each of its levels starts.
    struct List {
        uint32_t structure;
        std::array<uint32_t, kMostLevels> starts;
    };
    std::vector<List> m_lists;
    uint32_t m_current = 0;
    std::array<uint32_t, kMostLevels> m_currentStarts{1, 1, 1, 1, 1, 1, 1, 1, 1};
    bool m_currentHasItems = false;
    // One entry for each collected paragraph, found again by the paragraph's position in the
    // second walk.
    std::vector<uint32_t> m_listOfParagraph;
    uint32_t m_paragraphNumber = 0;
    VxExportListNumbers m_listNumbers;
    std::string m_output;
    // The bottom level stands for the document, and each one above it for an open field or
    // background group.
    std::vector<CharState> m_stack{CharState{}};
};

} // namespace

VxOwnedString VxField::exportAsRtf(VxParagraphList& paragraphs, VxIndexRange range)
{
    RtfWriter writer(*this);
    // Found during the first walk so that the second can leave out the line break after the final
    // paragraph. It stays null if the range holds no paragraph.
    VxParagraph* last = nullptr;
    paragraphs.forEachInRange(range, [&](VxParagraph& paragraph, VxIndexRange part) {
        writer.collect(paragraph, part);
        last = &paragraph;
    });
    writer.finishCollecting();
    paragraphs.forEachInRange(
        range, [&](VxParagraph& paragraph, VxIndexRange part) { writer.write(paragraph, part, &paragraph == last); });
    return writer.finish();
}
