/*
 * Finds controls by area through a grid whose cells hold positions in m_entries, the list of
 * controls from bottom to top. A lookup first refreshes stale bounds, then gathers positions from
 * the cells that the rectangle meets, and sorts them to restore the layer order. An entry's stored
 * bounds must stay those it was entered under, since leave() works out from them which cells to
 * clear. Any change that shifts positions makes every cell wrong, so it ends in reindex(); only a
 * change at the top is done in place.
 */
#include "engine/objects/card/card_spatial_index.h"

#include "engine/objects/control.h"

#include <algorithm>

namespace {

constexpr int32_t kCellSide = 64;
// More cells than this on a side would cost more to fill than they save.
constexpr int32_t kMaxCellsPerSide = 128;

uint32_t cellsAlong(uint16_t length)
{
    // Rounds up: a length of 400 gives 463 / 64 = 7 cells, 0 still gives 1, and 10000 gives 157,
    // cut to 128, so that the cells of a large card are wider than kCellSide.
    return static_cast<uint32_t>(std::clamp((int32_t{length} + kCellSide - 1) / kCellSide, 1, kMaxCellsPerSide));
}

// The cell of a coordinate along one side, those beyond it counting as its first or last.
uint32_t cellAt(int32_t coordinate, int32_t origin, uint16_t length, uint32_t cells)
{
    // In 64 bits, as neither the difference nor the product below need fit in 32. With length 400
    // and 7 cells, offset 100 gives 700 / 400 = cell 1, and offset 1000 gives 17, held to cell 6.
    const int64_t offset = int64_t{coordinate} - origin;
    if (offset <= 0 || length == 0)
        return 0;
    return static_cast<uint32_t>(std::min<int64_t>(offset * cells / length, cells - 1));
}

} // namespace

VxCardSpatialIndex::Census::Census()
{
    ++Vxobjectmodel.cardSpatialIndexes;
}

// A copied index runs the destructor too. Were the copy not counted, the count could reach zero
// while an index still exists, and anyExists() would deny it.
VxCardSpatialIndex::Census::Census(const Census&)
{
    ++Vxobjectmodel.cardSpatialIndexes;
}

VxCardSpatialIndex::Census::~Census()
{
    --Vxobjectmodel.cardSpatialIndexes;
}

VxCardSpatialIndex::VxCardSpatialIndex(std::span<VxControl* const> controls, const VxRectangle& area)
    : m_area(area), m_columns(cellsAlong(area.width)), m_rows(cellsAlong(area.height))
{
    m_entries.reserve(controls.size());
    for (VxControl* control : controls)
        m_entries.push_back({control, control->getDrawBounds(), false});
    reindex();
}

VxCardSpatialIndex::CellRange VxCardSpatialIndex::cellsOf(const VxRectangle& rect) const
{
    // The far edges are exclusive, hence the - 1: on a side of 128 with 2 cells, a control from 0
    // to 64 ends at 63 and stays in cell 0.
    return {
        cellAt(rect.x, m_area.x, m_area.width, m_columns), cellAt(rect.right() - 1, m_area.x, m_area.width, m_columns),
        cellAt(rect.y, m_area.y, m_area.height, m_rows), cellAt(rect.bottom() - 1, m_area.y, m_area.height, m_rows)};
}

void VxCardSpatialIndex::enter(uint32_t position)
{
    const VxRectangle& bounds = m_entries[position].bounds;
    // Empty bounds meet nothing, and what has them draws nothing.
    if (bounds.isEmpty())
        return;
    const CellRange range = cellsOf(bounds);
    for (uint32_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (uint32_t column = range.firstColumn; column <= range.lastColumn; ++column)
            cell(column, row).push_back(position);
    }
}

void VxCardSpatialIndex::leave(uint32_t position)
{
    const VxRectangle& bounds = m_entries[position].bounds;
    if (bounds.isEmpty())
        return;
    const CellRange range = cellsOf(bounds);
    for (uint32_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (uint32_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            std::vector<uint32_t>& positions = cell(column, row);
            const auto found = std::find(positions.begin(), positions.end(), position);
            // The last position fills the gap, which is cheap and allowed because find() sorts
            // what it gathers.
            if (found != positions.end()) {
                *found = positions.back();
                positions.pop_back();
            }
        }
    }
}

