// The execution errors of chunk expressions.

#pragma once

#include "engine/core/error_codes.h"

namespace VxExecErrors {
// The list runs by rising number, not by name, and no number occurs twice. Each number is written
// out, not counted on from the one before, so adding or moving a line changes no other error's
// number. The numbers have gaps, as from 63 to 65, so a neighbour's number does not give the next
// one.
constexpr VxExecError ChunkBadBackground{62};
constexpr VxExecError ChunkBadCard{63};
constexpr VxExecError ChunkBadContainer{65};
constexpr VxExecError ChunkBadExpression{66};
constexpr VxExecError ChunkBadObject{69};
constexpr VxExecError ChunkBadRangeEnd{70};
constexpr VxExecError ChunkBadRangeStart{71};
constexpr VxExecError ChunkBadStack{72};
constexpr VxExecError ChunkCannotFindObject{77};
constexpr VxExecError ChunkCannotGetDestination{79};
constexpr VxExecError ChunkCannotGetSource{81};
constexpr VxExecError ChunkCannotMark{83};
constexpr VxExecError ChunkCannotSetText{85};
constexpr VxExecError ChunkNoBackground{87};
constexpr VxExecError ChunkNoCard{88};
constexpr VxExecError ChunkNoObject{89};
constexpr VxExecError ChunkHasNoCustomProperties{90};
constexpr VxExecError ChunkNoStack{91};
constexpr VxExecError ChunkNoTarget{92};
constexpr VxExecError ChunkNotContainer{94};
constexpr VxExecError ChunkCannotGetVariable{96};
constexpr VxExecError ChunkCannotBeSet{97};
constexpr VxExecError ChunkUnicodeNeedsField{766};
constexpr VxExecError ChunkBadExtents{810};
} // namespace VxExecErrors
