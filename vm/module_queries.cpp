// What a module says of itself.

#include "foundation/handler.h"
#include "foundation/proper_list.h"
#include "vm/loaded_module.h"

namespace {

using Kind = VxScriptDefinitionKind;

VxScriptDefinition* findExport(VxScriptModule& module, VxNameRef name, auto isWanted)
{
    const auto found = module.exportsByName.find(VxNameGetCaselessSearchKey(name));
    if (found == module.exportsByName.end())
        return nullptr;
    for (const uint32_t index : found->second) {
        if (isWanted(module.definitions[index]))
            return &module.definitions[index];
    }
    return nullptr;
}

bool makeList(const std::vector<VxValueRef>& names, VxOwnedProperList& list)
{
    return VxProperListCreate(names.data(), static_cast<uint32_t>(names.size()), list.out());
}

bool listExports(const VxScriptModule& module, Kind kind, VxOwnedProperList& list)
{
    std::vector<VxValueRef> names;
    for (const auto& [name, index] : module.record.exports) {
        if (index < module.definitions.size() && module.definitions[index].kind == kind)
            names.push_back(name.get());
    }
    return makeList(names, list);
}

bool isLinked(const VxScriptDefinition* definition)
{
    return definition != nullptr && definition->module->state == VxScriptModule::State::Usable;
}

bool queryType(const VxScriptDefinition* definition, VxTypeInfoRef& type)
{
    if (!isLinked(definition))
        return false;
    type = definition->type->info;
    return true;
}

} // namespace

VxNameRef VxScriptGetNameOfModule(const VxScriptModule& module)
{
    return module.record.name;
}

bool VxScriptIsModuleALibrary(const VxScriptModule& module)
{
    return module.record.kind == VxScriptModuleKind::Library;
}

bool VxScriptIsModuleAWidget(const VxScriptModule& module)
{
    return module.record.kind == VxScriptModuleKind::Widget;
}

VxScriptDefinition* VxScriptLookupDefinitionInModule(VxScriptModule& module, VxNameRef name)
{
    return findExport(module, name, [](const auto&) { return true; });
}

VxScriptDefinition* VxScriptLookupHandlerDefinitionInModule(VxScriptModule& module, VxNameRef name)
{
    return findExport(module, name, [](const auto& definition) { return definition.isHandler(); });
}

VxScriptDefinition* VxScriptLookupPropertyDefinitionInModule(VxScriptModule& module, VxNameRef name)
{
    return findExport(module, name, [](const auto& definition) { return definition.kind == Kind::Property; });
}

VxScriptDefinition* VxScriptLookupEventDefinitionInModule(VxScriptModule& module, VxNameRef name)
{
    return findExport(module, name, [](const auto& definition) { return definition.kind == Kind::Event; });
}

bool VxScriptListDependenciesOfModule(const VxScriptModule& module, VxOwnedProperList& list)
{
    std::vector<VxValueRef> names;
    names.reserve(module.record.dependencies.size());
    for (const auto& dependency : module.record.dependencies)
        names.push_back(dependency.name.get());
    return makeList(names, list);
}

bool VxScriptListHandlersOfModule(const VxScriptModule& module, VxOwnedProperList& names)
{
    return listExports(module, Kind::Handler, names);
}

bool VxScriptListPropertiesOfModule(const VxScriptModule& module, VxOwnedProperList& names)
{
    return listExports(module, Kind::Property, names);
}

bool VxScriptListEventsOfModule(const VxScriptModule& module, VxOwnedProperList& names)
{
    return listExports(module, Kind::Event, names);
}

bool VxScriptQueryHandlerSignatureOfModule(VxScriptModule& module, VxNameRef name, VxTypeInfoRef& type)
{
    return queryType(VxScriptLookupHandlerDefinitionInModule(module, name), type);
}

bool VxScriptQueryEventOfModule(VxScriptModule& module, VxNameRef name, VxTypeInfoRef& type)
{
    return queryType(VxScriptLookupEventDefinitionInModule(module, name), type);
}

bool VxScriptQueryPropertyOfModule(VxScriptModule& module, VxNameRef name, VxTypeInfoRef& getterType,
                                   VxTypeInfoRef& setterType)
{
    const VxScriptDefinition* property = VxScriptLookupPropertyDefinitionInModule(module, name);
    if (!isLinked(property))
        return false;
    getterType = setterType = nullptr;
    if (const VxScriptDefinition* getter = property->getter)
        getterType = (getter->isHandler() ? getter->type->returnType : getter->type)->info;
    if (const VxScriptDefinition* setter = property->setter)
        setterType = (setter->isHandler() ? setter->type->parameters[0].type : setter->type)->info;
    return true;
}

bool VxScriptHandlerTypeIsGetter(VxTypeInfoRef signature)
{
    return VxHandlerTypeInfoGetParameterCount(signature) == 0 &&
           VxHandlerTypeInfoGetReturnType(signature) != kVxNullTypeInfo;
}

bool VxScriptHandlerTypeIsSetter(VxTypeInfoRef signature)
{
    return VxHandlerTypeInfoGetParameterCount(signature) == 1 &&
           VxHandlerTypeInfoGetParameterMode(signature, 0) == VxHandlerParameterMode::In;
}
