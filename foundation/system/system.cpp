/*
 * Starts and stops the system layer, keeps the command line, supplies random values and builds the
 * errors for failed system calls. The command line lives in three global references that change
 * only through assign; until they are set they are null, which the getters turn into empty values.
 * VxSThrowSystemError is the common end of failures in the file and stream code.
 */
#include "foundation/system/system.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/number.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/system/system_private.h"
#include "foundation/type_info.h"

namespace {

// Plain references, so that nothing is released behind the library's back when the process exits.
VxProperListRef commandArguments;
VxStringRef commandName;
VxStringRef commandFilename;

// The new value is retained before the old one is released, so assigning a slot its own value
// cannot destroy it. Null empties the slot.
template<typename Ref>
void assign(Ref& slot, Ref value)
{
    VxValueRelease(std::exchange(slot, VxRetained(value).take()));
}

} // namespace

bool VxSInitialize()
{
    return VxSFileInitialize() && VxSStreamInitialize();
}

// Undoes the start in reverse order, then drops the command line's references.
void VxSFinalize()
{
    VxSStreamFinalize();
    VxSFileFinalize();
    VxSCommandLineSetArguments(nullptr);
    VxSCommandLineSetName(nullptr);
    VxSCommandLineSetFilename(nullptr);
}

bool VxSCommandLineCapture(int count, const char* const* texts)
{
    VxOwnedString text;
    // The first text is the name and the rest are arguments: "tool", "a", "b" gives the name
    // "tool" and a list of "a" and "b". With a count of 0 the name is empty and `texts` is not
    // read.
    if (!VxStringCreateWithUTF8(count > 0 ? texts[0] : "", text.out()))
        return false;
    VxSCommandLineSetName(text);

    VxOwnedProperList arguments;
    if (!VxProperListCreateMutable(arguments.out()))
        return false;
    for (int index = 1; index < count; ++index) {
        if (!VxStringCreateWithUTF8(texts[index], text.out()) || !VxProperListPushElementOntoBack(arguments, text))
            return false;
    }
    // The slot retains the list, which therefore outlives the local owner.
    VxSCommandLineSetArguments(arguments);
    return true;
}

bool VxSCommandLineGetArguments(VxProperListRef& arguments)
{
    return VxProperListCopy(commandArguments ? commandArguments : kVxEmptyProperList, arguments);
}

bool VxSCommandLineGetName(VxStringRef& name)
{
    return VxStringCopy(commandName ? commandName : kVxEmptyString, name);
}

bool VxSCommandLineGetFilename(VxStringRef& filename)
{
    return VxStringCopy(commandFilename ? commandFilename : kVxEmptyString, filename);
}

void VxSCommandLineSetArguments(VxProperListRef arguments)
{
    assign(commandArguments, arguments);
}

void VxSCommandLineSetName(VxStringRef name)
{
    assign(commandName, name);
}

void VxSCommandLineSetFilename(VxStringRef filename)
{
    assign(commandFilename, filename);
}

bool VxSRandomData(uint32_t count, VxDataRef& data)
{
    VxOwnedData random;
    uint8_t* bytes;
    if (!VxDataCreateMutable(count, random.out()) || !VxDataGetMutableBytePtr(random, bytes))
        return false;
    // Filled through the pointer before the copy is made, so the caller receives finished bytes.
    arc4random_buf(bytes, count);
    return VxDataCopy(random, data);
}

double VxSRandomReal()
{
    // A double has 53 significant bits, so this is 52.
    constexpr int kFractionBits = std::numeric_limits<double>::digits - 1;
    uint64_t bits;
    arc4random_buf(&bits, sizeof bits);
    // Keeps the top 52 bits and divides by 2^52, both without rounding. If only the highest bit is
    // set, the result is 2^51 / 2^52 = 0.5; with all bits set it is 1 - 2^-52, so 1 is never
    // reached.
    return std::ldexp(static_cast<double>(bits >> (64 - kFractionBits)), -kFractionBits);
}

bool VxSThrowSystemError(VxTypeInfoRef type, VxStringRef message, int errorNumber, VxStringRef path,
                         VxStringRef temporaryPath)
{
    VxOwnedString description, pathCopy;
    VxOwnedNumber code;
    // An error number of 0 means that no system call failed, and strerror() is not asked. If one
    // of these values cannot be made, the function returns false without creating the intended
    // error.
    if (!VxStringCreateWithUTF8(errorNumber != 0 ? std::strerror(errorNumber) : "Unknown error", description.out()) ||
        !VxNumberCreateWithInteger(errorNumber, code.out()) || (path && !VxStringCopy(path, pathCopy.out())))
        return false;
    return VxErrorCreateAndThrowWithMessage(
        type, message ? message : VxErrorTypeInfoGetMessage(type),
        {{"path", pathCopy}, {"temp_path", temporaryPath}, {"description", description}, {"error_code", code}});
}
