/*
 * Implements the convert command and the test for a date on top of the shared reader and writer. A
 * failed conversion sets the result and still hands back a text.
 */
#include "engine/exec/date_time/conversion.h"

#include "engine/exec/context.h"
#include "engine/exec/type_queries.h"
#include "foundation/string.h"

void VxDateTimeEvalIsADate(VxExecutionContext& context, VxValueRef value, bool& result)
{
    int64_t moment;
    // With no forms named, the reader tries those it recognises; the moment itself is dropped.
    result = VxDateParseSeconds(context, value, {}, moment);
}

void VxDateTimeExecConvert(VxExecutionContext& context, VxStringRef text, VxDateForms from, VxDateForms to,
                           VxOwnedString& converted)
{
    if (VxDateConvert(context, text, from, to, converted))
        return context.setTheResultToEmpty();
    converted = VxRetained(text);
    context.setTheResultToCString("invalid date");
}

void VxDateTimeExecConvertIntoIt(VxExecutionContext& context, VxStringRef text, VxDateForms from, VxDateForms to)
{
    VxOwnedString converted;
    // A failed conversion puts the unchanged text into it.
    VxDateTimeExecConvert(context, text, from, to, converted);
    context.setItToValue(converted);
}
