// Modules of the typed language: reading them, finding them by name, linking them and asking what they export.
//
// A module is known by its name, caselessly, from when it is read until its last reference goes. Nothing of it runs
// before VxScriptEnsureModuleIsUsable has checked all of it. Calls that fail leave an error pending unless they say
// otherwise.

#pragma once

#include <memory>

#include "foundation/value.h"

struct VxScriptDefinition;
struct VxScriptInstance;
struct VxScriptModule;
using VxScriptModuleRef = std::shared_ptr<VxScriptModule>;
using VxScriptInstanceRef = std::shared_ptr<VxScriptInstance>;

[[nodiscard]] bool VxScriptCreateModuleFromStream(VxStreamRef stream, VxScriptModuleRef& module);
[[nodiscard]] bool VxScriptCreateModuleFromData(VxDataRef data, VxScriptModuleRef& module);

// Null when there is none of that name.
VxScriptModule* VxScriptLookupModule(VxNameRef name);

// Links the module and all that it depends on. After a failure it is as it was, and may be tried again.
[[nodiscard]] bool VxScriptEnsureModuleIsUsable(VxScriptModule& module);

VxNameRef VxScriptGetNameOfModule(const VxScriptModule& module);
bool VxScriptIsModuleALibrary(const VxScriptModule& module);
bool VxScriptIsModuleAWidget(const VxScriptModule& module);

// The first export of that name and kind, or null. Handlers include foreign ones.
VxScriptDefinition* VxScriptLookupDefinitionInModule(VxScriptModule& module, VxNameRef name);
VxScriptDefinition* VxScriptLookupHandlerDefinitionInModule(VxScriptModule& module, VxNameRef name);
VxScriptDefinition* VxScriptLookupPropertyDefinitionInModule(VxScriptModule& module, VxNameRef name);
VxScriptDefinition* VxScriptLookupEventDefinitionInModule(VxScriptModule& module, VxNameRef name);

// Lists of names, in the module's own order. Here handlers do not include foreign ones.
[[nodiscard]] bool VxScriptListDependenciesOfModule(const VxScriptModule& module, VxOwnedProperList& names);
[[nodiscard]] bool VxScriptListHandlersOfModule(const VxScriptModule& module, VxOwnedProperList& names);
[[nodiscard]] bool VxScriptListPropertiesOfModule(const VxScriptModule& module, VxOwnedProperList& names);
[[nodiscard]] bool VxScriptListEventsOfModule(const VxScriptModule& module, VxOwnedProperList& names);

// False, with no error, when the module is not usable or has no such export. The types are borrowed; that of an absent
// getter or setter is null.
[[nodiscard]] bool VxScriptQueryHandlerSignatureOfModule(VxScriptModule& module, VxNameRef name, VxTypeInfoRef& type);
[[nodiscard]] bool VxScriptQueryEventOfModule(VxScriptModule& module, VxNameRef name, VxTypeInfoRef& type);
[[nodiscard]] bool VxScriptQueryPropertyOfModule(VxScriptModule& module, VxNameRef name, VxTypeInfoRef& getterType,
                                                 VxTypeInfoRef& setterType);

bool VxScriptHandlerTypeIsGetter(VxTypeInfoRef signature);
bool VxScriptHandlerTypeIsSetter(VxTypeInfoRef signature);

// The declarations of what the module exports, as UTF-8 text.
[[nodiscard]] bool VxScriptWriteInterfaceOfModule(const VxScriptModule& module, VxStreamRef stream);
