// The names by which modules give and get enumerations. A name's place in its table is its number.

#pragma once

#include <optional>
#include <span>

#include "foundation/string.h"

using VxCanvasNameTable = std::span<const char* const>;

// The legacy modes that follow these have no names.
inline constexpr const char* kVxCanvasBlendModeNames[] = {"clear",
                                                          "copy",
                                                          "source over",
                                                          "source in",
                                                          "source out",
                                                          "source atop",
                                                          "destination over",
                                                          "destination in",
                                                          "destination out",
                                                          "destination atop",
                                                          "xor",
                                                          "plus darker",
                                                          "plus lighter",
                                                          "multiply",
                                                          "screen",
                                                          "overlay",
                                                          "darken",
                                                          "lighten",
                                                          "color dodge",
                                                          "color burn",
                                                          "soft light",
                                                          "hard light",
                                                          "difference",
                                                          "exclusion",
                                                          "hue",
                                                          "saturation",
                                                          "color",
                                                          "luminosity"};
// Order matters more than spelling here: "outer shadow" is number 2, and a name put in before it
// would shift the rest.
inline constexpr const char* kVxCanvasEffectTypeNames[] = {"color overlay", "inner shadow", "outer shadow",
                                                           "inner glow", "outer glow"};
// "blend mode" and "source" are properties whose values have name tables of their own,
// kVxCanvasBlendModeNames and kVxCanvasEffectSourceNames.
inline constexpr const char* kVxCanvasEffectPropertyNames[] = {"color",    "blend mode", "size",     "spread",
                                                               "distance", "angle",      "knockout", "source"};
inline constexpr const char* kVxCanvasEffectSourceNames[] = {"edge", "center"};
// Paired with VxGGradientFunction by the gradient functions. "linear" is 0 and "sqrtxy" is 6, so a
// function numbered 7 would have no name.
inline constexpr const char* kVxCanvasGradientTypeNames[] = {"linear", "radial", "conical", "diamond",
                                                             "spiral", "xy",     "sqrtxy"};
// The names hold a space, not a hyphen, and the lookup compares whole strings.
inline constexpr const char* kVxCanvasFillRuleNames[] = {"non zero", "even odd"};
inline constexpr const char* kVxCanvasImageFilterNames[] = {"none", "low", "medium", "high"};
// "round" is also a cap style, so a lookup must be given the table that belongs to its
// enumeration.
inline constexpr const char* kVxCanvasJoinStyleNames[] = {"bevel", "round", "miter"};
inline constexpr const char* kVxCanvasCapStyleNames[] = {"butt", "round", "square"};

// An unknown name leaves the value as it is.
template<typename Enumeration>
bool VxCanvasLookUpName(VxCanvasNameTable names, VxStringRef name, Enumeration& value)
{
    // A plain search from the front. If a table held a name twice, the first place would win.
    for (size_t index = 0; index < names.size(); ++index) {
        // Case makes no difference, so "Source Over" finds "source over".
        if (VxStringIsEqualTo(name, VxStringFromNative(names[index]), VxStringOptions::CaselessNormalized)) {
            // The index becomes the enumeration's value by a bare cast, so the table must belong
            // to that enumeration and be in its order. "multiply" gives 13.
            value = static_cast<Enumeration>(index);
            return true;
        }
    }
    // Nothing is thrown here. The caller picks the error that suits its property, as the
    // gradient's type setter does.
    return false;
}

// Null for a number that has no name.
template<typename Enumeration>
VxOwnedString VxCanvasCopyName(VxCanvasNameTable names, Enumeration value)
{
    // A negative number becomes a huge one in this cast, so the single comparison below turns away
    // both ends.
    const auto index = static_cast<size_t>(value);
    // The bound is the table's own length, so values beyond the last name give null and do not
    // read past the table.
    return index < names.size() ? VxStringFromNative(names[index]) : nullptr;
}
