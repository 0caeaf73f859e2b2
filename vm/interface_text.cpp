// Writing out what a module exports, as declarations.

#include "foundation/string.h"
#include "vm/errors.h"
#include "vm/loaded_module.h"

namespace {

std::string textOf(VxNameRef name)
{
    return VxStringConvertToUTF8(VxNameGetString(name));
}

class InterfaceText {
public:
    explicit InterfaceText(const VxScriptModuleRecord& module) : m_module(module) {}

    std::string whole() const
    {
        std::string text = "import module " + textOf(m_module.name) + "\n";
        for (const auto& dependency : m_module.dependencies) {
            if (!VxNameIsEqualToCaseless(dependency.name, VxNAME("__builtin__")))
                text += "  use " + textOf(dependency.name) + "\n";
        }
        for (const auto& [name, index] : m_module.exports) {
            if (const std::string line = declaration(textOf(name), m_module.definitions[index]); !line.empty())
                text += "  " + line + "\n";
        }
        return text + "end module\n";
    }

private:
    // Signatures inside signatures normally go by a name. Those that do not are spelled out only so deep.
    static constexpr int kDeepestType = 4;

    std::string declaration(const std::string& name, const VxScriptDefinitionRecord& definition) const
    {
        if (const auto* named = std::get_if<VxScriptTypeDefinitionRecord>(&definition))
            return typeDeclaration(name, named->type);
        if (std::holds_alternative<VxScriptConstantRecord>(definition))
            return "constant " + name;
        if (const auto* variable = std::get_if<VxScriptVariableRecord>(&definition))
            return "variable " + name + " as " + type(variable->type);
        if (const auto* handler = std::get_if<VxScriptHandlerRecord>(&definition))
            return "handler " + name + type(handler->type);
        if (const auto* handler = std::get_if<VxScriptForeignHandlerRecord>(&definition))
            return "foreign handler " + name + type(handler->type);
        return {};
    }

    std::string typeDeclaration(const std::string& name, uint32_t index) const
    {
        switch (static_cast<VxScriptTypeKind>(m_module.types[index].index())) {
        case VxScriptTypeKind::Foreign: return "foreign type " + name;
        case VxScriptTypeKind::Handler: return "handler type " + name + type(index);
        case VxScriptTypeKind::ForeignHandler: return "foreign handler type " + name + type(index);
        case VxScriptTypeKind::Record: return {};
        default: return "type " + name + " is " + type(index);
        }
    }

    std::string type(uint32_t index, int depth = 0) const
    {
        const VxScriptTypeRecord& record = m_module.types[index];
        if (const auto* defined = std::get_if<VxScriptDefinedTypeRecord>(&record))
            return definedType(defined->definition);
        if (depth == kDeepestType)
            return "unknown";
        if (const auto* optional = std::get_if<VxScriptOptionalTypeRecord>(&record))
            return "optional " + type(optional->type, depth + 1);
        const VxScriptSignatureRecord* handler = VxScriptSignatureOf(record);
        return handler != nullptr ? signature(*handler, depth + 1) : "unknown";
    }

    std::string definedType(uint32_t definition) const
    {
        const auto* external = std::get_if<VxScriptExternalRecord>(&m_module.definitions[definition]);
        const VxNameRef name = external != nullptr ? m_module.imports[external->import].name.get()
                                                   : VxScriptNameAt(m_module.definitionNames, definition);
        return VxNameIsEqualToCaseless(name, VxNAME("undefined")) ? "nothing" : textOf(name);
    }

    std::string signature(const VxScriptSignatureRecord& handler, int depth) const
    {
        constexpr const char* kModes[] = {"in ", "out ", "inout "};
        std::string text = "(";
        for (size_t index = 0; index < handler.parameters.size(); ++index) {
            const auto [mode, parameterType] = handler.parameters[index];
            text += std::string(index != 0 ? ", " : "") + kModes[static_cast<size_t>(mode)] +
                    textOf(VxScriptNameAt(handler.parameterNames, index)) + " as " + type(parameterType, depth);
        }
        return text + ") returns " + type(handler.returnType, depth);
    }

    const VxScriptModuleRecord& m_module;
};

} // namespace

bool VxScriptWriteInterfaceOfModule(const VxScriptModule& module, VxStreamRef stream)
{
    if (!VxScriptModuleTablesAreSound(module.record))
        return VxScriptThrowMalformedModule(module);
    const std::string text = InterfaceText(module.record).whole();
    return VxStreamWrite(stream, text.data(), text.size());
}
