// The module builder: makes a module file out of calls, as a compiler's back end would.
//
// Tables are referred to by index, and equal entries are shared. The builder reports nothing until the end: a call that
// is out of order makes it invalid for good, after which VxScriptBuilderFinish fails.

#pragma once

#include "vm/building/builder_state.h"

// An absent getter or setter.
constexpr uint32_t kVxScriptNoDefinition = UINT32_MAX;

VxScriptModuleBuilder VxScriptBuilderCreate(VxScriptModuleKind kind, VxNameRef name);
// Writes nothing when the builder is invalid or a definition was left empty.
[[nodiscard]] bool VxScriptBuilderFinish(VxScriptModuleBuilder builder, VxStreamRef stream);

uint32_t VxScriptBuilderAddDependency(VxScriptModuleBuilder& builder, VxNameRef module);
// The index of the external definition.
uint32_t VxScriptBuilderAddImport(VxScriptModuleBuilder& builder, uint32_t dependency, VxScriptDefinitionKind kind,
                                  VxNameRef name);
void VxScriptBuilderAddExport(VxScriptModuleBuilder& builder, uint32_t definition);

// ---- Values

uint32_t VxScriptBuilderAddValue(VxScriptModuleBuilder& builder, VxValueRef value);
void VxScriptBuilderBeginList(VxScriptModuleBuilder& builder);
void VxScriptBuilderContinueList(VxScriptModuleBuilder& builder, uint32_t value);
uint32_t VxScriptBuilderEndList(VxScriptModuleBuilder& builder);
void VxScriptBuilderBeginArray(VxScriptModuleBuilder& builder);
void VxScriptBuilderContinueArray(VxScriptModuleBuilder& builder, uint32_t key, uint32_t value);
uint32_t VxScriptBuilderEndArray(VxScriptModuleBuilder& builder);

// ---- Types. Signatures that differ only in the names of their parameters are one type.

uint32_t VxScriptBuilderAddDefinedType(VxScriptModuleBuilder& builder, uint32_t definition);
uint32_t VxScriptBuilderAddForeignType(VxScriptModuleBuilder& builder, VxStringRef binding);
uint32_t VxScriptBuilderAddOptionalType(VxScriptModuleBuilder& builder, uint32_t type);
void VxScriptBuilderBeginHandlerType(VxScriptModuleBuilder& builder, uint32_t returnType);
void VxScriptBuilderBeginForeignHandlerType(VxScriptModuleBuilder& builder, uint32_t returnType);
void VxScriptBuilderAddHandlerTypeParameter(VxScriptModuleBuilder& builder, VxScriptParameterMode mode, VxNameRef name,
                                            uint32_t type);
uint32_t VxScriptBuilderEndHandlerType(VxScriptModuleBuilder& builder);
void VxScriptBuilderBeginRecordType(VxScriptModuleBuilder& builder, uint32_t baseType);
void VxScriptBuilderAddRecordTypeField(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t type);
uint32_t VxScriptBuilderEndRecordType(VxScriptModuleBuilder& builder);

// ---- Definitions. A slot is added first, so that it can be referred to, and then filled once.

uint32_t VxScriptBuilderAddDefinition(VxScriptModuleBuilder& builder);
void VxScriptBuilderSetType(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t type, uint32_t slot);
void VxScriptBuilderSetConstant(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t value, uint32_t slot);
void VxScriptBuilderSetVariable(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t type, uint32_t slot);
void VxScriptBuilderSetContextVariable(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t type,
                                       uint32_t defaultValue, uint32_t slot);
void VxScriptBuilderSetForeignHandler(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t type,
                                      VxStringRef binding, uint32_t slot);
void VxScriptBuilderSetProperty(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t getter, uint32_t setter,
                                uint32_t slot);
void VxScriptBuilderSetEvent(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t type, uint32_t slot);

