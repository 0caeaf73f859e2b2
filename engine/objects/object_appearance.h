// How an object looks, as far as it says so itself. Whatever it leaves unset comes from its owners or the theme.

#pragma once

#include "engine/core/appearance_values.h"
#include "engine/core/settings/named_color.h"
#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class VxPattern;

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

// A hilite, and any other state that scripts may also set to "mixed".
enum class VxTriState : uint8_t { False = 0, True = 1, Mixed = 2 };

// What a script gives as the shadow: on or off, or an offset, which turns it on.
struct VxShadowSetting {
    bool isOn = false;
    std::optional<int16_t> offset{};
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
