// The bullets and numbers of list items.

#include "engine/text/paragraph_list.h"

namespace {

// The limit itself still comes out, as MMMM. It bounds the length of the numeral, which would
// otherwise grow by an M for each further thousand.
constexpr uint32_t kLargestRomanNumber = 4000;
constexpr uint32_t kLetterCount = 26;

struct RomanDigit {
    uint32_t value;
    const char* upper;
    const char* lower;
};

// Values must fall from entry to entry. With the subtractive pairs in the table, taking the
// largest that fits is enough: 1994 becomes M, CM, XC, IV.
constexpr RomanDigit kRomanDigits[] = {
    {1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"},  {400, "CD", "cd"}, {100, "C", "c"},
    {90, "XC", "xc"}, {50, "L", "l"},    {40, "XL", "xl"}, {10, "X", "x"},    {9, "IX", "ix"},
    {5, "V", "v"},    {4, "IV", "iv"},   {1, "I", "i"},
};

std::string inLetters(uint32_t number, char firstLetter)
{
    std::string letters;
    // There is no digit for zero, so 1 comes off before each division. 28 gives b and leaves 27 /
    // 26 = 1, which gives a: "ab". 26 is "z" alone, and 0 gives no letters.
    for (; number > 0; number = (number - 1) / kLetterCount)
        letters.insert(letters.begin(), char(firstLetter + int((number - 1) % kLetterCount)));
    return letters;
}

std::string inRomanNumerals(uint32_t number, bool lowerCase)
{
    std::string numerals;
    number = std::min(number, kLargestRomanNumber);
    for (const RomanDigit& digit : kRomanDigits) {
        for (; number >= digit.value; number -= digit.value)
            numerals += lowerCase ? digit.lower : digit.upper;
    }
    return numerals;
}

// The item that this one counts on from, if there is one.
VxParagraph* previousItem(const VxParagraph& item)
{
    // Deeper items, and Skip items at the same depth, are passed over. A paragraph without a list
    // style, a shallower item or another style at this depth ends the search, and the count starts
    // afresh.
    for (VxParagraph* earlier = item.prev(); earlier; earlier = earlier->prev()) {
        const VxListStyle style = earlier->getListStyle();
        if (style == VxListStyle::None || earlier->getListDepth() < item.getListDepth())
            return nullptr;
        if (style != VxListStyle::Skip && earlier->getListDepth() == item.getListDepth())
            return style == item.getListStyle() ? earlier : nullptr;
    }
    return nullptr;
}

} // namespace

uint32_t VxParagraph::getListNumber()
{
    if (!m_list)
        return std::max(getListIndex(), 1u);

    // Every item on the way back to a known number remembers its own, so a long list is counted only once.
    const uint64_t stamp = m_list->m_listNumberStamp;
    std::vector<VxParagraph*> uncounted;
    VxParagraph* item = this;
    for (; item && item->getListIndex() == 0 && item->m_listNumberStamp != stamp; item = previousItem(*item))
        uncounted.push_back(item);

    // Without an earlier number the base is 0, so the oldest uncounted item gets 1. After an item
    // with index 5, two uncounted ones become 6 and 7; they were collected newest first, hence the
    // reverse walk.
    uint32_t number = !item ? 0 : item->getListIndex() != 0 ? item->getListIndex() : item->m_listNumber;
    for (auto later = uncounted.rbegin(); later != uncounted.rend(); ++later) {
        (*later)->m_listNumber = ++number;
        (*later)->m_listNumberStamp = stamp;
    }
    return number;
}

VxOwnedString VxParagraph::getListMarker()
{
    const VxListStyle style = getListStyle();
    if (VxListStyleIsBullet(style))
        return VxStringFromUTF16(std::u16string(1, bulletChar(style)));
    return VxStringFromNative(VxListStyleIsNumbered(style) ? formatListMarker(style, getListNumber()) : "");
}

std::string VxParagraph::formatListMarker(VxListStyle style, uint32_t number)
{
    switch (style) {
    case VxListStyle::Decimal: return std::to_string(number) + '.';
    case VxListStyle::LowerLatin: return inLetters(number, 'a') + '.';
    case VxListStyle::UpperLatin: return inLetters(number, 'A') + '.';
    // Whatever is not named above ends up here as Roman, so getListMarker() asks first whether the
    // style is numbered.
    default: return inRomanNumerals(number, style == VxListStyle::LowerRoman) + '.';
    }
}

char16_t VxParagraph::bulletChar(VxListStyle style)
{
    return style == VxListStyle::Disc ? u'\u2022' : style == VxListStyle::Circle ? u'\u25E6' : u'\u25AA';
}
