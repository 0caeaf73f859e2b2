// The present moment, and the names and formats of dates. Without adjectives a function has the default form.

#pragma once

#include "engine/exec/method_info.h"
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

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDateTimeGetDate>{"DateTime.Date", VxExecArityOf(&VxDateTimeGetDate)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDateTimeGetDateFormat>{"DateTime.DateFormat",
                                                                         VxExecArityOf(&VxDateTimeGetDateFormat)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDateTimeGetMilliseconds>{"DateTime.Milliseconds",
                                                                           VxExecArityOf(&VxDateTimeGetMilliseconds)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDateTimeGetMonthNames>{"DateTime.MonthNames",
                                                                         VxExecArityOf(&VxDateTimeGetMonthNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDateTimeGetSeconds>{"DateTime.Seconds",
                                                                      VxExecArityOf(&VxDateTimeGetSeconds)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDateTimeGetTicks>{"DateTime.Ticks",
                                                                    VxExecArityOf(&VxDateTimeGetTicks)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDateTimeGetTime>{"DateTime.Time", VxExecArityOf(&VxDateTimeGetTime)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxDateTimeGetWeekDayNames>{"DateTime.WeekDayNames",
                                                                           VxExecArityOf(&VxDateTimeGetWeekDayNames)};
