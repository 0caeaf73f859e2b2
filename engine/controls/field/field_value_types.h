// Value types that the properties of a whole field and of its paragraphs share.

#pragma once

#include "engine/core/values/type_infos.h"
#include "engine/text/text_types.h"

#include <vector>

// "left", "center" or "right" for each tab stop, between commas.
extern const VxExecCustomTypeInfo<std::vector<VxTabAlign>> kVxTabAlignmentsType;
