// The plain and the formatted text of a range of a field.

#include "engine/controls/field/field.h"
#include "engine/drawing/fonts/platform_fonts.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/text/export_list_numbers.h"
#include "engine/text/paragraph_list.h"
#include "foundation/name.h"

namespace {

constexpr char16_t kTab = u'\t';
// Deeper items are indented no further: one at depth 20 gets 15 tabs before its marker.
constexpr uint32_t kMostListTabs = 15;

// Tabs for the depth, the marker and a tab, before the first line of a list item.
void appendListPrefix(std::u16string& text, VxParagraph& paragraph, uint32_t number)
{
    const VxListStyle style = paragraph.getListStyle();
    if (style == VxListStyle::None)
        return;
    text.append(std::min(paragraph.getListDepth(), kMostListTabs), kTab);
    if (VxListStyleIsBullet(style)) {
        text.push_back(VxParagraph::bulletChar(style));
    } else if (VxListStyleIsNumbered(style)) {
        // Without the cast, a character above 127 would turn negative where char is signed and
        // widen to a wrong UTF-16 unit.
        for (const char character : VxParagraph::formatListMarker(style, number))
            text.push_back(static_cast<unsigned char>(character));
    }
    text.push_back(kTab);
}

void appendUnits(std::u16string& text, VxStringRef source, VxIndexRange range)
{
    const VxTextView view = VxStringGetView(source);
    // Stops at the end of the text too, so a range that runs past it is cut short and never reads
    // beyond the string.
    for (uint32_t index = range.start; index < range.end && index < view.length(); ++index)
        text.push_back(view[index]);
}

VxOwnedString exportText(VxParagraphList& paragraphs, VxIndexRange range, bool formatted)
{
    std::u16string text;
    bool first = true;
    VxExportListNumbers numbers;
    paragraphs.forEachInRange(range, [&](VxParagraph& paragraph, VxIndexRange part) {
        // The break goes before every paragraph but the first, so the result does not end with
        // one.
        if (!std::exchange(first, false))
            text.push_back(u'\n');
        // Each paragraph is counted, even one whose prefix is left out, because the counter is
        // shared by the whole export.
        const uint32_t number = numbers.countFrom(paragraph);
        // A range that begins inside an item takes only its text, without the marker.
        if (part.start == 0)
            appendListPrefix(text, paragraph, number);
        if (!formatted) {
            appendUnits(text, paragraph.getText(), part);
            return;
        }
        const uint32_t lines = paragraph.getLineCount();
        for (uint32_t line = 0; line < lines; ++line) {
            const VxIndexRange extent = paragraph.getLineRange(line);
            // The part of this line within the range: for a line at 10 to 20 and a range of 15 to
            // 40 it is 15 to 20.
            const VxIndexRange shown{std::max(extent.start, part.start), std::min(extent.end, part.end)};
            if (shown.isEmpty() && line + 1 < lines)
                continue;
            uint32_t end = shown.end;
            // A line gets a break only if another follows and the range reaches its end. For a
            // line at 0 to 10, a range that ends at 7 adds none.
            const bool wraps = line + 1 < lines && extent.end <= part.end;
            const bool endsWithTab = wraps && end > shown.start &&
                                     VxParagraph::isLineSeparator(VxStringGetCharAtIndex(paragraph.getText(), end - 1));
            // The separator is left out because the newline added below stands for it; keeping
            // both would break the line twice.
            if (endsWithTab)
                --end;
            appendUnits(text, paragraph.getText(), {shown.start, end});
            if (wraps) {
                text.push_back(u'\n');
                if (paragraph.getListStyle() != VxListStyle::None)
                    text.append(std::min(paragraph.getListDepth(), kMostListTabs) + 1, kTab);
            }
        }
    });
    return VxStringFromUTF16(text);
}

} // namespace

VxOwnedString VxField::copyPlainTextRange(uint32_t cardId, VxIndexRange range)
{
    return exportText(getParagraphsForCard(cardId), range, false);
}

VxOwnedString VxField::exportAsFormattedText(uint32_t cardId, VxIndexRange range)
{
    return exportText(getParagraphsForCard(cardId), range, true);
}

std::string VxField::exportedFontName(VxNameRef font)
{
    return VxStringConvertToUTF8(VxPlatformResolveThemeFontName(VxNameGetString(font)));
}

VxTextDefaults VxField::getTextDefaults() const
{
    VxTextDefaults defaults;
    defaults.font = exportedFontName(getEffectiveTextFont());
    defaults.size = getEffectiveTextSize();
    const uint16_t style = getEffectiveTextStyle();
    // A style of 0 is written as Plain, so the defaults always name a style.
    defaults.style = style != 0 ? style : VxTextStyles::Plain;
    // Only the low 24 bits are kept: 0xFF112233 becomes 0x112233.
    defaults.foreground = getPixel(VxColorSlot::Foreground) & 0xFFFFFF;
    defaults.border = getPixel(VxColorSlot::Border) & 0xFFFFFF;
    return defaults;
}

VxOwnedName VxField::importedFontName(VxStringRef name)
{
    VxOwnedName font;
    if (VxStringIsEmpty(name))
        return font;
    const VxOwnedString family = VxPlatformGetFontFamilyName(name);
    // A name for which the platform gives no family is used as it stands. An empty name, or a
    // failure to create one, gives a null result that the caller has to expect.
    if (!VxNameCreate(family ? family.get() : name, font.out()))
        font = nullptr;
    return font;
}
