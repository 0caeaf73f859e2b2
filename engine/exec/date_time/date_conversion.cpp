/*
 * Reads values in the forms that scripts name and writes them in others, with a moment in UTC
 * seconds as the meeting point. Reading tries date items, then a number of seconds, then text
 * matched against the formats of a date table; the requested form narrows these steps. Writing
 * turns the moment into local fields and formats them with the table that the form's locale
 * selects. The functions for the present date and time, the names and the formats use the same
 * choice of table and format.
 */
#include "engine/exec/date_time/date_conversion.h"

#include "engine/core/settings/script.h"
#include "engine/core/util/value_helpers.h"
#include "engine/exec/context.h"
#include "engine/exec/date_time/date_text.h"
#include "foundation/string.h"

#include <cmath>
#include <span>

namespace {

using enum VxDateKind;

// The end of the year 3000, and as far before the epoch.
constexpr double kSecondsLimit = 32535244799;

bool isInternet(VxDateKind kind)
{
    return kind == Internet || kind == InternetDate;
}

// Relies on the order of the enumeration: the time forms lie together from Time to LongTime, and a
// new one must go between them.
bool isTime(VxDateKind kind)
{
    return kind >= Time && kind <= LongTime;
}

const VxDateTable& tableFor(const VxExecutionContext& context, VxDateForm form)
{
    const bool wantsSystem =
        form.locale == VxDateLocale::Default ? context.useSystemDate() : form.locale == VxDateLocale::System;
    // Internet dates use the English table whatever the locale or the useSystemDate says, since
    // their names must not vary with the system's language.
    return wantsSystem && !isInternet(form.kind) ? VxSystemDateTable() : VxEnglishDateTable();
}

std::u16string_view formatFor(const VxDateTable& table, VxDateKind kind)
{
    if (isInternet(kind))
        return kVxInternetDateFormat;
    switch (kind) {
    case DateItems: return kVxDateItemsFormat;
    case Time:
    case ShortTime:
    // A short and an abbreviated time share one format; the twelveHourTime decides between its two
    // variants.
    case AbbreviatedTime: return Vxtwelvehourtime ? table.shortTime12 : table.shortTime24;
    case LongTime: return Vxtwelvehourtime ? table.longTime12 : table.longTime24;
    case AbbreviatedDate: return table.abbreviatedDate;
    case LongDate: return table.longDate;
    // Date, ShortDate and kinds with no format of their own end up here.
    default: return table.shortDate;
    }
}

std::u16string formatIn(const VxExecutionContext& context, VxDateForm form, const VxDateTime& date)
{
    const VxDateTable& table = tableFor(context, form);
    return VxDateFormat(formatFor(table, form.kind), table, date);
}

// Any length other than Abbreviated and Long, Undefined included, gives the short date.
VxDateKind dateKindOfLength(VxDateKind length)
{
    return length == Abbreviated ? AbbreviatedDate : length == Long ? LongDate : ShortDate;
}

// Both spans are indexed alike, so there must be an abbreviation for every name.
VxOwnedString listNames(VxDateKind length, std::span<const std::u16string> names,
                        std::span<const std::u16string> abbreviations)
{
    std::u16string lines;
    for (size_t index = 0; index < names.size(); ++index) {
        if (index > 0)
            lines += u'\n';
        if (length == Short) {
            const std::string number = std::to_string(index + 1);
            lines.append(number.begin(), number.end());
        } else {
            lines += length == Abbreviated ? abbreviations[index] : names[index];
        }
    }
    return VxStringFromUTF16(lines);
}

// The readers give the moment, in seconds from the start of 1970 in UTC, which is all that a conversion to seconds
// needs, and what the fields of another form are worked out from.

bool readSeconds(double seconds, int64_t& moment)
{
    // The comparison is negated so that NaN, which compares false with everything, is refused as
    // well. The limit also keeps the cast below within range.
    if (!(std::fabs(seconds) <= kSecondsLimit))
        return false;
    moment = static_cast<int64_t>(std::floor(seconds));
    return true;
}

// Scripts do arithmetic on the items, so these may lie outside their ranges.
bool readDateItems(const VxExecutionContext& context, VxStringRef text, int64_t& moment)
{
    VxDateTime date;
    // The fields are not validated, because the conversion carries them over: month 14 of 2024
    // means February 2025.
    return VxDateScanItems(text, context.centuryCutOff(), date) && VxDateLocalToSeconds(date, moment);
}

// The state is a copy, so a failure leaves the caller's state ready for another reader.
bool readInternetDate(VxDateScanState state, int64_t& moment)
{
    if (!VxDateScan(state, VxEnglishDateTable(), kVxInternetDateFormat))
        return false;
    VxDateTime date = state.date;
    // Validity is tested first, since normalizing would turn 31 April into 1 May instead of
    // refusing it. Normalizing then takes the offset out: 10:00 at +0200 becomes 08:00 UTC.
    if (!VxDateIsValid(date) || !VxDateNormalize(date))
        return false;
    moment = VxDateToSeconds(date);
    return true;
}

// What the text left out is taken from today's midnight.
bool completeLocalDate(const VxDateScanState& state, int64_t& moment)
{
    VxDateTime date = state.date;
    // A text with only a time gets today's date, and one with a month and day but no year gets
    // this year. The scanner accepts a month only together with a day, so testing for the month
    // covers both.
    if (!(state.found & VxDateScanState::kYear)) {
        const VxDateTime now = VxDateGetLocalNow();
        date.year = now.year;
        if (!(state.found & VxDateScanState::kMonth)) {
            date.month = now.month;
            date.day = now.day;
        }
    }
    // Unlike date items, fields out of range are refused here, so 30 February is no date.
    return VxDateIsValid(date) && VxDateLocalToSeconds(date, moment);
}

bool readDateAndTime(VxDateScanState state, const VxDateTable& table, int64_t& moment)
{
    bool hasDate = false, hasTime = false;
    while (!state.input.empty() && !(hasDate && hasTime)) {
        // A scan that fails leaves the state as it was, so each format starts at the same place. A
        // date and a time may come in either order, but each is taken once.
        if (!hasDate && (VxDateScan(state, table, table.longDate) || VxDateScan(state, table, table.abbreviatedDate) ||
                         VxDateScan(state, table, table.shortDate)))
            hasDate = true;
        else if (!hasTime && VxDateScanTime(state, table))
            hasTime = true;
        else
            return false;
    }
    return completeLocalDate(state, moment);
}

bool readInForms(const VxExecutionContext& context, VxDateScanState state, VxDateForms forms, int64_t& moment)
{
    // Both calls share the state, so the second form goes on where the first one stopped.
    const auto scan = [&](VxDateForm form) {
        const VxDateTable& table = tableFor(context, form);
        return isTime(form.kind) ? VxDateScanTime(state, table) : VxDateScan(state, table, formatFor(table, form.kind));
    };
    // All of the input must be used up, so text left after the named forms makes the reading fail.
    return scan(forms.first) && (forms.second.kind == Undefined || scan(forms.second)) && state.input.empty() &&
           completeLocalDate(state, moment);
}

bool writeInForms(const VxExecutionContext& context, int64_t moment, VxDateForms forms, VxOwnedString& text)
{
    // Seconds are written straight from the moment, without local fields, and a second form has no
    // effect.
    if (forms.first.kind == Seconds)
        return context.formatReal(static_cast<double>(moment), text);
    VxDateTime date;
    if (!VxDateSecondsToLocal(moment, date))
        return false;
    if (forms.first.kind == DateItems && (forms.second.kind == Undefined || forms.second.kind == DateItems)) {
        VxDateItemsText room;
        return VxUtilStringFromTextSpan(VxDateFormatItems(date, room), text);
    }

    std::u16string units = formatIn(context, forms.first, date);
    // An InternetDate stands alone, and date items in second place are left out. Other pairs are
    // joined by a space, in the order the script named them.
    if (forms.first.kind != InternetDate && forms.second.kind != DateItems && forms.second.kind != Undefined)
        units.append(u" ").append(formatIn(context, forms.second, date));
    return VxStringCreateWithText(VxTextView(std::u16string_view(units)), text.out());
}

} // namespace

