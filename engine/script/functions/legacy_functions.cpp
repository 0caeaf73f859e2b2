// Functions that older scripts still use: the memory functions, isNumber, the screen's type and vendor, the menus and
// the menu object.

#include "engine/exec/legacy/legacy.h"
#include "engine/script/functions/function_table.h"

namespace VxParseErrors {
constexpr VxParseError HasMemoryArgument{177};
constexpr VxParseError IsNumberArgument{207};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError HasMemoryAmount{244};
constexpr VxExecError IsNumberText{273};
} // namespace VxExecErrors

namespace {

using enum VxFunctionId;

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxLegacyEvalHasMemory>(HasMemory, VxParseErrors::HasMemoryArgument, VxExecErrors::HasMemoryAmount),
    function<VxLegacyEvalHeapSpace>(HeapSpace),
    function<VxLegacyEvalStackSpace>(StackSpace),
    function<VxLegacyEvalIsNumber>(IsNumber, VxParseErrors::IsNumberArgument, VxExecErrors::IsNumberText),
    function<VxLegacyEvalMenus>(Menus),
    function<VxLegacyEvalScreenType>(ScreenType),
    function<VxLegacyEvalScreenVendor>(ScreenVendor),
    function<VxLegacyEvalMenuObject>(MenuObject),
};
const VxFunctionTable kFunctions(kFunctionRows);

} // namespace

VX_FUNCTION_HOME_ROWS(Legacy, kFunctionRows);
