// What the files of the system layer share.

#pragma once

#include <string>

#include "foundation/value.h"

[[nodiscard]] bool VxSFileInitialize();
void VxSFileFinalize();
[[nodiscard]] bool VxSStreamInitialize();
void VxSStreamFinalize();

// The path as the operating system takes it. Throws when it is empty or holds a zero.
[[nodiscard]] bool VxSFileGetNativePath(VxStringRef path, std::string& nativePath);

// Throws an error that describes an errno value. A null message stands for the type's own, and null paths are left out.
bool VxSThrowSystemError(VxTypeInfoRef type, VxStringRef message, int errorNumber, VxStringRef path = nullptr,
                         VxStringRef temporaryPath = nullptr);
