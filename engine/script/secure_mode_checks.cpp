// The checks of secure mode that add their refusal to the execution errors (core/defined_above/secure_mode_checks.h).

#include "engine/core/defined_above/secure_mode_checks.h"

#include "engine/core/error_list.h"
#include "engine/core/secure_mode.h"

namespace VxExecErrors {
// Each category has a number of its own, so the recorded error alone tells which kind of access
// was refused.
constexpr VxExecError DiskRefused{679};
constexpr VxExecError NetworkRefused{680};
constexpr VxExecError ProcessRefused{681};
constexpr VxExecError PrintingRefused{684};
constexpr VxExecError PrivacyRefused{685};
constexpr VxExecError AppleScriptRefused{696};
constexpr VxExecError AlternateLanguagesRefused{697};
} // namespace VxExecErrors

namespace {

// Shared by the seven functions below, which differ only in the category and error they pass. The
// result is true when the script may go on. False means that the refusal is already recorded, so a
// caller has only to stop and need not add the same error again.
bool check(VxSecurityCategory category, VxExecError refusal, uint16_t line, uint16_t column)
{
    // The allowed path leaves the error list untouched, so a check may be repeated without piling
    // up entries.
    if (VxSecureModeAllows(category))
        return true;
    // The position goes with the error, so callers pass the line and column of the statement that
    // asked.
    Vxexecerrors.add(refusal, line, column);
    return false;
}

} // namespace

bool VxSecureModeCheckDisk(uint16_t line, uint16_t column)
{
    return check(VxSecurityCategory::Disk, VxExecErrors::DiskRefused, line, column);
}

bool VxSecureModeCheckNetwork(uint16_t line, uint16_t column)
{
    return check(VxSecurityCategory::Network, VxExecErrors::NetworkRefused, line, column);
}

bool VxSecureModeCheckProcess(uint16_t line, uint16_t column)
{
    return check(VxSecurityCategory::Process, VxExecErrors::ProcessRefused, line, column);
}

bool VxSecureModeCheckPrinting(uint16_t line, uint16_t column)
{
    return check(VxSecurityCategory::Printing, VxExecErrors::PrintingRefused, line, column);
}

bool VxSecureModeCheckPrivacy(uint16_t line, uint16_t column)
{
    return check(VxSecurityCategory::Privacy, VxExecErrors::PrivacyRefused, line, column);
}

bool VxSecureModeCheckAppleScript(uint16_t line, uint16_t column)
{
    return check(VxSecurityCategory::AppleScript, VxExecErrors::AppleScriptRefused, line, column);
}

bool VxSecureModeCheckAlternateLanguages(uint16_t line, uint16_t column)
{
    return check(VxSecurityCategory::AlternateLanguages, VxExecErrors::AlternateLanguagesRefused, line, column);
}
