// How the links in a stack's fields look.

#pragma once

#include "engine/core/settings/appearance.h"
#include "engine/objects/stack/stack.h"

// The stack's own settings, or else the engine's.
inline VxLinkAttributes VxStackGetLinkAttributes(VxStack& stack)
{
    return stack.linkAttributes().value_or(
        VxLinkAttributes{Vxlinkcolor, Vxlinkhilitecolor, Vxlinkvisitedcolor, Vxunderlinelinks});
}
