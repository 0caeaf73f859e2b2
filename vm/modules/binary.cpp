// com.norvane.binary: data as a whole.

#include "vm/modules/support.h"

VX_EXPORT void VxBinaryExecPutBytesBefore(VxDataRef source, VxDataRef& target)
{
    // A null target counts as empty data, so putting bytes into it leaves just source. The
    // constant is shared, hence the retain before target holds it.
    if (target == nullptr)
        target = VxValueRetain(kVxEmptyData);
    // Target "cd" and source "ab" give "abcd".
    VxModuleEdit(target, [&](VxDataRef data) { return VxDataPrepend(data, source); });
}

VX_EXPORT void VxBinaryExecPutBytesAfter(VxDataRef source, VxDataRef& target)
{
    if (target == nullptr)
        target = VxValueRetain(kVxEmptyData);
    // The same inputs as for the prepending form give "cdab" here.
    VxModuleEdit(target, [&](VxDataRef data) { return VxDataAppend(data, source); });
}

VX_EXPORT void VxBinaryEvalConcatenateBytes(VxDataRef left, VxDataRef right, VxDataRef& result)
{
    // Unlike the Put functions, this writes to neither operand and makes a separate value for
    // result.
    VxModuleFinish(VxDataCreateWithData(result, left, right));
}

VX_EXPORT void VxBinaryEvalIsEqualTo(VxDataRef left, VxDataRef right, bool& value)
{
    value = VxDataIsEqualTo(left, right);
}

VX_EXPORT void VxBinaryEvalIsNotEqualTo(VxDataRef left, VxDataRef right, bool& value)
{
    value = !VxDataIsEqualTo(left, right);
}

VX_EXPORT void VxBinaryEvalIsLessThan(VxDataRef left, VxDataRef right, bool& value)
{
    // Only the sign of the comparison counts. Equal data compare as 0, so neither this test nor
    // VxBinaryEvalIsGreaterThan is then true.
    value = VxDataCompareTo(left, right) < 0;
}

VX_EXPORT void VxBinaryEvalIsGreaterThan(VxDataRef left, VxDataRef right, bool& value)
{
    value = VxDataCompareTo(left, right) > 0;
}

VX_EXPORT void VxDataEvalEmpty(VxDataRef& value)
{
    value = VxValueRetain(kVxEmptyData);
}

namespace {

// In the comparisons Target stands for left and Needle for right. Swapping them would reverse the
// two ordering tests.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxBinaryExecPutBytesBefore, "Source, inout Target", "PutBytesBefore"),
    VX_FOREIGN(VxBinaryExecPutBytesAfter, "Source, inout Target", "PutBytesAfter"),
    VX_FOREIGN(VxBinaryEvalConcatenateBytes, "Left, Right, Result", "ConcatenateBytes"),
    VX_FOREIGN(VxBinaryEvalIsEqualTo, "Target, Needle, Value", "DataIsData"),
    VX_FOREIGN(VxBinaryEvalIsNotEqualTo, "Target, Needle, Value", "DataIsNotData"),
    VX_FOREIGN(VxBinaryEvalIsLessThan, "Target, Needle, Value", "DataIsLessThanData"),
    VX_FOREIGN(VxBinaryEvalIsGreaterThan, "Target, Needle, Value", "DataIsGreaterThanData"),
    VX_FOREIGN(VxDataEvalEmpty, "Value", "EmptyData"),
    VX_ABSENT(VxBinaryEvalContainsBytes, void(VxDataRef, VxDataRef, bool&), "Target, Needle, Value"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Binary, .functions = kFunctions});

} // namespace
