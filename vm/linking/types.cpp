// Turning type records into type infos, and testing values against them.

#include <dlfcn.h>

#include "foundation/handler.h"
#include "foundation/record.h"
#include "foundation/string.h"
#include "vm/errors.h"
#include "vm/linking/link_steps.h"

namespace {

class TypeResolver {
public:
    explicit TypeResolver(VxScriptModule& module) : m_module(module), m_exportedNames(module.definitions.size())
    {
        for (const auto& [name, definition] : module.record.exports) {
            if (m_exportedNames[definition] == nullptr)
                m_exportedNames[definition] = name;
        }
    }

    bool resolve(const VxScriptTypeRecord& record, VxScriptType& type) const
    {
        VxOwnedTypeInfo info;
        if (!std::visit([&](const auto& fields) { return make(fields, info); }, record))
            return false;
        if (const VxScriptSignatureRecord* signature = VxScriptSignatureOf(record)) {
            for (const auto [mode, index] : signature->parameters) {
                const VxNameRef name = VxScriptNameAt(signature->parameterNames, type.parameters.size());
                type.parameters.push_back({mode, &m_module.types[index], name});
            }
            type.returnType = &m_module.types[signature->returnType];
        }
        return type.setInfo(std::move(info));
    }

private:
    VxTypeInfoRef infoAt(uint32_t index) const { return m_module.types[index].info; }

    bool make(const VxScriptDefinedTypeRecord& record, VxOwnedTypeInfo& info) const
    {
        const VxScriptDefinition& definition = *m_module.definitions[record.definition].target;
        if (definition.module != &m_module) {
            info = definition.type->info;
            return true;
        }
        const VxTypeInfoRef base =
            infoAt(std::get<VxScriptTypeDefinitionRecord>(m_module.record.definitions[record.definition]).type);
        const VxNameRef exportedName = m_exportedNames[record.definition];
        if (exportedName == nullptr)
            return VxAliasTypeInfoCreate(kVxEmptyName, base, info.out());

        VxOwnedName name;
        if (!VxNameCreate(
                VxStringFormatted("%@.%@", VxNameGetString(m_module.record.name), VxNameGetString(exportedName)),
                name.out()))
            return false;
        if (VxTypeInfoIsAlias(base) || VxTypeInfoIsNamed(base) || VxTypeInfoIsOptional(base))
            return VxAliasTypeInfoCreate(name, base, info.out());
        // A value from an earlier life of this module may have kept the name bound.
        return VxNamedTypeInfoCreate(name, info.out()) &&
               (VxNamedTypeInfoGetBoundTypeInfo(info) == base || VxNamedTypeInfoBind(info, base));
    }

    bool make(const VxScriptForeignTypeRecord& record, VxOwnedTypeInfo& info) const
    {
        if (void* getter = dlsym(RTLD_DEFAULT, VxStringConvertToUTF8(record.binding).c_str()))
            info = VxRetained(reinterpret_cast<VxTypeInfoRef (*)()>(getter)());
        return info != nullptr ||
               VxErrorThrowGenericWithMessage(VxSTR("%{name} not usable - unable to resolve foreign type '%{type}'"),
                                              {{"name", m_module.record.name.get()}, {"type", record.binding.get()}});
    }

    bool make(const VxScriptOptionalTypeRecord& record, VxOwnedTypeInfo& info) const
    {
        return VxOptionalTypeInfoCreate(infoAt(record.type), info.out());
    }

    template<std::derived_from<VxScriptSignatureRecord> Record>
    bool make(const Record& record, VxOwnedTypeInfo& info) const
    {
        std::vector<VxHandlerParameterInfo> parameters;
        parameters.reserve(record.parameters.size());
        for (const auto [mode, type] : record.parameters)
            parameters.push_back({infoAt(type), static_cast<VxHandlerParameterMode>(mode)});
        const auto create =
            Record::kPickleTag == VxScriptTypeKind::Handler ? VxHandlerTypeInfoCreate : VxForeignHandlerTypeInfoCreate;
        return create(parameters.data(), static_cast<int32_t>(parameters.size()), infoAt(record.returnType),
                      info.out());
    }

    bool make(const VxScriptRecordTypeRecord& record, VxOwnedTypeInfo& info) const
    {
        const VxScriptType& base = m_module.types[record.baseType];
        if (!base.isNothing() && !VxTypeInfoIsRecord(base.resolved.type))
            return VxScriptThrowMalformedModule(m_module);
        std::vector<VxRecordTypeFieldInfo> fields;
        fields.reserve(record.fields.size());
        for (const auto& field : record.fields)
            fields.push_back({field.name, infoAt(field.type)});
        return VxRecordTypeInfoCreate(fields.data(), static_cast<int32_t>(fields.size()), base.valueType(), info.out());
    }

    VxScriptModule& m_module;
    std::vector<VxNameRef> m_exportedNames; // Of each definition, or null.
};

} // namespace

bool VxScriptResolveTypes(VxScriptModule& module)
{
    const TypeResolver resolver(module);
    module.types.resize(module.record.types.size());
    for (size_t index = 0; index < module.types.size(); ++index) {
        if (!resolver.resolve(module.record.types[index], module.types[index]))
            return false;
    }
    return true;
}

bool VxScriptType::setInfo(VxOwnedTypeInfo typeInfo)
{
    info = std::move(typeInfo);
    if (!VxTypeInfoResolve(info, resolved))
        return VxErrorThrowUnboundType(info);
    m_concreteType = VxRetained(resolved.type);

    // In the order of their type codes.
    const VxTypeInfoRef plainTypes[] = {kVxNullTypeInfo,   kVxBooleanTypeInfo,   kVxNumberTypeInfo, kVxNameTypeInfo,
                                        kVxStringTypeInfo, kVxDataTypeInfo,      kVxArrayTypeInfo,  kVxListTypeInfo,
                                        kVxSetTypeInfo,    kVxProperListTypeInfo};
    m_acceptedKinds = resolved.namedType == kVxAnyTypeInfo ? ~1u : 0;
    for (size_t code = 0; code < std::size(plainTypes); ++code)
        m_acceptedKinds |= uint32_t{VxTypeInfoConforms(plainTypes[code], valueType())} << code;
    m_acceptedKinds |= uint32_t{resolved.isOptional} << static_cast<uint32_t>(VxValueTypeCode::Null);
    return true;
}

bool VxScriptType::acceptsByType(VxValueRef value) const
{
    if (value == nullptr)
        return false;
    const VxValueTypeCode code = VxValueGetTypeCode(value);
    if (code < VxValueTypeCode::Custom || code == VxValueTypeCode::TypeInfo)
        return false;
    const VxTypeInfoRef type = VxValueGetTypeInfo(value);
    return type == valueType() || VxTypeInfoConforms(type, info);
}

VxNameRef VxScriptNameOfType(VxTypeInfoRef type)
{
    for (;;) {
        if (VxTypeInfoIsNamed(type))
            return VxNamedTypeInfoGetName(type);
        if (VxTypeInfoIsOptional(type))
            type = VxOptionalTypeInfoGetBaseTypeInfo(type);
        else if (!VxTypeInfoIsAlias(type))
            return VxNAME("unknown");
        else if (VxNameIsEmpty(VxAliasTypeInfoGetName(type)))
            type = VxAliasTypeInfoGetTarget(type);
        else
            return VxAliasTypeInfoGetName(type);
    }
}
