// Where the controls of an open card lie, so that drawing a small part of the card visits only the controls that may
// touch that part, however many the card shows.
//
// The card's area is cut into square cells, and each control on the card (a group with all it holds) is listed in
// every cell that its draw bounds meet; bounds beyond the area fall into the cells at its edge, so no rectangle is
// missed. Controls are kept bottom first, as the card's references list them, and a lookup gives them in that order.
//
// The card keeps the index only while it matches its references: it tells the index of every control that it adds or
// takes away, and drops it after any other change of its references, after the stack removes any control, and when
// the whole window is to be redrawn. A control tells the card whenever its draw bounds may have changed, which every
// such change does already for its redraw; the new bounds are read at the next lookup.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/objects/object_globals.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class VxControl;

class VxCardSpatialIndex {
public:
    // Over the controls of a card whose area is `area`, bottom first. Each control appears once.
    VxCardSpatialIndex(std::span<VxControl* const> controls, const VxRectangle& area);

    // Whether any card holds an index: where none does, a change of bounds has nobody to tell.
    static bool anyExists() { return Vxobjectmodel.cardSpatialIndexes != 0; }

    size_t size() const { return m_entries.size(); }
    bool contains(const VxControl& control) const { return m_positions.contains(&control); }

    // The controls whose draw bounds meet the rectangle, bottom first.
    std::vector<VxControl*> find(const VxRectangle& rect);

    // After the card put the control at this place of its references.
    void insert(size_t position, VxControl& control);
    // After the card took the control away.
    void remove(const VxControl& control);
    // The control's draw bounds are read again before the next lookup. Nothing for a control that is not here.
    void noteBoundsChanged(const VxControl& control);

private:
    struct Entry {
        VxControl* control;
        VxRectangle bounds;
        bool isStale;
    };
    // Counts the indexes that exist, copies included.
    struct Census {
        Census();
        Census(const Census&);
        Census& operator=(const Census&) = default;
        ~Census();
    };
    struct CellRange {
        uint32_t firstColumn, lastColumn, firstRow, lastRow;
    };

    CellRange cellsOf(const VxRectangle& rect) const;
    std::vector<uint32_t>& cell(uint32_t column, uint32_t row) { return m_cells[row * m_columns + column]; }
    void enter(uint32_t position);
    void leave(uint32_t position);
    // Lists every entry afresh, after positions moved.
    void reindex();
    void refreshStale();

    Census m_census;
    std::vector<Entry> m_entries;
    std::unordered_map<const VxControl*, uint32_t> m_positions;
    std::vector<uint32_t> m_stale;
    VxRectangle m_area;
    uint32_t m_columns;
    uint32_t m_rows;
    // Each cell lists positions of entries, in no order.
    std::vector<std::vector<uint32_t>> m_cells;
    // Marks the entries that a lookup has already met.
    std::vector<uint32_t> m_seen;
    uint32_t m_lookups = 0;
};
