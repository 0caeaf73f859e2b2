/*
 * Defines the debugger's shared state, initialized before any dynamic initialization runs.
 */
#include "engine/exec/debugger/debugger.h"

constinit VxDebuggerState Vxdebugger;
