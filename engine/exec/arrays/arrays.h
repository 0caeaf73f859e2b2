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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysEvalArrayDecode>{"Arrays.ArrayDecode",
                                                                         VxExecArityOf(&VxArraysEvalArrayDecode)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysEvalArrayEncode>{"Arrays.ArrayEncode",
                                                                         VxExecArityOf(&VxArraysEvalArrayEncode)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysEvalExtents>{"Arrays.Extents",
                                                                     VxExecArityOf(&VxArraysEvalExtents)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysEvalKeys>{"Arrays.Keys", VxExecArityOf(&VxArraysEvalKeys)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysEvalMatrixMultiply>{"Arrays.MatrixMultiply",
                                                                            VxExecArityOf(&VxArraysEvalMatrixMultiply)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysEvalTransposeMatrix>{
    "Arrays.TransposeMatrix", VxExecArityOf(&VxArraysEvalTransposeMatrix)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysExecCombine>{"Arrays.Combine",
                                                                     VxExecArityOf(&VxArraysExecCombine)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysExecCombineAsSet>{"Arrays.CombineAsSet",
                                                                          VxExecArityOf(&VxArraysExecCombineAsSet)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysExecCombineByColumn>{
    "Arrays.CombineByColumn", VxExecArityOf(&VxArraysExecCombineByColumn)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysExecIntersect>{"Arrays.Intersect",
                                                                       VxExecArityOf(&VxArraysExecIntersect)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysExecSplit>{"Arrays.Split", VxExecArityOf(&VxArraysExecSplit)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysExecSplitAsSet>{"Arrays.SplitAsSet",
                                                                        VxExecArityOf(&VxArraysExecSplitAsSet)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysExecSplitByColumn>{"Arrays.SplitByColumn",
                                                                           VxExecArityOf(&VxArraysExecSplitByColumn)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxArraysExecUnion>{"Arrays.Union", VxExecArityOf(&VxArraysExecUnion)};
