// First-generation plug-ins: a table of C strings and functions, and text in every argument and result.

#include "engine/exec/externals/external_v0.h"

#include "engine/core/error_list.h"
#include "engine/core/run_state.h"
#include "engine/core/util/c_strings.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/externals/external_generations.h"
#include "engine/objects/object.h"
#include "foundation/string.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kInterfaceVersion = 4;

// The case of the type letter carries the encoding: a lowercase letter marks a handler that speaks
// UTF-8, anything else one that speaks native text.
bool isUtf8(const VxXHandlerEntry& entry)
{
    return entry.type[0] >= 'a' && entry.type[0] <= 'z';
}

// 'C' and 'c' both mean a command; every other letter counts as a function.
VxExternalHandlerType typeOf(const VxXHandlerEntry& entry)
{
    return VxCharToUpper(entry.type[0]) == 'C' ? VxExternalHandlerType::Command : VxExternalHandlerType::Function;
}

class VxExternalV0 final : public VxExternal {
public:
    explicit VxExternalV0(VxCodeModule module) : VxExternal(module) {}

    const char* getName() const override { return m_name ? m_name : ""; }
    VxExternalHandlerType getHandlerType(uint32_t index) const override { return typeOf(m_handlers[index]); }
    bool listHandlers(HandlerCallback callback, void* context) const override;
    VxExecStatus handle(VxObject& object, VxHandlerKind kind, uint32_t index, VxArguments arguments) override;

private:
    bool prepare() override;
    bool initialize() override { return true; }
    // Called when the last reference is given back, which can happen again if the library is
    // loaded anew later.
    void finalize() override
    {
        if (m_shutdown)
            m_shutdown();
    }

    bool hasUtf8Twin(uint32_t index) const;

    // The name and the table belong to the library. They can be kept as plain pointers because
    // modules stay loaded for the whole run.
    const char* m_name = nullptr;
    const VxXHandlerEntry* m_handlers = nullptr;
    void (*m_free)(void*) = nullptr;
    VxXShutdown m_shutdown = nullptr;
};

// Needs a module that exports getXtable, which createFor has checked. The version is announced
// before the table is requested, so the library can take it into account.
bool VxExternalV0::prepare()
{
    if (const auto version = reinterpret_cast<VxXSetInterfaceVersion>(resolve("setExternalInterfaceVersion")))
        version(kInterfaceVersion);
    const auto getTable = reinterpret_cast<VxXGetTable>(resolve("getXtable"));
    getTable(VxExternalV0Callbacks(), &std::free, &m_name, &m_handlers, &m_free);
    // Without a handler table the library is unusable, and the external stays marked as
    // unprepared.
    if (m_handlers == nullptr)
        return false;
    if (const auto configure = reinterpret_cast<VxXConfigureSecurity>(resolve("configureSecurity")))
        configure(&VxExternalV0Security());
    m_shutdown = reinterpret_cast<VxXShutdown>(resolve("shutdownXtable"));
    // A library that names no function of its own for freeing results gets the C library's.
    if (m_free == nullptr)
        m_free = &std::free;
    return true;
}

// A library that offers both forms of a handler registers the one that speaks UTF-8.
bool VxExternalV0::hasUtf8Twin(uint32_t index) const
{
    const VxXHandlerEntry& entry = m_handlers[index];
    if (isUtf8(entry))
        return false;
    // The table ends at an entry with an empty name. If entry 0 is "beep" with type 'C' and entry
    // 1 is "beep" with type 'c', entry 0 has a twin and is left out, while entry 1 is listed. The
    // names must match in case as well.
    for (uint32_t other = 0; m_handlers[other].name[0] != '\0'; ++other) {
        if (other != index && isUtf8(m_handlers[other]) && std::strcmp(m_handlers[other].name, entry.name) == 0)
            return true;
    }
    return false;
}

bool VxExternalV0::listHandlers(HandlerCallback callback, void* context) const
{
    // The index passed on is the place in the library's table, counting entries that are left out,
    // so handle can use it directly.
    for (uint32_t index = 0; m_handlers[index].name[0] != '\0'; ++index) {
        if (!hasUtf8Twin(index) && !callback(context, typeOf(m_handlers[index]), m_handlers[index].name, index))
            return false;
    }
    return true;
}

// Frees what the engine handed out, whichever way the call ends.
struct Arguments {
    std::vector<char*> strings;
    ~Arguments()
    {
        for (char* string : strings)
            std::free(string);
    }
};

struct Pool {
    std::vector<char*> strings;
    ~Pool()
    {
        for (char* string : strings)
            std::free(string);
    }
};

char* copyToMalloc(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Converts the arguments to C strings, calls the library's function, and turns its string and two
// flags into the result and a status.
VxExecStatus VxExternalV0::handle(VxObject& object, VxHandlerKind kind, uint32_t index, VxArguments arguments)
{
    const VxXHandlerEntry& entry = m_handlers[index];
    const VxExternalHandlerType wanted =
        kind == VxHandlerKind::Function ? VxExternalHandlerType::Function : VxExternalHandlerType::Command;
    // Any kind other than a function call asks for a command. A mismatch is answered before an
    // argument is evaluated, so the message can travel on without side effects.
    if (typeOf(entry) != wanted || entry.handler == nullptr)
        return VxExecStatus::NotHandled;
    const bool utf8 = isUtf8(entry);

    VxExecutionContext context(&object);
    Arguments strings;
    for (const VxArgument& argument : arguments) {
        VxOwnedString text;
        if (!context.convertExecValue(argument.getBoundExecValue(context), text))
            return VxExecStatus::Error;
        std::string bytes;
        if (utf8)
            bytes = VxStringConvertToUTF8(text);
        else if (!VxStringNormalizeAndConvertToNative(text, bytes))
            return VxExecStatus::Error;
        // The copy comes from malloc because Arguments frees it with std::free. Copies made before
        // a failure are freed too.
        char* copy = copyToMalloc(bytes);
        if (copy == nullptr)
            return VxExecStatus::Error;
        strings.strings.push_back(copy);
    }

    char* returned = nullptr;
    bool pass = false;
    bool error = false;
    {
        // Callbacks put strings into this pool while the handler runs. The scoped pointer is
        // declared after the pool, so on leaving the block it is restored before the strings are
        // freed, and a nested call gets a pool of its own.
        Pool pool;
        const VxScopedValue current(Vxexternalpool, &pool.strings);
        entry.handler(strings.strings.data(), int(strings.strings.size()), &returned, &pass, &error);
    }

    if (error) {
        // The returned text has two roles: with the error flag it is the hint of the error,
        // without it the result. It is decoded in the form that the handler speaks.
        Vxexecerrors.addWithValue(VxExecErrors::ExternalHandlerFailed, 0, 0,
                                  returned ? (utf8 ? VxStringFromUTF8(returned) : VxStringFromNative(returned)).get()
                                           : VxSTR("?"));
    } else if (returned) {
        VxExecutionContext::setTheResultToValue(utf8 ? VxStringFromUTF8(returned) : VxStringFromNative(returned));
    } else {
        VxExecutionContext::setTheResultToEmpty();
    }
    // Freed last, after the text has been converted, and with the library's own function, since
    // the library allocated it.
    if (returned)
        m_free(returned);
    // An error outweighs a request to pass the message on.
    return error ? VxExecStatus::Error : pass ? VxExecStatus::Pass : VxExecStatus::Normal;
}

} // namespace

std::unique_ptr<VxExternal> VxExternalCreateV0(VxCodeModule module)
{
    return std::make_unique<VxExternalV0>(module);
}
