// No shell sees these arguments, and paths are made absolute, so that no name can pass for a command or an option.

#include "engine/system/linux/processes/launching.h"

#include "engine/core/defined_above/result.h"
#include "engine/exec/network/url_io.h"
#include "engine/system/files.h"
#include "engine/system/linux/linux_system.h"
#include "engine/system/linux/processes/spawn.h"
#include "engine/system/process_table.h"
#include "foundation/string.h"

#include <cerrno>

namespace {

constexpr const char* kNoAssociation = "no association";
constexpr const char* kRequestFailed = "request failed";

// The desktop's opener may stay for as long as the application does. One that has not failed by then has succeeded.
constexpr double kSecondsForOpenerToFail = 0.5;
constexpr int kOpenerFoundNoApplication = 3;

void report(const char* message)
{
    VxResultSetToCString(message);
}

// Empty when nothing is there.
std::string existingPath(VxStringRef path)
{
    VxOwnedString resolved;
    const bool exists = VxSystemPathExists(path, true) || VxSystemPathExists(path, false);
    return exists && VxSystemResolvePath(path, resolved) ? VxLinuxPath(resolved) : std::string();
}

void openWithDesktop(const std::string& target)
{
    const pid_t child = VxLinuxSpawn({"xdg-open", target}, {});
    if (child <= 0)
        return report(child == 0 ? kNoAssociation : kRequestFailed);

    const auto opener = std::make_shared<VxProcess>(VxProcess{.name = VxRetained(VxSTR("xdg-open")), .id = child});
    Vxprocesses.push_back(opener);
    std::ignore = VxProcessesWaitForEnd(*opener, kSecondsForOpenerToFail);
    VxProcessesAbandon(*opener);
    if (opener->exitStatus == 0)
        VxResultSetToEmpty();
    else
        report(opener->exitStatus == kOpenerFoundNoApplication ? kNoAssociation : kRequestFailed);
}

} // namespace

void VxLinuxStartApplication(VxStringRef name, VxStringRef document, bool isListed)
{
    VxOwnedString program = VxRetained(name);
    if (VxSystemPathExists(name, true) && !Vxsystem->makeAbsolutePath(name, program))
        return report("no such program");
    std::vector<std::string> arguments{VxLinuxPath(program)};
    if (!VxStringIsEmpty(document) && arguments.emplace_back(existingPath(document)).empty())
        return report("no such document");

    const pid_t child = VxLinuxSpawn(std::move(arguments), {});
    if (child == 0)
        return report("no such program");
    if (child < 0)
        return VxResultSetToValue(VxStringFormatted("error %d", errno));

    if (isListed)
        Vxprocesses.push_back(std::make_shared<VxProcess>(VxProcess{.name = VxRetained(name), .id = child}));
    else
        Vxabandonedprocesses.push_back(child);
    VxResultSetToEmpty();
}

void VxLinuxSystemInterface::launchDocument(VxStringRef path)
{
    const std::string document = existingPath(path);
    if (document.empty())
        return report("can't open file");
    openWithDesktop(document);
}

void VxLinuxSystemInterface::launchUrl(VxStringRef url)
{
    const std::optional<VxLocalUrl> local = VxUtilParseLocalUrl(url);
    const bool isFile = local && local->scheme == VxLocalUrl::Scheme::File;
    const std::string target = isFile ? existingPath(local->path) : VxStringConvertToUTF8(url);
    if (target.empty() || !VxUtilIsUrl(url))
        return report(kRequestFailed);
    openWithDesktop(target);
}
