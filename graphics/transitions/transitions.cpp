/*
 * Keeps the table of filters, looks them up by name, supplies their default input values and
 * renders single frames. A caller finds a filter, takes its defaults, changes what it wants and
 * passes the list to VxGTransitionRender. That list must stay in the order of the filter's inputs,
 * since frames read values by index.
 */
#include "graphics/transitions.h"

#include "graphics/transitions/transition_frame.h"

#include <algorithm>
#include <utility>

namespace {

// Lookup and the list of names both work from this table, so a filter left out of it cannot be
// found by name.
constexpr const VxGTransitionFilter* kFilters[] = {
    &kVxGAccordionFoldTransition,
    &kVxGBarsSwipeTransition,
    &kVxGCopyMachineTransition,
    &kVxGDisintegrateWithMaskTransition,
    &kVxGDissolveTransition,
    &kVxGFlashTransition,
    &kVxGModTransition,
    &kVxGPageCurlTransition,
    &kVxGPageCurlWithShadowTransition,
    &kVxGRippleTransition,
    &kVxGSwipeTransition,
};

bool sameSize(const VxGRaster& a, const VxGRaster& b)
{
    return a.width == b.width && a.height == b.height && a.pixels != nullptr && b.pixels != nullptr;
}

// The first and last frames are the pictures themselves, without a filter's rounding.
void copyOpaque(const VxGRaster& source, const VxGRaster& destination)
{
    // Row 0 is read at y = height - 0.5, which pixelAt flips back to row 0, so the picture stays
    // upright.
    const VxGTransitionPicture picture = VxGTransitionPicture::of(source);
    for (uint32_t row = 0; row < destination.height; ++row) {
        uint32_t* out = destination.row(row);
        const double y = destination.height - row - 0.5;
        for (uint32_t column = 0; column < destination.width; ++column)
            out[column] = picture.opaqueAt({column + 0.5, y});
    }
}

} // namespace

const VxGTransitionFilter* VxGTransitionFind(std::string_view name)
{
    // The match is exact, including case. The search yields an iterator to a table entry, hence
    // the dereference below.
    const auto found = std::ranges::find(kFilters, name, &VxGTransitionFilter::name);
    return found == std::end(kFilters) ? nullptr : *found;
}

std::span<const VxGTransitionInput> VxGTransitionGetInputs(const VxGTransitionFilter& filter)
{
    return filter.inputs;
}

std::vector<std::string_view> VxGTransitionNames()
{
    std::vector<std::string_view> names;
    for (const VxGTransitionFilter* filter : kFilters)
        names.push_back(filter->name);
    std::ranges::sort(names);
    return names;
}

std::vector<VxGTransitionValue> VxGTransitionDefaults(const VxGTransitionFilter& filter)
{
    std::vector<VxGTransitionValue> values;
    for (const VxGTransitionInput& input : filter.inputs) {
        VxGTransitionValue value;
        value.type = input.initial.type;
        value.number = input.initial.number;
        value.color = input.initial.color;
        value.vector = input.initial.vector;
        value.count = input.initial.count;
        values.push_back(std::move(value));
    }
    return values;
}

bool VxGTransitionRender(const VxGTransitionFilter& filter, std::span<const VxGTransitionValue> values,
                         const VxGRaster& before, const VxGRaster& after, float time, const VxGRaster& destination)
{
    // Only the number of values is checked here, not their types or order.
    if (!sameSize(before, destination) || !sameSize(after, destination) || values.size() != filter.inputs.size())
        return false;
    // Written as a negation so that a time that is not a number shows the first picture too.
    // Filters therefore only ever draw with a time strictly between 0 and 1.
    if (!(time > 0))
        copyOpaque(before, destination);
    else if (time >= 1)
        copyOpaque(after, destination);
    else
        filter.draw(VxGTransitionFrame(values, before, after, time, destination));
    return true;
}