VxOwnedString VxDateFormatDate(const VxExecutionContext& context, VxDateForm form)
{
    // Internet is kept apart because the mapping of lengths would turn it into a short date.
    if (form.kind != Internet)
        form.kind = dateKindOfLength(form.kind);
    return VxStringFromUTF16(formatIn(context, form, VxDateGetLocalNow()));
}

VxOwnedString VxDateFormatTime(const VxExecutionContext& context, VxDateForm form)
{
    // Only Long gives the long time; Abbreviated and Undefined become the short one.
    if (form.kind != Internet)
        form.kind = form.kind == Long ? LongTime : ShortTime;
    return VxStringFromUTF16(formatIn(context, form, VxDateGetLocalNow()));
}

VxOwnedString VxDateGetMonthNames(const VxExecutionContext& context, VxDateForm form)
{
    const VxDateTable& table = tableFor(context, form);
    return listNames(form.kind, table.months, table.abbreviatedMonths);
}

VxOwnedString VxDateGetWeekdayNames(const VxExecutionContext& context, VxDateForm form)
{
    const VxDateTable& table = tableFor(context, form);
    return listNames(form.kind, table.weekdays, table.abbreviatedWeekdays);
}

VxOwnedString VxDateGetFormat(VxDateForm form)
{
    // Default means the system's table here, without asking the useSystemDate as tableFor does.
    const VxDateTable& table = form.locale == VxDateLocale::English ? VxEnglishDateTable() : VxSystemDateTable();
    // The mark only tells the scanner to match strictly, so scripts do not get to see it.
    return VxStringFromUTF16(VxDateFormatWithoutMark(formatFor(table, dateKindOfLength(form.kind))));
}

