/*
 * Sets the library up before the first test and takes it down after the last, in the reverse order
 * of setting up.
 */
#include <gtest/gtest.h>

#include "foundation/library.h"
#include "foundation/system/system.h"

namespace {

class FoundationEnvironment : public testing::Environment {
    void SetUp() override { ASSERT_TRUE(VxInitialize() && VxSInitialize()); }

    void TearDown() override
    {
        VxSFinalize();
        VxFinalize();
    }
};

// Registered while statics are initialised, before the tests run; GoogleTest owns the object and
// deletes it.
const auto* const environment = testing::AddGlobalTestEnvironment(new FoundationEnvironment);

} // namespace
