// The text form of a list of tab stops.

#include "engine/text/tab_lists.h"

#include "engine/core/util/number_text.h"
#include "foundation/string.h"

#include <string>

// Among stops, a value below the one before it is a width too.
bool VxTextParseTabList(VxStringRef text, VxTabListForm form, std::vector<uint16_t>& stops)
{
    const std::string native = VxStringConvertToNative(text);
    std::vector<uint16_t> parsed;
    // Each scan is expected to move rest past one number and its comma; empty text gives an empty
    // list and succeeds.
    for (VxTextSpan rest = native; !rest.empty();) {
        int32_t value;
        if (!VxUtilScanInteger(rest, {.delimiter = ',', .reals = true}, value) || value < 0)
            return false;
        const int64_t previous = parsed.empty() ? 0 : parsed.back();
        // As stops, 100,200,50 gives 100, 200, 250, because 50 is below 200. As widths, 100,50
        // gives 100, 150. The sum is 64 bits wide, so a large value cannot overflow before the
        // check.
        const int64_t stop = form == VxTabListForm::Widths || value < previous ? previous + value : value;
        if (stop > UINT16_MAX || parsed.size() == UINT16_MAX)
            return false;
        parsed.push_back(uint16_t(stop));
    }
    // Assigned only after the whole text has parsed, which keeps the caller's list intact on
    // failure.
    stops = std::move(parsed);
    return true;
}

VxOwnedString VxTextFormatTabList(std::span<const uint16_t> stops, VxTabListForm form)
{
    std::string text;
    int32_t previous = 0;
    for (const uint16_t stop : stops) {
        // Stops 100, 150, 250 come out as 100,50,100 in the form of widths.
        text += (text.empty() ? "" : ",") + std::to_string(form == VxTabListForm::Widths ? stop - previous : stop);
        previous = stop;
    }
    return VxStringFromNative(text);
}
