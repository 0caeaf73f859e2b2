// The modules that are part of the program. Each registers itself from its own file:
//
//     const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Logic, .functions = kFunctions});
//
// A built-in module is written out as a module file and read back, like any other, when its name is first looked up.

#pragma once

#include <vector>

#include "vm/builtin_function.h"
#include "vm/module.h"

class VxScriptModuleWriter;

// In the order in which their C sides are initialised.
enum class VxBuiltinModuleId : uint8_t {
    Foreign,
    Canvas,
    Engine,
    Widget,
    List,
    Logic,
    Arithmetic,
    Binary,
    String,
    Type,
    Array,
    Byte,
    Char,
    Codeunit,
    Browser,
    Bitwise,
    Date,
    File,
    Math,
    MathFoundation,
    Sort,
    Stream,
    System,
    TypeConvert,
    UnitTestImplementation,
    UnitTest,
    Builtin,
    Count
};

struct VxBuiltinModule {
    VxBuiltinModuleId id;
    std::vector<VxBuiltinModuleId> dependencies{VxBuiltinModuleId::Foreign, VxBuiltinModuleId::Builtin};
    // These are written in this order.
    void (*defineTypes)(VxScriptModuleWriter& module) = nullptr;
    std::span<const VxBuiltinFunction> functions{};
    std::vector<std::span<const VxBuiltinFunction>> functionTables{}; // Of a module that has several files.
    void (*defineHandlers)(VxScriptModuleWriter& module) = nullptr;
    // Run at every start-up, whether or not the module is used.
    bool (*initialize)() = nullptr;
    void (*finalize)() = nullptr;
};

struct VxBuiltinModuleRegistration {
    explicit VxBuiltinModuleRegistration(VxBuiltinModule module);
};

std::string_view VxBuiltinModuleGetName(VxBuiltinModuleId id);

// For VxScriptLookupModule. Null unless this is a built-in module that has yet to be loaded.
VxScriptModule* VxScriptLoadBuiltinModule(VxNameRef name);
