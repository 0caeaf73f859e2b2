// com.norvane.foreign: the types of C, and C strings in three encodings.

#include "foundation/foreign.h"

#include <cstring>

#include "foundation/hash.h"
#include "foundation/memory.h"
#include "vm/building/module_writer.h"
#include "vm/modules/support.h"

namespace {

// Set by initialize and cleared by finalize below. The exported functions at the end hand out the
// first three, and the fourth is the error thrown when a string cannot be exported.
VxTypeInfoRef nativeCStringType, wStringType, utf8StringType, nullInStringErrorType;

// The datum is a pointer to zero-terminated text on the heap, or null.
template<typename Unit, VxStringEncoding encoding>
struct ZString {
    // The contents argument is the address of the slot that holds the pointer, not the text
    // itself, hence the double indirection.
    static Unit*& textOf(void* contents) { return *static_cast<Unit**>(contents); }
    // Measures the text by scanning for its terminator, so the slot must not be null; callers test
    // defined first.
    static std::basic_string_view<Unit> viewOf(void* contents) { return textOf(contents); }

    // The size is in bytes and leaves out the terminator, for which one more unit is allocated:
    // three char16_t units are 6 bytes in a block of 8. An old pointer in the slot is overwritten
    // without being freed, so the slot must not own text yet.
    static bool copyText(const void* bytes, size_t size, void* contents)
    {
        void* block;
        if (!VxMemoryNew(size + sizeof(Unit), block))
            return false;
        textOf(contents) = static_cast<Unit*>(std::memcpy(block, bytes, size));
        return true;
    }

    static bool initialize(void* contents)
    {
        textOf(contents) = nullptr;
        return true;
    }

    static void finalize(void* contents) { VxMemoryDeallocate(textOf(contents)); }
    static bool defined(void* contents) { return textOf(contents) != nullptr; }

    // Hands over the pointer without copying. The source slot still holds it afterwards, so just
    // one of the two may be finalized, or the block would be freed twice.
    static bool move(void* from, void* to)
    {
        textOf(to) = textOf(from);
        return true;
    }

    // Gives the target a block of its own, so both slots can be finalized independently. Null
    // stays null.
    static bool copy(void* from, void* to)
    {
        return defined(from) ? copyText(textOf(from), viewOf(from).size() * sizeof(Unit), to) : initialize(to);
    }

    static bool equal(void* left, void* right, bool& isEqual)
    {
        isEqual = defined(left) && defined(right) ? viewOf(left) == viewOf(right) : left == right;
        return true;
    }

    static bool hash(void* contents, uint32_t& code)
    {
        // Hashes the same units that equal compares, up to the terminator, so equal texts get
        // equal codes. Null hashes to 0.
        code = defined(contents) ? VxHashBytes(textOf(contents), viewOf(contents).size() * sizeof(Unit)) : 0;
        return true;
    }

    static bool importValue(void* contents, bool release, VxValueRef& value)
    {
        // A null slot counts as zero bytes, because measuring it would read through a null
        // pointer.
        const size_t size = defined(contents) ? viewOf(contents).size() * sizeof(Unit) : 0;
        VxStringRef string;
        if (!VxStringCreateWithBytes(textOf(contents), size, encoding, string))
            return false;
        // Released after the string has been made from the text, and not at all when that fails,
        // so the caller still owns the contents after an error.
        if (release)
            finalize(contents);
        value = string;
        return true;
    }

    static bool exportValue(VxValueRef value, bool release, void* contents)
    {
        const auto string = static_cast<VxStringRef>(value);
        // The terminator marks the end, so text with a zero inside would be cut off there: "ab",
        // U+0000, "c" would read back as "ab". Such a string is refused before anything is
        // allocated.
        if (uint32_t offset; VxStringFirstIndexOfChar(string, U'\0', 0, VxStringOptions::Exact, offset))
            return VxErrorCreateAndThrow(nullInStringErrorType);
        std::string bytes;
        // The converted size is in bytes for UTF-16 too, which is what copyText expects.
        if (!VxStringConvertToBytes(string, encoding, bytes) || !copyText(bytes.data(), bytes.size(), contents))
            return false;
        // The string is given up last, so a failed conversion or allocation leaves it with the
        // caller.
        if (release)
            VxValueRelease(value);
        return true;
    }

