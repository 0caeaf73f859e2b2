// The tab stops of a field.

#include "engine/controls/field/field.h"

namespace {

// Gives the tab stops set on the field, or else one default stop of eight space widths, kept in
// the field because the returned span points at it.
constexpr int32_t kSpacesPerTab = 8;
constexpr uint16_t kTabStopWithoutFont = 64;

} // namespace

std::span<const uint16_t> VxField::getTabStops() const
{
    if (!m_tabStops.empty())
        return m_tabStops;
    // A space width of 5 gives 40.
    const int32_t stop = std::min(kSpacesPerTab * getSpaceWidth(), UINT16_MAX);
    m_defaultTabStop = stop > 0 ? uint16_t(stop) : kTabStopWithoutFont;
    return {&m_defaultTabStop, 1};
}

void VxField::setTabStops(std::vector<uint16_t> stops)
{
    m_tabStops = std::move(stops);
    setFlag(VxFieldFlags::HasTabStops, !m_tabStops.empty());
}
