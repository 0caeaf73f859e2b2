// How the links in a text look: their colours, before, while and after they are clicked, and whether they are
// underlined. A stack may set its own; otherwise the engine's settings hold.

#pragma once

#include "engine/core/settings/named_color.h"

struct VxLinkAttributes {
    VxNamedColor color;
    VxNamedColor hiliteColor;
    VxNamedColor visitedColor;
    bool underline = true;
};
