// What only a whole process shows: failed start-ups, signals, and the ways in which the run loop ends.

#include <gtest/gtest.h>

#include "engine/core/invocation.h"
#include "foundation/string.h"
#include "tests/support/files.h"

namespace {

std::string program()
{
    return VxStringConvertToUTF8(VxEngineCopyFolder()) + "/norvane";
}

// Both outputs, then the exit code.
std::string runShell(const std::string& command)
{
    return runTool("{ " + command + "; echo exit $?; } 2>&1");
}

class Process : public testing::Test {
protected:
    std::string commandFor(const std::string& script)
    {
        writeFile(m_folder / "test.amb", "script \"Test\"\n" + script);
        return "'" + program() + "' -u " + m_folder / "test.amb";
    }

    // Sends the signals once the script has printed its first line.
    std::string runWithSignals(const std::string& script, const std::string& signals)
    {
        const std::string pipe = m_folder / "output";
        return runShell("rm -f " + pipe + "; mkfifo " + pipe + "; " + commandFor(script) + " > " + pipe + " & exec < " +
                        pipe + "; read line; for signal in " + signals + "; do kill -$signal $!; done; cat; wait $!");
    }

private:
    TemporaryFolder m_folder;
};

TEST_F(Process, FailedStartUpsSayWhy)
{
    const std::pair<const char*, std::string> cases[] = {
        {"-u", "Startup error - no stackfile to run"},
        {"-u no-such-stack-anywhere", "Startup error - failed to read stackfile"},
        {"-d", program() + ": bad display name"},
        {"-display -x", program() + ": bad display name"},
        {"-g", program() + ": bad geometry"},
        {"-v 12a", program() + ": bad visual id"},
    };
    for (const auto& [arguments, message] : cases)
        EXPECT_EQ(runShell("'" + program() + "' " + arguments), message + "\nexit 255\n");
}

TEST_F(Process, TerminationQuitsWhereverTheScriptIs)
{
    for (const char* activity : {"", "repeat forever\nend repeat", "repeat forever\nput 1 into x\nend repeat"}) {
        const std::string script = "on startUp\nput 1\n" + std::string(activity) +
                                   "\nend startUp\non shutDown\nput \"closing\"\nend shutDown\n";
        EXPECT_EQ(runWithSignals(script, "TERM"), "closing\nexit 0\n") << activity;
    }
}

TEST_F(Process, AHandlerMayDecideWhatTerminationMeans)
{
    EXPECT_EQ(runWithSignals(R"(
        local sAsked
        on startUp
           put 1
        end startUp
        on shutDownRequest
           if sAsked is true then pass shutDownRequest
           put true into sAsked
           send "quit 4" to me in 0 ticks
        end shutDownRequest)",
                             "TERM"),
              "exit 4\n");
}

TEST_F(Process, UserSignalsBecomeMessages)
{
    EXPECT_EQ(runWithSignals(R"(
        on startUp
           put 1
        end startUp
        on signal pNumber
           put pNumber
           if pNumber is 2 then quit
        end signal)",
                             "USR1 USR2"),
              "1\n2\nexit 0\n");
}

TEST_F(Process, RecursionStopsBeforeASmallStackDoes)
{
    const std::string command = commandFor(R"(
        on startUp
           set the recursionLimit to 4000000000
           try
              deeper
           catch tError
              put item 1 of line 1 of tError
           end try
           quit
        end startUp
        on deeper
           deeper
        end deeper)");
    EXPECT_EQ(runShell("ulimit -s 2048; " + command), "2\nexit 0\n");
}

} // namespace
