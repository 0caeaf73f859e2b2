// Starting the shell that runs one shell command. Most of a shell command's time goes into starting the shell, so
// the next shell is started while the last command runs, and waits for its command on its standard input. It is used
// only while nothing that a child inherits has changed since: the environment, the current folder, the file mode mask
// and the resource limits. Until then it has run nothing, and closing its input ends it without running anything.

#pragma once

#include "engine/system/linux/processes/spawn.h"

#include <string>

// A shell that reads its commands from standard input, with its output and errors on one pipe.
struct VxShellChild {
    pid_t id = -1; // 0 when the shell cannot be executed, -1 when it could not be started.
    VxOwnedDescriptor commands;
    VxOwnedDescriptor answers;
};

// The shell started ahead for this shell program, when it still fits, or else a new one.
VxShellChild VxShellStart(const std::string& shell);

// Starts the shell for the next command, unless one is ready.
void VxShellStartAhead(const std::string& shell);

// Ends the shell started ahead, which then runs nothing.
void VxShellForgetStartedAhead();
