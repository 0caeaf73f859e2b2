// The context's "it".

#include "engine/exec/context.h"

#include "foundation/string.h"

void VxExecutionContext::setItToEmpty()
{
    setItToValue(kVxEmptyString);
}
