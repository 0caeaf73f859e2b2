// The tab stops of a field, and the text form of any list of them.

#include "engine/controls/field/field.h"
#include "engine/core/util/number_text.h"
#include "foundation/string.h"

namespace {

constexpr int32_t kSpacesPerTab = 8;
constexpr uint16_t kTabStopWithoutFont = 64;

} // namespace

std::span<const uint16_t> VxField::getTabStops() const
{
    if (!m_tabStops.empty())
        return m_tabStops;
    const int32_t stop = std::min(kSpacesPerTab * getSpaceWidth(), UINT16_MAX);
    m_defaultTabStop = stop > 0 ? uint16_t(stop) : kTabStopWithoutFont;
    return {&m_defaultTabStop, 1};
}

void VxField::setTabStops(std::vector<uint16_t> stops)
{
    m_tabStops = std::move(stops);
    setFlag(VxFieldFlags::HasTabStops, !m_tabStops.empty());
}

// Among stops, a value below the one before it is a width too.
bool VxField::parseTabList(VxStringRef text, VxTabListForm form, std::vector<uint16_t>& stops)
{
    const std::string native = VxStringConvertToNative(text);
    std::vector<uint16_t> parsed;
    for (VxTextSpan rest = native; !rest.empty();) {
        int32_t value;
        if (!VxUtilScanInteger(rest, {.delimiter = ',', .reals = true}, value) || value < 0)
            return false;
        const int64_t previous = parsed.empty() ? 0 : parsed.back();
        const int64_t stop = form == VxTabListForm::Widths || value < previous ? previous + value : value;
        if (stop > UINT16_MAX || parsed.size() == UINT16_MAX)
            return false;
        parsed.push_back(uint16_t(stop));
    }
    stops = std::move(parsed);
    return true;
}

VxOwnedString VxField::formatTabList(std::span<const uint16_t> stops, VxTabListForm form)
{
    std::string text;
    int32_t previous = 0;
    for (const uint16_t stop : stops) {
        text += (text.empty() ? "" : ",") + std::to_string(form == VxTabListForm::Widths ? stop - previous : stop);
        previous = stop;
    }
    return VxStringFromNative(text);
}
