// Whole arrays: to and from text, as sets, as matrices and as bytes. Keys match under the context's sensitivity.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;

// One on each line, in the array's own order.
void VxArraysEvalKeys(VxExecutionContext& context, VxArrayRef array, VxOwnedString& result);

// Elements come in the order of their keys as text, so 10 before 2. The key delimiter may be null.
void VxArraysExecCombine(VxExecutionContext& context, VxArrayRef array, VxStringRef elementDelimiter,
                         VxStringRef keyDelimiter, VxOwnedString& result);
// Empty unless the keys are consecutive positive numbers.
void VxArraysExecCombineByColumn(VxExecutionContext& context, VxArrayRef array, VxOwnedString& result);
void VxArraysExecCombineAsSet(VxExecutionContext& context, VxArrayRef array, VxStringRef delimiter,
                              VxOwnedString& result);

void VxArraysExecSplit(VxExecutionContext& context, VxStringRef text, VxStringRef elementDelimiter,
                       VxStringRef keyDelimiter, VxOwnedArray& result);
void VxArraysExecSplitByColumn(VxExecutionContext& context, VxStringRef text, VxOwnedArray& result);
void VxArraysExecSplitAsSet(VxExecutionContext& context, VxStringRef text, VxStringRef delimiter, VxOwnedArray& result);

// Where both have a key, the left value stays; the recursive forms go on to combine the two values.
using VxArraySetOperation = void(VxExecutionContext& context, VxValueRef left, VxValueRef right, bool recursive,
                                 VxOwnedValue& result);
VxArraySetOperation VxArraysExecUnion;
VxArraySetOperation VxArraysExecIntersect;

// The keys of a matrix are integers joined by commas. Its extents are the lowest and highest of each dimension.
void VxArraysEvalExtents(VxExecutionContext& context, VxArrayRef array, VxOwnedString& result);
void VxArraysEvalMatrixMultiply(VxExecutionContext& context, VxArrayRef left, VxArrayRef right, VxOwnedArray& result);
void VxArraysEvalTransposeMatrix(VxExecutionContext& context, VxArrayRef matrix, VxOwnedArray& result);

// The version is that of the engine which is to read the bytes, such as "6.7", or null for this one.
void VxArraysEvalArrayEncode(VxExecutionContext& context, VxArrayRef array, VxStringRef version, VxOwnedData& result);
void VxArraysEvalArrayDecode(VxExecutionContext& context, VxDataRef data, VxOwnedArray& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxArraysEvalArrayDecode, "Arrays.ArrayDecode");
VX_EXEC_METHOD(VxArraysEvalArrayEncode, "Arrays.ArrayEncode");
VX_EXEC_METHOD(VxArraysEvalExtents, "Arrays.Extents");
VX_EXEC_METHOD(VxArraysEvalKeys, "Arrays.Keys");
VX_EXEC_METHOD(VxArraysEvalMatrixMultiply, "Arrays.MatrixMultiply");
VX_EXEC_METHOD(VxArraysEvalTransposeMatrix, "Arrays.TransposeMatrix");
VX_EXEC_METHOD(VxArraysExecCombine, "Arrays.Combine");
VX_EXEC_METHOD(VxArraysExecCombineAsSet, "Arrays.CombineAsSet");
VX_EXEC_METHOD(VxArraysExecCombineByColumn, "Arrays.CombineByColumn");
VX_EXEC_METHOD(VxArraysExecIntersect, "Arrays.Intersect");
VX_EXEC_METHOD(VxArraysExecSplit, "Arrays.Split");
VX_EXEC_METHOD(VxArraysExecSplitAsSet, "Arrays.SplitAsSet");
VX_EXEC_METHOD(VxArraysExecSplitByColumn, "Arrays.SplitByColumn");
VX_EXEC_METHOD(VxArraysExecUnion, "Arrays.Union");
