// The patterns that objects draw with, made from image controls. An image's pattern is made once and shared by all
// who hold it; it goes when the last of them lets go, or when the image is deleted.

#pragma once

#include <cstdint>
#include <memory>

class VxObject;
class VxPattern;

// The pattern of the image that the owner knows by this id, or null.
std::shared_ptr<VxPattern> VxPatternListAcquire(uint32_t imageId, VxObject& owner);
