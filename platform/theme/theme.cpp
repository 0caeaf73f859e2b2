/*
 * Puts the native theme in place at startup and takes it down at shutdown.
 */
#include "engine/core/theme/theme.h"

#include "engine/core/services.h"

namespace {

// The engine runs on without a theme that cannot be loaded.
bool openTheme()
{
    VxThemeUseNative();
    return true;
}

const VxStartupStep kOpenTheme{VxStartupStage::Theme, openTheme};
const VxShutdownStep kCloseTheme{VxShutdownStage::Theme, VxThemeUseNone};

} // namespace

bool VxThemeUseNative()
{
    std::unique_ptr<VxTheme> theme = VxThemeCreateNative();
    if (!theme->load())
        return false;
    // The old theme goes only after the new one has loaded, so a failed load leaves it in use.
    VxThemeUseNone();
    Vxlook = theme->getThemeFamily();
    Vxcurtheme = std::move(theme);
    return true;
}

void VxThemeUseNone()
{
    if (const std::unique_ptr<VxTheme> theme = std::move(Vxcurtheme))
        theme->unload();
}
