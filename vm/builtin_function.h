// The rows that declare a built-in module's C functions. The types come from the prototype, so a row cannot disagree
// with it; the row adds what C cannot say, and a row that does not fit its function does not compile:
//
//     VX_EXPORT VxValueRef VxListExecPopElement(bool isFront, VxProperListRef& source);
//     VX_FOREIGN(VxListExecPopElement, "IsFront, inout Source, returns optional", "PopList")
//
// Each parameter is "[inout] [optional] Name [as Type]", and the result, if it needs saying, "returns [optional]
// [as Type]". A reference that is not inout is out. Only pointers may be given another type. Last come the names of the
// syntax that compiles to the function, if any.
//
// In parameters are borrowed, and nothing is null. A function fails by leaving an error pending.

#pragma once

#include <algorithm>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/value.h"

// The typed language's name for a C type. Modules add their own.
template<typename Type>
inline constexpr std::string_view kVxScriptTypeName;

#define VX_SCRIPT_TYPE_NAME(Type, name)                                                                                \
    template<>                                                                                                         \
    inline constexpr std::string_view kVxScriptTypeName<Type> = name

VX_SCRIPT_TYPE_NAME(void, "nothing");
VX_SCRIPT_TYPE_NAME(bool, "CBool");
VX_SCRIPT_TYPE_NAME(int32_t, "Int32");
VX_SCRIPT_TYPE_NAME(uint32_t, "UInt32");
VX_SCRIPT_TYPE_NAME(float, "Float32");
VX_SCRIPT_TYPE_NAME(double, "Float64");
VX_SCRIPT_TYPE_NAME(void*, "Pointer");
VX_SCRIPT_TYPE_NAME(VxValueRef, "any");
VX_SCRIPT_TYPE_NAME(VxBooleanRef, "Boolean");
VX_SCRIPT_TYPE_NAME(VxNumberRef, "Number");
VX_SCRIPT_TYPE_NAME(VxStringRef, "String");
VX_SCRIPT_TYPE_NAME(VxDataRef, "Data");
VX_SCRIPT_TYPE_NAME(VxArrayRef, "Array");
VX_SCRIPT_TYPE_NAME(VxProperListRef, "List");
VX_SCRIPT_TYPE_NAME(VxStreamRef, "Stream");

struct VxBuiltinFunction {
    struct CType {
        std::string_view name;
        bool isReference;
        bool isPointer;
    };

    // One item of a row's text.
    struct Remark {
        // Takes the first item off the text.
        constexpr explicit Remark(std::string_view& text)
        {
            name = text.substr(0, text.find(','));
            text.remove_prefix(std::min(name.size() + std::size(", ") - 1, text.size()));
            isResult = takeWord("returns");
            isInOut = takeWord("inout");
            isOptional = takeWord("optional");
            if (!isResult)
                name = takeUpToSpace();
            else
                rest = std::exchange(name, {});
            if (rest.starts_with("as "))
                type = std::exchange(rest, {}).substr(std::size("as ") - 1);
        }

        constexpr bool fits(CType declared) const
        {
            return rest.empty() && (!isInOut || declared.isReference) &&
                   (type.empty() ? !declared.name.empty() : declared.isPointer);
        }

        std::string_view name, type, rest;
        bool isResult = false, isInOut = false, isOptional = false;

    private:
        constexpr std::string_view takeUpToSpace()
        {
            const std::string_view word = name.substr(0, name.find(' '));
            rest = name.substr(std::min(word.size() + 1, name.size()));
            return word;
        }
        constexpr bool takeWord(std::string_view word)
        {
            const bool isThere = takeUpToSpace() == word;
            if (isThere)
                name = rest;
            return isThere;
        }
    };

    constexpr bool fitsPrototype() const
    {
        std::string_view text = remarks;
        for (const CType parameter : parameters) {
            const Remark remark(text);
            if (remark.name.empty() || !remark.fits(parameter))
                return false;
        }
        if (text.empty())
            return !result.name.empty();
        const Remark remark(text);
        return remark.isResult && remark.fits(result) && text.empty();
    }

    std::string_view name;
    std::string_view remarks;
    std::string_view syntax; // Separated by spaces.
    std::span<const CType> parameters;
    CType result;
    void (*directCall)(void (*function)(), void* result, void** arguments);
};

template<typename Prototype>
struct VxBuiltinPrototype;

template<typename Result, typename... Parameters>
struct VxBuiltinPrototype<Result(Parameters...)> {
    static consteval VxBuiltinFunction row(std::string_view name, std::string_view remarks,
                                           std::string_view syntax = {})
    {
        const VxBuiltinFunction function{
            name, remarks, syntax, {kTypes, sizeof...(Parameters)}, kTypes[sizeof...(Parameters)], call};
        if (!function.fitsPrototype())
            throwRowDoesNotFitThePrototype();
        return function;
    }

private:
    template<typename Type, typename Bare = std::remove_reference_t<Type>>
    static constexpr VxBuiltinFunction::CType kTypeOf{kVxScriptTypeName<Bare>, std::is_reference_v<Type>,
                                                      std::is_pointer_v<Bare>};
    static constexpr VxBuiltinFunction::CType kTypes[] = {kTypeOf<Parameters>..., kTypeOf<Result>};

    // Not constexpr, which is what stops the compiler.
    static void throwRowDoesNotFitThePrototype();

    template<typename Type>
    static Type argumentAt(void* address)
    {
        if constexpr (std::is_reference_v<Type>)
            return **static_cast<std::remove_reference_t<Type>**>(address);
        else
            return *static_cast<Type*>(address);
    }

    static void call(void (*function)(), [[maybe_unused]] void* result, [[maybe_unused]] void** arguments)
    {
        const auto invoke = [&]<size_t... index>(std::index_sequence<index...>)
        {
            return reinterpret_cast<Result (*)(Parameters...)>(function)(argumentAt<Parameters>(arguments[index])...);
        };
        if constexpr (std::is_void_v<Result>)
            invoke(std::index_sequence_for<Parameters...>());
        else
            *static_cast<Result*>(result) = invoke(std::index_sequence_for<Parameters...>());
    }
};

#define VX_FOREIGN(function, ...) VxBuiltinPrototype<decltype(function)>::row(#function, __VA_ARGS__)

// Declared, so that modules that name it can be linked, though the program has no such function.
#define VX_ABSENT(function, Prototype, ...) VxBuiltinPrototype<Prototype>::row(#function, __VA_ARGS__)
