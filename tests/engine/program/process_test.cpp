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

    // Sends the signals once the script has printed its first line. A script that has its program signalled by
    // other means too may have ended before the last of them is sent, which is no failure: its output says whether it
    // ended as it should.
    std::string runWithSignals(const std::string& script, const std::string& signals)
    {
        const std::string pipe = m_folder / "output";
        return runShell("rm -f " + pipe + "; mkfifo " + pipe + "; " + commandFor(script) + " > " + pipe + " & exec < " +
                        pipe + "; read line; for signal in " + signals + "; do kill -$signal $! 2>/dev/null; done; " +
                        "cat; wait $!");
    }

    // The path of a file in the test's own folder.
    std::string fileNamed(const std::string& name) const { return m_folder / name; }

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
    // The shell command asks too, so that the signal surely comes while the program waits for it.
    for (const char* activity :
         {"", "repeat forever\nend repeat", "repeat forever\nput 1 into x\nend repeat", "wait until false",
          "get shell(\"kill -TERM $PPID; sleep 1000\")",
          "open process \"sleep 1000\" for read\nread from process \"sleep 1000\" until eof",
          "put \"x\" into t\nrepeat 20 times\nput t after t\nend repeat\nopen process \"sleep 1000\" for write\n"
          "write t to process \"sleep 1000\"",
          "repeat 100 times\nput 20000 + random(40000) into tPort\naccept connections on port tPort with message "
          "\"x\"\nif the result is empty then exit repeat\nend repeat\nput \"127.0.0.1:\" & tPort into tServer\n"
          "open socket to tServer\nread from socket tServer for 1"}) {
        const std::string script = "on startUp\nput 1\n" + std::string(activity) +
                                   "\nend startUp\non shutDown\nput \"closing\"\nend shutDown\n";
        EXPECT_EQ(runWithSignals(script, "TERM"), "closing\nexit 0\n") << activity;
    }
}

// What a shell command starts ends with the program that waits for it, also when that is killed outright and can do
// nothing itself: even at once, as the command starts, before the program has done anything after starting it. The
// command stops the program there, a few times over, since the program may have got further in any one of them.
TEST_F(Process, CommandsEndWithTheProgramThatWaitsForThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"TERM", ""},
        {"KILL", ""},
        {"KILL", "kill -STOP $PPID; "},
        {"KILL", "kill -STOP $PPID; "},
        {"KILL", "kill -STOP $PPID; "},
    };
    int run = 0;
    for (const auto& [signal, first] : cases) {
        const std::string started = fileNamed("started-" + std::to_string(++run));
        const std::string script = "on startUp\nget shell(\"" + std::string(first) + "sleep 1000 & echo $! $PPID > '" +
                                   started + ".new'; mv '" + started + ".new' '" + started +
                                   "'; wait\")\nend startUp\n";
        // A process that has ended may wait to be collected by a parent that is gone too.
        const std::string isRunning = "[ -e /proc/$1 ] && ! grep -q '^State:.*Z' /proc/$1/status 2>/dev/null";
        // A loaded machine, or a build under a sanitizer, may take long to start the program and to end the
        // command; a condition that holds ends the wait at once.
        const std::string waitFor = "for step in $(seq 3000); do \"$@\" && return 0; sleep 0.05; done; return 1";
        EXPECT_EQ(runShell("running() { " + isRunning + "; }; gone() { ! running $1; }; waitFor() { " + waitFor +
                           "; }; (" + commandFor(script) + " > /dev/null 2>&1 &); " + "waitFor test -e '" + started +
                           "' || echo not started; read child program < '" + started + "'; kill -" + signal +
                           " $program; waitFor gone $child || echo running"),
                  "exit 0\n")
            << signal << ' ' << first;
    }
}

// "shutDown" is sent once, though the program is asked to end again while its handler runs.
TEST_F(Process, ShutDownIsSentOnce)
{
    const std::pair<const char*, const char*> cases[] = {
        // The command takes its time, so that the signal has surely been taken when the handler goes on.
        {"get shell(\"kill -TERM $PPID; sleep 0.2\")", "closing 1\nafter\nexit 0\n"},
        {"quit 3", "closing 1\nexit 3\n"},
    };
    for (const auto& [request, output] : cases) {
        const std::string script = "local sCount\non startUp\nquit\nend startUp\non shutDown\n"
                                   "add 1 to sCount\nput \"closing\" && sCount\nif sCount is 1 then " +
                                   std::string(request) + "\nput \"after\"\nend shutDown\n";
        EXPECT_EQ(runShell(commandFor(script)), output) << request;
    }
}

// A command that asks the user at the terminal itself gets the answer, the second as well as the first: the terminal
// does not stop it though it runs in a group of its own.
TEST_F(Process, ACommandMayAskAtTheTerminal)
{
    const std::string script = "on startUp\nrepeat 2 times\nput shell(\"read x < /dev/tty; echo got $x\")\n"
                               "end repeat\nquit\nend startUp\n";
    const std::string output =
        runShell("printf 'one\\ntwo\\n' | timeout 60 script -qec \"" + commandFor(script) + "\" /dev/null");
    EXPECT_NE(output.find("got one"), std::string::npos) << output;
    EXPECT_NE(output.find("got two"), std::string::npos) << output;
    EXPECT_NE(output.find("exit 0"), std::string::npos) << output;

    // The interrupt key reaches the command, and ends the program with it.
    const std::string started = fileNamed("started");
    const std::string interrupted =
        "on startUp\nget shell(\"touch '" + started + "'; sleep 1000\")\nput \"after\"\nquit\nend startUp\n";
    const std::string keys =
        "{ for step in $(seq 200); do [ -e '" + started + "' ] && break; sleep 0.05; done; " + "printf '\\003'; }";
    const std::string ended =
        runShell(keys + " | timeout 60 script -qec \"" + commandFor(interrupted) + "\" /dev/null");
    EXPECT_EQ(ended.find("after"), std::string::npos) << ended;
    EXPECT_NE(ended.find("exit 1"), std::string::npos) << ended;

    // The stop key stops nothing, since nothing would continue the command that the program waits for.
    const std::string asking = fileNamed("asking");
    const std::string stopped = "on startUp\nput shell(\"until [ $(ps -o tpgid= -p $$) = $(ps -o pgid= -p $$) ]; do "
                                "sleep 0.01; done; touch '" +
                                asking + "'; read x < /dev/tty; echo got $x\")\nquit\nend startUp\n";
    const std::string stopKey = "{ for step in $(seq 200); do [ -e '" + asking + "' ] && break; sleep 0.05; done; " +
                                "printf '\\032'; printf 'three\\n'; }";
    const std::string answered =
        runShell(stopKey + " | timeout 20 script -qec \"" + commandFor(stopped) + "\" /dev/null");
    EXPECT_NE(answered.find("got three"), std::string::npos) << answered;
    EXPECT_NE(answered.find("exit 0"), std::string::npos) << answered;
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
