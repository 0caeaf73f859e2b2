// The method-info records that stand beside no operation of this layer: the logic that the operators carry out
// themselves, and what some statements do on their own. The records of the other operations follow their declarations.

#pragma once

#include "engine/exec/logic.h"
#include "engine/exec/method_info.h"

namespace VxExecMethods {

inline constexpr const VxExecMethodInfo& LogicIsEqualTo = VxExecMethod<&VxLogicEvalIsEqualTo>;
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

inline constexpr VxExecMethodInfo EngineGet{"Engine.Get", 1};                 // The value, which goes into "it".
inline constexpr VxExecMethodInfo EngineReturnValue{"Engine.ReturnValue", 1}; // The value of the handler.
inline constexpr VxExecMethodInfo IdeEditScriptOfObject{"Ide.EditScriptOfObject", 2}; // The object and the position.
inline constexpr VxExecMethodInfo InterfaceUndo{"Interface.Undo", 0};

// Functions that read what the objects keep: the background flag, family and object of a selected button, and the
// field whose text heights are summed; each with the result.
inline constexpr VxExecMethodInfo LegacySelectedButton{"Legacy.SelectedButton", 3};
inline constexpr VxExecMethodInfo LegacySelectedButtonOf{"Legacy.SelectedButtonOf", 4};
inline constexpr VxExecMethodInfo LegacyTextHeightSum{"Legacy.TextHeightSum", 2};

// The effect that "visual" queues is made of its name, sound, arguments, kind, direction, speed and image, each
// argument of its value, key and id flag; the evaluations have a result as well.
inline constexpr VxExecMethodInfo InterfaceVisualEffectArgument{"Interface.VisualEffectArgument", 4};
inline constexpr VxExecMethodInfo InterfaceVisualEffect{"Interface.VisualEffect", 8};
inline constexpr VxExecMethodInfo InterfaceQueueVisualEffect{"Interface.VisualEffect", 1};

} // namespace VxExecMethods
