// The foundation's view of the process: its command line, its standard streams and random bytes.

#pragma once

#include <cstdint>

#include "foundation/value.h"

// Starts the system layer, after VxInitialize.
[[nodiscard]] bool VxSInitialize();
void VxSFinalize();

// Records the name and the arguments from UTF-8 texts.
[[nodiscard]] bool VxSCommandLineCapture(int count, const char* const* texts);

// What was never set reads as empty. Clang takes only the GNU spelling of nodiscard after VX_EXPORT.
VX_EXPORT __attribute__((warn_unused_result)) bool VxSCommandLineGetArguments(VxProperListRef& arguments);
VX_EXPORT __attribute__((warn_unused_result)) bool VxSCommandLineGetName(VxStringRef& name);
VX_EXPORT __attribute__((warn_unused_result)) bool VxSCommandLineGetFilename(VxStringRef& filename);
void VxSCommandLineSetArguments(VxProperListRef arguments);
void VxSCommandLineSetName(VxStringRef name);
void VxSCommandLineSetFilename(VxStringRef filename);

// The standard streams are unbuffered.
VX_EXPORT __attribute__((warn_unused_result)) bool VxSStreamGetStandardInput(VxStreamRef& stream);
VX_EXPORT __attribute__((warn_unused_result)) bool VxSStreamGetStandardOutput(VxStreamRef& stream);
VX_EXPORT __attribute__((warn_unused_result)) bool VxSStreamGetStandardError(VxStreamRef& stream);

// Both are fit for keys.
VX_EXPORT __attribute__((warn_unused_result)) bool VxSRandomData(uint32_t count, VxDataRef& data);
// Uniform in [0, 1).
VX_EXPORT double VxSRandomReal();
