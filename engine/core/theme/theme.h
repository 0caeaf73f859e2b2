// The look of native controls. Whoever draws asks the theme first, and draws for itself when there is none or when the
// answer is 0 or false. This class gives that answer to everything.

#pragma once

#include "engine/core/settings/appearance.h"
#include "engine/core/theme/widget_info.h"

#include <memory>
#include <optional>

class VxDrawingContext;
class VxObject;

enum class VxThemeId : uint8_t { None = 0, Native = 7 };

enum class VxThemeMetric : uint8_t {
    TabOverlap = 0,
    TabRightPadding = 1,
    TabLeftPadding = 2,
    UnselectedTabOffset = 3,
    FirstTabOffset = 4,
    ComboBoxHeight = 5,
    OptionMenuArrowWidth = 12,
    TabHeight = 17,
};

enum class VxThemeProperty : uint8_t {
    TracksHover = 0,
    CentersTabs = 2,
    DrawsTabPaneFirst = 3,
    TabsOverlapPane = 4,
};

class VxTheme {
public:
    virtual ~VxTheme() = default;

    // True when the theme can be used.
    virtual bool load() { return false; }
    virtual void unload() {}
    virtual VxThemeId getThemeId() const { return VxThemeId::None; }
    // The look that the engine takes on for whatever it still draws itself.
    virtual VxLook getThemeFamily() const { return {}; }
    virtual int32_t getMetric(VxThemeMetric) const { return 0; }
    virtual bool getPropertyBool(VxThemeProperty) const { return false; }

    virtual bool isWidgetSupported(VxThemeWidgetType) const { return false; }
    // Where the part that the description names lies, when the widget is drawn within the bounds.
    virtual std::optional<VxRectangle> getWidgetRect(const VxThemeWidgetInfo&, const VxRectangle& /* bounds */) const
    {
        return std::nullopt;
    }
    virtual VxThemePart hitTestWidget(const VxThemeWidgetInfo&, VxPoint, const VxRectangle& /* bounds */) const
    {
        return VxThemePart::None;
    }
    virtual bool drawWidget(VxDrawingContext&, const VxThemeWidgetInfo&, const VxRectangle&) const { return false; }
    // True when the widget is filled with the accent colour, on which a label takes the selected text colour.
    virtual bool isWidgetAccented(const VxThemeWidgetInfo&, const VxRectangle&) const { return false; }

    // The ring lies within the rectangle.
    virtual bool drawFocusBorder(VxDrawingContext&, const VxRectangle&) const { return false; }
    // The background of a "metal" window, behind a card or a control.
    virtual bool drawBackground(VxDrawingContext&, const VxRectangle& /* dirty */, const VxRectangle& /* bounds */,
                                const VxObject&) const
    {
        return false;
    }
    virtual bool drawMenuBarButton(VxDrawingContext&, const VxRectangle& /* dirty */, const VxObject&) const
    {
        return false;
    }
    virtual bool drawMenuItemButton(VxDrawingContext&, const VxRectangle& /* dirty */, const VxObject&) const
    {
        return false;
    }

    virtual bool drawTooltipBackground(VxDrawingContext&, const VxRectangle&) const { return false; }
    // For the text on a background that the theme has drawn.
    virtual VxColor getTooltipTextColor() const { return kVxBlack; }
    virtual int16_t getTooltipExtraHeight() const { return 0; }
};

// Null while the engine draws everything itself.
extern std::unique_ptr<VxTheme> Vxcurtheme; // Defined in the file of this stem, which alone registers its destructor.

inline bool VxThemeIsNative()
{
    return Vxcurtheme && Vxcurtheme->getThemeId() == VxThemeId::Native;
}

inline bool VxThemeSupports(VxThemeWidgetType type)
{
    return Vxcurtheme && Vxcurtheme->isWidgetSupported(type);
}

// The "Macintosh" look as the engine draws it itself.
inline bool VxLookIsClassicMac()
{
    return !Vxcurtheme && Vxlook == VxLook::Macintosh;
}
