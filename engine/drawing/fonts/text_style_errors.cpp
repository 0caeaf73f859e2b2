// The error that the style parsers report, kept apart so that the styles themselves need nothing of the script's
// error lists.

#include "engine/core/error_list.h"
#include "engine/drawing/fonts/text_style.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError BadTextStyle{346};
} // namespace VxExecErrors

void VxTextStyleReportBadStyle(VxStringRef text)
{
    Vxexecerrors.addWithValue(VxExecErrors::BadTextStyle, 0, 0, text);
}
