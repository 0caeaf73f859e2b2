// The commands that the engine runs as part of its own work, a shell command it waits for or a program it holds pipes
// to, end with it however it ends, even when it is killed outright and can do nothing itself. Each such child leads a
// process group of its own, which holds whatever it starts in turn. A small process of ours, made on first use, lists
// the groups that the engine names to it; once the engine has gone, which it learns as its end of their connection
// closes, it kills every group that is still listed, and ends.

#pragma once

#include <sys/types.h>

// Main thread. The descriptor on which a child that leads a group names it, as the 32-bit number, before its program
// runs, so that the engine cannot be killed unseen in between; -1 when there is no guard.
int VxLinuxGroupGuardDescriptor();
// Main thread. Names a group, where the child could not. A group that is named again is listed once more, and must be
// released as often.
void VxLinuxGuardGroup(pid_t group);
// The engine no longer answers for the group, or has ended it itself: it is left alone from now on.
void VxLinuxReleaseGroup(pid_t group);
