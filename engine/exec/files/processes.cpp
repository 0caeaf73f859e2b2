#include "engine/exec/files/processes.h"

#include "engine/core/error_list.h"
#include "engine/core/secure_mode.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/joined_text.h"
#include "engine/system/process_table.h"
#include "engine/system/system.h"
#include "foundation/name.h"

#include <csignal>
#include <cstring>

namespace VxExecErrors {
constexpr VxExecError ShellRefused{541};
}

namespace {

constexpr double kSecondsToDie = 0.95;

bool mayStart(VxExecutionContext& context, VxNameRef name)
{
    if (!context.ensureProcessIsAllowed())
        return false;
    if (!VxProcessesFindByName(VxNameGetString(name)))
        return true;
    context.setTheResultToCString("process is already open");
    return false;
}

int signalNumberOf(VxStringRef signal)
{
    if (VxStringIsEmpty(signal))
        return SIGTERM;
    if (int32_t number; VxUtilStringToInt32(signal, number))
        return std::abs(std::max(number, -INT32_MAX));
    for (int number = 1; number < NSIG; ++number) {
        const char* name = sigabbrev_np(number);
        if (name != nullptr && (VxStringIsEqualToCString(signal, name, VxStringOptions::Caseless) ||
                                VxStringIsEqualToCString(signal, std::string("sig") + name, VxStringOptions::Caseless)))
            return number;
    }
    return SIGTERM;
}

void killOpenProcess(VxExecutionContext& context, VxProcess& process, int signal)
{
    const bool isFatal = signal == SIGTERM || signal == SIGKILL;
    if (isFatal)
        Vxsystem->closeProcess(process);
    Vxsystem->killProcess(process.id, signal);
    if (isFatal && !VxProcessesWaitForEnd(process, kSecondsToDie))
        return context.throwError(VxExecErrors::ProcessWaitAborted);
    if (isFatal && process.id != 0) {
        context.setTheResultToCString("process didn't die");
        VxProcessesAbandon(process);
    }
    VxProcessesReap();
}

// A "%" is kept, so that an encoded URL is not encoded twice.
VxOwnedString percentEncoded(VxStringRef url)
{
    constexpr std::string_view kKept = "$-_.+!*'%(),;/?:@&=#";
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string encoded;
    for (const char character : VxStringConvertToUTF8(url)) {
        const auto byte = static_cast<uint8_t>(character);
        if ((isascii(byte) && std::isalnum(byte)) || kKept.find(character) != kKept.npos)
            encoded += character;
        else
            encoded += {'%', kHexDigits[byte / 16], kHexDigits[byte % 16]};
    }
    return VxStringFromNative(encoded);
}

} // namespace

void VxFilesExecOpenProcess(VxExecutionContext& context, VxNameRef name, VxOpenMode mode, VxFileEncoding encoding,
                            bool elevated)
{
    if (!mayStart(context, name))
        return;
    Vxsystem->startProcess(name, nullptr, mode, elevated);
    if (const auto process = VxProcessesFindByName(VxNameGetString(name));
        process && encoding != VxFileEncoding::Unspecified)
        process->encoding = encoding;
}

void VxFilesExecCloseProcess(VxExecutionContext& context, VxNameRef name)
{
    if (const auto process = VxProcessesFindByName(VxNameGetString(name)))
        Vxsystem->closeProcess(*process);
    else
        context.setTheResultToCString("process is not open");
}

void VxFilesExecKillProcess(VxExecutionContext& context, VxStringRef nameOrId, VxStringRef signalOrNull)
{
    if (!context.ensureProcessIsAllowed())
        return;
    const int signal = signalNumberOf(signalOrNull);
    if (const auto process = VxProcessesFindByName(nameOrId))
        killOpenProcess(context, *process, signal);
    else if (int32_t id; VxUtilStringToInt32(nameOrId, id) && static_cast<uint32_t>(id) != VxSystemGetProcessId())
        Vxsystem->killProcess(id, signal);
}

void VxFilesEvalOpenProcesses(VxExecutionContext& context, VxOwnedString& names)
{
    VxProcessesReap();
    VxJoinedText lines('\n');
    for (const auto& process : Vxprocesses)
        lines.add(process->name);
    lines.finish(context, names);
}

void VxFilesEvalOpenProcessesIds(VxExecutionContext& context, VxOwnedString& ids)
{
    VxProcessesReap();
    VxJoinedText lines('\n');
    for (const auto& process : Vxprocesses)
        lines.add(VxStringFormatted("%d", process->id));
    lines.finish(context, ids);
}

void VxFilesEvalProcessId(VxExecutionContext&, uint32_t& id)
{
    id = VxSystemGetProcessId();
}

void VxFilesEvalShell(VxExecutionContext& context, VxStringRef command, VxOwnedString& output)
{
    const bool isAllowed = VxSecureModeAllows(VxSecurityCategory::Process);
    if (isAllowed && VxSystemShell(command, output) == VxIOStatus::Normal)
        return;
    Vxexecerrors.addWithValue(isAllowed ? VxExecErrors::ShellCannotRun : VxExecErrors::ShellRefused, 0, 0, command);
    context.setError();
}

void VxFilesExecLaunchApp(VxExecutionContext& context, VxNameRef application, VxStringRef documentOrNull)
{
    if (mayStart(context, application))
        Vxsystem->startProcess(application, documentOrNull ? documentOrNull : kVxEmptyString, VxOpenMode::Neither,
                               false);
}

void VxFilesExecLaunchDocument(VxExecutionContext& context, VxStringRef path)
{
    if (context.ensureProcessIsAllowed())
        Vxsystem->launchDocument(path);
}

void VxFilesExecLaunchUrl(VxExecutionContext& context, VxStringRef url)
{
    const bool isFile = VxStringBeginsWithCString(url, "file:", VxStringOptions::Caseless);
    if (context.ensureProcessIsAllowed())
        Vxsystem->launchUrl(isFile ? VxRetained(url) : percentEncoded(url));
}

namespace VxParseErrors {
constexpr VxParseError ShellArguments{377};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ShellOperand{540};
} // namespace VxExecErrors

namespace {

using namespace VxParseErrors;
using namespace VxExecErrors;

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxFilesEvalOpenProcesses>(VxFunctionId::OpenProcesses),
    function<VxFilesEvalOpenProcessesIds>(VxFunctionId::OpenProcessIds),
    function<VxFilesEvalProcessId>(VxFunctionId::ProcessId),
    function<VxFilesEvalShell>(VxFunctionId::Shell, ShellArguments, ShellOperand),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Processes, kFunctionRows);
