// The forms of dates that scripts name, and the reading and writing of values in them.

#pragma once

#include "engine/exec/date_time/calendar.h"
#include "foundation/value.h"

class VxExecutionContext;

enum class VxDateKind : uint8_t {
    Undefined = 0, // Reading recognises the form.

    // The lengths of "the date", "the time" and the lists of names.
    Short = 1,
    Abbreviated = 2,
    Long = 3,
    Internet = 4,

    // The forms of "convert": a length added to Time or Date.
    Seconds = 5,
    DateItems = 6,
    Time = 7,
    ShortTime = 8,
    AbbreviatedTime = 9,
    LongTime = 10,
    Date = 11,
    ShortDate = 12,
    AbbreviatedDate = 13,
    LongDate = 14,
    InternetDate = 15,
};

// Default leaves the choice to the useSystemDate.
enum class VxDateLocale : uint8_t { Default = 0, English = 1, System = 2 };

struct VxDateForm {
    VxDateKind kind = VxDateKind::Undefined;
    VxDateLocale locale = VxDateLocale::Default;

    // The parsers add 1000 to the kind for "english" and 2000 for "system".
    static constexpr VxDateForm fromCode(uint32_t code)
    {
        return {static_cast<VxDateKind>(code % 1000), static_cast<VxDateLocale>(code / 1000)};
    }
};

// A date and a time, in either order. The second may be Undefined.
struct VxDateForms {
    VxDateForm first{};
    VxDateForm second{};
};

// These take a length, and have a default for any other kind. The first two give the present moment.
VxOwnedString VxDateFormatDate(const VxExecutionContext& context, VxDateForm form);
VxOwnedString VxDateFormatTime(const VxExecutionContext& context, VxDateForm form);
VxOwnedString VxDateGetMonthNames(const VxExecutionContext& context, VxDateForm form);
VxOwnedString VxDateGetWeekdayNames(const VxExecutionContext& context, VxDateForm form);
// The system's format, unless the English one is asked for.
VxOwnedString VxDateGetFormat(VxDateForm form);

// The date is UTC, and text is in local time unless it names an offset. These leave the context's status alone.
[[nodiscard]] bool VxDateParse(const VxExecutionContext& context, VxValueRef value, VxDateForms forms,
                               VxDateTime& date);
// The same moment in seconds from the start of 1970, which spares working out the fields.
[[nodiscard]] bool VxDateParseSeconds(const VxExecutionContext& context, VxValueRef value, VxDateForms forms,
                                      int64_t& moment);
[[nodiscard]] bool VxDateWrite(const VxExecutionContext& context, VxDateTime date, VxDateForms forms,
                               VxOwnedString& text);
[[nodiscard]] bool VxDateConvert(const VxExecutionContext& context, VxValueRef value, VxDateForms from, VxDateForms to,
                                 VxOwnedString& text);
