// How the process was invoked: the program's path and name, and the display that it was told to use. Every layer may
// ask; program/command_line.cpp reads the command line that sets them.

#pragma once

#include "foundation/value.h"

struct VxInvocation {
    // The resolved path of the running executable.
    VxOwnedString commandPath;
    // The command as it was given.
    VxOwnedString commandName;
    // The display named by an option; empty for the default one.
    VxOwnedString displayName;
};

extern VxInvocation Vxinvocation;

inline constexpr VxOwnedString& Vxcommandpath = Vxinvocation.commandPath;
inline constexpr VxOwnedString& Vxcommandname = Vxinvocation.commandName;
inline constexpr VxOwnedString& Vxdisplayname = Vxinvocation.displayName;

// The command path up to, not including, its last slash.
VxOwnedString VxEngineCopyFolder();
