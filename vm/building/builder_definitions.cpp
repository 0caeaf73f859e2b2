// The builder's definitions, other than handlers.

#include <algorithm>

#include "foundation/name.h"
#include "foundation/string.h"
#include "vm/building/builder.h"

namespace {

using Builder = VxScriptModuleBuilder;

// builder.syntax holds a slot number rather than a pointer, so it stays right while definitions
// grows. The std::get cannot meet another kind of record: the slot was filled with a syntax
// record, and fillSlot refuses to fill a slot twice.
VxScriptSyntaxRecord* openSyntax(Builder& builder)
{
    if (!builder.require(builder.syntax.has_value()))
        return nullptr;
    return &std::get<VxScriptSyntaxRecord>(builder.module.definitions[*builder.syntax]);
}

// The code goes to the method begun last, so a method has to be begun before its arguments are
// added. With no syntax open, or no method in it, the builder becomes invalid.
void addSyntaxArgumentCode(Builder& builder, uint32_t code)
{
    VxScriptSyntaxRecord* syntax = openSyntax(builder);
    if (builder.require(syntax != nullptr && !syntax->methods.empty()))
        syntax->methods.back().arguments.push_back(code);
}

} // namespace

// Each slot is filled at most once. A slot that is out of range or already filled makes the
// builder invalid, and in an invalid builder nothing is written at all, because require then
// returns false for every condition.
bool VxScriptModuleBuilder::fillSlot(uint32_t slot, VxNameRef name, VxScriptDefinitionRecord definition)
{
    if (!require(slot < isSlotFilled.size() && !isSlotFilled[slot]))
        return false;
    isSlotFilled[slot] = true;
    module.definitions[slot] = std::move(definition);
    module.definitionNames[slot] = VxRetained(name);
    return true;
}

// Reserves a slot that other records may refer to before it is filled. The three arrays grow
// together, so one index serves them all. VxScriptBuilderFinish fails while a slot is still
// unfilled.
uint32_t VxScriptBuilderAddDefinition(Builder& builder)
{
    builder.module.definitions.emplace_back();
    builder.module.definitionNames.push_back(VxRetained(kVxEmptyName));
    builder.isSlotFilled.push_back(false);
    return static_cast<uint32_t>(builder.isSlotFilled.size() - 1);
}

uint32_t VxScriptBuilderAddImport(Builder& builder, uint32_t dependency, VxScriptDefinitionKind kind, VxNameRef name)
{
    // The key ignores the case of the name, so asking for Foo and then foo, with the same
    // dependency and kind, gives one slot, which keeps the first spelling.
    const auto [known, isNew] = builder.knownImports.try_emplace({dependency, kind, VxNameGetCaselessSearchKey(name)});
    if (isNew) {
        auto& imports = builder.module.imports;
        known->second = VxScriptBuilderAddDefinition(builder);
        // The record takes the size of imports before the push below, which is where the new entry
        // lands: with two imports present it stores 2, and the entry becomes imports[2]. Swapping
        // the two lines would make it point one too far.
        builder.fillSlot(known->second, name, VxScriptExternalRecord{static_cast<uint32_t>(imports.size())});
        imports.push_back({dependency, kind, VxRetained(name)});
    }
    return known->second;
}

// Fill the slot before exporting it, because its name and kind are read here and not looked at
// again. Exported earlier, it would go out under the empty name.
void VxScriptBuilderAddExport(Builder& builder, uint32_t definition)
{
    VxScriptModuleRecord& module = builder.module;
    if (!builder.require(definition < module.definitions.size()))
        return;
    module.exports.push_back({module.definitionNames[definition], definition});
    // An exported type also gets an entry in the types table, even if nothing in this module
    // mentions it. If it has one already, addType finds that one.
    if (VxScriptKindOf(module.definitions[definition]) == VxScriptDefinitionKind::Type)
        VxScriptBuilderAddDefinedType(builder, definition);
}

void VxScriptBuilderSetType(Builder& builder, VxNameRef name, uint32_t type, uint32_t slot)
{
    builder.fillSlot(slot, name, VxScriptTypeDefinitionRecord{type});
}

void VxScriptBuilderSetConstant(Builder& builder, VxNameRef name, uint32_t value, uint32_t slot)
{
    builder.fillSlot(slot, name, VxScriptConstantRecord{value});
}

