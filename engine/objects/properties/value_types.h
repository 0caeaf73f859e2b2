// The value types that the properties of several classes share. A row names one after its id:
//
//     property<&getLinkColor, &setLinkColor>(VxPropertyId::LinkColor, kVxNamedColorType)

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/values/type_infos.h"
#include "engine/objects/object_appearance.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace VxExecErrors {
constexpr VxExecError NotBooleanOrState{352};
constexpr VxExecError BadColor{415};
} // namespace VxExecErrors

// A name, or three components between commas. Accessors that take a std::optional see empty as no colour; to the others
// it is black with an empty name.
extern const VxExecCustomTypeInfo<VxNamedColor> kVxNamedColorType;
// The text style word. Empty is 0, no style at all.
extern const VxExecCustomTypeInfo<uint16_t> kVxTextStyleType;
extern const VxExecCustomTypeInfo<VxTriState> kVxTriStateType;
// "2.7.1" is 2710.
extern const VxExecCustomTypeInfo<uint32_t> kVxStackFileVersionType;

// For VxTextAlign.
extern const VxExecEnumTypeInfo kVxTextAlignType;
// For the theme and the themeClass. Stack files hold these names too.
extern const VxExecEnumTypeInfo kVxThemeType;
extern const VxExecEnumTypeInfo kVxControlTypeType;

// Ranges of characters counted from 1, the last one included: one "first,last" pair on each line.
using VxCharacterRanges = std::vector<std::pair<int64_t, int64_t>>;
extern const VxExecCustomTypeInfo<VxCharacterRanges> kVxFieldRangesType;

enum class VxTextEncodingKind : uint8_t { Native = 0, Unicode = 1, Mixed = 2 };
extern const VxExecEnumTypeInfo kVxEncodingType;

// Relative values are widths. Among absolute ones, a value below the stop before it is a width too.
[[nodiscard]] bool VxInterfaceConvertTabStops(VxValueContext& context, const std::vector<uint32_t>& values,
                                              bool relative, std::vector<uint16_t>& stops);

// A list that is all zeros means no dashes.
[[nodiscard]] bool VxInterfaceConvertDashes(VxValueContext& context, const std::vector<uint32_t>& values,
                                            std::vector<uint8_t>& dashes);

// For the properties whose names begin with "unicode": text as UTF-16 in the machine's byte order.
VxOwnedData VxInterfaceEncodeUnicode(VxValueContext& context, VxStringRef text);
[[nodiscard]] bool VxInterfaceDecodeUnicode(VxValueContext& context, VxDataRef data, VxOwnedString& text);
