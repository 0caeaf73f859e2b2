// How the content of a stack gets into its window: scaled, fitted to the display, or through a cache of tiles.

#include "engine/core/exec_errors.h"
#include "engine/core/properties/property_table.h"
#include "engine/exec/context.h"
#include "engine/objects/stack/stack.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace VxExecErrors {
constexpr VxExecError BadTileSize{744};
constexpr VxExecError UnsupportedCompositor{746};
constexpr VxExecError BadScaleFactor{802};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;

constexpr uint32_t kDefaultTileSize = 32;
// Together with the test for a power of two, these bounds leave 16, 32, 64, 128 and 256.
constexpr uint32_t kSmallestTileSize = 16;
constexpr uint32_t kLargestTileSize = 256;
constexpr uint32_t kDefaultCacheLimit = 4 << 20;
// Eight times the default: 33554432 against 4194304. Which one a new compositor gets depends on
// the property that turned it on.
constexpr uint32_t kAcceleratedCacheLimit = 32 << 20;

constexpr VxExecEnumElement kFullscreenModes[] = {
    {"", VxFullscreenMode::Resize},
    {"exactfit", VxFullscreenMode::ExactFit},
    {"letterbox", VxFullscreenMode::Letterbox},
    {"noborder", VxFullscreenMode::NoBorder},
    {"noscale", VxFullscreenMode::NoScale},
    {"showAll", VxFullscreenMode::ShowAll},
};
constexpr VxExecEnumTypeInfo kFullscreenModeType{kFullscreenModes};

constexpr VxExecEnumElement kCompositors[] = {
    {"", VxCompositorType::None},
    {"none", VxCompositorType::None, true},
    {"Software", VxCompositorType::Software},
    {"CoreGraphics", VxCompositorType::CoreGraphics},
    {"opengl", VxCompositorType::OpenGL},
    {"Static OpenGL", VxCompositorType::StaticOpenGL},
    {"Dynamic OpenGL", VxCompositorType::DynamicOpenGL},
};
constexpr VxExecEnumTypeInfo kCompositorType{kCompositors};

VxFullscreenMode getFullscreenMode(const VxStack& stack)
{
    return stack.windowSettings().fullscreenMode;
}

void setFullscreenMode(VxStack& stack, VxFullscreenMode mode)
{
    // The exchange stores the new mode and hands back the old one, so setting the same mode again
    // does not refresh the view.
    if (std::exchange(stack.windowSettings().fullscreenMode, mode) != mode)
        stack.viewSettingsChanged();
}

double getScaleFactor(const VxStack& stack)
{
    // Kept as a float, so a factor set to 0.1 reads back as about 0.1000000015.
    return stack.windowSettings().scaleFactor;
}

void setScaleFactor(Context& context, VxStack& stack, double wanted)
{
    using Limits = std::numeric_limits<float>;
    // Written as a negation so that NaN is refused too; a test for wanted <= 0 would let it
    // through.
    if (!(wanted > 0))
        return context.throwError(VxExecErrors::BadScaleFactor);
    // Clamped before the cast, as a double beyond the range of float has no defined conversion.
    // 1e300 becomes about 3.4e38, and 1e-50 becomes about 1.18e-38 where a plain cast would round
    // it to 0.
    const auto factor = static_cast<float>(std::clamp<double>(wanted, Limits::min(), Limits::max()));
    // Compared as floats, after the rounding, so two doubles that round to the same float count as
    // no change.
    if (std::exchange(stack.windowSettings().scaleFactor, factor) != factor)
        stack.viewSettingsChanged();
}

bool getAccelerated(const VxStack& stack)
{
    // There is no flag of its own for this: the stack is accelerated exactly while it has
    // compositor settings, so setting the compositor type changes the answer as well.
    return stack.windowSettings().compositor.has_value();
}

void setAccelerated(VxStack& stack, bool accelerated)
{
    // Turning it on again leaves an existing compositor's type and numbers alone. Turning it off
    // discards them: a tile size of 64 is back at 32 after off and on.
    std::optional<VxCompositorSettings>& compositor = stack.windowSettings().compositor;
    if (!accelerated)
        compositor.reset();
    else if (!compositor)
        compositor = {VxCompositorType::CoreGraphics, kDefaultTileSize, kAcceleratedCacheLimit};
    stack.viewSettingsChanged();
}

