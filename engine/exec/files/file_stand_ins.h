// What "create" and "delete" do outside the stacks.
// TODO(#10): make and remove the files, folders and URLs.

#pragma once

#include "engine/exec/context.h"

inline void VxFilesExecCreateFolder(VxExecutionContext& context, VxStringRef)
{
    context.setTheResultToCString("not supported");
}

inline void VxFilesExecCreateAlias(VxExecutionContext& context, VxStringRef /* target */, VxStringRef /* alias */)
{
    context.setTheResultToCString("not supported");
}

inline void VxFilesExecDeleteFile(VxExecutionContext& context, VxStringRef)
{
    context.setTheResultToCString("not supported");
}

inline void VxFilesExecDeleteFolder(VxExecutionContext& context, VxStringRef)
{
    context.setTheResultToCString("not supported");
}

inline void VxNetworkExecDeleteUrl(VxExecutionContext& context, VxStringRef)
{
    context.setTheResultToCString("not supported");
}
