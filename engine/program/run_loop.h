// The run loop, and the ways in which it ends.

#pragma once

#include "engine/core/values/exec_status.h"
#include "engine/exec/variables/arguments.h"

#include <cstdint>
#include <optional>

// Where the application as a whole is told things: the current card of the default stack.
VxExecStatus VxEngineSendToDefaultCard(VxNameRef message, VxArguments arguments = {}, bool force = false);

// Waits for something to happen, lets it run and tidies up. Quits when nothing is left that could ever run.
void VxEngineRunLoopIteration();

// Sends "shutDownRequest" and, unless a handler keeps it, "shutDown"; then every running handler unwinds and the run
// loop ends. Answers the status of the request, which is Pass or NotHandled when it was granted. Once "shutDown" has
// been sent, a request sends nothing more.
VxExecStatus VxEngineHandleQuitRequest(std::optional<int32_t> exitCode = std::nullopt);

// "shutDown" has been sent: the engine is on its way out, whatever its handler still does.
bool VxEngineIsShuttingDown();
