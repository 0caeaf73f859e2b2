// com.norvane.sort. Equal elements keep their order, whichever the direction.

#include "foundation/handler.h"
#include "vm/building/module_writer.h"
#include "vm/modules/support.h"

namespace {

// Sorts a script list in place through one shared helper, which takes a comparator and an optional
// context for it. The general entry point picks the comparator from the common type of the
// elements; the text, binary and numeric ones insist on their type first, and the handler one lets
// a script decide. The ascending and descending functions just fix the direction and forward. The
// comparators cast without looking, so a type check has to come before the sort wherever a typed
// comparator is used.
int compareReals(double left, double right)
{
    // Gives -1, 0 or 1: for 2 and 5 it is 0 - 1 = -1. Returning the difference as an int would
    // truncate, so that 1.2 and 1.7 would count as equal.
    return (left > right) - (left < right);
}

// The unnamed first parameter is the context, which only the handler comparator needs. Both values
// must be numbers, since the casts are unchecked.
int compareNumbers(void*, VxValueRef left, VxValueRef right)
{
    return compareReals(VxNumberFetchAsReal(static_cast<VxNumberRef>(left)),
                        VxNumberFetchAsReal(static_cast<VxNumberRef>(right)));
}

int compareText(void*, VxValueRef left, VxValueRef right)
{
    return VxStringCompareTo(static_cast<VxStringRef>(left), static_cast<VxStringRef>(right), VxStringOptions::Exact);
}

int compareData(void*, VxValueRef left, VxValueRef right)
{
    return VxDataCompareTo(static_cast<VxDataRef>(left), static_cast<VxDataRef>(right));
}

// A handler that fails, or answers anything but a number, finds them equal.
int compareByHandler(void* handler, VxValueRef left, VxValueRef right)
{
    // The order matches pLeft and pRight in the SortCompare type, and a swap would reverse the
    // sort.
    VxValueRef arguments[] = {left, right};
    // Owns whatever the handler returns, so the value is released on each way out, the early
    // return included.
    VxOwnedValue order;
    // The order of the tests matters: the result is looked at only after a successful call, and
    // its type code only once it is known not to be null.
    if (!VxHandlerInvoke(static_cast<VxHandlerRef>(handler), arguments, std::size(arguments), order.out()) ||
        order == nullptr || VxValueGetTypeCode(order) != VxValueTypeCode::Number)
        return 0;
    // Only the sign of the answer counts: -0.25 becomes -1, where a plain cast to int would give
    // 0.
    return compareReals(VxNumberFetchAsReal(static_cast<VxNumberRef>(order.get())), 0);
}

// The context reaches the comparator untouched as its first argument. The list is edited through
// VxModuleEdit, so a list that has other holders is copied first and they do not see the new
// order.
void sort(VxProperListRef& target, bool descending, VxProperListComparator compare, void* context = nullptr)
{
    VxModuleEdit(target,
                 [&](VxProperListRef list) { return VxProperListStableSort(list, descending, compare, context); });
}

// True if the elements have the given type. Otherwise the complaint is left as the pending error
// and the callers skip the sort, which leaves the list as it was.
bool checkElements(VxProperListRef list, VxValueTypeCode code, VxStringRef complaint)
{
    return VxProperListIsListOfType(list, code) || VxErrorThrowGeneric(complaint);
}

} // namespace

VX_EXPORT void VxSortExecSortList(VxProperListRef& target, bool descending)
{
    // Filled in by the homogeneity test below, and read only when that test succeeds.
    VxValueTypeCode code;
    if (!VxProperListIsHomogeneous(target, code))
        return VxModuleFinish(VxErrorThrowGeneric(VxSTR("list elements are not all of the same type")));
    switch (code) {
    case VxValueTypeCode::Number: return sort(target, descending, compareNumbers);
    case VxValueTypeCode::String: return sort(target, descending, compareText);
    case VxValueTypeCode::Data: return sort(target, descending, compareData);
    // Elements of one type can still have no natural order, as with a list of arrays. The list is
    // then left unsorted and the error pending.
    default: VxErrorThrowGeneric(VxSTR("list type does not have default comparison operator"));
    }
}

