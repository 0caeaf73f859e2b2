#include "engine/system/linux/processes/shell_start.h"

#include "engine/core/services.h"
#include "engine/system/process_table.h"

#include <array>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>

namespace {

using Kind = VxChildConnection::Kind;

// A shell that reads a start-up file in this mode, as some do when their environment names one, would read it before
// the command that runs now has done, so only the standard shell, which reads none, is started ahead.
constexpr std::string_view kStandardShell = "/bin/sh";

// What a child takes over from the engine, and the engine can change between two commands.
struct Inheritance {
    std::string shell;
    std::string environment; // Each entry followed by a NUL.
    dev_t folderDevice = 0;
    ino_t folderNode = 0;
    std::array<std::pair<rlim_t, rlim_t>, RLIM_NLIMITS> limits{};

    bool operator==(const Inheritance&) const = default;
};

struct StartedAhead {
    VxShellChild child;
    Inheritance inheritance;
};

std::optional<StartedAhead> Vxshellahead;

const VxShutdownStep forgetShellAhead{VxShutdownStage::Processes, VxShellForgetStartedAhead};

bool takeInheritance(const std::string& shell, Inheritance& now)
{
    struct stat folder {};
    if (stat(".", &folder) != 0)
        return false;
    now.shell = shell;
    for (char** entry = environ; entry && *entry; ++entry)
        now.environment.append(*entry).push_back('\0');
    now.folderDevice = folder.st_dev;
    now.folderNode = folder.st_ino;
    for (int resource = 0; resource < RLIM_NLIMITS; ++resource) {
        rlimit limit{};
        getrlimit(static_cast<__rlimit_resource_t>(resource), &limit);
        now.limits[resource] = {limit.rlim_cur, limit.rlim_max};
    }
    return true;
}

// Collects the shell when it has ended, as one ended by a signal has.
bool isRunning(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, WNOHANG) == 0;
}

VxShellChild startNew(const std::string& shell)
{
    VxShellChild child;
    VxChildConnection commands, answers;
    if (commands.open(Kind::ToChild) && answers.open(Kind::FromChild))
        child.id = VxLinuxSpawn({shell, "-s"}, {commands.theirs.get(), answers.theirs.get(), answers.theirs.get()});
    child.commands.reset(commands.ours.take());
    child.answers.reset(answers.ours.take());
    return child;
}

// Closing its input ends the shell before it has read anything.
void abandon(VxShellChild& child)
{
    child.commands.reset();
    child.answers.reset();
    if (child.id > 0 && isRunning(child.id))
        Vxabandonedprocesses.push_back(child.id);
}

} // namespace

VxShellChild VxShellStart(const std::string& shell)
{
    if (Vxshellahead) {
        StartedAhead ahead = std::move(*Vxshellahead);
        Vxshellahead.reset();
        Inheritance now;
        if (isRunning(ahead.child.id) && takeInheritance(shell, now) && now == ahead.inheritance)
            return std::move(ahead.child);
        abandon(ahead.child);
    }
    return startNew(shell);
}

void VxShellStartAhead(const std::string& shell)
{
    Inheritance now;
    if (Vxshellahead || shell != kStandardShell || !takeInheritance(shell, now))
        return;
    VxShellChild child = startNew(shell);
    if (child.id > 0)
        Vxshellahead = StartedAhead{std::move(child), std::move(now)};
}

void VxShellForgetStartedAhead()
{
    if (!Vxshellahead)
        return;
    abandon(Vxshellahead->child);
    Vxshellahead.reset();
}
