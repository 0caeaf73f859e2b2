// Small helpers that the files of the sockets share.

#pragma once

#include "engine/core/defined_above/result.h"
#include "engine/core/settings/system.h"
#include "engine/system/sockets/socket.h"
#include "engine/system/system.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <string_view>

namespace VxSocketSupport {

inline double now()
{
    return VxSystemGetCurrentTime();
}

// Every deadline of a request or a connection is made here, so that the time-out sweep knows the earliest.
inline double nextDeadline()
{
    const double deadline = now() + Vxsockettimeoutinterval;
    VxSocketsNoteDeadline(deadline);
    return deadline;
}

inline void setResult(std::string_view text)
{
    VxResultSetToValue(VxStringFromNative(text));
}

inline bool resultIsEmpty()
{
    return VxResultIsEmpty();
}

inline VxOwnedName nameFromNative(std::string_view text)
{
    VxOwnedName name;
    if (!VxNameCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), name.out()))
        return VxRetained(kVxEmptyName);
    return name;
}

inline VxOwnedData dataFromBytes(std::string_view bytes)
{
    VxOwnedData data;
    if (!VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()))
        return VxRetained(kVxEmptyData);
    return data;
}

} // namespace VxSocketSupport
