#include "engine/media/transition_filters.h"

#include "engine/controls/image/image.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/util/color.h"
#include "engine/core/util/number_text.h"
#include "engine/drawing/platform_surface.h"
#include "engine/media/visual_effect_frames.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "graphics/image.h"
#include "graphics/transitions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

// The filter that has begun, with its inputs' values, and the frame that it draws into.
struct VxRunningFilter {
    const VxGTransitionFilter* filter = nullptr;
    std::vector<VxGTransitionValue> values;
    std::vector<uint32_t> pixels;
};
std::optional<VxRunningFilter> running;

constexpr size_t kMostVectorElements = 4;
constexpr std::string_view kIdPrefix = "id ";

// "nan", "inf" and numbers too large for a double give no place, size or angle that a filter can draw with.
bool toNumber(const std::string& text, double& number)
{
    const VxOwnedString value = VxStringFromUTF8(text);
    return value && VxUtilStringToDouble(value, number) && std::isfinite(number);
}

// Up to four numbers between commas; what follows a fourth comma is left out.
bool toVector(const std::string& text, VxGTransitionValue& value)
{
    value.vector = {};
    value.count = 0;
    size_t start = 0;
    while (value.count < kMostVectorElements) {
        const size_t comma = text.find(',', start);
        if (!toNumber(text.substr(start, comma - start), value.vector[value.count]))
            return false;
        ++value.count;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

bool toColor(VxStringRef text, VxGTransitionValue& value)
{
    VxColor color;
    if (!Vxscreen || !Vxscreen->parseColor(text, color))
        return false;
    // The high byte of each component, always opaque.
    value.color = VxColorFromComponents(color.red, color.green, color.blue).pixel;
    return true;
}

// An image object of the default stack, by "id" and a number or by its name.
VxImage* findImage(VxStringRef text)
{
    if (Vxdefaultstack == nullptr)
        return nullptr;
    if (VxStringBeginsWithCString(text, kIdPrefix, VxStringOptions::Caseless)) {
        uint32_t id = 0;
        const VxOwnedString rest = VxStringFromUTF8(VxStringConvertToUTF8(text).substr(kIdPrefix.size()));
        return rest && VxUtilStringToUInt32(rest, id)
                   ? VxImage::from(Vxdefaultstack->getObjectById(VxObjectType::Image, id))
                   : nullptr;
    }
    VxOwnedName name;
    return VxNameCreate(text, name.out()) ? VxImage::from(Vxdefaultstack->getObjectByName(VxObjectType::Image, name))
                                          : nullptr;
}

// The image's pixels at the size of its rectangle; clear where it has none.
bool toImage(VxStringRef text, VxGTransitionValue& value)
{
    VxImage* image = findImage(text);
    if (image == nullptr)
        return false;
    auto pixels = std::make_shared<VxGTransitionImage>();
    pixels->width = image->getRect().width;
    pixels->height = image->getRect().height;
    pixels->pixels.assign(size_t{pixels->width} * pixels->height, 0);
    if (const VxSharedBitmap bitmap = image->lockBitmap(true, VxImageSize{pixels->width, pixels->height});
        bitmap && bitmap->width == pixels->width && bitmap->height == pixels->height)
        std::ranges::copy(bitmap->pixels(), pixels->pixels.begin());
    value.image = std::move(pixels);
    return true;
}

bool convert(VxStringRef text, VxGTransitionValue& value)
{
    const std::string utf8 = VxStringConvertToUTF8(text);
    switch (value.type) {
    case VxGTransitionInputType::Number: return toNumber(utf8, value.number);
    case VxGTransitionInputType::Color: return toColor(text, value);
    case VxGTransitionInputType::Vector: return toVector(utf8, value);
    case VxGTransitionInputType::Image: return toImage(text, value);
    }
    return false;
}

} // namespace

bool VxTransitionFilterBegin(std::string_view name, const std::vector<VxVisualEffectArgument>& arguments)
{
    running.reset();
    const VxGTransitionFilter* filter = VxGTransitionFind(name);
    if (filter == nullptr)
        return false;
    std::vector<VxGTransitionValue> values = VxGTransitionDefaults(*filter);
    const std::span<const VxGTransitionInput> inputs = VxGTransitionGetInputs(*filter);
    // Each input takes the first argument of its name. Every argument has to be taken, so one that names no input,
    // names one twice, or has a value that its input cannot take, makes the filter refuse.
    size_t taken = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto argument = std::ranges::find_if(arguments, [&](const VxVisualEffectArgument& candidate) {
            return candidate.key &&
                   VxStringIsEqualToCString(candidate.key, inputs[i].name, VxStringOptions::CaselessNormalized);
        });
        if (argument == arguments.end())
            continue;
        if (!argument->value || !convert(argument->value, values[i]))
            return false;
        ++taken;
    }
    if (taken < arguments.size())
        return false;
    running = VxRunningFilter{filter, std::move(values), {}};
    return true;
}

bool VxTransitionFilterDrawFrame(const VxPlatformSurface& surface, const VxVisualEffectFrame& frame)
{
    VxGRaster before, after;
    if (!running || !VxGImageGetRaster(frame.before, before) || !VxGImageGetRaster(frame.after, after))
        return false;
    const uint32_t width = frame.width, height = frame.height;
    running->pixels.resize(size_t{width} * height);
    const VxGRaster destination{VxGRasterFormat::Opaque, width, height, width * 4, running->pixels.data()};
    const float time = static_cast<float>(frame.elapsed) / static_cast<float>(std::max<uint32_t>(frame.duration, 1));
    VxGOwnedImage picture;
    if (!VxGTransitionRender(*running->filter, running->values, before, after, time, destination) ||
        !VxGImageCreateWithRasterNoCopy(destination, picture))
        return false;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    return surface.composite({static_cast<float>(frame.x), static_cast<float>(frame.y), w, h}, picture, {0, 0, w, h}, 1,
                             VxGBlendMode::Copy);
}

void VxTransitionFilterEnd()
{
    running.reset();
}
