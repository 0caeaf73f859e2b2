// Making a module usable: finding its dependencies, and in them what it imports.

#include "foundation/string.h"
#include "vm/errors.h"
#include "vm/instance.h"
#include "vm/linking/link_steps.h"

namespace {

using Kind = VxScriptDefinitionKind;

bool resolveImport(const VxScriptModule& module, VxScriptModule& dependency, const VxScriptModuleRecord::Import& import,
                   VxScriptDefinition*& target)
{
    const VxScriptDefinition* exported = VxScriptLookupDefinitionInModule(dependency, import.name);
    target = exported != nullptr ? exported->target : nullptr;
    if (target != nullptr && (target->kind == import.kind || (import.kind == Kind::Handler && target->isHandler())))
        return true;
    return VxErrorThrowGenericWithMessage(
        target == nullptr
            ? VxSTR("%{name} not usable - %{dependency}.%{definition} not found")
            : VxSTR("%{name} not usable - %{dependency}.%{definition} expected to be %{expected}, but is %{actual}"),
        {{"name", module.record.name.get()},
         {"dependency", dependency.record.name.get()},
         {"definition", import.name.get()},
         {"expected", target != nullptr ? VxScriptDefinitionKindToString(import.kind) : nullptr},
         {"actual", target != nullptr ? VxScriptDefinitionKindToString(target->kind) : nullptr}});
}

VxScriptModule* findDependency(const VxScriptModule& module, VxNameRef name)
{
    VxScriptModule* dependency = VxScriptLookupModule(name);
    if (dependency != nullptr && !VxScriptIsModuleAWidget(*dependency))
        return dependency;
    VxErrorThrowGenericWithMessage(dependency == nullptr
                                       ? VxSTR("%{name} not usable - dependent module not found %{dependency}")
                                       : VxSTR("%{name} not usable - depends on widget module %{dependency}"),
                                   {{"name", module.record.name.get()}, {"dependency", name}});
    return nullptr;
}

bool linkDependencies(VxScriptModule& module)
{
    const VxScriptModuleRecord& record = module.record;
    std::vector<std::vector<size_t>> importsByDependency(record.dependencies.size());
    for (size_t index = 0; index < record.imports.size(); ++index)
        importsByDependency[record.imports[index].dependency].push_back(index);

    std::vector<VxScriptDefinition*> targets(record.imports.size());
    for (size_t index = 0; index < record.dependencies.size(); ++index) {
        VxScriptModule* dependency = findDependency(module, record.dependencies[index].name);
        if (dependency == nullptr || !VxScriptEnsureModuleIsUsable(*dependency))
            return false;
        for (const size_t import : importsByDependency[index]) {
            if (!resolveImport(module, *dependency, record.imports[import], targets[import]))
                return false;
        }
        if (!VxScriptCreateInstanceOfModule(*dependency, module.dependencies.emplace_back()))
            return false;
    }

    for (VxScriptDefinition& definition : module.definitions) {
        const auto* external = std::get_if<VxScriptExternalRecord>(&record.definitions[definition.index]);
        definition.target = external != nullptr ? targets[external->import] : &definition;
    }
    return true;
}

} // namespace

bool VxScriptEnsureModuleIsUsable(VxScriptModule& module)
{
    using enum VxScriptModule::State;
    if (module.state == Usable)
        return true;
    if (module.state == Linking)
        return VxErrorThrowGeneric(VxSTR("cyclic module dependency"));
    if (!VxScriptModuleTablesAreSound(module.record))
        return VxScriptThrowMalformedModule(module);

    module.state = Linking;
    if (!linkDependencies(module) || !VxScriptResolveTypes(module) || !VxScriptValidateModule(module)) {
        module.unlink();
        return false;
    }
    module.state = Usable;
    return true;
}
