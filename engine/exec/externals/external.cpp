/*
 * Loads plug-in libraries and routes messages to their handlers. VxExternalsLoadList splits a text
 * into paths and fills a handler list, which obtains each library from VxExternal::load and enters
 * its handlers in one sorted table. A shared vector owns the externals, so several lists can use
 * the same one; reference counts decide when it is initialized and finalized. A message is looked
 * up in the table by its caseless key and passed on with the library's own handler index.
 */
#include "engine/exec/externals/external.h"

#include "engine/core/secure_mode.h"
#include "engine/core/services.h"
#include "engine/exec/externals/external_generations.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <functional>

namespace {

// Every module that was ever loaded as an external, once each.
std::vector<std::unique_ptr<VxExternal>> Vxloadedexternals;

const VxShutdownStep kUnloadExternals{VxShutdownStage::Libraries, &VxExternal::unloadAll};

// The newer entry point is tested first, so a library that exports both is treated as the V1 kind.
std::unique_ptr<VxExternal> createFor(VxCodeModule module)
{
    if (VxUtilModuleResolveSymbol(module, "VxExternalDescribe"))
        return VxExternalCreateV1(module);
    if (VxUtilModuleResolveSymbol(module, "getXtable"))
        return VxExternalCreateV0(module);
    return nullptr;
}

// Handler names are ordered by the identity of their caseless keys: stable for the run, though not alphabetical.
uintptr_t keyOf(VxNameRef name)
{
    return reinterpret_cast<uintptr_t>(VxNameGetCaselessSearchKey(name));
}

} // namespace

// VxExternal

VxExternal* VxExternal::load(VxStringRef path)
{
    // Externals are told apart by module handle and not by path, so two paths that lead to the
    // same module share one external.
    const VxCodeModule module = VxUtilModuleLoadWithString(path);
    if (module == nullptr)
        return nullptr;

    auto known = std::ranges::find(Vxloadedexternals, module, [](const auto& external) { return external->m_module; });
    VxExternal* external = known != Vxloadedexternals.end() ? known->get() : nullptr;
    if (external == nullptr) {
        std::unique_ptr<VxExternal> made = createFor(module);
        if (made == nullptr)
            return nullptr;
        // The external is listed before it is prepared and stays there if that fails, so
        // preparation runs once per module. The vector holds unique pointers, so an external keeps
        // its address as more are added.
        external = Vxloadedexternals.emplace_back(std::move(made)).get();
        external->m_isPrepared = external->prepare();
    }
    // A library whose preparation failed stays unusable.
    if (!external->m_isPrepared || (external->m_references == 0 && !external->initialize()))
        return nullptr;
    ++external->m_references;
    return external;
}

void VxExternal::unloadAll()
{
    // Handler lists keep plain pointers to these externals and release them on destruction, so
    // they must be gone before this runs.
    Vxloadedexternals.clear();
}

void VxExternal::releaseReference()
{
    if (--m_references == 0)
        finalize();
}

// VxExternalHandlerList

VxExternalHandlerList::~VxExternalHandlerList()
{
    for (VxExternal* external : m_externals)
        external->releaseReference();
}

std::vector<VxExternalHandlerList::Handler>::const_iterator VxExternalHandlerList::find(VxNameRef name) const
{
    // Yields the first handler whose key is not less than the name's. That may be the end or a
    // different name, so callers compare the keys before they use it.
    return std::ranges::lower_bound(m_handlers, keyOf(name), std::less{},
                                    [](const Handler& handler) { return keyOf(handler.name); });
}

bool VxExternalHandlerList::registerHandler(void* context, VxExternalHandlerType, const char* name, uint32_t index)
{
    auto& list = *static_cast<VxExternalHandlerList*>(context);
    VxOwnedName owned;
    if (!VxNameCreateWithCString(name, owned.out()))
        return false;
    const auto place = list.find(owned);
    // The first registration of a name wins, within one library and across libraries in load order.
    if (place != list.m_handlers.end() && keyOf(place->name) == keyOf(owned))
        return true;
    // The external is not in m_externals yet: loadExternal adds it after the listing, so the
    // present size is the position it will get. Inserting at the found place keeps the table
    // sorted, which the binary search needs.
    list.m_handlers.insert(place, {std::move(owned), uint16_t(list.m_externals.size()), uint16_t(index)});
    return true;
}

