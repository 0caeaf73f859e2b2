/*
 * Registers a test environment that starts the runtime in four steps before the tests run, and
 * finalizes the modules and then the script machine after them.
 */
#include <gtest/gtest.h>

#include "foundation/foundation.h"
#include "foundation/system/system.h"
#include "vm/library.h"

namespace {

class MachineEnvironment : public testing::Environment {
    void SetUp() override
    {
        // Each step runs only if the one before it succeeded.
        ASSERT_TRUE(VxInitialize() && VxSInitialize() && VxScriptInitialize() && VxModulesInitialize());
    }
    void TearDown() override
    {
        VxModulesFinalize();
        VxScriptFinalize();
    }
};

// The initializer does the registering, and gtest then owns and deletes the environment.
const auto* const environment = testing::AddGlobalTestEnvironment(new MachineEnvironment);

} // namespace
