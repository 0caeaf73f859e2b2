// Tab stops and tab alignments as fields and paragraphs store them: a 16-bit count, and then each one.

#pragma once

#include "engine/system/streams/stream_io.h"
#include "engine/text/text_types.h"

#include <span>
#include <vector>

[[nodiscard]] VxIOStatus VxIoWriteTabStops(VxFileHandle& file, std::span<const uint16_t> stops);
[[nodiscard]] VxIOStatus VxIoReadTabStops(VxFileHandle& file, std::vector<uint16_t>& stops);
[[nodiscard]] VxIOStatus VxIoWriteTabAlignments(VxFileHandle& file, std::span<const VxTabAlign> alignments);
// An unknown alignment reads as left.
[[nodiscard]] VxIOStatus VxIoReadTabAlignments(VxFileHandle& file, std::vector<VxTabAlign>& alignments);
