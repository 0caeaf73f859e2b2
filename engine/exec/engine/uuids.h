// The UUIDs that scripts ask for, in their text form.

#pragma once

#include "foundation/value.h"

class VxExecutionContext;

void VxEngineEvalRandomUuid(VxExecutionContext& context, VxOwnedString& uuid);

// The name is hashed as native characters.
void VxEngineEvalMD5Uuid(VxExecutionContext& context, VxStringRef nameSpace, VxStringRef name, VxOwnedString& uuid);
void VxEngineEvalSHA1Uuid(VxExecutionContext& context, VxStringRef nameSpace, VxStringRef name, VxOwnedString& uuid);
