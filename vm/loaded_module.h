// A module as the machine keeps it: the record that was read, and what linking made of it.

#pragma once

#include <span>
#include <unordered_map>

#include "foundation/name.h"
#include "foundation/type_info.h"
#include "vm/bytecode.h"
#include "vm/module.h"
#include "vm/module_record.h"

// Inside the machine an absent value and kVxNull both stand for nothing.
inline bool VxScriptIsNothing(VxValueRef value)
{
    return value == nullptr || value == kVxNull;
}

inline VxValueRef VxScriptValueOrNull(VxValueRef value)
{
    return value != nullptr ? value : kVxNull;
}

struct VxScriptType {
    struct Parameter {
        VxScriptParameterMode mode;
        const VxScriptType* type;
        VxNameRef name;
    };

    // Fails for a name that is not bound.
    [[nodiscard]] bool setInfo(VxOwnedTypeInfo typeInfo);

    bool acceptsNothing() const { return acceptsKind(VxValueTypeCode::Null); }
    bool accepts(VxValueRef value) const
    {
        return acceptsKind(value != nullptr ? VxValueGetTypeCode(value) : VxValueTypeCode::Null) ||
               acceptsByType(value);
    }
    bool isNothing() const { return resolved.namedType == kVxNullTypeInfo; }
    // The type that values of this type carry.
    VxTypeInfoRef valueType() const { return resolved.namedType != nullptr ? resolved.namedType : resolved.type; }

    VxOwnedTypeInfo info;
    VxResolvedTypeInfo resolved;

    // Of a signature.
    std::vector<Parameter> parameters;
    const VxScriptType* returnType = nullptr;

private:
    bool acceptsKind(VxValueTypeCode code) const { return m_acceptedKinds >> static_cast<uint32_t>(code) & 1; }
    bool acceptsByType(VxValueRef value) const;

    VxOwnedTypeInfo m_concreteType; // Keeps `resolved` good should the name be unbound.
    uint32_t m_acceptedKinds = 0;   // A bit for each type code of which every value conforms.
};

// What messages call the type.
VxNameRef VxScriptNameOfType(VxTypeInfoRef type);

// Decoded and checked. The offset of a jump has become the index of its target.
struct VxScriptInstruction {
    VxScriptOpcode opcode;
    bool repeatsArgument; // Of an invoke: some register is passed twice.
    uint16_t operandCount;
    uint32_t firstOperand;
    uint32_t address;
};

struct VxScriptCode {
    std::vector<VxScriptInstruction> instructions; // The last is an End.
    std::vector<uint32_t> operands;
    // Parameters come first, then locals, then temporaries, whose type is null.
    std::vector<const VxScriptType*> registerTypes;
    VxScriptHandlerScope scope{};
};

// Calls a C function of one particular prototype, with the arguments and the result laid out as for libffi.
using VxScriptDirectCall = void (*)(void (*function)(), void* result, void** arguments);

struct VxScriptForeignFunction;

struct VxScriptDefinition {
    bool isHandler() const
    {
        return kind == VxScriptDefinitionKind::Handler || kind == VxScriptDefinitionKind::ForeignHandler;
    }

    VxScriptModule* module;
    uint32_t index;
    VxScriptDefinitionKind kind;
    VxNameRef name;
    VxScriptDirectCall directCall = nullptr; // Known for the foreign handlers of the built-in modules.

    // The rest is filled in by linking.
    VxScriptDefinition* target = nullptr; // What an external stands for; of any other kind, itself.
    const VxScriptType* type = nullptr;
    VxValueRef value = nullptr; // Of a constant, or the default of a context variable.
    uint32_t slot = 0;          // Of a variable.
    VxScriptDefinition* getter = nullptr;
    VxScriptDefinition* setter = nullptr;
    std::vector<VxScriptDefinition*> members;
    VxScriptCode code;
    std::shared_ptr<const VxScriptForeignFunction> function; // Once it is bound.
};

struct VxScriptModule : std::enable_shared_from_this<VxScriptModule> {
    enum class State : uint8_t { Unlinked, Linking, Usable };

    explicit VxScriptModule(VxScriptModuleRecord contents);
    VxScriptModule(const VxScriptModule&) = delete;
    ~VxScriptModule();

    // Forgets whatever linking has filled in.
    void unlink();

    const VxScriptModuleRecord record;
    std::vector<VxScriptDefinition> definitions;
    // The indices of the exported definitions, by the caseless key of their name.
    std::unordered_map<VxNameRef, std::vector<uint32_t>> exportsByName;

    State state = State::Unlinked;
    std::vector<VxScriptInstanceRef> dependencies;
    std::vector<VxScriptType> types;
    uint32_t variableCount = 0;
    VxScriptInstance* sharedInstance = nullptr;
};

VxStringRef VxScriptDefinitionKindToString(VxScriptDefinitionKind kind);

// The name of a parameter's or a local's register. Like every name that the module leaves out, it may be empty.
VxNameRef VxScriptGetNameOfLocalInModule(const VxScriptDefinition& handler, uint32_t registerIndex);

inline VxNameRef VxScriptNameAt(const std::vector<VxOwnedName>& names, size_t index)
{
    return index < names.size() ? names[index].get() : kVxEmptyName;
}
