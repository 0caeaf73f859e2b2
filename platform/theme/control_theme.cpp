/*
 * Answers which colour, font and text size a control gets from its type and state. Colours are
 * worked out afresh on each call: the role picks a rule, and the result is converted to the
 * engine's colour, with no value where the theme leaves the choice open. Fonts are made on first
 * request and kept, and the text size is read from the same kept font, so asking for a size may
 * create one. The kept fonts are shared by all callers until shutdown drops them.
 */
#include "engine/core/defined_above/control_theme.h"

#include "engine/core/services.h"
#include "engine/drawing/fonts/font.h"
#include "engine/drawing/fonts/platform_fonts.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/theme/palette.h"

#include <array>

namespace {

using namespace VxThemeControlType;
namespace Palette = VxThemePalette;

constexpr uint16_t kFontSize = 12;
constexpr uint16_t kSmallFontSize = 11;

// Each is made when it is first asked for. The legacy theme has one font for everything.
std::array<std::shared_ptr<VxFont>, MessageBox + 1> fontsByType;
std::shared_ptr<VxFont> legacyFont;

// Drops only the references held here; a font that an object still shares lives on until that
// object lets go.
void dropFonts()
{
    fontsByType = {};
    legacyFont.reset();
}

const VxShutdownStep kDropFonts{VxShutdownStage::Theme, dropFonts};

// MenuItem is not among these, though it has the menu font: a selected one gets the Selection fill
// and black text.
bool isMenu(uint32_t type)
{
    return type == Menu || type == OptionMenu || type == PulldownMenu || type == PopupMenu;
}

VxNameRef fontNameOf(uint32_t type)
{
    // The range test leans on the numeric order of the type constants: whatever lies from Button
    // to Label takes the message font.
    if ((type >= Button && type <= Label) || type == List || type == MessageBox)
        return VxNAME("(Message)");
    if (type == InputField || type == ComboBox)
        return VxNAME("(Text)");
    if (isMenu(type) || type == MenuItem)
        return VxNAME("(Menu)");
    if (type == RichText)
        return VxNAME("(Styled Text)");
    return type == Tooltip ? VxNAME("(Tooltip)") : VxNAME("(System)");
}

VxGColor textColor(uint32_t type, uint32_t state)
{
    // Disabled is tested first, so a control that is both disabled and selected has grey text.
    if (state & VxThemeState::Disabled)
        return Palette::TextDisabled;
    // A selected push button is filled with the accent, as a selected tab is.
    const bool isTab = type == TabButton || type == TabPane || type == Button;
    // This goes with selectionColor: a selected list row is white on the accent in an active
    // window, and black on the paler fill in an inactive one.
    const bool isRow = (type == List || isMenu(type)) && (state & VxThemeState::WindowActive);
    return (state & VxThemeState::Selected) && (isTab || isRow) ? Palette::White : Palette::Black;
}

VxGColor selectionColor(uint32_t type, uint32_t state)
{
    if (type == List)
        return state & VxThemeState::WindowActive ? Palette::Accent : Palette::InactiveSelection;
    return isMenu(type) ? Palette::Accent : Palette::Selection;
}

std::optional<VxGColor> backgroundColor(uint32_t type, uint32_t state)
{
    // Selection is settled before the type, so a selected input field or list does not keep its
    // white ground.
    if (state & VxThemeState::Selected)
        return selectionColor(type, state);
    if (type == InputField || type == List)
        return Palette::White;
    // A legacy window gets no colour from the theme, and the caller sees an empty answer.
    if (type == Window && (state & VxThemeState::Legacy))
        return std::nullopt;
    return type == Tooltip ? Palette::Tooltip : Palette::Window;
}

std::optional<VxGColor> colorOf(uint32_t type, uint32_t state, VxThemeColorRole role)
{
    using enum VxThemeColorRole;
    switch (role) {
    case Text: return textColor(type, state);
    case Background: return backgroundColor(type, state);
    case Shadow: return type == Window || type == MessageBox ? Palette::WindowShadow : Palette::Shadow;
    // A menu's window is framed as the theme's other frames are.
    case Border: return type == Menu ? Palette::Outline : Palette::Black;
    case Focus: return Palette::Accent;
    case TopEdge:
    case LeftEdge: return Palette::White;
    case BottomEdge:
    case RightEdge: return Palette::Shadow;
    }
    // Reached only for a value that none of the cases names.
    return std::nullopt;
}

// Only the legacy look of the state chooses among the fonts.
const std::shared_ptr<VxFont>& themeFont(uint32_t controlType, bool legacy)
{
    if (legacy) {
        if (!legacyFont)
            legacyFont = VxFontCreateWithPlatformFont(
                VxPlatformCreateFont(VxSTR("(System)"), kSmallFontSize, false, false), nullptr);
        return legacyFont;
    }
    // A type beyond MessageBox shares the slot of None instead of reading past the array. The
    // reference matters: assigning through it fills the cache. A font that could not be made
    // leaves the slot null, and the next request tries again.
    std::shared_ptr<VxFont>& font = fontsByType[controlType < fontsByType.size() ? controlType : None];
    if (!font)
        font = VxFontCreate(fontNameOf(controlType), 0, controlType == Tooltip ? kSmallFontSize : kFontSize);
    return font;
}

} // namespace

std::optional<VxColor> VxPlatformGetControlThemeColor(uint32_t controlType, uint32_t state, VxThemeColorRole role)
{
    const std::optional<VxGColor> color = colorOf(controlType, state, role);
    return color ? std::optional(VxColorFromPixel(*color)) : std::nullopt;
}

std::shared_ptr<VxFont> VxPlatformGetControlThemeFont(uint32_t controlType, uint32_t state)
{
    return themeFont(controlType, (state & VxThemeState::Legacy) != 0);
}

std::optional<uint16_t> VxPlatformGetControlThemeTextSize(uint32_t controlType, bool legacy)
{
    // The size is the font's own, not the one requested, so it holds whatever font was found for
    // the name.
    const std::shared_ptr<VxFont>& font = themeFont(controlType, legacy);
    return font ? std::optional(static_cast<uint16_t>(font->getSize())) : std::nullopt;
}