bool VxExternalHandlerList::loadExternal(VxStringRef path)
{
    VxExternal* external = VxExternal::load(path);
    if (external == nullptr)
        return false;
    // If the listing stops early, the handlers registered so far stay usable. The external is
    // added in either case, as their entries already refer to its position.
    std::ignore = external->listHandlers(&registerHandler, this);
    m_externals.push_back(external);
    return true;
}

VxExecStatus VxExternalHandlerList::handle(VxObject& object, VxHandlerKind kind, VxNameRef message,
                                           VxArguments arguments) const
{
    uint32_t found;
    if (!lookupHandler(message, found))
        return VxExecStatus::NotHandled;
    const Handler& handler = m_handlers[found];
    // The position in this table and the library's own index are different numbers; the library
    // receives its own.
    return m_externals[handler.external]->handle(object, kind, handler.index, arguments);
}

bool VxExternalHandlerList::lookupHandler(VxNameRef name, uint32_t& index) const
{
    const auto place = find(name);
    if (place == m_handlers.end() || keyOf(place->name) != keyOf(name))
        return false;
    // This position shifts when a later load inserts a handler before it.
    index = uint32_t(place - m_handlers.begin());
    return true;
}

bool VxExternalHandlerList::hasHandler(VxNameRef name, VxExternalHandlerType type) const
{
    uint32_t found;
    if (!lookupHandler(name, found))
        return false;
    const Handler& handler = m_handlers[found];
    return m_externals[handler.external]->getHandlerType(handler.index) == type;
}

VxOwnedString VxExternalHandlerList::listExternals() const
{
    VxOwnedList lines;
    VxOwnedString text;
    // After the first failure the remaining appends are skipped and the answer is an empty string,
    // not a partial list.
    bool isSound = VxListCreateMutable('\n', lines.out());
    for (const VxExternal* external : m_externals)
        isSound = isSound && VxListAppend(lines, VxStringFromNative(external->getName()));
    return isSound && VxListCopyAsString(lines, text.out()) ? std::move(text) : VxRetained(kVxEmptyString);
}

VxOwnedString VxExternalHandlerList::listHandlers(VxExternalHandlerType type) const
{
    VxOwnedList lines;
    VxOwnedString text;
    bool isSound = VxListCreateMutable('\n', lines.out());
    for (const Handler& handler : m_handlers) {
        if (m_externals[handler.external]->getHandlerType(handler.index) == type)
            isSound = isSound && VxListAppend(lines, VxNameGetString(handler.name));
    }
    return isSound && VxListCopyAsString(lines, text.out()) ? std::move(text) : VxRetained(kVxEmptyString);
}

void VxExternalsLoadList(VxStringRef paths, std::unique_ptr<VxExternalHandlerList>& list)
{
    // A list that already exists is left alone, so changed paths have no effect on it.
    if (list != nullptr || VxStringIsEmpty(paths) || !VxSecureModeCanUseExternals())
        return;
    auto loaded = std::make_unique<VxExternalHandlerList>();
    uint32_t start = 0;
    const uint32_t length = VxStringGetLength(paths);
    // For "a", an empty line and "b", the ranges are 0 to 1, then 2 to 2, which is skipped as
    // empty, then 3 to 4, where the missing line break makes the end of the text the limit.
    while (start < length) {
        uint32_t end;
        if (!VxStringFirstIndexOfChar(paths, '\n', start, VxStringOptions::Exact, end))
            end = length;
        VxOwnedString path;
        if (end > start && VxStringCopySubstring(paths, {start, end - start}, path.out()))
            std::ignore = loaded->loadExternal(path);
        start = end + 1;
    }
    // Emptiness is judged by handlers, not by libraries. A list that is not handed over is
    // destroyed here and gives its references back.
    if (!loaded->isEmpty())
        list = std::move(loaded);
}
