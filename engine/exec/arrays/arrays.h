// Whole arrays: to and from text, as sets, as matrices and as bytes. Keys match under the context's sensitivity.

#pragma once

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
