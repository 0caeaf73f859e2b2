// What the process was started with: options, arguments and environment, and the script globals made from them.

#pragma once

#include "engine/program/startup.h"

#include <cstdint>
#include <vector>

// The resolved path of the running executable.
extern VxOwnedString Vxcommandpath;
// The command as it was given, and everything after it (options too) under the keys 1 to n.
extern VxOwnedString Vxcommandname;
extern VxOwnedArray Vxcommandarguments;
// The command, then every argument that is not an engine option.
extern std::vector<VxOwnedString> Vxstartupfiles;

// Set by options.
extern bool Vxmmap;
extern VxOwnedString Vxdisplayname;

// Acts on the options and makes "$0", "$1"... and "$#" of the rest. A bad option is reported on standard error.
[[nodiscard]] bool VxEngineReadCommandLine(VxStringSpan arguments);

// Makes the global "$name" for each variable whose name is a script word.
[[nodiscard]] bool VxEngineReadEnvironment(VxStringSpan environment);

// The command path up to, not including, its last slash.
VxOwnedString VxEngineCopyFolder();

// Whether the whole text is exactly one token of the script language.
bool VxUtilIsSingleToken(VxStringRef text);
