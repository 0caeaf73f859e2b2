// The convert command. A text that is no date stays as it is, and the result says "invalid date".

#pragma once

#include "engine/exec/date_time/date_conversion.h"
#include "engine/exec/method_info.h"

void VxDateTimeExecConvert(VxExecutionContext& context, VxStringRef text, VxDateForms from, VxDateForms to,
                           VxOwnedString& converted);
void VxDateTimeExecConvertIntoIt(VxExecutionContext& context, VxStringRef text, VxDateForms from, VxDateForms to);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxDateTimeExecConvert, "DateTime.Convert");
VX_EXEC_METHOD(VxDateTimeExecConvertIntoIt, "DateTime.ConvertIntoIt");