VX_EXPORT void VxSortExecSortListText(VxProperListRef& target, bool descending)
{
    if (checkElements(target, VxValueTypeCode::String, VxSTR("list contains non-string element")))
        sort(target, descending, compareText);
}

VX_EXPORT void VxSortExecSortListBinary(VxProperListRef& target, bool descending)
{
    if (checkElements(target, VxValueTypeCode::Data, VxSTR("list contains non-data element")))
        sort(target, descending, compareData);
}

VX_EXPORT void VxSortExecSortListNumeric(VxProperListRef& target, bool descending)
{
    if (checkElements(target, VxValueTypeCode::Number, VxSTR("list contains non-numeric element")))
        sort(target, descending, compareNumbers);
}

VX_EXPORT void VxSortExecSortListAscending(VxProperListRef& target)
{
    VxSortExecSortList(target, false);
}

VX_EXPORT void VxSortExecSortListDescending(VxProperListRef& target)
{
    VxSortExecSortList(target, true);
}

VX_EXPORT void VxSortExecSortListAscendingText(VxProperListRef& target)
{
    VxSortExecSortListText(target, false);
}

VX_EXPORT void VxSortExecSortListDescendingText(VxProperListRef& target)
{
    VxSortExecSortListText(target, true);
}

VX_EXPORT void VxSortExecSortListAscendingBinary(VxProperListRef& target)
{
    VxSortExecSortListBinary(target, false);
}

VX_EXPORT void VxSortExecSortListDescendingBinary(VxProperListRef& target)
{
    VxSortExecSortListBinary(target, true);
}

VX_EXPORT void VxSortExecSortListAscendingNumeric(VxProperListRef& target)
{
    VxSortExecSortListNumeric(target, false);
}

VX_EXPORT void VxSortExecSortListDescendingNumeric(VxProperListRef& target)
{
    VxSortExecSortListNumeric(target, true);
}

VX_EXPORT void VxSortExecSortListUsingHandler(VxProperListRef& target, VxHandlerRef handler)
{
    // The direction is fixed at ascending because the handler's sign already decides it: a
    // negative answer puts the left element first. A script that wants the reverse order negates
    // its answer.
    sort(target, false, compareByHandler, handler);
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxSortExecSortListAscending, "inout Target", "SortListAscending"),
    VX_FOREIGN(VxSortExecSortListDescending, "inout Target", "SortListDescending"),
    VX_FOREIGN(VxSortExecSortListAscendingText, "inout Target", "SortListAscendingText"),
    VX_FOREIGN(VxSortExecSortListDescendingText, "inout Target", "SortListDescendingText"),
    VX_FOREIGN(VxSortExecSortListAscendingBinary, "inout Target", "SortListAscendingBinary"),
    VX_FOREIGN(VxSortExecSortListDescendingBinary, "inout Target", "SortListDescendingBinary"),
    VX_FOREIGN(VxSortExecSortListAscendingNumeric, "inout Target", "SortListAscendingNumeric"),
    VX_FOREIGN(VxSortExecSortListDescendingNumeric, "inout Target", "SortListDescendingNumeric"),
    VX_FOREIGN(VxSortExecSortListUsingHandler, "inout Target, Handler as SortCompare", "SortListUsingHandler"),
    VX_ABSENT(VxSortExecSortListAscendingDateTime, void(VxProperListRef&), "inout Target"),
    VX_ABSENT(VxSortExecSortListDescendingDateTime, void(VxProperListRef&), "inout Target"),
};

// Declares the handler type that the SortListUsingHandler entry names in its parameter list. Its
// two arguments and Number result have to agree with what compareByHandler passes and accepts.
void defineTypes(VxScriptModuleWriter& module)
{
    module.defineType("SortCompare", module.signature({{"pLeft", "any"}, {"pRight", "any"}}, "Number"));
}

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Sort,
                                           .dependencies = {VxBuiltinModuleId::Builtin},
                                           .defineTypes = defineTypes,
                                           .functions = kFunctions});

} // namespace
