// Transition filters: each frame is made afresh from the picture before, the picture after and a time from 0 to 1.
// At time 0 a frame is exactly the picture before and at 1 exactly the picture after, whatever the inputs.
//
// A filter is found by its name and has inputs of four kinds, each with a default. Positions are in pixels of the
// pictures with the origin at their bottom left and y upwards, as are the images given as inputs; angles are in
// radians counterclockwise from the right. An extent (x, y, width, height) or a centre left empty stands for the whole
// picture or its middle.

#pragma once

#include "graphics/image.h"
#include "graphics/paint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

enum class VxGTransitionInputType : uint8_t { Number = 1, Color = 3, Vector = 4, Image = 5 };

// Premultiplied 0xAARRGGBB words, row 0 at the top.
struct VxGTransitionImage {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

struct VxGTransitionValue {
    VxGTransitionInputType type = VxGTransitionInputType::Number;
    double number = 0;
    VxGColor color = 0;
    std::array<double, 4> vector{}; // Elements past the count are 0.
    uint8_t count = 0;
    std::shared_ptr<const VxGTransitionImage> image; // Null for none.
};

// An input's default, which has no image.
struct VxGTransitionInitial {
    VxGTransitionInputType type = VxGTransitionInputType::Number;
    double number = 0;
    VxGColor color = 0;
    std::array<double, 4> vector{};
    uint8_t count = 0;
};

struct VxGTransitionInput {
    std::string_view name; // As the arguments of a visual effect give it, matched without regard to case.
    VxGTransitionInitial initial;
};

struct VxGTransitionFilter;

// Null when no filter has exactly that name.
const VxGTransitionFilter* VxGTransitionFind(std::string_view name);
std::span<const VxGTransitionInput> VxGTransitionGetInputs(const VxGTransitionFilter& filter);
// Every filter's name, sorted.
std::vector<std::string_view> VxGTransitionNames();

// The inputs' values, in the order of the filter's inputs, starting from their defaults.
std::vector<VxGTransitionValue> VxGTransitionDefaults(const VxGTransitionFilter& filter);

// Draws the frame at the time into the destination, which has the pictures' size; the result is opaque. False when
// the sizes differ or a raster has no pixels.
[[nodiscard]] bool VxGTransitionRender(const VxGTransitionFilter& filter, std::span<const VxGTransitionValue> values,
                                       const VxGRaster& before, const VxGRaster& after, float time,
                                       const VxGRaster& destination);
