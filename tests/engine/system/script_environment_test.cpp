/*
 * Runs JavaScript in an environment where scripts call a native function and the test calls script
 * functions; a failure on either way must end in no answer.
 */
#include "platform/script_environment.h"

#include <gtest/gtest.h>

#ifdef NORVANE_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

TEST(ScriptEnvironment, CallsGoBothWaysAndFailuresGiveNoAnswer)
{
#ifdef NORVANE_SANITIZE
    const __lsan::ScopedDisabler engineKeepsItsOwnHeap;
#endif
    const std::unique_ptr<VxScriptEnvironment> environment = VxJavaScriptEnvironmentCreate();
    ASSERT_TRUE(environment);
    environment->define(u"second", [](VxScriptEnvironment::Arguments arguments) {
        // An empty answer reaches the script as undefined.
        return arguments.size() == 2 ? VxScriptEnvironment::Answer(arguments[1]) : std::nullopt;
    });
    const std::u16string arguments[] = {u"a", u"b"};

    EXPECT_FALSE(environment->run(u"function f("));
    // JavaScript sets up f before the throw is reached, yet after a failed run f must not be
    // callable.
    EXPECT_FALSE(environment->run(u"function f() { return 1 } throw 0"));
    EXPECT_FALSE(environment->call(u"f", arguments));

    ASSERT_TRUE(environment->run(
        u"var n = 1; function f(a, b) { return a + second(a, b) + second() } function g() { throw 0 }"));
    // "a", then "b" from second(a, b), then "undefined" from second() with no arguments.
    EXPECT_TRUE(environment->call(u"f", arguments) == u"abundefined");
    // One function throws, one name is a number, and one does not exist.
    for (const char16_t* name : {u"g", u"n", u"missing"})
        EXPECT_FALSE(environment->call(name, {}));
}
