// The engine's life: start up, open, run the application's main stack, close. Each happens once in a process.

#pragma once

#include "foundation/value.h"

#include <span>

using VxStringSpan = std::span<const VxOwnedString>;

// Reads the command line, opens the engine and starts the application. The arguments begin with the command; the
// environment holds "name=value" entries. On failure the result variable may hold the reason.
[[nodiscard]] bool VxEngineStartup(VxStringSpan arguments, VxStringSpan environment);

// The same without the last step: the engine is open, but no stack is loaded.
[[nodiscard]] bool VxEngineOpen(VxStringSpan arguments, VxStringSpan environment);

// Loads the main stack, sends it "startUp" and opens it.
[[nodiscard]] bool VxStandaloneStartup();

// Carries on without a user interface, whatever the command line said.
void VxEngineDropUserInterface();

// Takes everything down and gives the process's exit code.
int VxEngineClose();
