/*
 * Switches secure mode on and answers, category by category, whether an operation is still
 * permitted. The category queries test the refusal mask through VxSecureModeAllows, while
 * VxSecureModeIsOn reads a separate flag, so refusing a single category in the mask does not count
 * as secure mode.
 */
#include "engine/core/secure_mode.h"

namespace {

bool isSwitchedOn = false;

} // namespace

void VxSecureModeSwitchOn()
{
    Vxsecuremode = kVxAllSecurityCategories;
    isSwitchedOn = true;
}

bool VxSecureModeIsOn()
{
    return isSwitchedOn;
}

bool VxSecureModeCanAccessDisk()
{
    return VxSecureModeAllows(VxSecurityCategory::Disk);
}

bool VxSecureModeCanAccessNetwork()
{
    return VxSecureModeAllows(VxSecurityCategory::Network);
}

bool VxSecureModeCanPrint()
{
    return VxSecureModeAllows(VxSecurityCategory::Printing);
}

bool VxSecureModeCanUseAppleScript()
{
    return VxSecureModeAllows(VxSecurityCategory::AppleScript);
}

bool VxSecureModeCanUseAlternateLanguages()
{
    return VxSecureModeAllows(VxSecurityCategory::AlternateLanguages);
}

bool VxSecureModeCanUseExternals()
{
    return VxSecureModeAllows(VxSecurityCategory::Externals);
}
