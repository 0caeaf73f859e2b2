// Settings for files, processes and the network. Each is the global property of the same name.
//
// The texts are never absent once the engine has started.

#pragma once

#include "engine/core/format_version.h"
#include "foundation/value.h"

#include <cstdint>

inline VxOwnedString Vxfiletype;
inline VxOwnedString Vxstackfiletype;
inline uint32_t Vxstackfileversion = VxFormatVersion::Newest;

inline VxOwnedString Vxshellcommand;
inline VxOwnedString Vxserialcontrolstring;
inline bool Vxhideconsolewindows = false;
inline bool Vxlowresolutiontimers = false;

inline double Vxmaxwait = 60;               // Seconds: the longest single wait.
inline double Vxsockettimeoutinterval = 10; // Seconds.
inline VxOwnedString Vxhttpproxy;
inline VxOwnedString Vxhttpheaders;
inline VxOwnedString Vxftpproxy;
inline VxOwnedString Vxsslcertificates;
inline VxOwnedString Vxdefaultnetworkinterface;

// Kept for scripts that set them; the engine does not act on them.
inline VxOwnedString Vxvcplayer;
inline VxOwnedString Vxscripttextfont;
inline VxOwnedString Vxlzwkey;
