// The later steps of linking. Each relies on sound tables and on the steps before it.

#pragma once

#include "vm/loaded_module.h"

// Makes the type info of each type record. The externals must have been resolved.
[[nodiscard]] bool VxScriptResolveTypes(VxScriptModule& module);

// Connects the definitions with their types, values and slots, and decodes the code of the handlers.
[[nodiscard]] bool VxScriptValidateModule(VxScriptModule& module);
