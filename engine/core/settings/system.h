// Settings for files, processes and the network. Each is the global property of the same name.
//
// The texts are never absent once the engine has started.

#pragma once

#include "engine/core/format_version.h"
#include "engine/core/owned_state.h"
#include "foundation/value.h"

#include <cstdint>

// One object holds them all; the engine's names of the single settings are references into it.
struct VxSystemSettings {
    VxOwnedString fileType;
    VxOwnedString stackFileType;
    uint32_t stackFileVersion = VxFormatVersion::Newest;

    VxOwnedString shellCommand;
    VxOwnedString serialControlString;
    bool hideConsoleWindows = false;
    bool lowResolutionTimers = false;

    double maxWait = 60;               // Seconds: the longest single wait.
    double socketTimeoutInterval = 10; // Seconds.
    VxOwnedString httpProxy;
    VxOwnedString httpHeaders;
    VxOwnedString ftpProxy;
    VxOwnedString sslCertificates;
    VxOwnedString defaultNetworkInterface;

    // Kept for scripts that set them; the engine does not act on them.
    VxOwnedString vcPlayer;
    VxOwnedString scriptTextFont;
    VxOwnedString lzwKey;
};

extern VxSystemSettings Vxsystemsettings; // Defined in the file of this stem, which alone registers its destructor.
VX_OWNS_STATE(VxSystemSettings, Vxsystemsettings)

inline constexpr VxOwnedString& Vxfiletype = Vxsystemsettings.fileType;
inline constexpr VxOwnedString& Vxstackfiletype = Vxsystemsettings.stackFileType;
inline constexpr uint32_t& Vxstackfileversion = Vxsystemsettings.stackFileVersion;
inline constexpr VxOwnedString& Vxshellcommand = Vxsystemsettings.shellCommand;
inline constexpr VxOwnedString& Vxserialcontrolstring = Vxsystemsettings.serialControlString;
inline constexpr bool& Vxhideconsolewindows = Vxsystemsettings.hideConsoleWindows;
inline constexpr bool& Vxlowresolutiontimers = Vxsystemsettings.lowResolutionTimers;
inline constexpr double& Vxmaxwait = Vxsystemsettings.maxWait;
inline constexpr double& Vxsockettimeoutinterval = Vxsystemsettings.socketTimeoutInterval;
inline constexpr VxOwnedString& Vxhttpproxy = Vxsystemsettings.httpProxy;
inline constexpr VxOwnedString& Vxhttpheaders = Vxsystemsettings.httpHeaders;
inline constexpr VxOwnedString& Vxftpproxy = Vxsystemsettings.ftpProxy;
inline constexpr VxOwnedString& Vxsslcertificates = Vxsystemsettings.sslCertificates;
inline constexpr VxOwnedString& Vxdefaultnetworkinterface = Vxsystemsettings.defaultNetworkInterface;
inline constexpr VxOwnedString& Vxvcplayer = Vxsystemsettings.vcPlayer;
inline constexpr VxOwnedString& Vxscripttextfont = Vxsystemsettings.scriptTextFont;
inline constexpr VxOwnedString& Vxlzwkey = Vxsystemsettings.lzwKey;
