// Checking the indices with which the tables of a module file refer to each other.

#include <algorithm>

#include "vm/module_record.h"

namespace {

using Kind = VxScriptDefinitionKind;
using std::ranges::all_of;

class TableCheck {
public:
    explicit TableCheck(const VxScriptModuleRecord& module) : m_module(module) {}

    bool passes()
    {
        const VxScriptModuleRecord& module = m_module;
        const auto isSound = [this](const auto& variant) {
            return std::visit([this](const auto& record) { return this->check(record); }, variant);
        };
        // A type sees only the types before it, and a definition sees them all.
        for (m_typeCount = 0; m_typeCount < module.types.size(); ++m_typeCount) {
            if (!isSound(module.types[m_typeCount]))
                return false;
        }
        return all_of(module.definitions, isSound) && namesFit(module.definitionNames, module.definitions) &&
               all_of(module.exports,
                      [&](const auto& entry) { return entry.definition < module.definitions.size(); }) &&
               all_of(module.imports,
                      [&](const auto& entry) { return entry.dependency < module.dependencies.size(); }) &&
               all_of(module.positions, [&](const auto& entry) { return entry.file < module.sourceFiles.size(); });
    }

private:
    static bool namesFit(const std::vector<VxOwnedName>& names, const auto& things)
    {
        return names.empty() || names.size() == things.size();
    }

    bool isType(uint32_t index) const { return index < m_typeCount; }
    bool isValue(uint32_t index) const { return index < m_module.values.size(); }

    const VxScriptSignatureRecord* signatureAt(uint32_t index) const
    {
        return isType(index) ? VxScriptSignatureOf(m_module.types[index]) : nullptr;
    }

    template<typename Record>
    const Record* definitionAt(uint32_t index) const
    {
        return index < m_module.definitions.size() ? std::get_if<Record>(&m_module.definitions[index]) : nullptr;
    }

    // Of an external, the kind that it expects.
    Kind kindAt(uint32_t index) const
    {
        if (const auto* external = definitionAt<VxScriptExternalRecord>(index))
            return check(*external) ? m_module.imports[external->import].kind : Kind::None;
        return index < m_module.definitions.size() ? VxScriptKindOf(m_module.definitions[index]) : Kind::None;
    }

    bool isAccessor(uint32_t indexPlusOne, size_t parameterCount) const
    {
        if (indexPlusOne == 0 || definitionAt<VxScriptVariableRecord>(indexPlusOne - 1) != nullptr)
            return true;
        const auto* handler = definitionAt<VxScriptHandlerRecord>(indexPlusOne - 1);
        const VxScriptSignatureRecord* signature = handler != nullptr ? signatureAt(handler->type) : nullptr;
        return signature != nullptr && signature->parameters.size() == parameterCount &&
               all_of(signature->parameters,
                      [](auto parameter) { return parameter.mode == VxScriptParameterMode::In; });
    }

    bool check(const VxScriptDefinedTypeRecord& type) const
    {
        const auto* own = definitionAt<VxScriptTypeDefinitionRecord>(type.definition);
        return own != nullptr ? isType(own->type) : kindAt(type.definition) == Kind::Type;
    }

    bool check(const VxScriptForeignTypeRecord&) const { return true; }
    bool check(const VxScriptOptionalTypeRecord& type) const { return isType(type.type); }

    bool check(const VxScriptSignatureRecord& type) const
    {
        return isType(type.returnType) && namesFit(type.parameterNames, type.parameters) &&
               all_of(type.parameters, [this](auto parameter) { return isType(parameter.type); });
    }

    bool check(const VxScriptRecordTypeRecord& type) const
    {
        return isType(type.baseType) && all_of(type.fields, [this](const auto& field) { return isType(field.type); });
    }

    bool check(const VxScriptExternalRecord& external) const { return external.import < m_module.imports.size(); }
    bool check(const VxScriptTypeDefinitionRecord& definition) const { return isType(definition.type); }
    bool check(const VxScriptConstantRecord& constant) const { return isValue(constant.value); }
    bool check(const VxScriptVariableRecord& variable) const { return isType(variable.type); }
    bool check(const VxScriptForeignHandlerRecord& handler) const { return signatureAt(handler.type) != nullptr; }
    bool check(const VxScriptEventRecord& event) const { return isType(event.type); }
    bool check(const VxScriptSyntaxRecord&) const { return true; }

    bool check(const VxScriptHandlerRecord& handler)
    {
        if (handler.startAddress > handler.finishAddress || handler.finishAddress > m_module.bytecode.size())
            return false;
        // Handlers that shared their code could make a small file decode into a huge one.
        m_codeSize += handler.finishAddress - handler.startAddress;
        return m_codeSize <= m_module.bytecode.size() && signatureAt(handler.type) != nullptr &&
               namesFit(handler.localNames, handler.localTypes) &&
               all_of(handler.localTypes, [this](uint32_t type) { return isType(type); });
    }

    bool check(const VxScriptPropertyRecord& property) const
    {
        return isAccessor(property.getter, 0) && isAccessor(property.setter, 1);
    }

    bool check(const VxScriptGroupRecord& group) const
    {
        return all_of(group.handlers, [this](uint32_t member) {
            return kindAt(member) == Kind::Handler || kindAt(member) == Kind::ForeignHandler;
        });
    }

    bool check(const VxScriptContextVariableRecord& variable) const
    {
        return isType(variable.type) && isValue(variable.defaultValue);
    }

    const VxScriptModuleRecord& m_module;
    size_t m_typeCount = 0;
    uint64_t m_codeSize = 0;
};

} // namespace

bool VxScriptModuleTablesAreSound(const VxScriptModuleRecord& module)
{
    return TableCheck(module).passes();
}