void VxScriptBuilderBeginSyntax(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t slot);
void VxScriptBuilderBeginSyntaxMethod(VxScriptModuleBuilder& builder, uint32_t handler);
void VxScriptBuilderAddSyntaxArgument(VxScriptModuleBuilder& builder, uint32_t index);
void VxScriptBuilderAddSyntaxBuiltinArgument(VxScriptModuleBuilder& builder, uint32_t index);
void VxScriptBuilderAddSyntaxConstantArgument(VxScriptModuleBuilder& builder, VxValueRef value);
void VxScriptBuilderAddSyntaxIndexedArgument(VxScriptModuleBuilder& builder, uint32_t index, uint32_t element);
void VxScriptBuilderEndSyntaxMethod(VxScriptModuleBuilder& builder);
void VxScriptBuilderEndSyntax(VxScriptModuleBuilder& builder);

// A group needs no slot.
void VxScriptBuilderBeginGroup(VxScriptModuleBuilder& builder);
void VxScriptBuilderAddGroupHandler(VxScriptModuleBuilder& builder, uint32_t definition);
uint32_t VxScriptBuilderEndGroup(VxScriptModuleBuilder& builder);

// ---- Handlers, one at a time. Parameters, then locals, are given the first registers.

void VxScriptBuilderBeginHandler(VxScriptModuleBuilder& builder, VxScriptHandlerScope scope, VxNameRef name,
                                 uint32_t type, uint32_t slot);
// The parameter itself is described by the handler's type.
uint32_t VxScriptBuilderAddParameter(VxScriptModuleBuilder& builder);
uint32_t VxScriptBuilderAddLocal(VxScriptModuleBuilder& builder, VxNameRef name, uint32_t type);
void VxScriptBuilderEndHandler(VxScriptModuleBuilder& builder);

// A jump reaches at most 8191 bytes either way.
uint32_t VxScriptBuilderNewLabel(VxScriptModuleBuilder& builder);
void VxScriptBuilderPlaceLabel(VxScriptModuleBuilder& builder, uint32_t label);
void VxScriptBuilderSetPosition(VxScriptModuleBuilder& builder, VxNameRef file, uint32_t line);

void VxScriptBuilderEmitJump(VxScriptModuleBuilder& builder, uint32_t label);
void VxScriptBuilderEmitJumpIfFalse(VxScriptModuleBuilder& builder, uint32_t source, uint32_t label);
void VxScriptBuilderEmitJumpIfTrue(VxScriptModuleBuilder& builder, uint32_t source, uint32_t label);
void VxScriptBuilderEmitAssignConstant(VxScriptModuleBuilder& builder, uint32_t destination, uint32_t value);
void VxScriptBuilderEmitAssign(VxScriptModuleBuilder& builder, uint32_t destination, uint32_t source);
void VxScriptBuilderEmitReturn(VxScriptModuleBuilder& builder, uint32_t source);
void VxScriptBuilderEmitReturnNothing(VxScriptModuleBuilder& builder);
void VxScriptBuilderEmitFetch(VxScriptModuleBuilder& builder, uint32_t destination, uint32_t definition);
void VxScriptBuilderEmitStore(VxScriptModuleBuilder& builder, uint32_t source, uint32_t definition);

// These take their further registers one by one, and end with the next instruction.
void VxScriptBuilderBeginInvoke(VxScriptModuleBuilder& builder, uint32_t definition, uint32_t result);
void VxScriptBuilderBeginIndirectInvoke(VxScriptModuleBuilder& builder, uint32_t handler, uint32_t result);
void VxScriptBuilderContinueInvoke(VxScriptModuleBuilder& builder, uint32_t argument);
void VxScriptBuilderBeginAssignList(VxScriptModuleBuilder& builder, uint32_t destination);
void VxScriptBuilderContinueAssignList(VxScriptModuleBuilder& builder, uint32_t element);
void VxScriptBuilderBeginAssignArray(VxScriptModuleBuilder& builder, uint32_t destination);
void VxScriptBuilderContinueAssignArray(VxScriptModuleBuilder& builder, uint32_t keyOrValue);
