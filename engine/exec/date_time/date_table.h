// The names and formats in which dates are written: in English, or as the user's locale has them.
//
// A format is text with directives like those of strftime; "#" after the "%" drops the padding. For the scanner, a
// leading "!" demands every part, and a leading "^" lets only the last one be missing.

#pragma once

#include "engine/exec/date_time/calendar.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct VxDateTable {
    std::array<std::u16string, kVxDaysInWeek> weekdays, abbreviatedWeekdays; // From Sunday.
    std::array<std::u16string, kVxMonthsInYear> months, abbreviatedMonths;
    std::u16string shortDate, abbreviatedDate, longDate;
    std::u16string shortTime12, longTime12, shortTime24, longTime24;
    std::u16string morning, afternoon;
};

constexpr char16_t kVxExactDateFormatMark = u'!';
constexpr char16_t kVxShortDateFormatMark = u'^';
constexpr std::u16string_view kVxInternetDateFormat = u"!%a, %#d %b %Y %H:%M:%S %z";
constexpr std::u16string_view kVxDateItemsFormat = u"!%#Y,%#m,%#d,%#H,%#M,%#S,%#w";

// Both are built on first use. The system table is the English one where the locale's cannot be expressed.
const VxDateTable& VxEnglishDateTable();
const VxDateTable& VxSystemDateTable();

// Nothing for a locale with another calendar, or with patterns that have no equivalent among the directives.
std::optional<VxDateTable> VxDateTableForLocale(const char* identifier);
