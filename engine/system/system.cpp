/*
 * Forwards plain function calls to the one system object behind `Vxsystem`. VxSystemCreate has to
 * run first, because the pointer is null until then and the functions that use it do not check.
 * The only other state kept here is the time last asked for.
 */
#include "engine/system/system.h"

#include "engine/core/defined_above/result.h"
#include "engine/system/linux/linux_system.h"
#include "foundation/data.h"
#include "foundation/string.h"

VxSystemInterface* Vxsystem = nullptr;

void VxSystemCreate()
{
    // Built on the first call and kept until the process exits, so the pointer stays valid even
    // after VxSystemFinalize.
    static VxLinuxSystemInterface system;
    Vxsystem = &system;
    Vxsystem->initialize();
}

void VxSystemFinalize()
{
    Vxsystem->finalize();
}

namespace {
// Stays 0 until VxSystemGetCurrentTime is first called.
double Vxlasttime = 0;
}

double VxSystemGetCurrentTime()
{
    Vxlasttime = Vxsystem->getCurrentTime();
    return Vxlasttime;
}

double VxSystemGetLastTime()
{
    return Vxlasttime;
}

bool VxSystemGetVersion(VxOwnedString& version)
{
    return Vxsystem->getVersion(version);
}

bool VxSystemGetMachine(VxOwnedString& machine)
{
    return Vxsystem->getMachine(machine);
}

VxNameRef VxSystemGetProcessor()
{
    return Vxsystem->getProcessor();
}

bool VxSystemGetAddress(VxOwnedString& address)
{
    return Vxsystem->getAddress(address);
}

uint32_t VxSystemGetProcessId()
{
    return Vxsystem->getProcessId();
}

void VxSystemSetEnv(VxStringRef name, VxStringRef value)
{
    Vxsystem->setEnv(name, value);
}

void VxSystemUnsetEnv(VxStringRef name)
{
    Vxsystem->setEnv(name, nullptr);
}

bool VxSystemGetEnv(VxStringRef name, VxOwnedString& value)
{
    return Vxsystem->getEnv(name, value);
}

uint16_t VxSystemGetUmask()
{
    // The mask can be learned only by setting another, so it is 0 for a moment and then put back.
    const uint16_t mask = Vxsystem->umask(0);
    Vxsystem->umask(mask);
    return mask;
}

uint16_t VxSystemSetUmask(uint16_t mask)
{
    return Vxsystem->umask(mask);
}

int VxSystemGetSystemError()
{
    return Vxsystem->getSystemError();
}

bool VxSystemIsInteractiveDescriptor(int descriptor)
{
    return Vxsystem->isInteractiveDescriptor(descriptor);
}

VxIOStatus VxSystemShell(VxStringRef command, VxOwnedString& output)
{
    int exitStatus = 0;
    if (!Vxsystem->shell(command, output, exitStatus))
        return VxIOStatus::Error;

    // A zero status empties the result, so a value left by an earlier command cannot pass for this
    // one's status.
    if (exitStatus != 0)
        VxResultSetToNumber(exitStatus);
    else
        VxResultSetToEmpty();
    return VxIOStatus::Normal;
}
