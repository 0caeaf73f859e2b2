// Reads any text as a date of every form. What is accepted must be a real date, and be writable in every form.

#include "engine/exec/context.h"
#include "engine/exec/date_time/date_conversion.h"
#include "foundation/bytes.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using enum VxDateKind;
    constexpr VxDateForms kForms[] = {
        {},
        {{Seconds}},
        {{DateItems}},
        {{InternetDate}},
        {{ShortDate}},
        {{LongDate}, {LongTime}},
        {{ShortTime}, {AbbreviatedDate}},
    };

    startEngine();
    const VxExecutionContext context;
    const VxOwnedString text = VxStringFromUTF8(VxTextOf({data, size}));
    for (const VxDateForms from : kForms) {
        VxDateTime date;
        if (!VxDateParse(context, text, from, date))
            continue;
        if (!VxDateIsValid(date))
            std::abort();
        VxOwnedString written;
        for (const VxDateForms to : kForms)
            static_cast<void>(VxDateWrite(context, date, to, written));
    }
    return 0;
}
