// The clock and the calendar: plain, as in `the date`, and with adjectives, as in `the long system date`.

#include "engine/exec/date_time/clock.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/functions/function_table.h"

namespace {

template<typename Result, void (*query)(VxExecutionContext&, VxDateForm, Result&)>
class DateFunction {
public:
    explicit DateFunction(VxFunctionId id)
        : m_plain{function<evalPlain>(id).describedBy(VxExecMethod<query>)}, m_forms{{id, evalWithAdjectives}}
    {}

private:
    static void evalPlain(VxExecutionContext& context, Result& result) { query(context, {}, result); }

    static void evalWithAdjectives(VxExecutionContext& context, VxAdjectives adjectives, VxExecValue& value)
    {
        Result result{};
        query(context, VxDateForm::fromCode(adjectives.code), result);
        value.set(std::move(result));
    }

    VxFunctionTable m_plain;
    VxAdjectiveFormTable m_forms;
};

const DateFunction<double, VxDateTimeGetMilliseconds> kMilliseconds(VxFunctionId::Milliseconds);
const DateFunction<double, VxDateTimeGetSeconds> kSeconds(VxFunctionId::Seconds);
const DateFunction<double, VxDateTimeGetTicks> kTicks(VxFunctionId::Ticks);
const DateFunction<VxOwnedString, VxDateTimeGetDate> kDate(VxFunctionId::Date);
const DateFunction<VxOwnedString, VxDateTimeGetTime> kTime(VxFunctionId::Time);
const DateFunction<VxOwnedString, VxDateTimeGetDateFormat> kDateFormat(VxFunctionId::DateFormat);
const DateFunction<VxOwnedString, VxDateTimeGetMonthNames> kMonthNames(VxFunctionId::MonthNames);
const DateFunction<VxOwnedString, VxDateTimeGetWeekDayNames> kWeekdayNames(VxFunctionId::WeekdayNames);

} // namespace
