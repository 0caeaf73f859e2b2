// Plug-in libraries ("externals"): code modules that add commands and functions to the language.
//
// A loaded module becomes one VxExternal, which stays loaded and listed for the rest of the run. The stacks and the
// dispatcher each keep a VxExternalHandlerList of the externals they loaded; a message that reaches its owner and that
// no script took is offered to the list, which hands it to the external that registered its name first.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/handler_kind.h"
#include "engine/core/values/exec_status.h"
#include "engine/exec/variables/arguments.h"
#include "engine/system/code_modules.h"
#include "foundation/value.h"

#include <cstdint>
#include <memory>
#include <vector>

class VxObject;

namespace VxExecErrors {
constexpr VxExecError ExternalHandlerFailed{634}; // The library's text, or "?", is the hint.
} // namespace VxExecErrors

enum class VxExternalHandlerType : uint8_t { Command = 1, Function = 2 };

class VxExternal {
public:
    // Calls the callback for each handler until it answers false; false when it was stopped.
    using HandlerCallback = bool (*)(void* context, VxExternalHandlerType type, const char* name, uint32_t index);

    VxExternal(const VxExternal&) = delete;
    VxExternal& operator=(const VxExternal&) = delete;
    virtual ~VxExternal() = default;

    // Loads the module that the path names, or finds it among those already loaded, and makes it ready for use. The
    // caller holds one reference of the result, which it gives back with releaseReference.
    static VxExternal* load(VxStringRef path);
    // At engine close. The modules stay loaded.
    static void unloadAll();

    virtual const char* getName() const = 0; // Native.
    virtual VxExternalHandlerType getHandlerType(uint32_t index) const = 0;
    virtual bool listHandlers(HandlerCallback callback, void* context) const = 0;
    virtual VxExecStatus handle(VxObject& object, VxHandlerKind kind, uint32_t index, VxArguments arguments) = 0;

    void releaseReference();

protected:
    explicit VxExternal(VxCodeModule module) : m_module(module) {}

    virtual bool prepare() = 0;
    virtual bool initialize() = 0;
    virtual void finalize() = 0;

    void* resolve(const char* symbol) const { return VxUtilModuleResolveSymbol(m_module, symbol); }

private:
    VxCodeModule m_module;
    int32_t m_references = 0;
    bool m_isPrepared = false;
};

class VxExternalHandlerList {
public:
    VxExternalHandlerList() = default;
    VxExternalHandlerList(const VxExternalHandlerList&) = delete;
    VxExternalHandlerList& operator=(const VxExternalHandlerList&) = delete;
    ~VxExternalHandlerList();

    [[nodiscard]] bool loadExternal(VxStringRef path);
    bool isEmpty() const { return m_handlers.empty(); }

    // NotHandled when no external offers a handler of that name.
    VxExecStatus handle(VxObject& object, VxHandlerKind kind, VxNameRef message, VxArguments arguments) const;

    // One per line: the externals in the order they were loaded, and the handlers of a type in the table's order.
    VxOwnedString listExternals() const;
    VxOwnedString listHandlers(VxExternalHandlerType type) const;

    bool lookupHandler(VxNameRef name, uint32_t& index) const;
    bool hasHandler(VxNameRef name, VxExternalHandlerType type) const;

private:
    struct Handler {
        VxOwnedName name;
        uint16_t external;
        uint16_t index;
    };

    static bool registerHandler(void* list, VxExternalHandlerType type, const char* name, uint32_t index);
    // Where the name is or would go, ordered by its caseless search key.
    std::vector<Handler>::const_iterator find(VxNameRef name) const;

    std::vector<VxExternal*> m_externals;
    std::vector<Handler> m_handlers;
};

// Loads each line of the text into the list, which is made when the first library loads and dropped again when it
// ends with no handler. Libraries that do not load are skipped.
void VxExternalsLoadList(VxStringRef paths, std::unique_ptr<VxExternalHandlerList>& list);
