// Secure mode: whole categories of dangerous operations switched off for the rest of the run.
//
// A refusal is never lifted. These queries only answer; the checks that also report the refusal to the script are
// defined_above/secure_mode_checks.h's.

#pragma once

#include "engine/core/engine_state.h"

#include <cstdint>

enum class VxSecurityCategory : uint32_t {
    Disk = 1 << 0,
    Network = 1 << 1,
    Process = 1 << 2,
    RegistryRead = 1 << 3,
    RegistryWrite = 1 << 4,
    Printing = 1 << 5,
    Privacy = 1 << 6,
    AppleScript = 1 << 7,
    AlternateLanguages = 1 << 8,
    Externals = 1 << 9,
};

constexpr uint32_t kVxAllSecurityCategories = (1 << 10) - 1;

// Refuses every category, and makes this run a "helper application".
void VxSecureModeSwitchOn();
bool VxSecureModeIsOn();

inline bool VxSecureModeAllows(VxSecurityCategory category)
{
    return (Vxsecuremode & static_cast<uint32_t>(category)) == 0;
}

bool VxSecureModeCanAccessDisk();
bool VxSecureModeCanAccessNetwork();
bool VxSecureModeCanPrint();
bool VxSecureModeCanUseAppleScript();
bool VxSecureModeCanUseAlternateLanguages();
bool VxSecureModeCanUseExternals();
