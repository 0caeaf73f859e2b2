// The method-info records of the operations that compiled syntax names.

#pragma once

#include "engine/exec/engine/control.h"
#include "engine/exec/engine/foreign_scripts.h"
#include "engine/exec/logic.h"
#include "engine/exec/method_info.h"

namespace VxExecMethods {

inline constexpr VxExecMethodInfo LogicIsEqualTo{"Logic.IsEqualTo", VxExecArityOf(&VxLogicEvalIsEqualTo)};
inline constexpr VxExecMethodInfo LogicIsNotEqualTo{"Logic.IsNotEqualTo", LogicIsEqualTo.arity};
inline constexpr VxExecMethodInfo LogicIsGreaterThan{"Logic.IsGreaterThan", LogicIsEqualTo.arity};
inline constexpr VxExecMethodInfo LogicIsGreaterThanOrEqualTo{"Logic.IsGreaterThanOrEqualTo", LogicIsEqualTo.arity};
inline constexpr VxExecMethodInfo LogicIsLessThan{"Logic.IsLessThan", LogicIsEqualTo.arity};
inline constexpr VxExecMethodInfo LogicIsLessThanOrEqualTo{"Logic.IsLessThanOrEqualTo", LogicIsEqualTo.arity};
inline constexpr VxExecMethodInfo LogicAnd{"Logic.And", 3};
inline constexpr VxExecMethodInfo LogicOr{"Logic.Or", 3};
inline constexpr VxExecMethodInfo LogicNot{"Logic.Not", 2};
inline constexpr VxExecMethodInfo LogicIsABoolean{"Logic.IsABoolean", 2};
inline constexpr VxExecMethodInfo LogicIsNotABoolean{"Logic.IsNotABoolean", 2};

inline constexpr VxExecMethodInfo DebuggingBreakpoint{"Debugging.Breakpoint", 2}; // The line and the column.
inline constexpr VxExecMethodInfo DebuggingDebugDo{"Debugging.DebugDo", VxExecArityOf(&VxDebuggingExecDebugDo)};
inline constexpr VxExecMethodInfo EngineAssert{"Engine.Assert", VxExecArityOf(&VxEngineExecAssert)};

} // namespace VxExecMethods
