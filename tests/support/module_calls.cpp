/*
 * Turns C++ values into module values, calls handlers by name with them, and renders what comes
 * back as text. outputsOf lays the arguments out by the handler's parameter modes and collects the
 * outputs, and call joins these through show or gives the pending error instead. Library and
 * instanceOf reach an instance in a fixed order: load the module, make it usable, then create the
 * instance. A failed set-up step throws, while a failed handler call is an ordinary result that a
 * test can compare.
 */
#include "tests/support/module_calls.h"

#include <cmath>

#include "foundation/handler.h"

namespace {

// Taking the message also clears the pending error, so it does not linger after the exception is
// caught.
void require(bool succeeded)
{
    if (!succeeded)
        throw std::runtime_error(takeError());
}

std::vector<std::string_view> withUsualModules(std::vector<std::string_view> dependencies)
{
    // The usual modules go after the caller's own, so the caller's first dependency keeps index 0,
    // which tests pass when they add imports.
    dependencies.insert(dependencies.end(),
                        {"com.norvane.foreign", "com.norvane.arithmetic", "com.norvane.list", "com.norvane.string"});
    return dependencies;
}

std::string showNumber(VxNumberRef number)
{
    const double value = VxNumberFetchAsReal(number);
    const std::string digits = VxStringConvertToUTF8(VxStringFormatted("%.10g", value));
    // Whole reals get ".0" to tell them from integers: real 8 shows as 8.0, integer 8 as 8.
    // Infinity equals its own truncation, so without the finite check it would get the suffix too.
    return VxNumberIsReal(number) && std::isfinite(value) && value == std::trunc(value) ? digits + ".0" : digits;
}

} // namespace

Value::Value(int integer)
{
    VxOwnedNumber number;
    require(VxNumberCreateWithInteger(integer, number.out()));
    ref = number;
}

Value::Value(double real)
{
    VxOwnedNumber number;
    require(VxNumberCreateWithReal(real, number.out()));
    ref = number;
}

Value bytes(std::string_view contents)
{
    VxOwnedData data;
    require(VxDataCreateWithBytes(contents.data(), contents.size(), data.out()));
    return Value(VxOwnedValue(data));
}

Value list(const std::vector<Value>& elements)
{
    // These are borrowed references. The elements keep them alive until the list has been made.
    std::vector<VxValueRef> values;
    values.reserve(elements.size());
    for (const Value& element : elements)
        values.push_back(element.ref);
    VxOwnedProperList made;
    require(VxProperListCreate(values.data(), values.size(), made.out()));
    return Value(VxOwnedValue(made));
}

Value array(const std::vector<std::pair<const char*, Value>>& entries)
{
    // Entries are stored in the mutable array, but the Value holds the copy, which nothing here
    // writes to.
    VxOwnedArray made, frozen;
    require(VxArrayCreateMutable(made.out()));
    for (const auto& [key, value] : entries)
        require(VxArrayStoreValue(made, false, VxNameInternLiteral(key), value.ref));
    require(VxArrayCopy(made, frozen.out()));
    return Value(VxOwnedValue(frozen));
}

std::string show(VxValueRef value)
{
    // Each element adds a leading space and erase drops the first one. On an empty string erase
    // does nothing, so an empty list is "[]" and an empty array "{}".
    std::string parts;
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Null: return "nothing";
    case VxValueTypeCode::Boolean: return value == kVxTrue ? "true" : "false";
    case VxValueTypeCode::Number: return showNumber(static_cast<VxNumberRef>(value));
    // A name is shown through its string, so it gets the same quotes as a string.
    case VxValueTypeCode::Name: return show(VxNameGetString(static_cast<VxNameRef>(value)));
    case VxValueTypeCode::String: return "'" + VxStringConvertToUTF8(static_cast<VxStringRef>(value)) + "'";
    case VxValueTypeCode::Data: return "<" + std::string(VxDataGetView(static_cast<VxDataRef>(value))) + ">";
    case VxValueTypeCode::ProperList:
        for (const VxValueRef element : VxProperListGetElements(static_cast<VxProperListRef>(value)))
            parts += " " + show(element);
        return "[" + parts.erase(0, 1) + "]";
    case VxValueTypeCode::Array:
        for (const auto [key, element] : VxArrayEntries(static_cast<VxArrayRef>(value)))
            parts += " " + VxStringConvertToUTF8(VxNameGetString(key)) + ":" + show(element);
        return "{" + parts.erase(0, 1) + "}";
    default: return VxStringConvertToUTF8(VxStringFormatted("%@", value));
    }
}

