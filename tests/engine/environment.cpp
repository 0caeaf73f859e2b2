/*
 * Has the engine started before the first test, through an environment that googletest owns and
 * runs.
 */
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

class EngineEnvironment : public testing::Environment {
    void SetUp() override { startEngine(); }
};

const auto* const environment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

} // namespace
