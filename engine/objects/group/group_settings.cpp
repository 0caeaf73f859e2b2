// What scripts set on a group that changes the room that it takes. Disabling, which the group hands on to its children
// and which reports no errors of theirs, is with the group's property rows in exec/properties/.

#include "engine/objects/group.h"

void VxGroup::SetShowBorder(bool show)
{
    VxControl::SetShowBorder(show);
    refit(false);
}

void VxGroup::SetBorderWidth(uint16_t width)
{
    VxControl::SetBorderWidth(width);
    refit(false);
}

void VxGroup::SetTextSize(uint16_t size)
{
    VxControl::SetTextSize(size);
    refit(false);
}

void VxGroup::SetTextHeight(uint16_t height)
{
    VxControl::SetTextHeight(height);
    updateScrollbars(false);
}
