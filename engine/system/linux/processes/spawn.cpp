#include "engine/system/linux/processes/spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unordered_set>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// An engine started without a standard stream is handed that number, which the child's own streams would overwrite.
bool moveAboveStandardStreams(VxOwnedDescriptor& descriptor)
{
    if (descriptor.get() <= STDERR_FILENO)
        descriptor.reset(fcntl(descriptor.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
    return descriptor.isOpen();
}

std::vector<char*> deduplicatedEnvironment()
{
    std::vector<char*> entries;
    std::unordered_set<std::string_view> names;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        if (names.insert(text.substr(0, text.find('='))).second)
            entries.push_back(*entry);
    }
    entries.push_back(nullptr);
    return entries;
}

class SpawnSettings {
public:
    explicit SpawnSettings(VxChildStreams streams)
    {
        posix_spawn_file_actions_init(&m_actions);
        attach(streams.input, STDIN_FILENO);
        attach(streams.output, STDOUT_FILENO);
        attach(streams.errors, STDERR_FILENO);

        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_init(&m_attributes);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }

    // Gives an error number, or 0.
    int spawn(std::vector<std::string>& arguments, pid_t& child) const
    {
        std::vector<char*> pointers;
        pointers.reserve(arguments.size() + 1);
        for (std::string& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        return posix_spawnp(&child, pointers[0], &m_actions, &m_attributes, pointers.data(),
                            deduplicatedEnvironment().data());
    }

private:
    void attach(int descriptor, int stream)
    {
        if (descriptor < 0)
            posix_spawn_file_actions_addopen(&m_actions, stream, "/dev/null", O_RDWR, 0);
        else
            posix_spawn_file_actions_adddup2(&m_actions, descriptor, stream);
    }

    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

} // namespace

bool VxChildConnection::open(Kind kind)
{
    int ends[2];
    if ((kind == Kind::BothWays ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) : pipe2(ends, O_CLOEXEC)) !=
        0)
        return false;
    if (kind == Kind::ToChild)
        std::swap(ends[0], ends[1]);
    ours.reset(ends[0]);
    theirs.reset(ends[1]);
    return moveAboveStandardStreams(ours) && moveAboveStandardStreams(theirs) &&
           fcntl(ours.get(), F_SETFL, O_NONBLOCK) == 0;
}

pid_t VxLinuxSpawn(std::vector<std::string> arguments, VxChildStreams streams)
{
    // A NUL would cut an argument short, and so run another command.
    if (std::ranges::any_of(arguments, [](const std::string& text) { return text.find('\0') != text.npos; }))
        return 0;

    const SpawnSettings settings(streams);
    pid_t child;
    int error = settings.spawn(arguments, child);
    if (error == ENOEXEC) {
        // A script that does not name its interpreter is the shell's.
        arguments.insert(arguments.begin(), {"/bin/sh", "-c", R"(exec "$0" "$@")"});
        error = settings.spawn(arguments, child);
    }
    if (error == 0)
        return child;
    errno = error;
    return error == EAGAIN || error == ENOMEM ? -1 : 0;
}

std::vector<std::string> VxLinuxSplitCommandLine(std::string_view line)
{
    std::vector<std::string> arguments;
    for (size_t start = 0; (start = line.find_first_not_of(kWhiteSpace, start)) != line.npos;) {
        const bool isQuoted = line[start] == '"';
        start += isQuoted;
        const size_t end = std::min(line.find_first_of(isQuoted ? "\"" : kWhiteSpace, start), line.size());
        arguments.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
    if (arguments.empty())
        arguments.emplace_back();
    return arguments;
}
