#include "engine/exec/date_time/date_text.h"

#include "engine/core/util/number_text.h"

namespace {

// The number with zeros before it up to the width, as "%0*d" prints it; always with a sign when `isSigned`, as "%+0*d"
// prints it.
std::u16string printed(int32_t width, int32_t number, bool isSigned = false)
{
    char digits[16];
    char* const end = digits + sizeof digits;
    const bool negative = number < 0;
    char* first = VxUtilWriteDigitsBefore(end, negative ? 0u - static_cast<uint32_t>(number) : uint32_t(number));
    const int32_t signWidth = negative || isSigned ? 1 : 0;
    while (end - first + signWidth < width)
        *--first = '0';
    if (signWidth != 0)
        *--first = negative ? '-' : '+';
    return {first, end};
}

std::u16string fieldText(char16_t letter, bool padded, const VxDateTable& table, const VxDateTime& date)
{
    const auto number = [&](int32_t value, int32_t width = 2) { return printed(padded ? width : 1, value); };
    switch (letter) {
    case u'A': return table.weekdays[VxDateGetWeekday(date)];
    case u'a': return table.abbreviatedWeekdays[VxDateGetWeekday(date)];
    case u'B': return table.months[date.month - 1];
    case u'b': return table.abbreviatedMonths[date.month - 1];
    case u'd': return number(date.day);
    case u'm': return number(date.month);
    case u'H': return number(date.hour);
    case u'I': return number((date.hour + kVxHoursInHalfDay - 1) % kVxHoursInHalfDay + 1);
    case u'J': return number(date.hour % kVxHoursInHalfDay);
    case u'M': return number(date.minute);
    case u'S': return number(date.second);
    case u'Y': return number(date.year, 4);
    case u'y': return number(date.year % 100);
    case u'p': return date.hour < kVxHoursInHalfDay ? table.morning : table.afternoon;
    case u'w': return number(VxDateGetWeekday(date) + 1, 1);
    case u'z': return printed(5, date.offset / kVxMinutesInHour * 100 + date.offset % kVxMinutesInHour, true);
    case u'%': return u"%";
    default: return {};
    }
}

} // namespace

std::u16string_view VxDateFormatWithoutMark(std::u16string_view format)
{
    return format.substr(format.starts_with(kVxExactDateFormatMark) || format.starts_with(kVxShortDateFormatMark));
}

std::u16string VxDateFormat(std::u16string_view format, const VxDateTable& table, const VxDateTime& date)
{
    format = VxDateFormatWithoutMark(format);
    std::u16string text;
    for (size_t index = 0; index < format.size(); ++index) {
        if (format[index] != u'%') {
            text += format[index];
            continue;
        }
        const bool padded = !format.substr(index + 1).starts_with(u'#');
        index += padded ? 1 : 2;
        if (index < format.size())
            text += fieldText(format[index], padded, table, date);
    }
    return text;
}

std::string_view VxDateFormatItems(const VxDateTime& date, VxDateItemsText& room)
{
    char* const end = room.data() + room.size();
    char* first = end;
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
