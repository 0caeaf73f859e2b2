// The present moment, and the names and formats of dates. Without adjectives a function has the default form.

#pragma once

#include "engine/exec/date_time/date_conversion.h"
#include "engine/exec/method_info.h"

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

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxDateTimeGetDate, "DateTime.Date");
VX_EXEC_METHOD(VxDateTimeGetDateFormat, "DateTime.DateFormat");
VX_EXEC_METHOD(VxDateTimeGetMilliseconds, "DateTime.Milliseconds");
VX_EXEC_METHOD(VxDateTimeGetMonthNames, "DateTime.MonthNames");
VX_EXEC_METHOD(VxDateTimeGetSeconds, "DateTime.Seconds");
VX_EXEC_METHOD(VxDateTimeGetTicks, "DateTime.Ticks");
VX_EXEC_METHOD(VxDateTimeGetTime, "DateTime.Time");
VX_EXEC_METHOD(VxDateTimeGetWeekDayNames, "DateTime.WeekDayNames");
