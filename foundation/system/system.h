// The foundation's view of the process: its command line, its standard streams and random bytes.

#pragma once

#include <cstdint>

#include "foundation/value.h"

// Starts the system layer, after VxInitialize.
[[nodiscard]] bool VxSInitialize();
void VxSFinalize();

// Records the name and the arguments from UTF-8 texts.
[[nodiscard]] bool VxSCommandLineCapture(int count, const char* const* texts);

// What was never set reads as empty.
VX_EXPORT [[nodiscard]] bool VxSCommandLineGetArguments(VxProperListRef& arguments);
VX_EXPORT [[nodiscard]] bool VxSCommandLineGetName(VxStringRef& name);
VX_EXPORT [[nodiscard]] bool VxSCommandLineGetFilename(VxStringRef& filename);
void VxSCommandLineSetArguments(VxProperListRef arguments);
void VxSCommandLineSetName(VxStringRef name);
void VxSCommandLineSetFilename(VxStringRef filename);

// The standard streams are unbuffered.
VX_EXPORT [[nodiscard]] bool VxSStreamGetStandardInput(VxStreamRef& stream);
VX_EXPORT [[nodiscard]] bool VxSStreamGetStandardOutput(VxStreamRef& stream);
VX_EXPORT [[nodiscard]] bool VxSStreamGetStandardError(VxStreamRef& stream);

// Both are fit for keys.
VX_EXPORT [[nodiscard]] bool VxSRandomData(uint32_t count, VxDataRef& data);
// Uniform in [0, 1).
VX_EXPORT double VxSRandomReal();
