// Starting the system interface, and the queries about the host that need no path.
//
// Files are in files.h and streams in file_io.h. Operations that need nothing added to them, such
// as those on processes, are called on `Vxsystem` directly.
#pragma once

#include "engine/system/file_handle.h"
#include "foundation/value.h"

// Version 10.11.0, packed as 0x1000 + minor * 16 + fix. Behaviour that once depended on the age of
// the host always takes the modern branch.
constexpr int32_t Vxsystemversion = 0x10B0;

// The standard streams, from `VxSystemCreate` on. Writes are unbuffered. Unless standard input is
// a terminal, reading it takes only what has arrived.
struct VxStandardStreams {
    VxFileHandle* input = nullptr;
    VxFileHandle* output = nullptr;
    VxFileHandle* error = nullptr;
};

inline constinit VxStandardStreams Vxstandardstreams;

inline constexpr VxFileHandle*& Vxstdin = Vxstandardstreams.input;
inline constexpr VxFileHandle*& Vxstdout = Vxstandardstreams.output;
inline constexpr VxFileHandle*& Vxstderr = Vxstandardstreams.error;

// Makes `Vxsystem`, opens the standard streams and takes over the process's signals and locale.
void VxSystemCreate();
void VxSystemFinalize();

// Seconds since 1970, to the microsecond.
double VxSystemGetCurrentTime();
// What VxSystemGetCurrentTime last answered, without asking the system: never later than the present. For checks that
// may come a little late, since every pass of the wait asks the time again.
double VxSystemGetLastTime();

[[nodiscard]] bool VxSystemGetVersion(VxOwnedString& version);
[[nodiscard]] bool VxSystemGetMachine(VxOwnedString& machine);
VxNameRef VxSystemGetProcessor();

// The host's name, a colon and the path of the engine.
[[nodiscard]] bool VxSystemGetAddress(VxOwnedString& address);
uint32_t VxSystemGetProcessId();

void VxSystemSetEnv(VxStringRef name, VxStringRef value);
void VxSystemUnsetEnv(VxStringRef name);
[[nodiscard]] bool VxSystemGetEnv(VxStringRef name, VxOwnedString& value);

uint16_t VxSystemGetUmask();
uint16_t VxSystemSetUmask(uint16_t mask); // Gives the previous mask.

// The errno of the last system call that failed.
int VxSystemGetSystemError();

bool VxSystemIsInteractiveDescriptor(int descriptor);

// Runs a command and gives what it printed, as native text. A non-zero exit status goes to the
// result.
VxIOStatus VxSystemShell(VxStringRef command, VxOwnedString& output);
