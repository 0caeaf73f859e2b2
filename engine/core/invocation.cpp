#include "engine/core/invocation.h"

#include "foundation/string.h"

#include <string>

constinit VxInvocation Vxinvocation;

VxOwnedString VxEngineCopyFolder()
{
    const std::string path = VxStringConvertToUTF8(Vxcommandpath);
    const size_t slash = path.rfind('/');
    return VxStringFromUTF8(slash == std::string::npos ? "" : path.substr(0, slash));
}
