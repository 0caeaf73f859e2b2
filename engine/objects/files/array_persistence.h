// The two forms in which arrays were stored before there were typed values. Both hold native text only.
//
// The readers add to the mutable array that they are given.

#pragma once

#include "engine/system/streams/object_stream.h"

// The older form: a flat table of texts. Elements that are arrays are left out, and keys are cut at 254 characters.
[[nodiscard]] VxIOStatus VxUtilArraySaveLegacy(VxArrayRef array, VxFileHandle& file);
[[nodiscard]] VxIOStatus VxUtilArrayLoadLegacy(VxArrayRef array, VxFileHandle& file);

// The form with numbers and nesting. With `nestedOnly` it holds just what the older form leaves out.
[[nodiscard]] VxIOStatus VxUtilArraySave(VxArrayRef array, bool nestedOnly, VxObjectOutputStream& stream);
[[nodiscard]] VxIOStatus VxUtilArrayLoad(VxArrayRef array, VxObjectInputStream& stream);
