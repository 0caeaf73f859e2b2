// How an object looks, as far as it says so itself. Whatever it leaves unset comes from its owners or the theme.

#pragma once

#include "engine/core/settings/named_color.h"
#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class VxPattern;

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

// Scripts know the built-in patterns by numbers that lie this far below the ids of their images.
constexpr uint32_t kVxPatternImageOffset = 136;
constexpr uint32_t kVxLastPatternImage = 299;

constexpr uint32_t VxPatternNumberOfImage(uint32_t id)
{
    return id > kVxPatternImageOffset && id <= kVxLastPatternImage ? id - kVxPatternImageOffset : id;
}

struct VxObjectPattern {
    uint32_t imageId = 0;
    std::shared_ptr<VxPattern> loaded; // Held only while the object is open.
};

// The own colours and patterns of an object. A slot holds a colour or a pattern, never both.
class VxObjectPaints {
public:
    VxObjectPaints() = default;
    // Patterns are copied by image id.
    VxObjectPaints(const VxObjectPaints& other);
    VxObjectPaints& operator=(const VxObjectPaints&) = delete;

    VxNamedColor* color(VxColorSlot slot) const;
    VxObjectPattern* pattern(VxColorSlot slot) const;
    void setColor(VxColorSlot slot, VxNamedColor color);
    void setPattern(VxColorSlot slot, VxObjectPattern pattern);
    void removeColor(VxColorSlot slot);
    void removePattern(VxColorSlot slot);

    void computePixels();
    void unloadPatterns();

private:
    struct Slot {
        std::optional<VxNamedColor> color;
        std::optional<VxObjectPattern> pattern;
    };
    using Slots = std::array<Slot, kVxColorSlotCount>;

    Slot* find(VxColorSlot slot) const;
    Slot& ensure(VxColorSlot slot);

    std::unique_ptr<Slots> m_slots; // Most objects set none.
};

// What a slot is drawn with. A pattern whose image is missing has neither a colour nor a pattern.
struct VxPaint {
    std::optional<VxColor> color{};
    std::shared_ptr<VxPattern> pattern{};
    VxPoint origin{}; // Of the pattern's tiles.
};

struct VxPaintOptions {
    bool inverted = false; // Swaps the engine's black and white defaults.
    bool useTheme = false; // An opaque object then takes its background from the theme and not from its owners.
    bool selected = false;
};

// The two raised styles, and the two sunken ones, differ only where a bevel is two pixels wide.
enum class VxBevelStyle : uint8_t { Raised = 0, SoftRaised = 1, Sunken = 2, SunkenButton = 3 };

// A hilite, and any other state that scripts may also set to "mixed".
enum class VxTriState : uint8_t { False = 0, True = 1, Mixed = 2 };

// The bits of the flag word that hold the textAlign.
enum class VxTextAlign : uint32_t { Left = 0, Center = 0x200, Right = 0x400, Justify = 0x600 };
constexpr uint32_t kVxTextAlignMask = 0x600;

// What a script gives as the shadow: on or off, or an offset, which turns it on.
struct VxShadowSetting {
    bool isOn = false;
    std::optional<int16_t> offset{};
};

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

enum class VxObjectTheme : uint8_t { Inherit = 0, Native = 1, Legacy = 2 };

constexpr uint32_t kVxThemeClassNone = 0;
constexpr uint32_t kVxThemeClassWindow = 21;

struct VxObjectAppearance {
    static constexpr uint8_t kDefaultBorderWidth = 2;
    static constexpr int8_t kDefaultShadowOffset = 4;
    static constexpr uint8_t kCopyInk = 3;
    static constexpr uint8_t kFullOpacity = 100;

    VxObjectPaints paints;
    VxFontAttributes font;
    uint32_t themeClass = kVxThemeClassNone;
    VxObjectTheme theme = VxObjectTheme::Inherit;
    uint8_t borderWidth = kDefaultBorderWidth;
    int8_t shadowOffset = kDefaultShadowOffset; // Negative: towards the upper left.
    uint8_t ink = kCopyInk;                     // A VxInkMode.
    uint8_t opacity = kFullOpacity;             // In per cent. Scripts see 100 minus this as the blendLevel.

    // The opacity as drawing contexts take it.
    uint8_t getAlpha() const { return opacity < kFullOpacity ? opacity * UINT8_MAX / kFullOpacity : UINT8_MAX; }
};
