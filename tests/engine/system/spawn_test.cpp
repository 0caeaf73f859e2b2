#include "engine/system/linux/processes/spawn.h"

#include "engine/system/linux/linux_system.h"
#include "engine/system/linux/processes/group_guard.h"
#include "engine/system/process_table.h"

#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <tuple>

namespace {

struct ChildRun {
    pid_t child;
    std::string output;
    int status;
};

// A program named by its path starts one way, a name searched along the PATH the other; both must give one child.
ChildRun run(std::vector<std::string> arguments, bool guarded = false)
{
    VxChildConnection output;
    EXPECT_TRUE(output.open(VxChildConnection::Kind::FromChild));
    ChildRun result{
        VxLinuxSpawn(std::move(arguments), {-1, output.theirs.get(), output.theirs.get()}, guarded), {}, -1};
    output.theirs.reset();
    for (char block[4096];;) {
        pollfd end{output.ours.get(), POLLIN, 0};
        poll(&end, 1, -1);
        const ssize_t count = read(output.ours.get(), block, sizeof block);
        if (count <= 0)
            break;
        result.output.append(block, static_cast<size_t>(count));
    }
    if (result.child > 0)
        waitpid(result.child, &result.status, 0);
    if (guarded)
        VxLinuxReleaseGroup(result.child);
    return result;
}

// A program is named by its path, or searched for along the PATH; a guarded child, which names its group before its
// program runs, may be started another way.
class Spawn : public testing::TestWithParam<std::tuple<std::string, bool>> {
protected:
    std::string program(const std::string& name) const { return std::get<0>(GetParam()) + name; }
    ChildRun start(std::vector<std::string> arguments) const
    {
        return run(std::move(arguments), std::get<1>(GetParam()));
    }
};

void ignoreSignal(int signalNumber, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigaction(signalNumber, &action, nullptr);
}

TEST_P(Spawn, ChildStartsWithEverySignalAtItsDefault)
{
    ignoreSignal(SIGUSR1, [](int) {});
    ignoreSignal(SIGUSR2, SIG_IGN);
    ignoreSignal(SIGWINCH, SIG_IGN);
    VxLinuxNoteIgnoredSignals();
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);

    // The C library's spawn, which the sanitizer builds take, leaves the two signals that it keeps for itself ignored.
    constexpr uint64_t kLibrarySignals = uint64_t{3} << 31;
    std::map<std::string, uint64_t> masks;
    std::istringstream status(start({program("cat"), "/proc/self/status"}).output);
    for (std::string name, value; std::getline(status, name, ':') && std::getline(status, value);) {
        if (name == "SigBlk" || name == "SigIgn" || name == "SigCgt")
            masks[name] = std::stoull(value, nullptr, 16) & ~kLibrarySignals;
    }
    EXPECT_EQ(masks, (std::map<std::string, uint64_t>{{"SigBlk", 0}, {"SigCgt", 0}, {"SigIgn", 0}}));

    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    for (const int signalNumber : {SIGUSR1, SIGUSR2, SIGWINCH})
        ignoreSignal(signalNumber, SIG_DFL);
    VxLinuxNoteIgnoredSignals();
}

TEST_P(Spawn, ChildSeesTheEnvironmentAsItIsWithEachNameOnce)
{
    constexpr const char* kName = "NORVANE_SPAWN_TEST";
    for (const char* value : {"one", "two"}) {
        setenv(kName, value, true);
        EXPECT_EQ(start({program("printenv"), kName}).output, value + std::string("\n"));
    }
    unsetenv(kName);
    EXPECT_EQ(start({program("printenv"), kName}).output, "");

    char first[] = "NORVANE_SPAWN_TEST=first", second[] = "NORVANE_SPAWN_TEST=second", other[] = "OTHER=x";
    char* twice[] = {first, other, second, nullptr};
    char** const saved = std::exchange(environ, twice);
    const ChildRun result = start({program("env")});
    environ = saved;
    EXPECT_EQ(result.output, "NORVANE_SPAWN_TEST=first\nOTHER=x\n");
}

