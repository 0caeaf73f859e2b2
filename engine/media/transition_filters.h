// Transition filters as visual effects. A name that is no effect word may name one of the graphics library's
// transition filters; the effect's arguments set its inputs, matched by name without regard to case, and each frame
// is the filter's picture at the share of the effect's time that has passed.

#pragma once

#include <string_view>
#include <vector>

class VxPlatformSurface;
struct VxVisualEffectArgument;
struct VxVisualEffectFrame;

// False, with nothing begun, when no filter has that name or an argument sets none of its inputs or has a value that
// the input cannot take. One filter runs at a time.
[[nodiscard]] bool VxTransitionFilterBegin(std::string_view name, const std::vector<VxVisualEffectArgument>& arguments);
// False when no filter has begun or the frame's pictures cannot be read.
bool VxTransitionFilterDrawFrame(const VxPlatformSurface& surface, const VxVisualEffectFrame& frame);
void VxTransitionFilterEnd();
