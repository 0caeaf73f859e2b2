// The contents of a module file, field for field. After four bytes of magic, the file is the pickle of one record.
//
// Records refer to each other by index. Nothing here is trusted until VxScriptModuleTablesAreSound has looked at it.

#pragma once

#include <array>
#include <variant>
#include <vector>

#include "foundation/pickle.h"

// Two letters, then the format's version.
constexpr std::array<uint8_t, 4> kVxScriptModuleMagic{'N', 'V', 0, 0};

enum class VxScriptModuleKind : uint32_t { Plain = 0, Library = 2, Widget = 3, Count };
enum class VxScriptParameterMode : uint32_t { In = 0, Out = 1, InOut = 2, Count };
// A context handler reads and writes the context variables of its caller.
enum class VxScriptHandlerScope : uint32_t { Normal = 0, Context = 1, Count };

// ---- Types. Each may refer only to those before it.

enum class VxScriptTypeKind : uint32_t { Defined, Foreign, Optional, Handler, Record, ForeignHandler };

struct VxScriptDefinedTypeRecord {
    static constexpr auto kPickleTag = VxScriptTypeKind::Defined;
    uint32_t definition = 0;
    using PickleLayout = VxPickleLayout<&VxScriptDefinedTypeRecord::definition>;
};

struct VxScriptForeignTypeRecord {
    static constexpr auto kPickleTag = VxScriptTypeKind::Foreign;
    VxOwnedString binding; // The C function that returns the type info.
    using PickleLayout = VxPickleLayout<&VxScriptForeignTypeRecord::binding>;
};

struct VxScriptOptionalTypeRecord {
    static constexpr auto kPickleTag = VxScriptTypeKind::Optional;
    uint32_t type = 0;
    using PickleLayout = VxPickleLayout<&VxScriptOptionalTypeRecord::type>;
};

struct VxScriptSignatureRecord {
    struct Parameter {
        VxScriptParameterMode mode{};
        uint32_t type = 0;
        using PickleLayout = VxPickleLayout<&Parameter::mode, &Parameter::type>;
    };
    std::vector<Parameter> parameters;
    uint32_t returnType = 0;
    std::vector<VxOwnedName> parameterNames; // May be empty.
    using Self = VxScriptSignatureRecord;
    using PickleLayout = VxPickleLayout<&Self::parameters, &Self::returnType, &Self::parameterNames>;
};

struct VxScriptHandlerTypeRecord : VxScriptSignatureRecord {
    static constexpr auto kPickleTag = VxScriptTypeKind::Handler;
};

struct VxScriptForeignHandlerTypeRecord : VxScriptSignatureRecord {
    static constexpr auto kPickleTag = VxScriptTypeKind::ForeignHandler;
};

struct VxScriptRecordTypeRecord {
    static constexpr auto kPickleTag = VxScriptTypeKind::Record;
    struct Field {
        VxOwnedName name;
        uint32_t type = 0;
        using PickleLayout = VxPickleLayout<&Field::name, &Field::type>;
    };
    uint32_t baseType = 0;
    std::vector<Field> fields;
    using PickleLayout = VxPickleLayout<&VxScriptRecordTypeRecord::baseType, &VxScriptRecordTypeRecord::fields>;
};

using VxScriptTypeRecord =
    std::variant<VxScriptDefinedTypeRecord, VxScriptForeignTypeRecord, VxScriptOptionalTypeRecord,
                 VxScriptHandlerTypeRecord, VxScriptRecordTypeRecord, VxScriptForeignHandlerTypeRecord>;

// Null unless the type is a handler's or a foreign handler's.
inline const VxScriptSignatureRecord* VxScriptSignatureOf(const VxScriptTypeRecord& type)
{
    if (const auto* signature = std::get_if<VxScriptHandlerTypeRecord>(&type))
        return signature;
    return std::get_if<VxScriptForeignHandlerTypeRecord>(&type);
}

// ---- Definitions

enum class VxScriptDefinitionKind : uint32_t {
    None = 0,
    External = 1,
    Type = 2,
    Constant = 3,
    Variable = 4,
    Handler = 5,
    ForeignHandler = 6,
    Property = 7,
    Event = 8,
    Syntax = 9,
    Group = 10,
    ContextVariable = 11,
    Count
};

struct VxScriptExternalRecord {
    static constexpr auto kPickleTag = VxScriptDefinitionKind::External;
    uint32_t import = 0;
    using PickleLayout = VxPickleLayout<&VxScriptExternalRecord::import>;
};

// The definitions that are no more than a name for a type.
template<VxScriptDefinitionKind kind>
struct VxScriptTypedRecord {
    static constexpr auto kPickleTag = kind;
    uint32_t type = 0;
    using PickleLayout = VxPickleLayout<&VxScriptTypedRecord::type>;
};

using VxScriptTypeDefinitionRecord = VxScriptTypedRecord<VxScriptDefinitionKind::Type>;
using VxScriptVariableRecord = VxScriptTypedRecord<VxScriptDefinitionKind::Variable>;
using VxScriptEventRecord = VxScriptTypedRecord<VxScriptDefinitionKind::Event>;

struct VxScriptConstantRecord {
    static constexpr auto kPickleTag = VxScriptDefinitionKind::Constant;
    uint32_t value = 0;
    using PickleLayout = VxPickleLayout<&VxScriptConstantRecord::value>;
};