std::string takeError()
{
    VxOwnedError error;
    return VxErrorCatch(error.out()) ? "error: " + VxStringConvertToUTF8(VxErrorGetMessage(error)) : "no error";
}

std::optional<std::vector<Value>> outputsOf(VxScriptInstance& instance, const char* handler,
                                            const std::vector<Value>& arguments)
{
    const VxNameRef name = VxNameInternLiteral(handler);
    VxTypeInfoRef signature;
    // An unknown handler leaves count at 0, so modeOf answers In for every index and the unset
    // signature is not read.
    const uint32_t count = VxScriptQueryHandlerSignatureOfModule(*instance.module, name, signature)
                               ? VxHandlerTypeInfoGetParameterCount(signature)
                               : 0;
    const auto modeOf = [&](size_t index) {
        return index < count ? VxHandlerTypeInfoGetParameterMode(signature, index) : VxHandlerParameterMode::In;
    };

    std::vector<VxValueRef> values;
    // An Out parameter gets a null slot and uses up no argument, so the loop may go on after the
    // last argument. With modes In, Out and the argument 5, the slots become 5 and null; index 2
    // is past the count, counts as In, and ends the loop. Each argument slot holds a reference of
    // its own, given up by take.
    for (auto next = arguments.begin();
         next != arguments.end() || modeOf(values.size()) == VxHandlerParameterMode::Out;)
        values.push_back(modeOf(values.size()) == VxHandlerParameterMode::Out ? nullptr
                                                                              : VxOwnedValue(next++->ref).take());

    VxOwnedValue result;
    const bool succeeded = VxScriptCallHandlerOfInstance(instance, name, values, result);
    std::vector<Value> outputs;
    for (size_t index = 0; index < values.size(); ++index) {
        // Every slot is adopted, also for In parameters and after a failed call, so that the
        // references taken above are released.
        VxOwnedValue value = VxAdopted(values[index]);
        if (modeOf(index) != VxHandlerParameterMode::In)
            outputs.emplace_back(std::move(value));
    }
    if (succeeded && result != kVxNull)
        outputs.emplace_back(result);
    return succeeded ? std::optional(outputs) : std::nullopt;
}

std::string call(VxScriptInstance& instance, const char* handler, const std::vector<Value>& arguments)
{
    const std::optional outputs = outputsOf(instance, handler, arguments);
    if (!outputs)
        return takeError();
    std::string text;
    for (const Value& output : *outputs)
        text += " " + show(output.ref);
    // Without outputs the text is empty, and substr(1) would throw on it.
    return text.empty() ? "nothing" : text.substr(1);
}

Library::Library(const char* name, std::vector<std::string_view> dependencies)
    : VxScriptModuleWriter(VxScriptModuleKind::Library, name, withUsualModules(std::move(dependencies)))
{}

VxScriptModuleRef Library::loaded()
{
    VxScriptModuleRef module;
    require(load(module));
    return module;
}

VxScriptInstanceRef Library::instance()
{
    return instanceOf(*loaded());
}

std::string Library::linkError()
{
    // Taking the error keeps it from showing up in a later check.
    return VxScriptEnsureModuleIsUsable(*loaded()) ? "linked" : takeError();
}

VxScriptInstanceRef instanceOf(VxScriptModule& module)
{
    VxScriptInstanceRef instance;
    // The order matters: if the module cannot be made usable, no instance is attempted and that
    // error is the one thrown.
    require(VxScriptEnsureModuleIsUsable(module) && VxScriptCreateInstanceOfModule(module, instance));
    return instance;
}

VxScriptInstanceRef builtinInstance(std::string_view shortName)
{
    // "list" looks up "com.norvane.list".
    VxScriptModule* module =
        VxScriptLookupModule(VxNameInternLiteral(("com.norvane." + std::string(shortName)).c_str()));
    require(module != nullptr);
    return instanceOf(*module);
}
