// The script environment on JavaScriptCore.

#include "platform/script_environment.h"

#include <JavaScriptCore/JavaScript.h>
#include <csignal>
#include <vector>

// Exported by the library, but in none of its installed headers.
extern "C" bool JSConfigureSignalForGC(int signal);

namespace {

using Text = std::unique_ptr<OpaqueJSString, decltype(&JSStringRelease)>;
using Context = std::unique_ptr<OpaqueJSContext, decltype(&JSGlobalContextRelease)>;

// The length goes along, so a zero unit inside the text does not end it.
Text makeText(std::u16string_view text)
{
    return {JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.data()), text.size()), JSStringRelease};
}

// There is no answer for a null value, which is what a failed call gives, nor for a value that
// cannot be made into text.
VxScriptEnvironment::Answer textOf(JSContextRef context, JSValueRef value)
{
    const Text text(value ? JSValueToStringCopy(context, value, nullptr) : nullptr, JSStringRelease);
    if (!text)
        return std::nullopt;
    const JSChar* units = JSStringGetCharactersPtr(text.get());
    return std::u16string(units, units + JSStringGetLength(text.get()));
}

JSValueRef VxJavaScriptHostFunctionTrampoline(JSContextRef context, JSObjectRef function, JSObjectRef, size_t count,
                                              const JSValueRef values[], JSValueRef*)
{
    std::vector<std::u16string> arguments;
    for (const JSValueRef value : std::span(values, count)) {
        const VxScriptEnvironment::Answer text = textOf(context, value);
        // One argument without a text form drops the whole call, rather than run the host function
        // with a gap in its list.
        if (!text)
            return JSValueMakeUndefined(context);
        arguments.push_back(*text);
    }
    const auto answer = reinterpret_cast<VxScriptEnvironment::HostFunction>(JSObjectGetPrivate(function))(arguments);
    return answer ? JSValueMakeString(context, makeText(*answer).get()) : JSValueMakeUndefined(context);
}

// Keeps the host functions and the context of the last script that ran well. A function defined
// after a run reaches scripts at the next one, since a run starts from a new context with the
// functions known by then.
class VxJavaScriptEnvironment final : public VxScriptEnvironment {
public:
    void define(std::u16string_view name, HostFunction function) override { m_functions.emplace_back(name, function); }

    bool run(std::u16string_view script) override
    {
        Context context(JSGlobalContextCreate(nullptr), JSGlobalContextRelease);
        if (!context)
            return false;
        installFunctions(context.get());
        if (!JSEvaluateScript(context.get(), makeText(script).get(), nullptr, nullptr, 0, nullptr))
            return false;
        // Kept only once the script has run without an exception; after a failure, calls still go
        // to the earlier context.
        m_context = std::move(context);
        return true;
    }

    Answer call(std::u16string_view name, Arguments arguments) override
    {
        const JSContextRef context = m_context.get();
        if (!context)
            return std::nullopt;
        const JSValueRef named =
            JSObjectGetProperty(context, JSContextGetGlobalObject(context), makeText(name).get(), nullptr);
        // A name that the script does not define reads as undefined, which has no object form, so
        // the call has no answer.
        const JSObjectRef function = named ? JSValueToObject(context, named, nullptr) : nullptr;
        if (!function)
            return std::nullopt;

        // The collector does not look into a vector.
        std::vector<JSValueRef> values;
        // Protected as soon as it is made, because making the next string may start a collection.
        for (const std::u16string& argument : arguments)
            JSValueProtect(context, values.emplace_back(JSValueMakeString(context, makeText(argument).get())));
        // The result becomes text at once, so no script value outlives the call. A function that
        // throws gives null here, and so no answer.
        Answer answer =
            textOf(context, JSObjectCallAsFunction(context, function, nullptr, values.size(), values.data(), nullptr));
        for (const JSValueRef value : values)
            JSValueUnprotect(context, value);
        return answer;
    }

private:
    void installFunctions(JSContextRef context) const
    {
        JSClassDefinition definition = kJSClassDefinitionEmpty;
        definition.className = "__norvane_script_environment_function__";
        definition.callAsFunction = VxJavaScriptHostFunctionTrampoline;
        const JSClassRef functionClass = JSClassCreate(&definition);
        for (const auto& [name, function] : m_functions) {
            // The function pointer travels as the object's private data, from where the trampoline
            // takes it back.
            JSObjectSetProperty(context, JSContextGetGlobalObject(context), makeText(name).get(),
                                JSObjectMake(context, functionClass, reinterpret_cast<void*>(function)),
                                kJSPropertyAttributeNone, nullptr);
        }
        // The objects keep the class alive; this gives up just the reference from JSClassCreate.
        JSClassRelease(functionClass);
    }

    std::vector<std::pair<std::u16string, HostFunction>> m_functions;
    Context m_context{nullptr, JSGlobalContextRelease};
};

} // namespace

// Has C linkage, so that it can be found by its plain name. The environment belongs to the caller.
extern "C" [[gnu::visibility("default")]] VxScriptEnvironment* VxJavaScriptModuleCreate()
{
    // The collector would take SIGUSR1, which scripts receive.
    JSConfigureSignalForGC(SIGRTMIN);
    return new VxJavaScriptEnvironment;
}
