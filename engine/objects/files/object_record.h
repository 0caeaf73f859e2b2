// What the records of all classes share. The common record itself is VxObject::save and VxObject::load.

#pragma once

#include "engine/core/settings/named_color.h"
#include "engine/core/util/geometry.h"
#include "engine/system/streams/record_tags.h"

// Before inks and blend levels were apart, this bit of an image's ink said that the rest was a level.
constexpr uint8_t kVxInkIsBlendLevel = 0x80;

// Added to every position that is written, so that the content of a scrolled group is stored unscrolled.
inline VxPoint Vxsaveorigin{};

[[nodiscard]] VxIOStatus VxIoReadRectangle(VxFileHandle& file, VxRectangle& rect);
// Moved by the save origin.
[[nodiscard]] VxIOStatus VxIoWriteRectangle(VxFileHandle& file, const VxRectangle& rect);

[[nodiscard]] VxIOStatus VxIoReadNamedColor(VxFileHandle& file, VxNamedColor& color, uint32_t version);
[[nodiscard]] VxIOStatus VxIoWriteNamedColor(VxFileHandle& file, const VxNamedColor& color, uint32_t version);

// Text for people to read, such as a title. It became UTF-8 one format before other strings did.
[[nodiscard]] VxIOStatus VxIoReadCaption(VxFileHandle& file, VxOwnedString& text, uint32_t version);
[[nodiscard]] VxIOStatus VxIoWriteCaption(VxFileHandle& file, VxStringRef text, uint32_t version);