void VxCardSpatialIndex::reindex()
{
    m_cells.assign(size_t{m_columns} * m_rows, {});
    m_positions.clear();
    // The listed positions may no longer be right. The isStale flags moved along with their
    // entries, so the loop below reads those bounds afresh instead.
    m_stale.clear();
    m_seen.assign(m_entries.size(), 0);
    m_lookups = 0;
    for (uint32_t position = 0; position < m_entries.size(); ++position) {
        Entry& entry = m_entries[position];
        m_positions.emplace(entry.control, position);
        if (entry.isStale) {
            entry.isStale = false;
            entry.bounds = entry.control->getDrawBounds();
        }
        enter(position);
    }
}

void VxCardSpatialIndex::refreshStale()
{
    for (const uint32_t position : m_stale) {
        Entry& entry = m_entries[position];
        entry.isStale = false;
        const VxRectangle bounds = entry.control->getDrawBounds();
        if (bounds == entry.bounds)
            continue;
        // Has to come before the new bounds are stored, or the old cells would keep the position.
        leave(position);
        entry.bounds = bounds;
        enter(position);
    }
    m_stale.clear();
}

std::vector<VxControl*> VxCardSpatialIndex::find(const VxRectangle& rect)
{
    refreshStale();
    std::vector<VxControl*> found;
    if (rect.isEmpty())
        return found;
    const CellRange range = cellsOf(rect);
    // The rectangle meets every cell, so one pass over the entries does: it needs no marks and
    // gives the layer order without sorting.
    if (range.firstColumn == 0 && range.firstRow == 0 && range.lastColumn == m_columns - 1 &&
        range.lastRow == m_rows - 1) {
        for (const Entry& entry : m_entries) {
            if (!VxUtilRectIntersect(entry.bounds, rect).isEmpty())
                found.push_back(entry.control);
        }
        return found;
    }

    // Each lookup has its own number, which spares clearing m_seen every time. When the count
    // wraps to 0, old marks could pass for new ones, so they are cleared and counting restarts at
    // 1.
    if (++m_lookups == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_lookups = 1;
    }
    std::vector<uint32_t> positions;
    for (uint32_t row = range.firstRow; row <= range.lastRow; ++row) {
        for (uint32_t column = range.firstColumn; column <= range.lastColumn; ++column) {
            for (const uint32_t position : cell(column, row)) {
                // A control that lies in four cells is tested only at the first. The test is
                // needed because sharing a cell does not mean touching the rectangle.
                if (std::exchange(m_seen[position], m_lookups) != m_lookups &&
                    !VxUtilRectIntersect(m_entries[position].bounds, rect).isEmpty())
                    positions.push_back(position);
            }
        }
    }
    std::sort(positions.begin(), positions.end());
    found.reserve(positions.size());
    for (const uint32_t position : positions)
        found.push_back(m_entries[position].control);
    return found;
}

void VxCardSpatialIndex::insert(size_t position, VxControl& control)
{
    position = std::min(position, m_entries.size());
    if (m_positions.contains(&control)) {
        remove(control);
        // The list is one shorter now, so a place at its old end would lie beyond it.
        position = std::min(position, m_entries.size());
    }
    m_entries.insert(m_entries.begin() + static_cast<ptrdiff_t>(position), {&control, control.getDrawBounds(), false});
    // Inserted at 1 among three, the control pushes positions 1 and 2 to 2 and 3, which the cells
    // and m_positions do not know.
    if (position + 1 < m_entries.size()) {
        reindex();
        return;
    }
    // On top, as new controls go: nothing else moves.
    const auto top = static_cast<uint32_t>(position);
    m_positions.emplace(&control, top);
    m_seen.push_back(0);
    enter(top);
}

void VxCardSpatialIndex::remove(const VxControl& control)
{
    const auto found = m_positions.find(&control);
    if (found == m_positions.end())
        return;
    const uint32_t position = found->second;
    const bool isTop = position + 1 == m_entries.size();
    // A stale top entry goes the long way, since m_stale still lists its position, which would
    // then lie past the end.
    if (isTop && !m_entries[position].isStale) {
        leave(position);
        m_positions.erase(found);
        m_entries.pop_back();
        m_seen.pop_back();
        return;
    }
    m_entries.erase(m_entries.begin() + position);
    reindex();
}

void VxCardSpatialIndex::noteBoundsChanged(const VxControl& control)
{
    const auto found = m_positions.find(&control);
    if (found == m_positions.end())
        return;
    Entry& entry = m_entries[found->second];
    // The flag keeps a position from being listed twice, however often the control changes between
    // lookups.
    if (!std::exchange(entry.isStale, true))
        m_stale.push_back(found->second);
}
