// The table of entries that the engine hands to second-generation libraries, and the state of the call in progress.

#pragma once

#include "engine/exec/externals/external_variable.h"

// The "it" handle of the innermost call, or null outside calls.
inline VxExternalVariable* Vxexternalit = nullptr;

const VxExternalInterface& VxExternalV1Interface();

// Entries 0, 1 and 17 to 30: objects, messages, waiting and the running handler.
void VxExternalV1FillObjectEntries(VxExternalInterface& table);
