// com.norvane.date. A date is the list of year, month, day, hour, minute, second and the zone's offset in seconds.

#include <chrono>
#include <ctime>

#include "vm/modules/support.h"

namespace {

// Takes the conversion as a parameter because localtime_r and gmtime_r share a signature and
// differ only in the zone they apply.
void getDate(std::tm* (*breakDown)(const std::time_t*, std::tm*), VxProperListRef& list)
{
    // The clock is read once, so the fields belong to the same instant even when a second or a
    // year is just ending.
    const std::time_t now = std::time(nullptr);
    std::tm date;
    // A failed conversion returns before list is touched.
    if (breakDown(&now, &date) == nullptr)
        return;

    // The list must hold a value before it can be edited, so it starts as the empty one.
    list = VxValueRetain(kVxEmptyProperList);
    VxModuleEdit(list, [&](VxProperListRef fields) {
        const auto push = [&](int32_t field) {
            VxOwnedNumber number;
            return VxNumberCreateWithInteger(field, number.out()) && VxProperListPushElementOntoBack(fields, number);
        };
        // The order of the pushes is the order scripts see. tm_year counts from 1900 and tm_mon
        // from 0, so 124 and 0 become 2024 and 1. tm_gmtoff is in seconds east of UTC, 3600 for
        // one hour ahead. The chain stops at the first push that fails.
        return push(date.tm_year + 1900) && push(date.tm_mon + 1) && push(date.tm_mday) && push(date.tm_hour) &&
               push(date.tm_min) && push(date.tm_sec) && push(static_cast<int32_t>(date.tm_gmtoff));
    });
}

} // namespace

VX_EXPORT void VxDateExecGetLocalDate(VxProperListRef& date)
{
    getDate(localtime_r, date);
}

VX_EXPORT void VxDateExecGetUniversalDate(VxProperListRef& date)
{
    getDate(gmtime_r, date);
}

VX_EXPORT void VxDateExecGetUniversalTime(double& seconds)
{
    // A duration in double keeps the fraction of a second, which the date lists drop. The count
    // runs from the start of 1970 in UTC.
    seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxDateExecGetLocalDate, "rDateTime", "LocalDate"),
    VX_FOREIGN(VxDateExecGetUniversalDate, "rDateTime", "UniversalDate"),
    VX_FOREIGN(VxDateExecGetUniversalTime, "rSeconds", "UniversalTime"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Date, .functions = kFunctions});

} // namespace
