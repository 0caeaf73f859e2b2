// Values and errors on their way between scripts and modules of the typed language.

#pragma once

#include "foundation/value.h"

class VxValueContext;

// Both replace the value, and leave an error pending when they fail.
[[nodiscard]] bool VxModuleConvertFromScriptValue(VxValueContext& context, VxTypeInfoRef type, VxOwnedValue& value);
[[nodiscard]] bool VxModuleConvertToScriptValue(VxOwnedValue& value);

// Throws the pending error, if any, as a script's. Always false.
bool VxModuleRethrowErrorAsScriptError(VxValueContext& context);
