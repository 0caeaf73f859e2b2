// The run loop, and the ways in which it ends.

#pragma once

#include <cstdint>
#include <optional>

// The longest single wait, in seconds.
extern double Vxmaxwait;

// Waits for something to happen, lets it run and tidies up. Quits when nothing is left that could ever run.
void VxEngineRunLoopIteration();

// Sends "shutDownRequest" and, unless a handler keeps it, "shutDown"; then every running handler unwinds and the run
// loop ends. Answers whether the engine quits.
bool VxEngineHandleQuitRequest(std::optional<int32_t> exitCode = std::nullopt);
