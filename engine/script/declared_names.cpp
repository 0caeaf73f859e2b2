/*
 * Looks up declared variables and constants by name, adds globals without duplicates, and joins
 * names into one text.
 */
#include "engine/script/declared_names.h"

#include "engine/script/literal.h"
#include "foundation/list.h"

VxVariable* VxFindNamedVariable(std::span<VxVariable* const> variables, VxNameRef name)
{
    for (VxVariable* variable : variables) {
        if (VxNameIsEqualToCaseless(variable->name(), name))
            return variable;
    }
    return nullptr;
}

// Each hit makes a new literal, which belongs to the caller.
VxExpressionPtr VxFindNamedConstant(std::span<const VxNamedValue> constants, VxNameRef name)
{
    for (const VxNamedValue& constant : constants) {
        if (VxNameIsEqualToCaseless(constant.name, name))
            return std::make_unique<VxLiteral>(constant.value);
    }
    return nullptr;
}

// Names that differ just in case count as one, so "Total" after "total" adds nothing.
void VxDeclareGlobal(std::vector<VxVariable*>& globals, VxNameRef name)
{
    if (VxFindNamedVariable(globals, name) == nullptr)
        globals.push_back(&VxVariable::findOrCreateGlobal(name));
}

bool VxJoinNames(std::span<const VxNameRef> names, VxOwnedString& text)
{
    VxOwnedList list;
    if (!VxListCreateMutable(',', list.out()))
        return false;
    for (const VxNameRef name : names) {
        if (!VxListAppend(list, name))
            return false;
    }
    // text is written in this last step, so an earlier failure leaves it alone.
    return VxListCopyAsString(list, text.out());
}
