// Finds the row that serves a request and calls its getter or setter.

#pragma once

#include "engine/core/properties/property_errors.h"
#include "engine/core/properties/property_info.h"
#include "engine/exec/context.h"

struct VxObjectChunk;

struct VxPropertyRequest {
    VxPropertyId id;
    bool effective = false;
    bool storing = false; // The value is then given up to the setter.
    VxPropertyScope scope = VxPropertyScope::Whole;
};

// The row that last served one syntax node's requests, and the table and request that it was found for. Rows are
// registered before anything runs, so a row found once for a table serves the same request for as long as the engine
// runs.
struct VxPropertyRowMemo {
    const VxPropertyTable* table = nullptr;
    const VxPropertyInfo* row = nullptr;
    VxPropertyId id{};
    bool effective = false;
    bool keyed = false;
};

// These answer false, without recording an error, when there is no row or it lacks the accessor. When they answer true,
// the context's status tells how the accessor fared. An empty key is no key.
[[nodiscard]] bool VxExecAccessProperty(VxExecutionContext& context, const VxPropertyTable& table,
                                        VxPropertyRequest request, VxPropertyTarget target, VxExecValue& value);
// As an object's getProperty and setProperty do, for a caller that keeps the row in the memo. A row that is missing or
// lacks the accessor is recorded as an error.
[[nodiscard]] bool VxExecAccessObjectProperty(VxExecutionContext& context, VxPropertyRequest request,
                                              const VxPropertyTarget& target, VxExecValue& value,
                                              VxPropertyRowMemo* memo = nullptr);
// A property that the request's scope lacks is looked for in the other scope of text.
[[nodiscard]] bool VxExecAccessChunkProperty(VxExecutionContext& context, const VxObjectChunk& chunk,
                                             VxPropertyRequest request, VxNameRef key, VxExecValue& value);

constexpr VxExecError VxExecErrorForMissingProperty(bool storing)
{
    return storing ? VxExecErrors::ObjectCannotSetProperty : VxExecErrors::ObjectCannotGetProperty;
}

// Call the row's getter or setter, which it must have. The context's status tells how it went. Rows are run only from
// here, with an execution context, so that an accessor may ask for the whole of it (property_table.h).
inline void VxExecFetchProperty(VxExecutionContext& context, const VxPropertyInfo& row, const VxPropertyTarget& target,
                                VxExecValue& value)
{
    row.getter(context, row.typeInfo, target, value);
}

inline void VxExecStoreProperty(VxExecutionContext& context, const VxPropertyInfo& row, const VxPropertyTarget& target,
                                VxExecValue&& value)
{
    row.setter(context, row.typeInfo, target, value);
}
