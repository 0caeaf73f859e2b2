// The rows that cards and groups have alike, for the class given.

#pragma once

#include "engine/core/properties/property_table.h"
#include "engine/core/util/geometry.h"

// Supplies the formatted-rectangle and ShowPict rows for a container class, which must offer
// getFormattedRect; the four single-number getters each ask for the rectangle afresh.
template<typename Container>
struct VxContainerRows {
    static VxRectangle getRect(Container& container) { return container.getFormattedRect(); }
    static int32_t getLeft(Container& container) { return getRect(container).x; }
    static int32_t getTop(Container& container) { return getRect(container).y; }
    static int32_t getWidth(Container& container) { return getRect(container).width; }
    static int32_t getHeight(Container& container) { return getRect(container).height; }

    // There is no picture to hide.
    static bool getShowPict() { return true; }
    // The value is dropped without an error, so a script may set this to false and still reads
    // true afterwards.
    static void setShowPict(bool) {}

    // The table is a static member, so each container class gets its own copy, with getters bound
    // to that class.
    static constexpr VxPropertyInfo kRows[] = {
        property<&getRect>(VxPropertyId::FormattedRect),
        property<&getLeft>(VxPropertyId::FormattedLeft),
        property<&getTop>(VxPropertyId::FormattedTop),
        property<&getWidth>(VxPropertyId::FormattedWidth),
        property<&getHeight>(VxPropertyId::FormattedHeight),
        property<&getShowPict, &setShowPict>(VxPropertyId::ShowPict),
    };
};
