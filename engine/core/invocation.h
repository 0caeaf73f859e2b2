// How the process was invoked: the program's path and name, and the display that it was told to use. Every layer may
// ask; program/command_line.cpp reads the command line that sets them.

#pragma once

#include "foundation/value.h"

// The resolved path of the running executable.
extern VxOwnedString Vxcommandpath;
// The command as it was given.
extern VxOwnedString Vxcommandname;
// The display named by an option; empty for the default one.
extern VxOwnedString Vxdisplayname;

// The command path up to, not including, its last slash.
VxOwnedString VxEngineCopyFolder();
