// The global properties of the language itself: those that last as long as a handler, the limits, and secure mode.

#include "engine/core/engine_state.h"
#include "engine/core/machine_stack.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/secure_mode.h"
#include "engine/core/settings/script.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/joined_text.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/script_lists.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/system.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

using Context = VxExecutionContext;

// The limit that the effective form of the property reports, whatever a script has asked for.
constexpr uint32_t kEffectiveStackLimit = 1048576;
// Holds what a script last set, so that it can be read back. The effective form does not look at
// it.
uint32_t stackLimit = kEffectiveStackLimit;

// Converts between the pattern a script writes and the parsed format that the context keeps.
// Parsing reports no failure here, while writing the pattern out can set an error.
constexpr VxExecCustomTypeInfo<VxNumberFormat> kNumberFormatType{
    [](VxValueContext&, VxStringRef pattern, VxNumberFormat& format) { format = VxUtilNumberFormatParse(pattern); },
    [](VxValueContext& context, const VxNumberFormat& format, VxOwnedString& pattern) {
        if (!VxUtilNumberFormatToString(format, pattern))
            context.setError();
    },
};

constexpr VxExecSetElement category(const char* name, VxSecurityCategory bit)
{
    // A set element holds the position of a bit and not its mask, so a mask of 8 becomes 3. Each
    // category must therefore be a single bit.
    return {name, static_cast<uint32_t>(std::countr_zero(static_cast<uint32_t>(bit)))};
}

// The names are what scripts read and write, so changing one changes the language. The order of
// the rows has no bearing on the bit a name stands for.
constexpr VxExecSetElement kSecurityCategories[] = {
    category("disk", VxSecurityCategory::Disk),
    category("network", VxSecurityCategory::Network),
    category("process", VxSecurityCategory::Process),
    category("registryRead", VxSecurityCategory::RegistryRead),
    category("registryWrite", VxSecurityCategory::RegistryWrite),
    category("printing", VxSecurityCategory::Printing),
    category("privacy", VxSecurityCategory::Privacy),
    category("applescript", VxSecurityCategory::AppleScript),
    category("doalternate", VxSecurityCategory::AlternateLanguages),
    category("external", VxSecurityCategory::Externals),
};
constexpr VxExecSetTypeInfo kSecurityCategoriesType{kSecurityCategories};

// A signed 16-bit setting, which refuses a year outside that range.
int32_t VxEngineGetCenturyCutOff(Context& context)
{
    // The context keeps the year as 16 unsigned bits. The cast restores the sign, so a year of -1,
    // stored as 65535, reads as -1 again.
    return static_cast<int16_t>(context.centuryCutOff());
}

void VxEngineSetCenturyCutOff(Context& context, int16_t year)
{
    context.setCenturyCutOff(static_cast<uint16_t>(year));
}

// A script cannot pull the limit down onto the handlers that are running.
void VxEngineSetRecursionLimit(uint32_t limit)
{
    // The floor is three times the present depth of the machine stack: at a depth of 1000, a
    // request for 500 gives 3000, and a request for 5000 is kept.
    VxRecursionLimitSet(std::max(limit, 3 * VxMachineStackDepth()));
}

uint32_t VxEngineGetEffectiveStackLimit()
{
    return kEffectiveStackLimit;
}

bool VxEngineGetSecureMode()
{
    // True only when every category is forbidden. After a script has given up just some of them
    // this still reads false.
    return Vxsecuremode == kVxAllSecurityCategories;
}

// There is no way back, so even "false" switches it on.
void VxEngineSetSecureMode(bool)
{
    VxSecureModeSwitchOn();
}

uint32_t VxEngineGetSecurityCategories()
{
    return kVxAllSecurityCategories;
}

uint32_t VxEngineGetSecurityPermissions()
{
    // Vxsecuremode holds the forbidden categories, so the permitted ones are its complement. The
    // mask drops bits that belong to no category.
    return ~Vxsecuremode & kVxAllSecurityCategories;
}

void VxEngineSetSecurityPermissions(uint32_t permitted)
{
    // Permissions can only shrink, because the forbidden bits are added with "or". If the
    // categories were 111 and 001 was forbidden, permitting 011 would add 100 and leave 101
    // forbidden; the lowest bit is not given back.
    Vxsecuremode |= ~permitted & kVxAllSecurityCategories;
}

// A standalone runtime carries no texts for its error codes.
VxStringRef getErrorTexts()
{
    return kVxEmptyString;
}

void VxEngineGetAddress(Context& context, VxOwnedString& address)
{
    if (!VxSystemGetAddress(address))
        context.setError();
}

void VxEngineGetStacksInUse(Context& context, VxOwnedString& names)
{
    // One short name to a line, in the order in which the library list holds the stacks.
    VxJoinedText lines('\n');
    for (const VxObject* library : Vxlibrarystacks.objects())
        lines.add(library->getNameForm(VxNameForm::ShortName));
    lines.finish(context, names);
}

using enum VxPropertyId;

// Rows that name members of Context work on the running context itself, while the setting rows
// share one variable for the whole program. StackLimit has two rows, kept apart by plain() and
// effective(). Rows with a single function are read-only.
constexpr VxPropertyInfo kRows[] = {
    property<&Context::caseSensitive, &Context::setCaseSensitive>(CaseSensitive),
    property<&Context::formSensitive, &Context::setFormSensitive>(FormSensitive),
    property<&VxEngineGetCenturyCutOff, &VxEngineSetCenturyCutOff>(CenturyCutoff),
    property<&Context::convertOctals, &Context::setConvertOctals>(ConvertOctals),
    property<&Context::itemDelimiter, &Context::setItemDelimiter>(ItemDelimiter),
    property<&Context::columnDelimiter, &Context::setColumnDelimiter>(ColumnDelimiter),
    property<&Context::lineDelimiter, &Context::setLineDelimiter>(LineDelimiter),
    property<&Context::rowDelimiter, &Context::setRowDelimiter>(RowDelimiter),
    property<&Context::numberFormat, &Context::setNumberFormat>(NumberFormat, kNumberFormatType),
    property<&Context::wholeMatches, &Context::setWholeMatches>(WholeMatches),
    property<&Context::useSystemDate, &Context::setUseSystemDate>(UseSystemDate),
    property<&Context::useUnicode, &Context::setUseUnicode>(UseUnicode),

    property<&VxRecursionLimitGet, &VxEngineSetRecursionLimit>(RecursionLimit),
    setting<&stackLimit>(StackLimit).plain(),
    property<&VxEngineGetEffectiveStackLimit>(StackLimit).effective(),
    setting<&VxEngineState::allowInterrupts>(AllowInterrupts),
    setting<&VxScriptSettings::explicitVariables>(ExplicitVariables),
    setting<&VxScriptSettings::preserveVariables>(PreserveVariables),

    property<&VxEngineGetSecureMode, &VxEngineSetSecureMode>(SecureMode),
    property<&VxEngineGetSecurityCategories>(SecurityCategories, kSecurityCategoriesType),
    property<&VxEngineGetSecurityPermissions, &VxEngineSetSecurityPermissions>(SecurityPermissions,
                                                                               kSecurityCategoriesType),

    property<&getErrorTexts>(ScriptExecutionErrors),
    property<&getErrorTexts>(ScriptParsingErrors),
    property<&VxEngineGetAddress>(Address),
    property<&VxEngineGetStacksInUse>(StacksInUse),
};

// Enters the rows in the global table as the program loads. The table refers to kRows, which is
// constant and lasts as long as the program.
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Engine, kRows);
