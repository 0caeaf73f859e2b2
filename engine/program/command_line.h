// What the process was started with: options, arguments and environment, and the script globals made from them.

#pragma once

#include "engine/core/invocation.h"
#include "engine/program/startup.h"

#include <cstdint>
#include <vector>

// Everything after the command (options too) under the keys 1 to n.
extern VxOwnedArray Vxcommandarguments;
// The command, then every argument that is not an engine option.
extern std::vector<VxOwnedString> Vxstartupfiles;

// Set by options.
extern bool Vxmmap;

// Acts on the options and makes "$0", "$1"... and "$#" of the rest. A bad option is reported on standard error.
[[nodiscard]] bool VxEngineReadCommandLine(VxStringSpan arguments);

// Makes the global "$name" for each variable whose name is a script word.
[[nodiscard]] bool VxEngineReadEnvironment(VxStringSpan environment);

// Whether the whole text is exactly one token of the script language.
bool VxUtilIsSingleToken(VxStringRef text);
