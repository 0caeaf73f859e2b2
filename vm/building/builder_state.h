// What the module builder keeps between calls.

#pragma once

#include <map>
#include <optional>
#include <tuple>

#include "vm/bytecode.h"
#include "vm/module_record.h"

struct VxScriptModuleBuilder {
    struct SourceLine {
        uint32_t file;
        uint32_t line;
    };

    struct Instruction {
        VxScriptOpcode opcode;
        std::vector<uint32_t> operands; // Until the handler ends, a jump names its label.
        std::optional<SourceLine> source;
    };

    struct OpenHandler {
        uint32_t slot;
        uint32_t parameterCount = 0;
        std::vector<Instruction> instructions;
        std::vector<std::optional<size_t>> labels; // The instruction that each marks.
    };

    // Makes the builder invalid unless the condition holds. True while it is valid.
    bool require(bool condition) { return isValid = isValid && condition; }
    bool fillSlot(uint32_t slot, VxNameRef name, VxScriptDefinitionRecord definition);

    bool isValid = true;
    VxScriptModuleRecord module;
    std::vector<bool> isSlotFilled;

    // The entries that exist already. Pickles serve as keys where they tell entries apart; names by their caseless key.
    std::map<std::vector<uint8_t>, uint32_t> knownValues;
    std::map<std::vector<uint8_t>, uint32_t> knownTypes;
    std::map<std::vector<uint32_t>, uint32_t> knownGroups;
    std::map<std::tuple<uint32_t, VxScriptDefinitionKind, VxNameRef>, uint32_t> knownImports;
    std::map<VxNameRef, uint32_t> knownDependencies;
    std::map<VxNameRef, uint32_t> knownFiles;

    std::optional<OpenHandler> handler;
    std::optional<uint32_t> syntax;
    std::optional<VxScriptTypeRecord> type;
    std::vector<uint32_t> group;
    VxOwnedProperList list;
    VxOwnedArray array;
    std::optional<SourceLine> source;
};