struct VxScriptHandlerRecord {
    static constexpr auto kPickleTag = VxScriptDefinitionKind::Handler;
    uint32_t type = 0;
    std::vector<uint32_t> localTypes;
    std::vector<VxOwnedName> localNames; // May be empty.
    uint32_t startAddress = 0;
    uint32_t finishAddress = 0;
    VxScriptHandlerScope scope{};
    using Self = VxScriptHandlerRecord;
    using PickleLayout = VxPickleLayout<&Self::type, &Self::localTypes, &Self::localNames, &Self::startAddress,
                                        &Self::finishAddress, &Self::scope>;
};

struct VxScriptForeignHandlerRecord {
    static constexpr auto kPickleTag = VxScriptDefinitionKind::ForeignHandler;
    uint32_t type = 0;
    VxOwnedString binding; // [language:][library>][class.]function[!convention]
    using PickleLayout = VxPickleLayout<&VxScriptForeignHandlerRecord::type, &VxScriptForeignHandlerRecord::binding>;
};

struct VxScriptPropertyRecord {
    static constexpr auto kPickleTag = VxScriptDefinitionKind::Property;
    uint32_t getter = 0; // A definition's index plus one, or 0 for none.
    uint32_t setter = 0;
    using PickleLayout = VxPickleLayout<&VxScriptPropertyRecord::getter, &VxScriptPropertyRecord::setter>;
};

// For compilers; the machine only carries it.
struct VxScriptSyntaxRecord {
    static constexpr auto kPickleTag = VxScriptDefinitionKind::Syntax;
    struct Method {
        uint32_t handler = 0;
        std::vector<uint32_t> arguments;
        using PickleLayout = VxPickleLayout<&Method::handler, &Method::arguments>;
    };
    uint32_t variableCount = 0;
    std::vector<Method> methods;
    using PickleLayout = VxPickleLayout<&VxScriptSyntaxRecord::variableCount, &VxScriptSyntaxRecord::methods>;
};

// The handlers among which a call chooses by the types of its arguments.
struct VxScriptGroupRecord {
    static constexpr auto kPickleTag = VxScriptDefinitionKind::Group;
    std::vector<uint32_t> handlers;
    using PickleLayout = VxPickleLayout<&VxScriptGroupRecord::handlers>;
};

struct VxScriptContextVariableRecord {
    static constexpr auto kPickleTag = VxScriptDefinitionKind::ContextVariable;
    uint32_t type = 0;
    uint32_t defaultValue = 0;
    using Self = VxScriptContextVariableRecord;
    using PickleLayout = VxPickleLayout<&Self::type, &Self::defaultValue>;
};

using VxScriptDefinitionRecord =
    std::variant<VxScriptExternalRecord, VxScriptTypeDefinitionRecord, VxScriptConstantRecord, VxScriptVariableRecord,
                 VxScriptHandlerRecord, VxScriptForeignHandlerRecord, VxScriptPropertyRecord, VxScriptEventRecord,
                 VxScriptSyntaxRecord, VxScriptGroupRecord, VxScriptContextVariableRecord>;

inline VxScriptDefinitionKind VxScriptKindOf(const VxScriptDefinitionRecord& definition)
{
    return std::visit([](const auto& record) { return record.kPickleTag; }, definition);
}

// ---- The module

struct VxScriptModuleRecord {
    struct Dependency {
        VxOwnedName name;
        uint32_t version = 0; // Never checked.
        using PickleLayout = VxPickleLayout<&Dependency::name, &Dependency::version>;
    };
    struct Export {
        VxOwnedName name;
        uint32_t definition = 0;
        using PickleLayout = VxPickleLayout<&Export::name, &Export::definition>;
    };
    struct Import {
        uint32_t dependency = 0;
        VxScriptDefinitionKind kind{};
        VxOwnedName name;
        using PickleLayout = VxPickleLayout<&Import::dependency, &Import::kind, &Import::name>;
    };
    // Where the code from this address on came from. Ascending by address.
    struct Position {
        uint32_t address = 0;
        uint32_t file = 0;
        uint32_t line = 0;
        using PickleLayout = VxPickleLayout<&Position::address, &Position::file, &Position::line>;
    };

    VxScriptModuleKind kind{};
    VxOwnedName name;
    std::vector<Dependency> dependencies;
    std::vector<VxOwnedValue> values;
    std::vector<VxScriptTypeRecord> types;
    std::vector<Export> exports;
    std::vector<Import> imports;
    std::vector<VxScriptDefinitionRecord> definitions;
    std::vector<uint8_t> bytecode;
    std::vector<VxOwnedName> definitionNames; // May be empty.
    std::vector<VxOwnedName> sourceFiles;
    std::vector<Position> positions;

    using Self = VxScriptModuleRecord;
    using PickleLayout = VxPickleLayout<&Self::kind, &Self::name, &Self::dependencies, &Self::values, &Self::types,
                                        &Self::exports, &Self::imports, &Self::definitions, &Self::bytecode,
                                        &Self::definitionNames, &Self::sourceFiles, &Self::positions>;
};

// Whether every index leads to an entry of the kind that belongs there. The instructions are not looked at.
bool VxScriptModuleTablesAreSound(const VxScriptModuleRecord& module);
