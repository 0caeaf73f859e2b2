// The two kinds of plug-in library, told apart by the entry points that they export.

#pragma once

#include "engine/exec/externals/external.h"

// "getXtable": handlers that take and give C strings.
std::unique_ptr<VxExternal> VxExternalCreateV0(VxCodeModule module);
// "VxExternalDescribe": handlers that work on counted variable handles.
std::unique_ptr<VxExternal> VxExternalCreateV1(VxCodeModule module);
