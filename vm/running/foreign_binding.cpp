// From a binding string to a C function.

#include <algorithm>
#include <dlfcn.h>
#include <ffi.h>
#include <strings.h>

#include "foundation/handler.h"
#include "foundation/string.h"
#include "vm/errors.h"
#include "vm/instance.h"
#include "vm/running/foreign_function.h"

namespace {

using Passage = VxScriptForeignFunction::Passage;

// While this is null, library names go to dlopen as they are.
VxScriptLoadLibraryCallback loadLibraryCallback = nullptr;

// Splits "language:library>class.function!convention", in which all but the function may be
// missing. From "c:m>sin!cdecl" come the language c, the library m, no class, the function sin and
// the convention cdecl.
struct Binding {
    explicit Binding(std::string text)
    {
        const auto takeUpTo = [&](char separator) {
            const size_t end = text.find(separator);
            std::string part = end != std::string::npos ? text.substr(0, end) : "";
            // Without the separator, end is npos and end + 1 wraps round to 0, so nothing is
            // erased and the text is left for the next part.
            text.erase(0, end + 1);
            return part;
        };
        language = takeUpTo(':');
        library = takeUpTo('>');
        className = takeUpTo('.');
        // Without an exclamation mark the whole rest is the function, and emptying the text leaves
        // the convention empty too.
        function = text.find('!') != std::string::npos ? takeUpTo('!') : std::exchange(text, "");
        convention = text;
    }

    // There is one convention on this platform, whichever is named.
    bool hasKnownConvention() const
    {
        constexpr const char* kConventions[] = {"",         "default", "sysv",   "stdcall", "thiscall",
                                                "fastcall", "cdecl",   "pascal", "register"};
        return std::ranges::any_of(kConventions,
                                   [&](auto known) { return strcasecmp(convention.c_str(), known) == 0; });
    }

    std::string language, library, className, function, convention;
};

// Libraries stay open for good: their functions and data may be known to anyone by the time a module goes.
void* openLibrary(const VxScriptModule& module, const std::string& name)
{
    // A null name opens the program itself, along with the libraries loaded with it.
    if (name.empty())
        return dlopen(nullptr, RTLD_LAZY);
    VxOwnedString path;
    // A name with a slash is already a path, so the callback is not asked.
    if (name.find('/') == std::string::npos && loadLibraryCallback != nullptr &&
        loadLibraryCallback(module, VxStringFromUTF8(name), path)) {
        if (void* library = dlopen(VxStringConvertToUTF8(path).c_str(), RTLD_LAZY))
            return library;
    }
    // Also reached when the path from the callback does not open.
    return dlopen(name.c_str(), RTLD_LAZY);
}

// Leaves the address null when there is none.
bool findFunction(const VxScriptModule& module, const Binding& binding, bool mustExist, void*& address)
{
    if (!binding.hasKnownConvention())
        return VxErrorThrowGeneric(VxSTR("unknown calling convention"));
    if (binding.function.empty())
        return VxErrorThrowGeneric(VxSTR("no function specified in binding string"));
    if (binding.language == "cpp")
        return VxErrorThrowGeneric(VxSTR("c++ binding not implemented yet"));
    if (binding.language == "objc")
        return VxErrorThrowGeneric(VxSTR("objc binding not implemented yet"));
    // Where the function need not exist, this succeeds with a null address, just as a library that
    // does not load does below.
    if (binding.language == "java")
        return !mustExist || VxErrorThrowGeneric(VxSTR("java binding not supported on this platform"));
    // The address stays null for any other language, and the caller decides whether that is an
    // error.
    if (!binding.language.empty() && binding.language != "c")
        return true;

    if (!binding.className.empty())
        return VxErrorThrowGeneric(VxSTR("class not allowed in c binding string"));
    void* library = openLibrary(module, binding.library);
    if (library == nullptr)
        return !mustExist || VxErrorThrowGeneric(VxSTR("unable to load foreign library"));
    address = dlsym(library, binding.function.c_str());
    return true;
}

// Gives the passage room for a datum, or for a whole register, at the end of the scratch block.
Passage planPassage(const VxScriptType& type, VxScriptParameterMode mode, size_t& scratchSize)
{
    constexpr size_t kAlignment = alignof(std::max_align_t);
    const VxTypeInfoRef concrete = type.resolved.type;
    Passage passage{Passage::Form::Reference, mode, &type, nullptr, scratchSize};
    // At least a whole ffi_arg, because libffi widens small integer results to that size and would
    // write past a smaller datum.
    size_t size = sizeof(ffi_arg);
    if (VxTypeInfoIsForeign(concrete)) {
        passage.form = Passage::Form::Datum;
        passage.descriptor = VxForeignTypeInfoGetDescriptor(concrete);
        size = std::max(size, passage.descriptor->size);
    } else if (VxTypeInfoIsHandler(concrete) && VxHandlerTypeInfoIsForeign(concrete) &&
               mode != VxScriptParameterMode::Out) {
        passage.form = Passage::Form::FunctionPointer;
    }
    // Rounds up so that the next passage is aligned for any type: with an alignment of 16, a size
    // of 20 takes 32 bytes.
    scratchSize += (size + kAlignment - 1) / kAlignment * kAlignment;
    return passage;
}

bool plan(const VxScriptType& signature, VxScriptForeignFunction& function)
{
    for (const auto& parameter : signature.parameters)
        function.parameters.push_back(planPassage(*parameter.type, parameter.mode, function.scratchSize));
    // Planned after the parameters, so its room is the last in the scratch block.
    function.result = planPassage(*signature.returnType, VxScriptParameterMode::Out, function.scratchSize);
    return VxHandlerTypeInfoGetCallInterface(signature.info, FFI_DEFAULT_ABI, function.callInterface);
}

} // namespace

void VxScriptSetLoadLibraryCallback(VxScriptLoadLibraryCallback callback)
{
    loadLibraryCallback = callback;
}

// Returns false only with an error thrown. If the function need not exist and is not found, it
// returns true with isBound false.
bool VxScriptBindForeignHandler(VxScriptDefinition& handler, bool mustExist, bool& isBound)
{
    isBound = handler.function != nullptr;
    if (isBound)
        return true;

    // The definition must be that of a foreign handler, as std::get throws an exception for any
    // other record.
    const auto& record = std::get<VxScriptForeignHandlerRecord>(handler.module->record.definitions[handler.index]);
    void* address = nullptr;
    if (!findFunction(*handler.module, Binding(VxStringConvertToUTF8(record.binding)), mustExist, address))
        return false;
    if (address == nullptr)
        return !mustExist || VxScriptThrowInHandler(VxScriptError::ForeignHandlerBinding, handler);

    // Built aside and given to the handler only once the plan is complete, so a failure leaves the
    // handler unbound.
    VxScriptForeignFunction function{.address = reinterpret_cast<void (*)()>(address)};
    if (!plan(*handler.type, function))
        return false;
    handler.function = std::make_shared<VxScriptForeignFunction>(std::move(function));
    isBound = true;
    return true;
}
