// The values in which objects, the text that they show and the theme speak of how something looks: the colour slots,
// the bevels, the alignment of text and the font that an object sets for itself.

#pragma once

#include "foundation/value.h"

#include <cstddef>
#include <cstdint>

enum class VxColorSlot : uint8_t {
    Foreground = 0,
    Background = 1,
    Hilite = 2,
    Border = 3,
    Top = 4,
    Bottom = 5,
    Shadow = 6,
    Focus = 7,
    // Drawing code can also ask for these. Each reads one of the first three slots, in a theme role of its own.
    Text = 8,
    TextBackground = 9,
    SelectedText = 10,
    SelectedTextOnHilite = 11,
    SelectionBackground = 12,
    ButtonText = 13,
    HilitedButtonText = 14,
};

constexpr size_t kVxColorSlotCount = 8;

// The two raised styles, and the two sunken ones, differ only where a bevel is two pixels wide.
enum class VxBevelStyle : uint8_t { Raised = 0, SoftRaised = 1, Sunken = 2, SunkenButton = 3 };

// The bits of the flag word that hold the textAlign.
enum class VxTextAlign : uint32_t { Left = 0, Center = 0x200, Right = 0x400, Justify = 0x600 };
constexpr uint32_t kVxTextAlignMask = 0x600;

namespace VxFontFlags {
constexpr uint8_t OwnName = 0x01;
constexpr uint8_t OwnStyle = 0x02;
constexpr uint8_t OwnSize = 0x04;
constexpr uint8_t UnicodeText = 0x40;
constexpr uint8_t UnicodeFont = 0x80;

constexpr uint8_t OwnAll = OwnName | OwnStyle | OwnSize;
} // namespace VxFontFlags

// The name, the style and the size each count only while their flag is set.
struct VxFontAttributes {
    VxOwnedName name;
    uint16_t style = 0;
    uint16_t size = 0;
    uint16_t textHeight = 0; // 0: derived from the size.
    uint8_t flags = 0;
};