// Reads one field of the compositor settings, and answers with no value when there is no
// compositor, rather than with a default.
template<auto Field>
auto getCompositorSetting(const VxStack& stack)
{
    const std::optional<VxCompositorSettings>& compositor = stack.windowSettings().compositor;
    return compositor ? std::optional((*compositor).*Field) : std::nullopt;
}

void setCompositorType(Context& context, VxStack& stack, VxCompositorType type)
{
    // Relies on the order of the enumerators: OpenGL and whatever follows it are refused, before
    // anything is changed. A new type that is supported has to stand ahead of OpenGL.
    if (type >= VxCompositorType::OpenGL)
        return context.throwError(VxExecErrors::UnsupportedCompositor);
    std::optional<VxCompositorSettings>& compositor = stack.windowSettings().compositor;
    // None drops the tile size and cache limit along with the type. Changing from one type to
    // another keeps both numbers, and only a new compositor starts from the defaults.
    if (type == VxCompositorType::None)
        compositor.reset();
    else if (compositor)
        compositor->type = type;
    else
        compositor = {type, kDefaultTileSize, kDefaultCacheLimit};
    stack.viewSettingsChanged();
}

// Without a compositor the number is checked, and dropped.
template<auto Field>
void setCompositorNumber(Context& context, VxStack& stack, std::optional<uint32_t> number)
{
    // No value here means that what was given is not a number. It is refused whether or not there
    // is a compositor.
    if (!number)
        return context.throwError(VxExecErrors::PropertyNotANumber);
    if (std::optional<VxCompositorSettings>& compositor = stack.windowSettings().compositor) {
        (*compositor).*Field = *number;
        stack.viewSettingsChanged();
    }
}

void setTileSize(Context& context, VxStack& stack, std::optional<uint32_t> size)
{
    // A size of 48 is within the bounds but has two bits set, so it is refused. A missing size
    // skips this test, and setCompositorNumber then reports it as not a number.
    if (size && (!std::has_single_bit(*size) || *size < kSmallestTileSize || *size > kLargestTileSize))
        return context.throwError(VxExecErrors::BadTileSize);
    setCompositorNumber<&VxCompositorSettings::tileSize>(context, stack, size);
}

// The plain form gives the flag as it was set. The effective form also asks for a compositor,
// without which the flag has no effect.
template<bool effective>
bool getDeferUpdates(const VxStack& stack)
{
    return stack.getStackFlag(VxStackTraits::DeferScreenUpdates) && (!effective || getAccelerated(stack));
}

void setDeferUpdates(VxStack& stack, bool defer)
{
    // Stored even without a compositor, so the effective value turns true as soon as acceleration
    // is turned on.
    stack.setStackFlag(VxStackTraits::DeferScreenUpdates, defer);
}

using enum VxPropertyId;
using Compositor = VxCompositorSettings;

// The effective row of DeferScreenUpdates has a getter alone, since its value follows from the
// flag and the compositor.
constexpr VxPropertyInfo kRows[] = {
    property<&getFullscreenMode, &setFullscreenMode>(FullscreenMode, kFullscreenModeType),
    property<&getScaleFactor, &setScaleFactor>(ScaleFactor),
    property<&getAccelerated, &setAccelerated>(AcceleratedRendering),
    property<&getCompositorSetting<&Compositor::type>, &setCompositorType>(CompositorType, kCompositorType),
    property<&getCompositorSetting<&Compositor::tileSize>, &setTileSize>(CompositorTileSize),
    property<&getCompositorSetting<&Compositor::cacheLimit>, &setCompositorNumber<&Compositor::cacheLimit>>(
        CompositorCacheLimit),
    property<&getDeferUpdates<false>, &setDeferUpdates>(DeferScreenUpdates).plain(),
    property<&getDeferUpdates<true>>(DeferScreenUpdates).effective(),
};

const VxPropertyRegistration kRegistration(Vxstackproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(StackView, kRows);
