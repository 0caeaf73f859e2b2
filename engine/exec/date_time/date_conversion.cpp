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

bool isTime(VxDateKind kind)
{
    return kind >= Time && kind <= LongTime;
}

const VxDateTable& tableFor(const VxExecutionContext& context, VxDateForm form)
{
    const bool wantsSystem =
        form.locale == VxDateLocale::Default ? context.useSystemDate() : form.locale == VxDateLocale::System;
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
    case AbbreviatedTime: return Vxtwelvehourtime ? table.shortTime12 : table.shortTime24;
    case LongTime: return Vxtwelvehourtime ? table.longTime12 : table.longTime24;
    case AbbreviatedDate: return table.abbreviatedDate;
    case LongDate: return table.longDate;
    default: return table.shortDate;
    }
}

std::u16string formatIn(const VxExecutionContext& context, VxDateForm form, const VxDateTime& date)
{
    const VxDateTable& table = tableFor(context, form);
    return VxDateFormat(formatFor(table, form.kind), table, date);
}

VxDateKind dateKindOfLength(VxDateKind length)
{
    return length == Abbreviated ? AbbreviatedDate : length == Long ? LongDate : ShortDate;
}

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

bool readSeconds(double seconds, VxDateTime& date)
{
    return std::fabs(seconds) <= kSecondsLimit && VxDateFromSeconds(static_cast<int64_t>(std::floor(seconds)), date);
}

// Scripts do arithmetic on the items, so these may lie outside their ranges.
bool readDateItems(const VxExecutionContext& context, VxStringRef text, VxDateTime& date)
{
    return VxDateScanItems(text, context.centuryCutOff(), date) && VxDateLocalToUniversal(date);
}

bool readInternetDate(VxDateScanState state, VxDateTime& date)
{
    if (!VxDateScan(state, VxEnglishDateTable(), kVxInternetDateFormat))
        return false;
    date = state.date;
    return VxDateIsValid(date) && VxDateNormalize(date);
}

// What the text left out is taken from today's midnight.
bool completeLocalDate(const VxDateScanState& state, VxDateTime& date)
{
    date = state.date;
    if (!(state.found & VxDateScanState::kYear)) {
        const VxDateTime now = VxDateGetLocalNow();
        date.year = now.year;
        if (!(state.found & VxDateScanState::kMonth)) {
            date.month = now.month;
            date.day = now.day;
        }
    }
    return VxDateIsValid(date) && VxDateLocalToUniversal(date);
}

bool readDateAndTime(VxDateScanState state, const VxDateTable& table, VxDateTime& date)
{
    bool hasDate = false, hasTime = false;
    while (!state.input.empty() && !(hasDate && hasTime)) {
        if (!hasDate && (VxDateScan(state, table, table.longDate) || VxDateScan(state, table, table.abbreviatedDate) ||
                         VxDateScan(state, table, table.shortDate)))
            hasDate = true;
        else if (!hasTime && VxDateScanTime(state, table))
            hasTime = true;
        else
            return false;
    }
    return completeLocalDate(state, date);
}

bool readInForms(const VxExecutionContext& context, VxDateScanState state, VxDateForms forms, VxDateTime& date)
{
    const auto scan = [&](VxDateForm form) {
        const VxDateTable& table = tableFor(context, form);
        return isTime(form.kind) ? VxDateScanTime(state, table) : VxDateScan(state, table, formatFor(table, form.kind));
    };
    return scan(forms.first) && (forms.second.kind == Undefined || scan(forms.second)) && state.input.empty() &&
           completeLocalDate(state, date);
}

} // namespace

VxOwnedString VxDateFormatDate(const VxExecutionContext& context, VxDateForm form)
{
    if (form.kind != Internet)
        form.kind = dateKindOfLength(form.kind);
    return VxStringFromUTF16(formatIn(context, form, VxDateGetLocalNow()));
}

VxOwnedString VxDateFormatTime(const VxExecutionContext& context, VxDateForm form)
{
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
    const VxDateTable& table = form.locale == VxDateLocale::English ? VxEnglishDateTable() : VxSystemDateTable();
    return VxStringFromUTF16(VxDateFormatWithoutMark(formatFor(table, dateKindOfLength(form.kind))));
}

bool VxDateParse(const VxExecutionContext& context, VxValueRef value, VxDateForms forms, VxDateTime& date)
{
    if (VxUtilValueIsEmpty(value))
        return false;
    const VxDateKind kind = forms.first.kind;
    // Text that reads as items never reads as a number, so the items, which scripts convert most, come first.
    const bool mayBeItems = kind == Undefined || kind == DateItems;
    const bool isString = VxValueGetTypeCode(value) == VxValueTypeCode::String;
    if (mayBeItems && isString && readDateItems(context, static_cast<VxStringRef>(value), date))
        return true;
    if (double seconds; (kind == Seconds || kind == Undefined) && context.convertToReal(value, seconds))
        return readSeconds(seconds, date);

    VxOwnedString text;
    if (kind == Seconds || !context.convertToString(value, text) || VxStringIsEmpty(text))
        return false;
    if (mayBeItems && !isString && readDateItems(context, text, date))
        return true;
    if (kind == DateItems)
        return false;
    const std::u16string units = VxStringConvertToUnicode(text);
    const VxDateScanState state{.input = units, .centuryCutOff = context.centuryCutOff()};
    switch (kind) {
    case Undefined:
        return readInternetDate(state, date) || readDateAndTime(state, tableFor(context, forms.first), date);
    case Internet:
    case InternetDate: return readInternetDate(state, date);
    default: return readInForms(context, state, forms, date);
    }
}

bool VxDateWrite(const VxExecutionContext& context, VxDateTime date, VxDateForms forms, VxOwnedString& text)
{
    if (forms.first.kind == Seconds)
        return context.formatReal(static_cast<double>(VxDateToSeconds(date)), text);
    if (!VxDateUniversalToLocal(date))
        return false;
    if (forms.first.kind == DateItems && (forms.second.kind == Undefined || forms.second.kind == DateItems)) {
        VxDateItemsText room;
        return VxUtilStringFromTextSpan(VxDateFormatItems(date, room), text);
    }

    std::u16string units = formatIn(context, forms.first, date);
    if (forms.first.kind != InternetDate && forms.second.kind != DateItems && forms.second.kind != Undefined)
        units.append(u" ").append(formatIn(context, forms.second, date));
    return VxStringCreateWithText(VxTextView(std::u16string_view(units)), text.out());
}

bool VxDateConvert(const VxExecutionContext& context, VxValueRef value, VxDateForms from, VxDateForms to,
                   VxOwnedString& text)
{
    VxDateTime date;
    return VxDateParse(context, value, from, date) && VxDateWrite(context, date, to, text);
}
