/*
 * Turns dates into text in two ways. The general writer walks a format, copying plain characters
 * and handing each directive to a function that takes names from the table and numbers from the
 * date. The items writer has one fixed layout, needs neither format nor table, and fills the
 * caller's buffer from its end.
 */
#include "engine/exec/date_time/date_text.h"

#include "engine/core/util/number_text.h"

namespace {

// The number with zeros before it up to the width, as "%0*d" prints it; always with a sign when `isSigned`, as "%+0*d"
// prints it.
void appendNumber(std::u16string& text, int32_t width, int32_t number, bool isSigned = false)
{
    char digits[16];
    char* const end = digits + sizeof digits;
    const bool negative = number < 0;
    // Subtracting as unsigned gives the right magnitude even for the lowest int32_t, which has no
    // positive counterpart.
    char* first = VxUtilWriteDigitsBefore(end, negative ? 0u - static_cast<uint32_t>(number) : uint32_t(number));
    const int32_t signWidth = negative || isSigned ? 1 : 0;
    // The sign counts toward the width but is written after the zeros, so it ends up before them.
    while (end - first + signWidth < width)
        *--first = '0';
    if (signWidth != 0)
        *--first = negative ? '-' : '+';
    text.append(first, end);
}

// An unknown letter writes nothing.
void appendField(std::u16string& text, char16_t letter, bool padded, const VxDateTable& table, const VxDateTime& date)
{
    const auto number = [&](int32_t value, int32_t width = 2) { appendNumber(text, padded ? width : 1, value); };
    switch (letter) {
    case u'A': text += table.weekdays[VxDateGetWeekday(date)]; break;
    case u'a': text += table.abbreviatedWeekdays[VxDateGetWeekday(date)]; break;
    case u'B': text += table.months[date.month - 1]; break;
    case u'b': text += table.abbreviatedMonths[date.month - 1]; break;
    case u'd': number(date.day); break;
    case u'm': number(date.month); break;
    case u'H': number(date.hour); break;
    // Maps hours to 12, 1 to 11: hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 + 1 = 1.
    case u'I': number((date.hour + kVxHoursInHalfDay - 1) % kVxHoursInHalfDay + 1); break;
    case u'J': number(date.hour % kVxHoursInHalfDay); break;
    case u'M': number(date.minute); break;
    case u'S': number(date.second); break;
    case u'Y': number(date.year, 4); break;
    case u'y': number(date.year % 100); break;
    case u'p': text += date.hour < kVxHoursInHalfDay ? table.morning : table.afternoon; break;
    case u'w': number(VxDateGetWeekday(date) + 1, 1); break;
    case u'z':
        // Division and remainder both keep the sign: -330 minutes gives -500 - 30 = -530, written
        // "-0530".
        appendNumber(text, 5, date.offset / kVxMinutesInHour * 100 + date.offset % kVxMinutesInHour, true);
        break;
    case u'%': text += u'%'; break;
    default: break;
    }
}

} // namespace

std::u16string_view VxDateFormatWithoutMark(std::u16string_view format)
{
    // The condition serves as the number of characters to skip, 0 or 1.
    return format.substr(format.starts_with(kVxExactDateFormatMark) || format.starts_with(kVxShortDateFormatMark));
}

std::u16string VxDateFormat(std::u16string_view format, const VxDateTable& table, const VxDateTime& date)
{
    format = VxDateFormatWithoutMark(format);
    std::u16string text;
    text.reserve(2 * format.size());
    for (size_t index = 0; index < format.size(); ++index) {
        if (format[index] != u'%') {
            text += format[index];
            continue;
        }
        const bool padded = !format.substr(index + 1).starts_with(u'#');
        index += padded ? 1 : 2;
        // A percent sign at the very end, with or without "#", writes nothing.
        if (index < format.size())
            appendField(text, format[index], padded, table, date);
    }
    return text;
}

// The result points into the room and lasts no longer than it. Seven numbers of at most 11
// characters and six commas need 83 of its 84.
std::string_view VxDateFormatItems(const VxDateTime& date, VxDateItemsText& room)
{
    char* const end = room.data() + room.size();
    char* first = end;
    // In reverse, since the text grows toward the front: noon on Sunday 8 April 2007 reads
    // "2007,4,8,12,0,0,1".
    for (const int32_t item :
         {VxDateGetWeekday(date) + 1, date.second, date.minute, date.hour, date.day, date.month, date.year}) {
        if (first != end)
            *--first = ',';
        first = VxUtilWriteDigitsBefore(first, item < 0 ? 0u - static_cast<uint32_t>(item) : uint32_t(item));
        if (item < 0)
            *--first = '-';
    }
    return {first, static_cast<size_t>(end - first)};
}
