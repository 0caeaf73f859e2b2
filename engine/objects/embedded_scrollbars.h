// The scrollbars that a group or a field carries along its edges. Each exists while its flag of the owner is set.

#pragma once

#include "engine/objects/control.h"

#include <cstdint>
#include <memory>

enum class VxScrollAxis : uint8_t { Horizontal, Vertical };

struct VxEmbeddedScrollbars {
    static constexpr uint16_t kDefaultWidth = 20;

    static constexpr uint32_t flagOf(VxScrollAxis axis)
    {
        return axis == VxScrollAxis::Horizontal ? VxControlFlags::HorizontalScrollbar
                                                : VxControlFlags::VerticalScrollbar;
    }

    std::unique_ptr<VxControl>& along(VxScrollAxis axis)
    {
        return axis == VxScrollAxis::Horizontal ? horizontal : vertical;
    }

    // Takes a scrollbar that was made, copied or read. It is silent, and disabled when the owner is.
    void embed(VxControl& owner, VxScrollAxis axis, std::unique_ptr<VxControl> scrollbar);
    void copyFrom(VxControl& owner, const VxEmbeddedScrollbars& source);
    // Makes or destroys the scrollbar, as the owner's flag now says.
    void followFlag(VxControl& owner, VxScrollAxis axis);
    // The scrollbars become as threeD, opaque and disabled as the owner.
    void copyFlags(const VxControl& owner);
    // Opening takes the width from the scrollbars.
    void open();
    void close();

    std::unique_ptr<VxControl> horizontal;
    std::unique_ptr<VxControl> vertical;
    uint16_t width = kDefaultWidth;
};
