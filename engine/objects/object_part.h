// An object as a script refers to it. A control of a shared group is on many cards, and may have other text on each.

#pragma once

#include <cstdint>

class VxObject;

struct VxObjectPart {
    VxObject* object = nullptr;
    uint32_t part = 0; // The id of the card on which the object is seen; 0 is the current card.
};
