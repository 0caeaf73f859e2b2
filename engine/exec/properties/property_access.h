// Finds the row that serves a request and calls its getter or setter.

#pragma once

#include "engine/exec/properties/property_errors.h"
#include "engine/exec/properties/property_info.h"

struct VxObjectChunk;

struct VxPropertyRequest {
    VxPropertyId id;
    bool effective = false;
    bool storing = false; // The value is then given up to the setter.
    VxPropertyScope scope = VxPropertyScope::Whole;
};

// These answer false, without recording an error, when there is no row or it lacks the accessor. When they answer true,
// the context's status tells how the accessor fared. An empty key is no key.
[[nodiscard]] bool VxExecAccessProperty(VxExecutionContext& context, const VxPropertyTable& table,
                                        VxPropertyRequest request, VxPropertyTarget target, VxExecValue& value);
// A property that the request's scope lacks is looked for in the other scope of text.
[[nodiscard]] bool VxExecAccessChunkProperty(VxExecutionContext& context, const VxObjectChunk& chunk,
                                             VxPropertyRequest request, VxNameRef key, VxExecValue& value);

constexpr VxExecError VxExecErrorForMissingProperty(bool storing)
{
    return storing ? VxExecErrors::ObjectCannotSetProperty : VxExecErrors::ObjectCannotGetProperty;
}