    static bool createType(VxNameRef name, VxTypeInfoRef& type)
    {
        // The datum is described as a single pointer, in line with the size passed below.
        constexpr VxForeignLayoutCode layout = VxForeignLayoutCode::Pointer;
        const VxForeignTypeDescriptor descriptor{sizeof(Unit*),
                                                 kVxNullTypeInfo,
                                                 kVxStringTypeInfo,
                                                 &layout,
                                                 1,
                                                 initialize,
                                                 finalize,
                                                 defined,
                                                 move,
                                                 copy,
                                                 equal,
                                                 hash,
                                                 importValue,
                                                 exportValue};
        return VxNamedForeignTypeInfoCreate(name, &descriptor, type);
    }
};

bool initialize()
{
    using enum VxStringEncoding;
    // The chain stops at the first failure, leaving the later variables null. The error type is
    // created here as well, so exporting depends on this having run.
    return ZString<char, Native>::createType(VxNAME("com.norvane.foreign.NativeCString"), nativeCStringType) &&
           ZString<char16_t, Utf16>::createType(VxNAME("com.norvane.foreign.WString"), wStringType) &&
           ZString<char, Utf8>::createType(VxNAME("com.norvane.foreign.UTF8String"), utf8StringType) &&
           VxNamedErrorTypeInfoCreate(VxNAME("com.norvane.foreign.NullInZStringError"), VxNAME("foreign"),
                                      VxSTR("cannot export char U+0000 in nul-terminated string buffer"),
                                      nullInStringErrorType);
}

void finalize()
{
    // Exchanging with null means the exported functions return null afterwards and not a released
    // type.
    for (VxTypeInfoRef* type : {&nativeCStringType, &wStringType, &utf8StringType, &nullInStringErrorType})
        VxValueRelease(std::exchange(*type, nullptr));
}

void defineTypes(VxScriptModuleWriter& module)
{
    // An alias is defined through another name of this module, not through a C function, so a
    // change to Int32 also reaches CInt, NVInt and NVIndex.
    const auto alias = [&](const char* name, const char* type) { module.defineType(name, module.type(type)); };
    module.foreignType("Pointer", "VxForeignPointerTypeInfo");
    module.foreignType("UInt32", "VxForeignUIntTypeInfo");
    module.foreignType("Int32", "VxForeignIntTypeInfo");
    module.foreignType("UIntSize", "VxForeignSizeTypeInfo");
    module.foreignType("IntSize", "VxForeignSSizeTypeInfo");
    module.foreignType("Float32", "VxForeignFloatTypeInfo");
    module.foreignType("Float64", "VxForeignDoubleTypeInfo");
    module.foreignType("CBool", "VxForeignBoolTypeInfo");
    alias("CInt", "Int32");
    alias("CUInt", "UInt32");
    alias("CFloat", "Float32");
    alias("CDouble", "Float64");
    alias("NVInt", "Int32");
    alias("NVUInt", "UInt32");
    alias("NVIndex", "Int32");
    alias("NVUIndex", "UInt32");
    // These name the three exported functions at the end of the file, whose results exist once
    // initialize has run.
    module.foreignType("ZStringNative", "VxNativeCStringTypeInfo");
    module.foreignType("ZStringUTF16", "VxWStringTypeInfo");
    module.foreignType("ZStringUTF8", "VxUTF8StringTypeInfo");
}

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Foreign,
                                           .dependencies = {},
                                           .defineTypes = defineTypes,
                                           .initialize = initialize,
                                           .finalize = finalize});

} // namespace

// Returns the type without retaining it, so the reference stays with this module and ends in
// finalize. The two functions below do the same.
VX_EXPORT VxTypeInfoRef VxNativeCStringTypeInfo()
{
    return nativeCStringType;
}

VX_EXPORT VxTypeInfoRef VxWStringTypeInfo()
{
    return wStringType;
}

VX_EXPORT VxTypeInfoRef VxUTF8StringTypeInfo()
{
    return utf8StringType;
}
