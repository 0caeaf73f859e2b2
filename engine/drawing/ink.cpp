/*
 * Gives each ink number its script name and the blend mode with which the graphics layer draws it.
 * Both come from the one table kInks, where a row's position is the ink's number. The names are
 * turned into enum elements at compile time and published through kVxInkNamesType, while
 * VxInkGetBlendMode reads the table directly.
 */
#include "engine/drawing/ink.h"

#include "engine/core/values/type_infos.h"

#include <utility>

namespace {

// Rows missing at the end of kInks would be filled with zeros and a null name, so a new ink needs
// its row as well as its enumerator and a higher kVxInkCount.
struct Ink {
    const char* name;
    VxGBlendMode blendMode;
};

using enum VxGBlendMode;

// In the order of VxInkMode.
constexpr Ink kInks[kVxInkCount] = {
    {"clear", LegacyClear},
    {"srcAnd", LegacySrcAnd},
    {"srcAndReverse", LegacySrcAndReverse},
    {"srcCopy", SourceOver},
    {"notSrcAnd", LegacyNotSrcAnd},
    {"noop", LegacyNoop},
    {"srcXor", LegacySrcXor},
    {"srcOr", LegacySrcOr},
    {"notSrcAndReverse", LegacyNotSrcAndReverse},
    {"notSrcXor", LegacyNotSrcXor},
    {"reverse", LegacyReverse},
    {"srcOrReverse", LegacySrcOrReverse},
    {"notSrcCopy", LegacyNotSrcCopy},
    {"notSrcOr", LegacyNotSrcOr},
    {"notSrcOrReverse", LegacyNotSrcOrReverse},
    {"set", LegacySet},
    {"srcBic", SourceOver},
    {"notSrcBic", SourceOver},
    {"blend", LegacyBlend},
    {"addpin", LegacyAddPin},
    {"addOver", LegacyAddOver},
    {"subPin", LegacySubPin},
    {"transparent", LegacyTransparent},
    {"addMax", LegacyAddMax},
    {"subOver", LegacySubOver},
    {"adMin", LegacyAdMin},
    {"blendClear", Clear},
    {"blendSrc", LegacyBlendSrc},
    {"blendDst", LegacyBlendDst},
    {"blendSrcOver", SourceOver},
    {"blendDstOver", DestinationOver},
    {"blendSrcIn", SourceIn},
    {"blendDstIn", DestinationIn},
    {"blendSrcOut", SourceOut},
    {"blendDstOut", DestinationOut},
    {"blendSrcAtop", SourceAtop},
    {"blendDstAtop", DestinationAtop},
    {"blendXor", Xor},
    {"blendPlus", PlusLighter},
    {"blendMultiply", Multiply},
    {"blendScreen", Screen},
    {"blendOverlay", Overlay},
    {"blendDarken", Darken},
    {"blendLighten", Lighten},
    {"blendDodge", ColorDodge},
    {"blendBurn", ColorBurn},
    {"blendHardLight", HardLight},
    {"blendSoftLight", SoftLight},
    {"blendDifference", Difference},
    {"blendExclusion", Exclusion},
};

// Expands to one element for each row, pairing the name with its index, so "srcCopy" in the fourth
// row gets 3.
constexpr auto kInkNames = []<size_t... Number>(std::index_sequence<Number...>)
{
    return std::array{VxExecEnumElement(kInks[Number].name, Number)...};
}
(std::make_index_sequence<kVxInkCount>());

} // namespace

constinit const VxExecEnumTypeInfo kVxInkNamesType{kInkNames};

VxGBlendMode VxInkGetBlendMode(VxInkMode ink)
{
    // The enum can hold any byte, so the index is checked: 49 gives Exclusion, 50 gives
    // SourceOver.
    const auto number = static_cast<size_t>(ink);
    return number < kVxInkCount ? kInks[number].blendMode : SourceOver;
}
