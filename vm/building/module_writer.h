// The builder by name instead of by index, for the modules that are written in C++:
//
//     VxScriptModuleWriter module(VxScriptModuleKind::Library, "com.example.twice", {"com.norvane.arithmetic"});
//     module.handler("Twice", {{"pX", "Number"}}, "Number", [](VxScriptCodeWriter& code) {
//         code.returnValue(code.evaluate("VxArithmeticEvalNumberPlusNumber", {code["pX"], code["pX"]}));
//     });
//
// A name means the module's own definition, or else is imported from the first dependency that exports it;
// "__builtin__" need not be listed. A type is a name, "optional " and a name, or "nothing". What is defined is
// exported, unless its name begins with an underscore.

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "vm/building/builder.h"
#include "vm/module.h"

class VxScriptCodeWriter;

class VxScriptModuleWriter {
public:
    struct Parameter {
        std::string_view name;
        std::string type;
        VxScriptParameterMode mode = VxScriptParameterMode::In;
    };
    using Parameters = std::vector<Parameter>;
    using Body = std::function<void(VxScriptCodeWriter&)>;

    VxScriptModuleWriter(VxScriptModuleKind kind, std::string_view name,
                         const std::vector<std::string_view>& dependencies = {});

    VxScriptModuleBuilder& builder() { return m_builder; }

    uint32_t definition(std::string_view name);
    uint32_t type(std::string_view name);
    uint32_t signature(const Parameters& parameters, std::string_view returnType, bool isForeign = false);

    // Lets a handler be called before it is defined.
    void declare(std::string_view name);

    void defineType(std::string_view name, uint32_t type);
    void foreignType(std::string_view name, std::string_view binding);
    void constant(std::string_view name, VxValueRef value);
    void variable(std::string_view name, std::string_view type);
    void contextVariable(std::string_view name, std::string_view type, VxValueRef defaultValue);
    // An empty name stands for no getter or no setter.
    void property(std::string_view name, std::string_view getter, std::string_view setter);
    void event(std::string_view name, const Parameters& parameters);
    void syntax(std::string_view name, std::string_view handler);
    void group(std::string_view name, std::initializer_list<std::string_view> handlers); // Never exported.
    void foreignHandler(std::string_view name, const Parameters& parameters, std::string_view returnType,
                        std::string_view binding);
    // A return of nothing follows the body.
    void handler(std::string_view name, const Parameters& parameters, std::string_view returnType, const Body& body,
                 VxScriptHandlerScope scope = VxScriptHandlerScope::Normal);

    // Either of these uses the writer up.
    [[nodiscard]] bool finish(VxOwnedData& file);
    [[nodiscard]] bool load(VxScriptModuleRef& module);

private:
    // Has `fill` fill the name's slot.
    void define(std::string_view name, const std::function<void(VxNameRef, uint32_t slot)>& fill);

    VxScriptModuleBuilder m_builder;
    std::map<std::string, uint32_t, std::less<>> m_definitions;
};

// The body of one handler. Whatever yields a value yields a fresh register that holds it.
class VxScriptCodeWriter {
public:
    enum class Register : uint32_t {};
    using Registers = std::vector<Register>;

    VxScriptCodeWriter(VxScriptModuleWriter& module, const VxScriptModuleWriter::Parameters& parameters);

    // A parameter or a local.
    Register operator[](std::string_view name);
    // Locals must come before anything else that yields a register.
    Register local(std::string_view name, std::string_view type);
    Register temporary() { return Register{m_registerCount++}; }

    Register constant(VxValueRef value);
    Register number(int32_t value);
    Register text(std::string_view utf8);
    Register list(const Registers& elements);
    Register array(const Registers& keysAndValues);
    Register fetch(std::string_view name);
    void store(std::string_view name, Register source);
    void assign(Register destination, Register source);

    // What the handler returns.
    Register call(std::string_view handler, const Registers& arguments = {});
    Register callIndirect(Register handler, const Registers& arguments = {});
    // For handlers that answer in a last, out parameter, which is not given here.
    Register evaluate(std::string_view handler, Registers arguments = {});
    void returnValue(Register source);
    void returnNothing();

    void when(Register condition, const std::function<void()>& body);
    void unless(Register condition, const std::function<void()>& body);
    void repeatWhile(const std::function<Register()>& condition, const std::function<void()>& body);

private:
    Register continueInvoke(Register result, const Registers& arguments);

    VxScriptModuleWriter& m_module;
    VxScriptModuleBuilder& m_builder;
    std::vector<std::string> m_names;
    uint32_t m_registerCount = 0;
};