TEST_P(Spawn, ProgramThatCannotRunGivesNoChild)
{
    EXPECT_EQ(start({program("no-such-program")}).child, 0);

    // A script without an interpreter line is run by the shell.
    const TemporaryFolder folder;
    const std::filesystem::path script = std::filesystem::path(folder.path()) / "script";
    std::ofstream(script) << "echo \"ran $1\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const ChildRun result = start({script.string(), "it"});
    EXPECT_GT(result.child, 0);
    EXPECT_EQ(result.output, "ran it\n");
    EXPECT_EQ(start({"/dev/null"}).child, 0);
}

INSTANTIATE_TEST_SUITE_P(ByPathAndByName, Spawn, testing::Combine(testing::Values("/usr/bin/", ""), testing::Bool()));

// A file that is missing or may not be run sends the search on; a refusal with nothing found is no child.
TEST(SpawnSearch, TakesTheFirstFolderWithAProgramToRun)
{
    const TemporaryFolder folder;
    const std::string refused = folder / "refused", runs = folder / "runs";
    for (const std::string& place : {refused, runs}) {
        std::filesystem::create_directory(place);
        std::ofstream(place + "/program") << "#!/bin/sh\necho " << place.substr(place.rfind('/') + 1) << "\n";
    }
    std::filesystem::permissions(refused + "/program", std::filesystem::perms::owner_read);
    std::filesystem::permissions(runs + "/program", std::filesystem::perms::owner_all);

    struct Case {
        std::string search;
        std::string output;
        bool hasChild;
    };
    const char* const saved = getenv("PATH");
    const std::string kept = saved ? saved : "";
    // An empty folder, an empty PATH among them, is the current one.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(runs);
    for (const Case& test :
         {Case{folder / "missing" + ':' + refused + ':' + runs, "runs\n", true}, Case{refused, "", false},
          Case{folder / "missing", "", false}, Case{"", "runs\n", true}, Case{refused + ':', "runs\n", true},
          Case{':' + refused, "runs\n", true}, Case{refused + "::" + folder / "missing", "runs\n", true}}) {
        setenv("PATH", test.search.c_str(), true);
        const ChildRun result = run({"program"});
        EXPECT_EQ(result.output, test.output) << test.search;
        EXPECT_EQ(result.child > 0, test.hasChild) << test.search;
    }
    std::filesystem::current_path(workingFolder);
    setenv("PATH", kept.c_str(), true);
}

// The children's ends are counted by the engine's handler of SIGCHLD. Where another handler is in its place, as here,
// nothing is counted, and no check of the children may be skipped.
TEST(ChildEnds, AreLookedForAtEveryCheckWhereTheHandlerIsAnothers)
{
    struct sigaction before {};
    struct sigaction other {};
    other.sa_handler = [](int) {};
    sigaction(SIGCHLD, &other, &before);
    VxLinuxSystemInterface system;
    for (int check = 0; check < 3; ++check) {
        EXPECT_TRUE(system.mayHaveEndedProcesses()) << check;
        system.checkProcesses();
    }
    sigaction(SIGCHLD, &before, nullptr);
}

// A library may put its own handler in place for a while and then ours back. A child that ends meanwhile is not
// counted, and is found all the same, soon after.
TEST(ChildEnds, AreFoundWhereTheHandlerWasAnothersForAWhile)
{
    EXPECT_EXIT(
        {
            VxLinuxInstallSignalHandlers();
            VxLinuxSystemInterface system;
            int gate[2];
            if (pipe(gate) != 0)
                _exit(2);
            const pid_t child = fork();
            if (child == 0) {
                close(gate[1]);
                char byte;
                _exit(read(gate[0], &byte, 1) == 0 ? 3 : 4);
            }
            close(gate[0]);
            auto process = std::make_shared<VxProcess>(VxProcess{.id = child});
            Vxprocesses.push_back(process);
            if (system.mayHaveEndedProcesses())
                system.checkProcesses();

            struct sigaction ours {};
            struct sigaction other {};
            other.sa_handler = [](int) {};
            sigaction(SIGCHLD, &other, &ours);
            close(gate[1]);
            siginfo_t ended{};
            waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT);
            sigaction(SIGCHLD, &ours, nullptr);

            for (int attempt = 0; attempt < 200 && process->id != 0; ++attempt) {
                if (system.mayHaveEndedProcesses())
                    system.checkProcesses();
                usleep(10'000);
            }
            _exit(process->id == 0 && process->exitStatus == 3 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
