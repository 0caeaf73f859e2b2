// The UUIDs that scripts ask for, in their text form.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;

void VxEngineEvalRandomUuid(VxExecutionContext& context, VxOwnedString& uuid);

// The name is hashed as native characters.
void VxEngineEvalMD5Uuid(VxExecutionContext& context, VxStringRef nameSpace, VxStringRef name, VxOwnedString& uuid);
void VxEngineEvalSHA1Uuid(VxExecutionContext& context, VxStringRef nameSpace, VxStringRef name, VxOwnedString& uuid);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxEngineEvalMD5Uuid, "Engine.MD5Uuid");
VX_EXEC_METHOD(VxEngineEvalRandomUuid, "Engine.RandomUuid");
VX_EXEC_METHOD(VxEngineEvalSHA1Uuid, "Engine.SHA1Uuid");
