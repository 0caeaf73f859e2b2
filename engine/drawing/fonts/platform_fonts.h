// The system's fonts under the names, sizes and styles by which the engine asks for them. None of it needs a display.

#pragma once

#include "foundation/value.h"
#include "graphics/platform_font.h"

#include <cstdint>
#include <memory>
#include <optional>

class VxFont;

class VxPlatformFontInfo {
public:
    // The style is a text-style word. A font that was given as a handle has none.
    VxPlatformFontInfo(VxGOwnedPlatformFont handle, VxNameRef name, uint16_t size, std::optional<uint16_t> style);

    VxGPlatformFontRef getHandle() const { return m_handle; }
    VxNameRef getName() const { return m_name; }
    uint16_t getSize() const { return m_size; }
    std::optional<uint16_t> getStyle() const { return m_style; }
    const VxGFontMetrics& getMetrics();
    // The width of a space as the font last measured it, which a field's tab stops go by.
    std::optional<int32_t>& knownSpaceWidth() { return m_spaceWidth; }
    void forgetMetrics()
    {
        m_metrics.reset();
        m_spaceWidth.reset();
    }

    std::weak_ptr<VxFont> user; // The engine's font that stands for this one.

private:
    VxGOwnedPlatformFont m_handle;
    VxOwnedName m_name;
    uint16_t m_size;
    std::optional<uint16_t> m_style;
    std::optional<VxGFontMetrics> m_metrics;
    std::optional<int32_t> m_spaceWidth;
};

// Only what comes before a comma in the name counts. Size 0 takes the first font that was made with the name.
std::shared_ptr<VxPlatformFontInfo> VxPlatformFontListGetFont(VxNameRef name, uint16_t size, uint16_t style);
std::shared_ptr<VxPlatformFontInfo> VxPlatformFontListGetFontWithHandle(VxGPlatformFontRef handle,
                                                                        VxNameRef nameOrNull);
void VxPlatformFontListClear();

// Understands the theme's names, such as "(System)", as well.
VxGOwnedPlatformFont VxPlatformCreateFont(VxStringRef name, uint16_t size, bool bold, bool italic);
bool VxPlatformIsThemeFontName(VxStringRef name);
// The family that a theme's name stands for here, as other programs know it; any other name as it is.
VxOwnedString VxPlatformResolveThemeFontName(VxStringRef name);

// The full name of the font without a closing "Bold", "Italic" or "Bold Italic". Null on a system without fonts.
VxOwnedString VxPlatformGetFontFamilyName(VxStringRef name);

// One to a line. Every font comes in every size.
VxOwnedString VxPlatformListFontNames();
VxOwnedString VxPlatformListFontStyles(VxStringRef name, uint16_t size);

// For this process. Fonts that are in use find their faces anew.
[[nodiscard]] bool VxPlatformRegisterFontFile(VxStringRef path);
[[nodiscard]] bool VxPlatformUnregisterFontFile(VxStringRef path);
