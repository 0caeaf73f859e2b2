#include "engine/program/command_line.h"

#include "engine/core/engine_state.h"
#include "engine/core/secure_mode.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/variables/variable.h"
#include "engine/script/script_reader.h"
#include "foundation/array.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/system/system.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string_view>

VxOwnedArray Vxcommandarguments;
std::vector<VxOwnedString> Vxstartupfiles;
bool Vxmmap = true;

namespace {

bool looksLikeOption(VxStringRef word)
{
    return VxStringBeginsWithCString(word, "-", VxStringOptions::Exact);
}

bool takeDisplayName(VxStringRef value)
{
    Vxdisplayname = VxRetained(value);
    return !looksLikeOption(value);
}

bool takeVisualId(VxStringRef value)
{
    int32_t id;
    return !looksLikeOption(value) && VxUtilStringToInt32(value, id);
}

struct Option {
    std::string_view shortWord;
    std::string_view longWord;
    void (*apply)() = nullptr;
    // An option with a value says what the value is, and may refuse it.
    const char* valueName = nullptr;
    bool (*takeValue)(VxStringRef) = nullptr;
};

// Those without an action are accepted so that existing command lines still work.
constexpr Option kOptions[] = {
    {"-d", "-display", nullptr, "display name", takeDisplayName},
    {"-f", "-files", VxSecureModeSwitchOn},
    {"-g", "-geometry", nullptr, "geometry"},
    {"-m", "-mmap", [] { Vxmmap = false; }},
    {"-n", "-nopixmaps", [] { Vxscreennopixmaps = true; }},
    {"-x", "-xftoff"},
    {"-psn", "-psn"},
    {"-s", "-sharedoff"},
    {"+s", "+sharedon"},
    // The thread that takes signals reads it.
    {"-u", "-ui", [] { std::atomic_ref(Vxnoui).store(true, std::memory_order_relaxed); }},
    {"-v", "-visualid", nullptr, "visual id", takeVisualId},
};

const Option* findOption(VxStringRef word)
{
    for (const Option& option : kOptions) {
        if (VxStringIsEqualToCString(word, option.shortWord, VxStringOptions::Exact) ||
            VxStringIsEqualToCString(word, option.longWord, VxStringOptions::Exact))
            return &option;
    }
    return nullptr;
}

// Consumes the option's value, if it takes one.
bool applyOption(const Option& option, VxStringSpan& rest)
{
    if (option.apply)
        option.apply();
    if (!option.valueName)
        return true;
    if (rest.empty() || (option.takeValue && !option.takeValue(rest.front()))) {
        std::fprintf(stderr, "%s: bad %s\n", VxStringConvertToUTF8(Vxcommandpath).c_str(), option.valueName);
        return false;
    }
    rest = rest.subspan(1);
    return true;
}

bool VxEngineSetGlobalArgument(VxStringRef argument)
{
    VxOwnedName name;
    if (!VxNameCreate(VxStringFormatted("$%u", static_cast<uint32_t>(Vxstartupfiles.size())), name.out()))
        return false;
    Vxstartupfiles.push_back(VxRetained(argument));
    return VxVariable::findOrCreateGlobal(name).setValueRef(argument);
}

bool keepWholeCommandLine(VxStringSpan arguments)
{
    Vxcommandname = arguments.front();
    VxOwnedArray array;
    if (!VxArrayCreateMutable(array.out()))
        return false;
    for (size_t index = 1; index < arguments.size(); ++index) {
        if (!VxArrayStoreValueAtIndex(array, static_cast<int32_t>(index), arguments[index]))
            return false;
    }
    return VxArrayCopy(array, Vxcommandarguments.out());
}

bool shareWithFoundation()
{
    const std::vector<VxValueRef> values(Vxstartupfiles.begin() + 1, Vxstartupfiles.end());
    VxOwnedProperList list;
    if (!VxProperListCreate(values.data(), static_cast<uint32_t>(values.size()), list.out()))
        return false;
    VxSCommandLineSetName(Vxcommandname);
    VxSCommandLineSetArguments(list);
    return true;
}

// Names that begin with a digit or "#" would clash with the arguments.
bool canNameGlobal(VxStringRef name)
{
    if (VxStringIsEmpty(name))
        return false;
    const char16_t first = VxStringGetCharAtIndex(name, 0);
    return first != '#' && (first < '0' || first > '9') && VxUtilIsSingleToken(name);
}

// Globals are caseless, so of the variables whose names differ only in case the first is kept.
bool setEnvironmentGlobal(VxStringRef variableName, VxStringRef value)
{
    VxOwnedString text;
    VxOwnedName name;
    if (!VxStringCreateWithStrings(text.out(), VxSTR("$"), variableName) || !VxNameCreate(text, name.out()))
        return false;
    return VxVariable::findGlobal(name) || VxVariable::findOrCreateGlobal(name).setValueRef(value);
}

bool environmentAsksForSecureMode(VxStringSpan environment)
{
    for (VxStringRef entry : environment) {
        if (VxStringBeginsWithCString(entry, "VxNOFILES=", VxStringOptions::Exact))
            return !VxStringBeginsWithCString(entry, "VxNOFILES=0", VxStringOptions::Exact);
    }
    return std::ranges::any_of(environment, [](VxStringRef entry) {
        return VxStringIsEqualToCString(entry, "VxNOFILES", VxStringOptions::Exact);
    });
}

} // namespace

bool VxEngineReadCommandLine(VxStringSpan arguments)
{
    if (!keepWholeCommandLine(arguments) || !VxEngineSetGlobalArgument(arguments.front()))
        return false;

    for (VxStringSpan rest = arguments.subspan(1); !rest.empty();) {
        const VxStringRef word = rest.front();
        rest = rest.subspan(1);
        const Option* option = findOption(word);
        if (!(option ? applyOption(*option, rest) : VxEngineSetGlobalArgument(word)))
            return false;
    }
    VxVariable::findOrCreateGlobal(VxNAME("$#")).setNumber(static_cast<double>(Vxstartupfiles.size()));
    return shareWithFoundation();
}

bool VxEngineReadEnvironment(VxStringSpan environment)
{
    for (VxStringRef entry : environment) {
        uint32_t equalsSign;
        if (!VxStringFirstIndexOfChar(entry, '=', 0, VxStringOptions::Exact, equalsSign))
            continue;
        VxOwnedString name, value;
        if (!VxStringDivideAtIndex(entry, equalsSign, name.out(), value.out()))
            return false;
        if (canNameGlobal(name) && !setEnvironmentGlobal(name, value))
            return false;
    }
    if (environmentAsksForSecureMode(environment))
        VxSecureModeSwitchOn();
    return true;
}

namespace {

// A run of ASCII letters, digits and underscores that begins with a letter is one word, as the reader would find, and
// most names of the environment are such runs.
bool isPlainAsciiWord(VxStringRef text)
{
    const uint32_t length = VxStringGetLength(text);
    for (uint32_t index = 0; index < length; ++index) {
        const char16_t unit = VxStringGetCharAtIndex(text, index);
        const bool isLetter = (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
        if (!isLetter && (index == 0 || !((unit >= '0' && unit <= '9') || unit == '_')))
            return false;
    }
    return length != 0;
}

} // namespace

bool VxUtilIsSingleToken(VxStringRef text)
{
    if (isPlainAsciiWord(text))
        return true;
    const VxErrorLock lock;
    VxScriptReader reader = VxScriptReader::createForText(text);
    return reader.nextTokenAcrossLines() == VxParseStatus::Normal &&
           reader.tokenRange() == VxRange{0, VxStringGetLength(text)};
}
