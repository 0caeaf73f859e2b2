#include "engine/exec/date_time/date_text.h"

#include <cstdio>

namespace {

std::u16string printed(const char* format, int32_t width, int32_t number)
{
    char digits[16];
    return {digits, digits + std::snprintf(digits, sizeof digits, format, width, number)};
}

std::u16string fieldText(char16_t letter, bool padded, const VxDateTable& table, const VxDateTime& date)
{
    const auto number = [&](int32_t value, int32_t width = 2) { return printed("%0*d", padded ? width : 1, value); };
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
    case u'z': return printed("%+0*d", 5, date.offset / kVxMinutesInHour * 100 + date.offset % kVxMinutesInHour);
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
