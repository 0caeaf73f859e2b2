// "__builtin__": the basic types, and what compiled loops and "throw" call.

#include "vm/building/module_writer.h"
#include "vm/modules/support.h"

// The count belongs to the caller and is the loop's whole state: starting from 3, the calls return
// true with 2, 1 and 0 left, and then false.
VX_EXPORT bool VxScriptBuiltinRepeatCounted(uint32_t& count)
{
    // Tested before the decrement, because an unsigned 0 would wrap to 4294967295 and the loop
    // would go on.
    if (count == 0)
        return false;
    --count;
    return true;
}

// The limit itself is included, so 1 up to 3 passes for 1, 2 and 3. A NaN on either side compares
// false and ends the loop.
VX_EXPORT bool VxScriptBuiltinRepeatUpToCondition(double counter, double limit)
{
    return counter <= limit;
}

VX_EXPORT double VxScriptBuiltinRepeatUpToIterate(double counter, double step)
{
    // Rounding carries over from pass to pass: from 0 by 0.1 the fourth value is
    // 0.30000000000000004, already past a limit of 0.3, so that loop runs three times.
    return counter + step;
}

VX_EXPORT bool VxScriptBuiltinRepeatDownToCondition(double counter, double limit)
{
    return counter >= limit;
}

// The step is negative.
VX_EXPORT double VxScriptBuiltinRepeatDownToIterate(double counter, double step)
{
    // Added, not subtracted: 10 with a step of -3 gives 7.
    return counter + step;
}

VX_EXPORT bool VxScriptBuiltinThrow(VxStringRef reason)
{
    return VxErrorThrowGeneric(reason);
}

namespace {

// Pairs a script name with the name of the function that returns the type. Both are plain strings,
// so renaming such a function means changing its string here too. "boolean" and "bool" are
// distinct types.
void defineTypes(VxScriptModuleWriter& module)
{
    module.foreignType("any", "VxAnyTypeInfo");
    module.foreignType("undefined", "VxNullTypeInfo");
    module.foreignType("boolean", "VxBooleanTypeInfo");
    module.foreignType("number", "VxNumberTypeInfo");
    module.foreignType("string", "VxStringTypeInfo");
    module.foreignType("data", "VxDataTypeInfo");
    module.foreignType("array", "VxArrayTypeInfo");
    module.foreignType("list", "VxProperListTypeInfo");
    module.foreignType("bool", "VxForeignBoolTypeInfo");
    module.foreignType("int", "VxForeignIntTypeInfo");
    module.foreignType("uint", "VxForeignUIntTypeInfo");
    module.foreignType("float", "VxForeignFloatTypeInfo");
    module.foreignType("double", "VxForeignDoubleTypeInfo");
    module.foreignType("pointer", "VxForeignPointerTypeInfo");
}

void defineHandlers(VxScriptModuleWriter& module)
{
    // The upward and downward handlers share these lists, which must agree in order and type with
    // the C parameters.
    const VxScriptModuleWriter::Parameters test{{"counter", "double"}, {"limit", "double"}};
    const VxScriptModuleWriter::Parameters advance{{"counter", "double"}, {"step", "double"}};
    module.foreignHandler("RepeatCounted", {{"count", "uint", VxScriptParameterMode::InOut}}, "bool",
                          "VxScriptBuiltinRepeatCounted");
    module.foreignHandler("RepeatUpToCondition", test, "bool", "VxScriptBuiltinRepeatUpToCondition");
    module.foreignHandler("RepeatUpToIterate", advance, "double", "VxScriptBuiltinRepeatUpToIterate");
    module.foreignHandler("RepeatDownToCondition", test, "bool", "VxScriptBuiltinRepeatDownToCondition");
    module.foreignHandler("RepeatDownToIterate", advance, "double", "VxScriptBuiltinRepeatDownToIterate");
    // Declared as "nothing", so the bool that the C function returns is not a result the script
    // can read.
    module.foreignHandler("Throw", {{"reason", "string"}}, "nothing", "VxScriptBuiltinThrow");
}

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Builtin,
                                           .dependencies = {},
                                           .defineTypes = defineTypes,
                                           .defineHandlers = defineHandlers});

} // namespace
