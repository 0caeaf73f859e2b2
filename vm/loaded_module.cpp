#include "vm/loaded_module.h"

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "vm/builtin_module.h"

namespace {

// By the caseless key of the name. Never destroyed, because static objects may hold modules.
std::unordered_map<VxNameRef, VxScriptModule*>& loadedModules()
{
    static auto& modules = *new std::unordered_map<VxNameRef, VxScriptModule*>;
    return modules;
}

bool readMagic(VxStreamRef stream)
{
    std::array<uint8_t, kVxScriptModuleMagic.size()> magic;
    if (!VxStreamRead(stream, magic.data(), magic.size()))
        return false;
    if (magic[0] != kVxScriptModuleMagic[0] || magic[1] != kVxScriptModuleMagic[1])
        return VxErrorThrowGeneric(VxSTR("not a module"));
    return magic == kVxScriptModuleMagic || VxErrorThrowGeneric(VxSTR("module format not supported"));
}

} // namespace

VxScriptModule::VxScriptModule(VxScriptModuleRecord contents) : record(std::move(contents))
{
    definitions.reserve(record.definitions.size());
    for (const VxScriptDefinitionRecord& definition : record.definitions) {
        const auto index = static_cast<uint32_t>(definitions.size());
        definitions.push_back({this, index, VxScriptKindOf(definition), VxScriptNameAt(record.definitionNames, index)});
    }
    for (const auto& [name, index] : record.exports) {
        if (index < definitions.size())
            exportsByName[VxNameGetCaselessSearchKey(name)].push_back(index);
    }
    loadedModules().emplace(VxNameGetCaselessSearchKey(record.name), this);
}

VxScriptModule::~VxScriptModule()
{
    loadedModules().erase(VxNameGetCaselessSearchKey(record.name));
}

void VxScriptModule::unlink()
{
    for (VxScriptDefinition& definition : definitions)
        definition = {this, definition.index, definition.kind, definition.name, definition.directCall};
    types.clear();
    dependencies.clear();
    variableCount = 0;
    state = State::Unlinked;
}

bool VxScriptCreateModuleFromStream(VxStreamRef stream, VxScriptModuleRef& module)
{
    VxErrorDiscard();
    if (!readMagic(stream))
        return false;
    VxScriptModuleRecord record;
    if (!VxPickleReader(stream).read(record))
        return !VxErrorIsPending() && VxErrorThrowGeneric(VxSTR("error reading module"));
    if (VxScriptLookupModule(record.name) != nullptr)
        return VxErrorThrowGeneric(VxSTR("module already loaded"));
    module = std::make_shared<VxScriptModule>(std::move(record));
    return true;
}

bool VxScriptCreateModuleFromData(VxDataRef data, VxScriptModuleRef& module)
{
    VxOwnedStream stream;
    return VxMemoryInputStreamCreate(VxDataGetBytePtr(data), VxDataGetLength(data), stream.out()) &&
           VxScriptCreateModuleFromStream(stream, module);
}

VxScriptModule* VxScriptLookupModule(VxNameRef name)
{
    const auto found = loadedModules().find(VxNameGetCaselessSearchKey(name));
    return found != loadedModules().end() ? found->second : VxScriptLoadBuiltinModule(name);
}

VxStringRef VxScriptDefinitionKindToString(VxScriptDefinitionKind kind)
{
    switch (kind) {
        using enum VxScriptDefinitionKind;
    case External: return VxSTR("external");
    case Type: return VxSTR("type");
    case Constant: return VxSTR("constant");
    case Variable: return VxSTR("variable");
    case Handler:
    case ForeignHandler: return VxSTR("handler");
    case Property: return VxSTR("property");
    case Event: return VxSTR("event");
    case Syntax: return VxSTR("syntax");
    case Group: return VxSTR("group");
    case ContextVariable: return VxSTR("context variable");
    default: return VxSTR("unknown");
    }
}

VxNameRef VxScriptGetNameOfLocalInModule(const VxScriptDefinition& handler, uint32_t registerIndex)
{
    const auto& parameters = handler.type->parameters;
    if (registerIndex < parameters.size())
        return parameters[registerIndex].name;
    const auto& record = std::get<VxScriptHandlerRecord>(handler.module->record.definitions[handler.index]);
    return VxScriptNameAt(record.localNames, registerIndex - parameters.size());
}
