// Where one rectangle goes in relation to another: a window beside a button, a new control on its card.

#pragma once

#include <cstdint>

enum class VxPlacement : uint8_t {
    None = 0,
    LeftOf = 1,
    AlignLeft = 2,
    Center = 3,
    AlignRight = 4,
    RightOf = 5,
    Above = 6,
    AlignTop = 7,
    Middle = 8,
    AlignBottom = 9,
    Below = 10,
    Offset = 11, // Down and to the right of where it is, as a duplicate is.
};
