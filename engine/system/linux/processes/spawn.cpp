#include "engine/system/linux/processes/spawn.h"

#include "engine/system/linux/processes/direct_spawn.h"
#include "engine/system/linux/processes/group_guard.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <ranges>
#include <span>
#include <spawn.h>
#include <sys/socket.h>
#include <unordered_set>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr int kHighestSignal = 64;
// Where the C library looks for a program when there is no PATH.
constexpr std::string_view kDefaultSearch = "/bin:/usr/bin";

// A clone with its handlers reset still keeps the signals that are ignored, since a program inherits those; asking
// for each signal costs as much as a child's start would otherwise, so they are asked for once.
struct IgnoredSignals {
    std::array<int, kHighestSignal> numbers{};
    size_t count = 0;
    bool isNoted = false;

    std::span<const int> list() const { return {numbers.data(), count}; }
} ignoredSignals;

// An engine started without a standard stream is handed that number, which the child's own streams would overwrite.
bool moveAboveStandardStreams(VxOwnedDescriptor& descriptor)
{
    if (descriptor.get() <= STDERR_FILENO)
        descriptor.reset(fcntl(descriptor.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
    return descriptor.isOpen();
}

std::vector<char*> deduplicated(std::span<char* const> environment)
{
    std::vector<char*> entries;
    std::unordered_set<std::string_view> names;
    for (char* entry : environment) {
        const std::string_view text = entry;
        if (names.insert(text.substr(0, text.find('='))).second)
            entries.push_back(entry);
    }
    entries.push_back(nullptr);
    return entries;
}

// The environment changes only when a variable is set or removed, which gives it other entries, so the copy made for
// the last child serves again as long as the entries are the same. Main thread.
const std::vector<char*>& deduplicatedEnvironment()
{
    static std::vector<char*> entries, copy = deduplicated({});
    size_t count = 0;
    while (environ && environ[count])
        ++count;
    const std::span<char* const> current(environ, count);
    if (!std::ranges::equal(current, entries)) {
        entries.assign(current.begin(), current.end());
        copy = deduplicated(current);
    }
    return copy;
}

// The library's spawn, for systems where the direct way is not available.
class SpawnSettings {
public:
    SpawnSettings(VxChildStreams streams, bool leadsGroup)
    {
        posix_spawn_file_actions_init(&m_actions);
        attach(streams.input, STDIN_FILENO);
        attach(streams.output, STDOUT_FILENO);
        attach(streams.errors, STDERR_FILENO);

        // The library asks for every signal in any case, and leaves its own ones ignored unless told otherwise.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_init(&m_attributes);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setpgroup(&m_attributes, 0);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                    (leadsGroup ? POSIX_SPAWN_SETPGROUP : 0));
    }
    SpawnSettings(const SpawnSettings&) = delete;
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }

    // Gives an error number, or 0.
    int spawn(char* const arguments[], char* const environment[], pid_t& child) const
    {
        return posix_spawnp(&child, arguments[0], &m_actions, &m_attributes, arguments, environment);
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

// The streams that the direct way hands the child: /dev/null where none is given.
class DirectStreams {
public:
    explicit DirectStreams(VxChildStreams streams)
        : m_streams{orNull(streams.input), orNull(streams.output), orNull(streams.errors)}
    {}

    bool isComplete() const { return m_streams.input >= 0 && m_streams.output >= 0 && m_streams.errors >= 0; }
    VxDirectSpawnStreams get() const { return m_streams; }

private:
    int orNull(int descriptor)
    {
        if (descriptor >= 0)
            return descriptor;
        if (!m_null.isOpen()) {
            m_null.reset(open("/dev/null", O_RDWR | O_CLOEXEC));
            if (m_null.isOpen())
                moveAboveStandardStreams(m_null);
        }
        return m_null.get();
    }

    VxOwnedDescriptor m_null;
    VxDirectSpawnStreams m_streams;
};

// Where a search along the PATH looks for the program, in order, as the C library makes the names; none when the name
// is one that the library refuses in its own way.
std::optional<std::vector<std::string>> programPaths(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return std::vector{name};
    if (name.size() > NAME_MAX)
        return std::nullopt;
    std::vector<std::string> paths;
    if (name.empty())
        return paths;
    const char* const setting = getenv("PATH");
    const std::string_view search = setting ? setting : kDefaultSearch;
    // An empty folder is the current one, and so is an empty PATH, which splitting would leave without a folder.
    if (search.empty())
        paths.push_back(name);
    for (const auto folder : std::views::split(search, ':')) {
        if (folder.empty())
            paths.push_back(name);
        else if (folder.size() < PATH_MAX)
            paths.push_back(std::string(folder.begin(), folder.end()) + '/' + name);
    }
    return paths;
}

// Gives an error number, or 0. The program is started directly when the system allows it.
int spawnOnce(std::vector<std::string>& arguments, VxChildStreams streams, bool guarded, pid_t& child)
{
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const std::vector<char*>& environment = deduplicatedEnvironment();

    if (!ignoredSignals.isNoted)
        VxLinuxNoteIgnoredSignals();
    const DirectStreams direct(streams);
    if (const std::optional<std::vector<std::string>> paths = programPaths(arguments[0]);
        paths && direct.isComplete()) {
        std::vector<const char*> names;
        names.reserve(paths->size());
        for (const std::string& path : *paths)
            names.push_back(path.c_str());
        const int guard = guarded ? VxLinuxGroupGuardDescriptor() : -1;
        int error = VxLinuxSpawnDirectly(names, pointers.data(), environment.data(), direct.get(),
                                         ignoredSignals.list(), {guarded, guard}, child);
        // The library's spawn runs the program before we could name its group, and the engine may be killed just
        // then: a child that is guarded names it itself, as above.
        if (error == kVxDirectSpawnUnavailable && guarded)
            error = VxLinuxSpawnForked(names, pointers.data(), environment.data(), direct.get(), ignoredSignals.list(),
                                       {guarded, guard}, child);
        // The child named its group, and has ended without running anything.
        if (error != 0 && error != kVxDirectSpawnUnavailable && guard >= 0)
            VxLinuxReleaseGroup(child);
        if (error != kVxDirectSpawnUnavailable)
            return error;
    }
    const int error = SpawnSettings(streams, guarded).spawn(pointers.data(), environment.data(), child);
    if (error == 0 && guarded)
        VxLinuxGuardGroup(child);
    return error;
}

} // namespace

void VxLinuxNoteIgnoredSignals()
{
    ignoredSignals = {.isNoted = true};
    for (int signalNumber = 1; signalNumber <= kHighestSignal; ++signalNumber) {
        struct sigaction action {};
        if (sigaction(signalNumber, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            ignoredSignals.numbers[ignoredSignals.count++] = signalNumber;
    }
}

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

pid_t VxLinuxSpawn(std::vector<std::string> arguments, VxChildStreams streams, bool guarded)
{
    // A NUL would cut an argument short, and so run another command.
    if (std::ranges::any_of(arguments, [](const std::string& text) { return text.find('\0') != text.npos; }))
        return 0;

    pid_t child;
    int error = spawnOnce(arguments, streams, guarded, child);
    if (error == ENOEXEC) {
        // A script that does not name its interpreter is the shell's.
        arguments.insert(arguments.begin(), {"/bin/sh", "-c", R"(exec "$0" "$@")"});
        error = spawnOnce(arguments, streams, guarded, child);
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
