// Start-up, and what the engine knows of its host and its own process.

#include "engine/core/defined_above/result.h"
#include "engine/core/global_names.h"
#include "engine/core/invocation.h"
#include "engine/core/secure_mode.h"
#include "engine/core/settings/system.h"
#include "engine/system/descriptor_file.h"
#include "engine/system/linux/linux_system.h"
#include "engine/system/sockets/resolver.h"
#include "engine/system/system.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/input/backend_link.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

void openStandardStreams()
{
    constexpr VxDescriptorOptions kOutput{.unbufferedWrites = true, .borrowed = true};
    // The handles are static because the global pointers set below go on using them after this
    // function returns. Only input that is not a terminal, such as a pipe or a file, is marked
    // never to wait.
    static VxDescriptorFileHandle input(STDIN_FILENO, VxFileMode::Read,
                                        {.neverWaitToRead = !isatty(STDIN_FILENO), .borrowed = true});
    static VxDescriptorFileHandle output(STDOUT_FILENO, VxFileMode::Write, kOutput);
    static VxDescriptorFileHandle error(STDERR_FILENO, VxFileMode::Write, kOutput);
    Vxstdin = &input;
    Vxstdout = &output;
    Vxstderr = &error;
}

} // namespace

void VxLinuxSystemInterface::initialize()
{
    openStandardStreams();
    VxLinuxInstallSignalHandlers();
    Vxshellcommand = VxRetained(VxSTR("/bin/sh"));

    // Numbers in scripts and files have a decimal point, whatever the user's language.
    std::setlocale(LC_ALL, "");
    // This must follow the call for LC_ALL, which sets the numeric category as well and would
    // bring back a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    // The calls above may leave an error behind even when all is well, as isatty() does for a
    // pipe. getSystemError() would report it.
    errno = 0;
}

void VxLinuxSystemInterface::finalize()
{
    Vxshellcommand.reset();
}

double VxLinuxSystemInterface::getCurrentTime()
{
    timeval now;
    gettimeofday(&now, nullptr);
    // Seconds since 1970 with the microseconds as a fraction: 100 s and 250000 µs give 100.25.
    // This is the wall clock, so it can jump when the clock is set.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1e6;
}

bool VxLinuxSystemInterface::getVersion(VxOwnedString& version)
{
    utsname host{};
    int major = 0, minor = 0, fix = 0;
    // Reading stops at the first part that does not fit, and the rest stay 0: "6.8.0-45-generic"
    // gives 6.8.0 and "6.8-rc1" gives 6.8.0 too. Should uname() fail, the version is 0.0.0.
    if (uname(&host) == 0)
        std::sscanf(host.release, "%d.%d.%d", &major, &minor, &fix);
    return VxStringFormat(version.out(), "%d.%d.%d", major, minor, fix);
}

bool VxLinuxSystemInterface::getMachine(VxOwnedString& machine)
{
    std::array<char, 256> buffer;
    size_t count = 0;
    const VxOwnedFile file = openFile(VxSTR("/sys/class/dmi/id/product_name"), VxFileMode::Read);
    if (file && file->read(buffer.data(), buffer.size(), count)) {
        const std::string_view text(buffer.data(), count);
        // The kernel ends the name with a newline, which is cut off here. An empty first line
        // falls through to the unknown name, as an unreadable file does.
        if (const std::string_view model = text.substr(0, text.find('\n')); !model.empty())
            return VxStringCreateWithUTF8(model, machine.out());
    }
    machine = VxRetained(VxNameGetString(VxNames::Unknown));
    return true;
}

VxNameRef VxLinuxSystemInterface::getProcessor()
{
    return VxNames::X86;
}

bool VxLinuxSystemInterface::getAddress(VxOwnedString& address)
{
    // Zeroed, so that the host's part is an empty string if uname() fails.
    utsname host{};
    uname(&host);
    return VxStringFormat(address.out(), "%s:%@", host.nodename, Vxcommandpath.get());
}

uint32_t VxLinuxSystemInterface::getProcessId()
{
    return static_cast<uint32_t>(getpid());
}

bool VxLinuxSystemInterface::getExecutablePath(VxOwnedString& path)
{
    // The kernel keeps this entry as a link to the running program, so resolving it gives the
    // program's real path.
    return resolvePath(VxSTR("/proc/self/exe"), path);
}

void VxLinuxSystemInterface::setEnv(VxStringRef name, VxStringRef value)
{
    const std::string variable = VxStringConvertToUTF8(name);
    // Held until the return, since setenv() and unsetenv() may move the table of variables that
    // the whole process shares. A null value removes the variable; an empty one leaves it set to
    // nothing.
    const VxEnvironmentWriteLock lock;
    if (value != nullptr)
        setenv(variable.c_str(), VxStringConvertToUTF8(value).c_str(), true);
    else
        unsetenv(variable.c_str());
}

bool VxLinuxSystemInterface::getEnv(VxStringRef name, VxOwnedString& value)
{
    const char* text = std::getenv(VxStringConvertToUTF8(name).c_str());
    // An unset variable gives false and leaves `value` alone, unlike one that is set but empty.
    return text != nullptr && VxStringCreateWithUTF8(text, value.out());
}

uint16_t VxLinuxSystemInterface::umask(uint16_t mask)
{
    // The "::" reaches the C function; without it the method would call itself. The mask that was
    // in force before is returned.
    return static_cast<uint16_t>(::umask(mask));
}

int VxLinuxSystemInterface::getSystemError()
{
    // Each thread has its own errno, and later calls may overwrite it, so ask on the same thread
    // straight after the failure.
    return errno;
}

bool VxLinuxSystemInterface::isInteractiveDescriptor(int descriptor)
{
    return isatty(descriptor) != 0;
}

bool VxLinuxSystemInterface::getDnsServers(VxOwnedList& servers)
{
    VxResultSetToEmpty();
    if (!VxListCreateMutable('\n', servers.out()))
        return false;
    // Without access to the disk the caller gets an empty list and success, just as when the file
    // below cannot be opened.
    if (!VxSecureModeCanAccessDisk())
        return true;

    std::ifstream configuration("/etc/resolv.conf");
    for (std::string line; std::getline(configuration, line);) {
        std::string keyword, address;
        // Splitting at white space accepts tabs as well as spaces. Lines with another first word,
        // "#" among them, are passed over, and so is a keyword with nothing after it.
        if (std::istringstream(line) >> keyword >> address && keyword == "nameserver" &&
            !VxListAppendCString(servers, address.c_str()))
            return false;
    }
    return true;
}

// The host has no scripting languages that a program can call on.
void VxLinuxSystemInterface::doAlternateLanguage(VxStringRef, VxStringRef)
{
    VxResultSetToCString("alternate language not found");
}

bool VxLinuxSystemInterface::listAlternateLanguages(VxOwnedList& languages)
{
    // An empty list with success tells the caller that there are no languages, not that asking
    // failed.
    return VxListCreateMutable('\n', languages.out());
}

void VxLinuxSystemInterface::showMessageDialog(VxStringRef title, VxStringRef message)
{
    // Without a backend there is nowhere to show the message, and it is dropped.
    if (Vxbackend)
        Vxbackend->showAlert(VxStringConvertToUTF8(title), VxStringConvertToUTF8(message));
}
