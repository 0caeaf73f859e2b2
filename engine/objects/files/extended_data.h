// The extended data that any object may have: one record, whose tag tells which of its fields are present.

#pragma once

#include <cstdint>

class VxObject;

// A record names a whole font, so one that the object sets only in part needs extended data too.
bool VxObjectHasFontRecord(const VxObject& object);
bool VxObjectHasExtendedData(VxObject& object, uint32_t version);
