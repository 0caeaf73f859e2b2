/*
 * Records the depth error in the shared error list and its object in a global.
 */
#include "engine/exec/control/recursion_limit.h"

#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/exec_errors.h"

void VxReportRecursionLimit(VxObject* object)
{
    Vxexecerrors.add(VxExecErrors::RecursionLimit, 0, 0);
    Vxerrorobject = object;
}
