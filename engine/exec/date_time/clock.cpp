/*
 * Answers the clock and calendar functions of scripts. The numeric ones scale the same system time
 * by their units in a second and share one rule for fractions, while the text ones pass the form
 * on to the date conversion code. The twelveHourTime global property is registered here too.
 */
#include "engine/exec/date_time/clock.h"

#include "engine/core/properties/property_table.h"
#include "engine/core/settings/script.h"
#include "engine/system/system.h"

#include <cmath>

namespace {

constexpr double kMillisecondsInSecond = 1000;
constexpr double kTicksInSecond = 60;

double readClock(VxDateForm form, double unitsInSecond)
{
    // Scaling comes before rounding, so 1.75 seconds gives 1750 milliseconds or 105 ticks, not
    // 1000 or 60.
    const double time = VxSystemGetCurrentTime() * unitsInSecond;
    // Rounding goes down, not towards zero, so a time before 1970 such as -0.5 becomes -1.
    return form.kind == VxDateKind::Long ? time : std::floor(time);
}

constexpr VxPropertyInfo kRows[] = {setting<&VxScriptSettings::twelveHourTime>(VxPropertyId::TwelveHourTime)};
// The constructor does the registering, so nothing needs to name this object.
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Clock, kRows);

void VxDateTimeGetMilliseconds(VxExecutionContext&, VxDateForm form, double& result)
{
    result = readClock(form, kMillisecondsInSecond);
}

void VxDateTimeGetSeconds(VxExecutionContext&, VxDateForm form, double& result)
{
    result = readClock(form, 1);
}

void VxDateTimeGetTicks(VxExecutionContext&, VxDateForm form, double& result)
{
    result = readClock(form, kTicksInSecond);
}

void VxDateTimeGetDate(VxExecutionContext& context, VxDateForm form, VxOwnedString& result)
{
    result = VxDateFormatDate(context, form);
}

void VxDateTimeGetTime(VxExecutionContext& context, VxDateForm form, VxOwnedString& result)
{
    result = VxDateFormatTime(context, form);
}

void VxDateTimeGetDateFormat(VxExecutionContext&, VxDateForm form, VxOwnedString& result)
{
    result = VxDateGetFormat(form);
}

void VxDateTimeGetMonthNames(VxExecutionContext& context, VxDateForm form, VxOwnedString& result)
{
    result = VxDateGetMonthNames(context, form);
}

void VxDateTimeGetWeekDayNames(VxExecutionContext& context, VxDateForm form, VxOwnedString& result)
{
    result = VxDateGetWeekdayNames(context, form);
}
