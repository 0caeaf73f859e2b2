// TODO(#10): child processes, serial ports, legacy character sets, launching and name servers. Until then each
// operation fails, and there is never a child process to look after.

#include "engine/exec/context.h"
#include "engine/system/linux/linux_system.h"
#include "engine/system/services.h"

VxOwnedFile VxLinuxSystemInterface::openSerialDevice(VxStringRef, VxFileMode)
{
    // A null handle is how a failed open is told.
    return nullptr;
}

bool VxLinuxSystemInterface::listSerialPorts(VxOwnedString&)
{
    return false;
}

// The data and the number are left untouched, so only the return value tells of the failure.
bool VxLinuxSystemInterface::shell(VxStringRef, VxOwnedData&, int&)
{
    return false;
}

// Nothing is returned here, so the caller learns of the failure only from the result.
void VxLinuxSystemInterface::startProcess(VxNameRef, VxStringRef, VxOpenMode, bool)
{
    VxExecutionContext::setTheResultToCString(kVxNotSupported);
}

// VxProcessesReap and VxProcessesWaitForEnd may call this at any time, so it has to stay harmless
// when there is nothing to collect.
void VxLinuxSystemInterface::checkProcesses() {}

void VxLinuxSystemInterface::closeProcess(size_t) {}

void VxLinuxSystemInterface::killProcess(int32_t, int) {}

// The fault handler in signals.cpp calls this, so a body may do only what is allowed inside a
// signal handler.
void VxLinuxSystemInterface::killAllProcesses() {}

bool VxLinuxSystemInterface::convertText(std::string_view, VxCharset, VxCharset, std::string&)
{
    return false;
}

bool VxLinuxSystemInterface::decodeText(VxTextEncodingId, std::string_view, std::u16string&)
{
    return false;
}

void VxLinuxSystemInterface::launchDocument(VxStringRef)
{
    VxExecutionContext::setTheResultToCString(kVxNotSupported);
}

void VxLinuxSystemInterface::launchUrl(VxStringRef)
{
    VxExecutionContext::setTheResultToCString(kVxNotSupported);
}

void VxLinuxSystemInterface::doAlternateLanguage(VxStringRef, VxStringRef)
{
    VxExecutionContext::setTheResultToCString(kVxNotSupported);
}

bool VxLinuxSystemInterface::listAlternateLanguages(VxOwnedList&)
{
    return false;
}

bool VxLinuxSystemInterface::getDnsServers(VxOwnedList&)
{
    return false;
}
