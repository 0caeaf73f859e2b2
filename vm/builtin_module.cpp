/*
 * Keeps a table of built-in modules indexed by id and turns an entry into a loaded script module
 * when its name is first looked up. Registration fills in the description, VxScriptInitialize then
 * permits loading, and the entry holds the loaded module until VxScriptFinalize. The C sides are
 * initialised and finalised separately, whether or not the script module was loaded.
 */
#include "vm/builtin_module.h"

#include <optional>

#include "foundation/string.h"
#include "vm/building/module_writer.h"
#include "vm/errors.h"
#include "vm/instance.h"
#include "vm/library.h"
#include "vm/loaded_module.h"

namespace {

// Indexed by VxBuiltinModuleId, so the order must match the enum: Browser is 14 and finds
// "com.norvane.extensions.libbrowser". The assertion below checks only the length.
constexpr std::string_view kNames[] = {
    "com.norvane.foreign",
    "com.norvane.canvas",
    "com.norvane.engine",
    "com.norvane.widget",
    "com.norvane.list",
    "com.norvane.logic",
    "com.norvane.arithmetic",
    "com.norvane.binary",
    "com.norvane.string",
    "com.norvane.type",
    "com.norvane.array",
    "com.norvane.byte",
    "com.norvane.char",
    "com.norvane.codeunit",
    "com.norvane.extensions.libbrowser",
    "com.norvane.bitwise",
    "com.norvane.date",
    "com.norvane.file",
    "com.norvane.math",
    "com.norvane.mathfoundation",
    "com.norvane.sort",
    "com.norvane.stream",
    "com.norvane.system",
    "com.norvane.typeconvert",
    "com.norvane.unittest.__IMPL",
    "com.norvane.unittest",
    "__builtin__",
};
constexpr size_t kModuleCount = static_cast<size_t>(VxBuiltinModuleId::Count);
static_assert(std::size(kNames) == kModuleCount);

struct Entry {
    std::optional<VxBuiltinModule> description; // Absent from programs that lack the module's library.
    // While this is false, lookups pass the entry over: before VxScriptInitialize, during a load,
    // after a successful one and after VxScriptFinalize.
    bool mayLoad = false;
    VxScriptModuleRef module;
};

// Never destroyed: static objects of other files use it, at either end of the run.
std::array<Entry, kModuleCount>& entries()
{
    static auto& all = *new std::array<Entry, kModuleCount>;
    return all;
}

// A type given in the row wins over the prototype's. "returns optional" on a VxValueRef result
// gives "optional any"; an empty remark gives the declared name alone.
std::string typeOf(const VxBuiltinFunction::Remark& remark, VxBuiltinFunction::CType declared)
{
    return std::string(remark.isOptional ? "optional " : "").append(remark.type.empty() ? declared.name : remark.type);
}

void declareFunction(VxScriptModuleWriter& module, const VxBuiltinFunction& function)
{
    using enum VxScriptParameterMode;
    std::string_view remarks = function.remarks;
    VxScriptModuleWriter::Parameters parameters;
    for (const VxBuiltinFunction::CType declared : function.parameters) {
        // Each Remark cuts its item off the front of the text, so after the loop only the result's
        // item, or nothing, is left for the return type.
        const VxBuiltinFunction::Remark remark(remarks);
        parameters.push_back({remark.name, typeOf(remark, declared),
                              remark.isInOut         ? InOut
                              : declared.isReference ? Out
                                                     : In});
    }
    module.foreignHandler(function.name, parameters, typeOf(VxBuiltinFunction::Remark(remarks), function.result),
                          function.name);

    for (std::string_view names = function.syntax; !names.empty();) {
        const std::string_view name = names.substr(0, names.find(' '));
        module.syntax(name, function.name);
        // The last name has no space after it, so the step is capped: for "PopList" it is 7, not
        // 8.
        names.remove_prefix(std::min(name.size() + 1, names.size()));
    }
}

bool load(const VxBuiltinModule& description, VxScriptModuleRef& module)
{
    std::vector<std::string_view> dependencies;
    dependencies.reserve(description.dependencies.size());
    for (const VxBuiltinModuleId dependency : description.dependencies)
        dependencies.push_back(VxBuiltinModuleGetName(dependency));

    VxScriptModuleWriter writer(VxScriptModuleKind::Plain, VxBuiltinModuleGetName(description.id), dependencies);
    if (description.defineTypes != nullptr)
        description.defineTypes(writer);
    std::vector<VxBuiltinFunction> functions(description.functions.begin(), description.functions.end());
    for (const std::span table : description.functionTables)
        functions.insert(functions.end(), table.begin(), table.end());
    std::vector<uint32_t> slots;
    for (const VxBuiltinFunction& function : functions) {
        declareFunction(writer, function);
        slots.push_back(writer.definition(function.name));
    }
    if (description.defineHandlers != nullptr)
        description.defineHandlers(writer);
    if (!writer.load(module))
        return false;

    // The writer is given only names, types and bindings, so the C call pointers are attached to
    // the loaded module. Slots and functions were filled in the same order and share an index.
    for (size_t index = 0; index < slots.size(); ++index)
        module->definitions[slots[index]].directCall = functions[index].directCall;
    return true;
}

} // namespace

VxBuiltinModuleRegistration::VxBuiltinModuleRegistration(VxBuiltinModule module)
{
    // The id is read before the assignment moves the module's contents. Registering an id again
    // replaces its description.
    entries()[static_cast<size_t>(module.id)].description = std::move(module);
}

std::string_view VxBuiltinModuleGetName(VxBuiltinModuleId id)
{
    return kNames[static_cast<size_t>(id)];
}

VxScriptModule* VxScriptLoadBuiltinModule(VxNameRef name)
{
    for (size_t index = 0; index < kModuleCount; ++index) {
        Entry& entry = entries()[index];
        if (entry.mayLoad && entry.description &&
            VxStringIsEqualToCString(VxNameGetString(name), kNames[index], VxStringOptions::Caseless)) {
            // Reading the module looks its name up again.
            entry.mayLoad = false;
            // A failed load sets the flag again, so the next lookup retries. After a success,
            // further calls with this name return null.
            entry.mayLoad = !load(*entry.description, entry.module);
            return entry.module.get();
        }
    }
    return nullptr;
}

bool VxScriptInitialize()
{
    for (Entry& entry : entries())
        entry.mayLoad = entry.description.has_value();
    VxScriptSetLoadLibraryCallback(nullptr);
    return VxScriptCreateErrorTypes();
}

void VxScriptFinalize()
{
    for (Entry& entry : entries()) {
        entry.mayLoad = false;
        entry.module.reset();
    }
}

bool VxModulesInitialize()
{
    // Stops at the first failure, leaving later modules uninitialised. An entry without a
    // description or an initialize function counts as a success.
    return std::ranges::all_of(entries(), [](const Entry& entry) {
        return !entry.description || entry.description->initialize == nullptr || entry.description->initialize();
    });
}

void VxModulesFinalize()
{
    // Goes backwards, so that a module is finalised before those initialised ahead of it.
    std::for_each(entries().rbegin(), entries().rend(), [](const Entry& entry) {
        if (entry.description && entry.description->finalize != nullptr)
            entry.description->finalize();
    });
}
