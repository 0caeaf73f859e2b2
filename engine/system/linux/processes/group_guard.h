// The commands that the engine runs as part of its own work, a shell command it waits for or a program it holds pipes
// to, end with it however it ends, even when it is killed outright and can do nothing itself. Each such child leads a
// process group of its own, which holds whatever it starts in turn. A small process of ours, made on first use, lists
// the groups that the engine names to it; once the engine has gone, which it learns as its end of their pipe closes,
// it kills every group that is still listed, and ends.

#pragma once

#include <sys/types.h>

// Main thread, before the child starts: the guard is made ready, so that naming the group once the child runs takes
// no time in which the engine could be killed unseen.
void VxLinuxPrepareGroupGuard();
// Main thread. A group that is named again is listed once more, and must be released as often.
void VxLinuxGuardGroup(pid_t group);
// The engine no longer answers for the group, or has ended it itself: it is left alone from now on.
void VxLinuxReleaseGroup(pid_t group);