void VxScriptBuilderSetVariable(Builder& builder, VxNameRef name, uint32_t type, uint32_t slot)
{
    builder.fillSlot(slot, name, VxScriptVariableRecord{type});
}

void VxScriptBuilderSetContextVariable(Builder& builder, VxNameRef name, uint32_t type, uint32_t defaultValue,
                                       uint32_t slot)
{
    builder.fillSlot(slot, name, VxScriptContextVariableRecord{type, defaultValue});
}

void VxScriptBuilderSetForeignHandler(Builder& builder, VxNameRef name, uint32_t type, VxStringRef binding,
                                      uint32_t slot)
{
    builder.fillSlot(slot, name, VxScriptForeignHandlerRecord{type, VxRetained(binding)});
}

void VxScriptBuilderSetProperty(Builder& builder, VxNameRef name, uint32_t getter, uint32_t setter, uint32_t slot)
{
    // Both are stored one higher, so that 0 never stands for a real definition: definition 0
    // becomes 1, and 4 becomes 5. The sum is unsigned, so 0xFFFFFFFF wraps round to 0.
    builder.fillSlot(slot, name, VxScriptPropertyRecord{getter + 1, setter + 1});
}

void VxScriptBuilderSetEvent(Builder& builder, VxNameRef name, uint32_t type, uint32_t slot)
{
    builder.fillSlot(slot, name, VxScriptEventRecord{type});
}

// Syntax

void VxScriptBuilderBeginSyntax(Builder& builder, VxNameRef name, uint32_t slot)
{
    // The syntax is opened only if the slot could be filled, which is what openSyntax relies on.
    if (builder.fillSlot(slot, name, VxScriptSyntaxRecord{}))
        builder.syntax = slot;
}

void VxScriptBuilderBeginSyntaxMethod(Builder& builder, uint32_t handler)
{
    if (VxScriptSyntaxRecord* syntax = openSyntax(builder))
        syntax->methods.push_back({handler});
}

void VxScriptBuilderAddSyntaxArgument(Builder& builder, uint32_t index)
{
    addSyntaxArgumentCode(builder, 4 * index);
}

void VxScriptBuilderAddSyntaxBuiltinArgument(Builder& builder, uint32_t index)
{
    addSyntaxArgumentCode(builder, 2 * index + 2);
}

void VxScriptBuilderAddSyntaxConstantArgument(Builder& builder, VxValueRef value)
{
    addSyntaxArgumentCode(builder, 2 * VxScriptBuilderAddValue(builder, value) + 4);
}

void VxScriptBuilderAddSyntaxIndexedArgument(Builder& builder, uint32_t index, uint32_t element)
{
    addSyntaxArgumentCode(builder, 16 * index + 4 * (element % 4) + 2);
}

// There is nothing to close, since the method went into the record when it was begun. This only
// checks that a syntax is open.
void VxScriptBuilderEndSyntaxMethod(Builder& builder)
{
    builder.require(builder.syntax.has_value());
}

void VxScriptBuilderEndSyntax(Builder& builder)
{
    // The exchange closes the syntax and hands back the old state for the check, so an end without
    // a beginning makes the builder invalid.
    builder.require(std::exchange(builder.syntax, std::nullopt).has_value());
}

// Groups

void VxScriptBuilderBeginGroup(Builder& builder)
{
    // Ending a group leaves its members here, so without this they would carry over into the next
    // group.
    builder.group.clear();
}

void VxScriptBuilderAddGroupHandler(Builder& builder, uint32_t definition)
{
    // A handler added twice is kept once, at its first place.
    if (std::ranges::find(builder.group, definition) == builder.group.end())
        builder.group.push_back(definition);
}

uint32_t VxScriptBuilderEndGroup(Builder& builder)
{
    // Groups are shared when they list the same definitions in the same order: {3, 5} and {5, 3}
    // are two groups. A new one gets a slot of its own, under the empty name.
    const auto [known, isNew] = builder.knownGroups.try_emplace(builder.group);
    if (isNew) {
        known->second = VxScriptBuilderAddDefinition(builder);
        builder.fillSlot(known->second, kVxEmptyName, VxScriptGroupRecord{builder.group});
    }
    return known->second;
}
