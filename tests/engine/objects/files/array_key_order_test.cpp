// Arrays that a stack saves in the middle of their histories keep, once read back, the order of keys that the plain
// model gives: in the stack formats that store typed values and in the older one that stores nested arrays apart.

#include "engine/core/util/value_helpers.h"
#include "engine/exec/context.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/key_order_model.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

// The array goes into a custom property of a stack, which is saved in that format and loaded again.
key_order::SaveAndLoad savedStackOfVersion(uint32_t version)
{
    return [version](VxArrayRef array, VxOwnedArray& loaded) {
        std::string bytes;
        {
            const TestStack saved("", "Keys");
            VxExecutionContext context(saved.get());
            if (!saved->setCustomProperty(context, kVxEmptyName, VxNAME("k"), VxExecValue(VxRetained(array))))
                return false;
            bytes = stackToBytes(*saved, version);
        }
        const LoadedStack stack = stackFromBytes(bytes);
        if (!stack)
            return false;
        VxExecutionContext context(stack.get());
        VxExecValue value;
        if (!stack->getCustomProperty(context, kVxEmptyName, VxNAME("k"), value))
            return false;
        // An empty array is saved as empty text, which is how a script sees it anyway.
        if (VxArrayIsEmpty(array) && !value.isArray()) {
            loaded = VxRetained(kVxEmptyArray);
            return true;
        }
        if (!value.isArray())
            return false;
        loaded = VxRetained(value.asArray());
        return true;
    };
}

} // namespace

TEST(ArrayKeyOrder, SurvivesSavedStacksOfEveryArrayForm)
{
    for (const uint32_t version : {8000u, 5600u}) {
        SCOPED_TRACE(version);
        key_order::playMixedHistories(savedStackOfVersion(version));
        key_order::playStridedHistories(savedStackOfVersion(version));
    }
}
