// The clock and the calendar: plain, as in `the date`, and with adjectives, as in `the long system date`.

#include "engine/exec/date_time/clock.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/functions/function_table.h"

namespace {

// Binds one clock query at compile time and makes both ways of calling it from that query, so the
// plain and the adjective form of a function differ only in the VxDateForm they pass. For "the
// date" that is a default form, and for "the long system date" it is one built from the
// adjectives.
template<typename Result, void (*query)(VxExecutionContext&, VxDateForm, Result&)>
struct DateFunction {
    // The empty braces give the query a value-initialized VxDateForm, which stands for no
    // adjectives.
    static void evalPlain(VxExecutionContext& context, Result& result) { query(context, {}, result); }

    static void evalWithAdjectives(VxExecutionContext& context, VxAdjectives adjectives, VxExecValue& value)
    {
        // Value-initialized because Result may be double, which would otherwise hold an
        // indeterminate number until the query writes it.
        Result result{};
        // The adjectives arrive packed in one code, which fromCode turns back into a form.
        query(context, VxDateForm::fromCode(adjectives.code), result);
        value.set(std::move(result));
    }

    // The row evaluates through evalPlain but is described by the query itself, whose parameters
    // include the form that evalPlain fills in.
    static constexpr VxFunctionRow row(VxFunctionId id)
    {
        return function<evalPlain>(id).describedBy(VxExecMethod<query>);
    }
    // The entry for kForms. A function that should work both ways needs a row in kFunctionRows as
    // well as an entry there, under the same id.
    static constexpr VxAdjectiveForm form(VxFunctionId id) { return {id, evalWithAdjectives}; }
};

using Milliseconds = DateFunction<double, VxDateTimeGetMilliseconds>;
using Seconds = DateFunction<double, VxDateTimeGetSeconds>;
using Ticks = DateFunction<double, VxDateTimeGetTicks>;
using Date = DateFunction<VxOwnedString, VxDateTimeGetDate>;
using Time = DateFunction<VxOwnedString, VxDateTimeGetTime>;
using DateFormat = DateFunction<VxOwnedString, VxDateTimeGetDateFormat>;
using MonthNames = DateFunction<VxOwnedString, VxDateTimeGetMonthNames>;
using WeekdayNames = DateFunction<VxOwnedString, VxDateTimeGetWeekDayNames>;

// The plain forms, as in `the date`.
constexpr VxFunctionRow kFunctionRows[] = {
    Milliseconds::row(VxFunctionId::Milliseconds),
    Seconds::row(VxFunctionId::Seconds),
    Ticks::row(VxFunctionId::Ticks),
    Date::row(VxFunctionId::Date),
    Time::row(VxFunctionId::Time),
    DateFormat::row(VxFunctionId::DateFormat),
    MonthNames::row(VxFunctionId::MonthNames),
    WeekdayNames::row(VxFunctionId::WeekdayNames),
};

// The forms with adjectives, as in `the long system date`.
const VxAdjectiveFormTable kForms{
    Milliseconds::form(VxFunctionId::Milliseconds),
    Seconds::form(VxFunctionId::Seconds),
    Ticks::form(VxFunctionId::Ticks),
    Date::form(VxFunctionId::Date),
    Time::form(VxFunctionId::Time),
    DateFormat::form(VxFunctionId::DateFormat),
    MonthNames::form(VxFunctionId::MonthNames),
    WeekdayNames::form(VxFunctionId::WeekdayNames),
};

} // namespace

// Only the plain rows are handed over here; the adjective forms are held by kForms.
VX_FUNCTION_HOME_ROWS(Date, kFunctionRows);
