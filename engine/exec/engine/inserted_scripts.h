// Putting an object's script in front of, or behind, every message path.

#pragma once

class VxExecutionContext;
class VxObject;

void VxEngineExecInsertScriptOfObjectInto(VxExecutionContext& context, VxObject& object, bool front);