bool VxDateParseSeconds(const VxExecutionContext& context, VxValueRef value, VxDateForms forms, int64_t& moment)
{
    if (VxUtilValueIsEmpty(value))
        return false;
    const VxDateKind kind = forms.first.kind;
    // Text that reads as items never reads as a number, so the items, which scripts convert most, come first.
    const bool mayBeItems = kind == Undefined || kind == DateItems;
    const bool isString = VxValueGetTypeCode(value) == VxValueTypeCode::String;
    // A string can be scanned for items as it stands, with no conversion to text before it.
    if (mayBeItems && isString && readDateItems(context, static_cast<VxStringRef>(value), moment))
        return true;
    // Once the value converts to a number, that settles it: one beyond the limit fails and is not
    // tried as text.
    if (double seconds; (kind == Seconds || kind == Undefined) && context.convertToReal(value, seconds))
        return readSeconds(seconds, moment);

    VxOwnedString text;
    if (kind == Seconds || !context.convertToString(value, text) || VxStringIsEmpty(text))
        return false;
    // Values that are not strings get their test for items only now, when their text exists.
    if (mayBeItems && !isString && readDateItems(context, text, moment))
        return true;
    if (kind == DateItems)
        return false;
    const std::u16string units = VxStringConvertToUnicode(text);
    // The state only views the units, so they must outlive the readers below.
    const VxDateScanState state{.input = units, .centuryCutOff = context.centuryCutOff()};
    switch (kind) {
    case Undefined:
        // Each reader gets its own copy of the state, so the second starts from the beginning of
        // the text after the first fails.
        return readInternetDate(state, moment) || readDateAndTime(state, tableFor(context, forms.first), moment);
    case Internet:
    case InternetDate: return readInternetDate(state, moment);
    default: return readInForms(context, state, forms, moment);
    }
}

bool VxDateParse(const VxExecutionContext& context, VxValueRef value, VxDateForms forms, VxDateTime& date)
{
    int64_t moment;
    // The date is written only when both steps succeed.
    return VxDateParseSeconds(context, value, forms, moment) && VxDateFromSeconds(moment, date);
}

bool VxDateWrite(const VxExecutionContext& context, VxDateTime date, VxDateForms forms, VxOwnedString& text)
{
    // The date's offset is not looked at, so the fields must already be in UTC.
    return writeInForms(context, VxDateToSeconds(date), forms, text);
}

bool VxDateConvert(const VxExecutionContext& context, VxValueRef value, VxDateForms from, VxDateForms to,
                   VxOwnedString& text)
{
    int64_t moment;
    // Nothing is written to the text when the value cannot be read.
    return VxDateParseSeconds(context, value, from, moment) && writeInForms(context, moment, to, text);
}
