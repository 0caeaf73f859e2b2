// The present moment, and the names and formats of dates. Without adjectives a function has the default form.

#pragma once

#include "engine/kernel/dates/date_conversion.h"

// Since the start of 1970; whole units, except in the long form.
using VxClockQuery = void(VxExecutionContext& context, VxDateForm form, double& result);
VxClockQuery VxDateTimeGetMilliseconds;
VxClockQuery VxDateTimeGetSeconds;
VxClockQuery VxDateTimeGetTicks;

using VxCalendarQuery = void(VxExecutionContext& context, VxDateForm form, VxOwnedString& result);
VxCalendarQuery VxDateTimeGetDate;
VxCalendarQuery VxDateTimeGetTime;
VxCalendarQuery VxDateTimeGetDateFormat;
VxCalendarQuery VxDateTimeGetMonthNames;
VxCalendarQuery VxDateTimeGetWeekDayNames;
