// Before the Unicode formats an object's custom properties were stored in three places: the flat elements of the
// default set in its record, the nested elements of every set in the extended block, and after the record the names
// and flat elements of the other sets. These are the first two; VxObject::saveCustomPropertySets is the third.

#pragma once

#include "engine/system/streams/object_stream.h"

class VxObject;

[[nodiscard]] VxIOStatus VxObjectSaveLegacyDefaultCustomProperties(VxObject& object, VxFileHandle& file);
[[nodiscard]] VxIOStatus VxObjectLoadLegacyDefaultCustomProperties(VxObject& object, VxFileHandle& file);

bool VxObjectHasNestedCustomProperties(VxObject& object);
[[nodiscard]] VxIOStatus VxObjectSaveNestedCustomProperties(VxObject& object, VxObjectOutputStream& stream);
[[nodiscard]] VxIOStatus VxObjectLoadNestedCustomProperties(VxObject& object, VxObjectInputStream& stream);
