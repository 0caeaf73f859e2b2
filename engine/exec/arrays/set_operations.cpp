/*
 * Builds the union and the intersection of two arrays by editing a copy of the left one, so
 * neither operand changes. Union walks the right array and adds what the left lacks; intersection
 * walks the left and removes what the right lacks. Each hands its edit to editCopy as a callback,
 * and the recursive form calls the same operation again, through storeCombined, for a key found on
 * both sides. Errors travel in the context, which is tested before a combined value is stored.
 */
#include "engine/core/exec_errors.h"
#include "engine/core/machine_stack.h"
#include "engine/core/util/value_helpers.h"
#include "engine/exec/arrays/arrays.h"
#include "engine/exec/context.h"
#include "foundation/array.h"
#include "foundation/string.h"

namespace {

// The result is a copy of `left`, changed by `edit(copy, key, value)` for each element of `walked`.
void editCopy(VxExecutionContext& context, VxValueRef left, VxValueRef walked, VxOwnedValue& result, auto edit)
{
    // Nested arrays come through here at each level, so very deep nesting ends in an error and not
    // in a stack overflow.
    if (VxMachineStackExhausted())
        return context.throwError(VxExecErrors::RecursionLimit);

    // The walk has a copy of its own. An intersection walks and edits the same array, and removing
    // elements from the one being iterated would disturb the walk.
    VxOwnedArray stable, copy;
    if (!VxArrayCopy(static_cast<VxArrayRef>(walked), stable.out()) ||
        !VxArrayMutableCopy(static_cast<VxArrayRef>(left), copy.out()))
        return context.setError();
    VxArrayKey key;
    VxValueRef value;
    for (uint32_t cursor = 0; VxArrayIterate(stable, cursor, key, value);) {
        if (!edit(copy.get(), key, value))
            return context.setError();
    }
    if (!VxValueCopy(copy, result.out()))
        context.setError();
}

bool storeCombined(VxExecutionContext& context, VxArraySetOperation* operation, VxValueRef left, VxValueRef right,
                   VxArrayRef array, VxArrayKey key)
{
    VxOwnedValue combined;
    operation(context, left, right, true, combined);
    return !context.hasError() && VxArrayStoreValue(array, context.caseSensitive(), key, combined);
}

} // namespace

void VxArraysExecUnion(VxExecutionContext& context, VxValueRef left, VxValueRef right, bool recursive,
                       VxOwnedValue& result)
{
    if (!VxUtilValueIsArray(left) || !VxUtilValueIsArray(right)) {
        // An array wins over a plain value on either side; of two plain values the left stays. So
        // in a recursive union, "a" on the left gives way to an array on the right.
        result = VxRetained(VxUtilValueIsArray(right) ? right : left);
        return;
    }
    editCopy(context, left, right, result, [&](VxArrayRef united, VxArrayKey key, VxValueRef value) {
        const VxValueRef own = VxArrayFindValue(united, context.caseSensitive(), key);
        if (own == nullptr)
            return VxArrayStoreValue(united, context.caseSensitive(), key, value);
        return !recursive || storeCombined(context, VxArraysExecUnion, own, value, united, key);
    });
}

void VxArraysExecIntersect(VxExecutionContext& context, VxValueRef left, VxValueRef right, bool recursive,
                           VxOwnedValue& result)
{
    if (!VxUtilValueIsArray(left) || !VxUtilValueIsArray(right)) {
        // A plain left value stays, even against an array, while a left array against a plain
        // value becomes empty.
        result = VxRetained(VxUtilValueIsArray(left) ? VxValueOf(kVxEmptyString) : left);
        return;
    }
    editCopy(context, left, left, result, [&](VxArrayRef shared, VxArrayKey key, VxValueRef value) {
        const VxValueRef other = VxArrayFindValue(static_cast<VxArrayRef>(right), context.caseSensitive(), key);
        if (other == nullptr)
            return VxArrayRemoveValue(shared, context.caseSensitive(), key);
        return !recursive || storeCombined(context, VxArraysExecIntersect, value, other, shared, key);
    });
}
