/*
 * Builds a script module from C++ calls instead of from source text. VxScriptModuleWriter turns
 * names into definition slots and fills them, and for each handler it lends its builder to a
 * VxScriptCodeWriter, which emits the instructions. A name is looked up among those known to the
 * writer and then in the dependencies, so one that is defined further on has to be declared before
 * it is used. Errors collect in the builder while the calls go on returning ordinary numbers, so
 * the result of finish or load is what tells whether all went well. Either uses the builder up and
 * has to come last.
 */
#include "vm/building/module_writer.h"

#include <algorithm>

#include "foundation/foundation.h"
#include "vm/loaded_module.h"

namespace {

constexpr std::string_view kBuiltinModule = "__builtin__";

// A text that cannot be made into a name becomes the empty name. The builder is not told.
VxOwnedName nameOf(std::string_view text)
{
    VxOwnedName name;
    return VxNameCreate(VxStringFromUTF8(text), name.out()) ? name : VxRetained(kVxEmptyName);
}

uint32_t indexOf(VxScriptCodeWriter::Register value)
{
    return static_cast<uint32_t>(value);
}

} // namespace

VxScriptModuleWriter::VxScriptModuleWriter(VxScriptModuleKind kind, std::string_view name,
                                           const std::vector<std::string_view>& dependencies)
    : m_builder(VxScriptBuilderCreate(kind, nameOf(name)))
{
    // The order given here is also the order in which definition searches them.
    for (const std::string_view dependency : dependencies)
        VxScriptBuilderAddDependency(m_builder, nameOf(dependency));
}

// Gives the slot for a name, importing the definition if the writer does not know the name yet.
// The first dependency that has it wins, and the answer is remembered, so later uses skip the
// search.
uint32_t VxScriptModuleWriter::definition(std::string_view text)
{
    if (const auto known = m_definitions.find(text); known != m_definitions.end())
        return known->second;

    const VxOwnedName name = nameOf(text);
    std::vector<VxOwnedName> candidates;
    candidates.reserve(m_builder.module.dependencies.size() + 1);
    for (const auto& dependency : m_builder.module.dependencies)
        candidates.push_back(dependency.name);
    // Searched last, so a dependency can have a definition of the same name and take precedence.
    candidates.push_back(nameOf(kBuiltinModule));
    for (const VxOwnedName& candidate : candidates) {
        // A dependency for which no module is found is passed over, and the search goes on with
        // the next.
        VxScriptModule* module = VxScriptLookupModule(candidate);
        if (const VxScriptDefinition* found = module ? VxScriptLookupDefinitionInModule(*module, name) : nullptr) {
            // For a listed dependency this finds its existing index. The builtin module is added
            // here, and so becomes a dependency only if something is imported from it.
            const uint32_t dependency = VxScriptBuilderAddDependency(m_builder, candidate);
            return m_definitions[std::string(text)] =
                       VxScriptBuilderAddImport(m_builder, dependency, found->kind, name);
        }
    }
    m_builder.require(VxErrorThrowGenericWithMessage(VxSTR("%{name} is not defined"), {{"name", name.get()}}));
    // This is also the number of a real slot, so callers cannot recognize the failure by it.
    return 0;
}

uint32_t VxScriptModuleWriter::type(std::string_view name)
{
    constexpr std::string_view kOptional = "optional ";
    // Calls itself for what follows the prefix: "optional foo" resolves foo and wraps it. A
    // repeated prefix changes nothing, because an optional type is not wrapped twice.
    if (name.starts_with(kOptional))
        return VxScriptBuilderAddOptionalType(m_builder, type(name.substr(kOptional.size())));
    return VxScriptBuilderAddDefinedType(m_builder, definition(name == "nothing" ? "undefined" : name));
}

uint32_t VxScriptModuleWriter::signature(const Parameters& parameters, std::string_view returnType, bool isForeign)
{
    (isForeign ? VxScriptBuilderBeginForeignHandlerType : VxScriptBuilderBeginHandlerType)(m_builder, type(returnType));
    // Resolving a parameter's type may add imports and types while the signature is open. That
    // does not disturb it, because defined and optional types go straight into the table and leave
    // the builder's open type alone.
    for (const Parameter& parameter : parameters)
        VxScriptBuilderAddHandlerTypeParameter(m_builder, parameter.mode, nameOf(parameter.name), type(parameter.type));
    return VxScriptBuilderEndHandlerType(m_builder);
}

// Reserves a slot, so that handlers can call each other whichever is defined first. Declaring a
// name again has no effect, but a declared name that is never defined makes finish fail.
void VxScriptModuleWriter::declare(std::string_view name)
{
    if (!m_definitions.contains(name))
        m_definitions.emplace(name, VxScriptBuilderAddDefinition(m_builder));
}

// The common path of all definitions that have a name of their own, except groups: reserve the
// slot, let fill write the record, then export it.
void VxScriptModuleWriter::define(std::string_view name, const std::function<void(VxNameRef, uint32_t)>& fill)
{
    // Makes the lookup below find the module's own slot instead of importing a definition of the
    // same name. If the name was imported earlier, it keeps that slot, which is filled already,
    // and defining it makes the builder invalid.
    declare(name);
    const uint32_t slot = definition(name);
    fill(nameOf(name), slot);
    // A name that begins with an underscore stays private to the module. The export comes after
    // fill because it reads the name and kind that fill has set.
    if (!name.starts_with('_'))
        VxScriptBuilderAddExport(m_builder, slot);
}

void VxScriptModuleWriter::defineType(std::string_view text, uint32_t type)
{
    define(text, [&](VxNameRef name, uint32_t slot) { VxScriptBuilderSetType(m_builder, name, type, slot); });
}

void VxScriptModuleWriter::foreignType(std::string_view name, std::string_view binding)
{
    defineType(name, VxScriptBuilderAddForeignType(m_builder, VxStringFromUTF8(binding)));
}

void VxScriptModuleWriter::constant(std::string_view text, VxValueRef value)
{
    define(text, [&](VxNameRef name, uint32_t slot) {
        VxScriptBuilderSetConstant(m_builder, name, VxScriptBuilderAddValue(m_builder, value), slot);
    });
}

void VxScriptModuleWriter::variable(std::string_view text, std::string_view typeName)
{
    define(text,
           [&](VxNameRef name, uint32_t slot) { VxScriptBuilderSetVariable(m_builder, name, type(typeName), slot); });
}

void VxScriptModuleWriter::contextVariable(std::string_view text, std::string_view typeName, VxValueRef defaultValue)
{
    define(text, [&](VxNameRef name, uint32_t slot) {
        const uint32_t value = VxScriptBuilderAddValue(m_builder, defaultValue);
        VxScriptBuilderSetContextVariable(m_builder, name, type(typeName), value, slot);
    });
}

void VxScriptModuleWriter::property(std::string_view text, std::string_view getter, std::string_view setter)
{
    // An empty name means that the property has no such accessor. Other names are resolved like
    // any use, so a getter or setter of this module has to be declared or defined before.
    const auto accessor = [&](std::string_view name) {
        return name.empty() ? kVxScriptNoDefinition : definition(name);
    };
    define(text, [&](VxNameRef name, uint32_t slot) {
        VxScriptBuilderSetProperty(m_builder, name, accessor(getter), accessor(setter), slot);
    });
}

void VxScriptModuleWriter::event(std::string_view text, const Parameters& parameters)
{
    define(text, [&](VxNameRef name, uint32_t slot) {
        VxScriptBuilderSetEvent(m_builder, name, signature(parameters, "nothing"), slot);
    });
}

void VxScriptModuleWriter::syntax(std::string_view text, std::string_view handler)
{
    define(text, [&](VxNameRef name, uint32_t slot) {
        VxScriptBuilderBeginSyntax(m_builder, name, slot);
        // The syntax has a single method, which calls the handler and gets no arguments.
        VxScriptBuilderBeginSyntaxMethod(m_builder, definition(handler));
        VxScriptBuilderEndSyntaxMethod(m_builder);
        VxScriptBuilderEndSyntax(m_builder);
    });
}

void VxScriptModuleWriter::group(std::string_view name, std::initializer_list<std::string_view> handlers)
{
    VxScriptBuilderBeginGroup(m_builder);
    for (const std::string_view handler : handlers)
        VxScriptBuilderAddGroupHandler(m_builder, definition(handler));
    // The name is known only to this writer: the slot itself has the empty name and is not
    // exported. Calls find the group through definition.
    m_definitions.emplace(name, VxScriptBuilderEndGroup(m_builder));
}

void VxScriptModuleWriter::foreignHandler(std::string_view text, const Parameters& parameters,
                                          std::string_view returnType, std::string_view binding)
{
    define(text, [&](VxNameRef name, uint32_t slot) {
        const uint32_t type = signature(parameters, returnType, true);
        VxScriptBuilderSetForeignHandler(m_builder, name, type, VxStringFromUTF8(binding), slot);
    });
}

void VxScriptModuleWriter::handler(std::string_view text, const Parameters& parameters, std::string_view returnType,
                                   const Body& body, VxScriptHandlerScope scope)
{
    define(text, [&](VxNameRef name, uint32_t slot) {
        // The signature is an argument, so it is complete, with its types and imports, before the
        // handler is begun.
        VxScriptBuilderBeginHandler(m_builder, scope, name, signature(parameters, returnType), slot);
        // There is no source to point at, so errors name the module and the number of the definition.
        VxScriptBuilderSetPosition(m_builder, m_builder.module.name, slot + 1);
        // The constructor adds the parameters to the open handler, so it has to run after the
        // handler is begun and before the body adds locals.
        VxScriptCodeWriter code(*this, parameters);
        body(code);
        // Added even if the body has returned already, so that control cannot run past the
        // handler's end. It also gives a label placed at the end of the body an instruction to
        // mark.
        code.returnNothing();
        VxScriptBuilderEndHandler(m_builder);
    });
}

bool VxScriptModuleWriter::finish(VxOwnedData& file)
{
    VxOwnedStream stream;
    // The builder is moved away here, so the writer cannot be used afterwards. If the module is
    // not valid, file is left as it was.
    if (!VxMemoryOutputStreamCreate(stream.out()) || !VxScriptBuilderFinish(std::move(m_builder), stream))
        return false;
    const std::vector<uint8_t> bytes = VxMemoryOutputStreamFinish(stream);
    return VxDataCreateWithBytes(bytes.data(), bytes.size(), file.out());
}

// The module is written out as bytes and read back from them, so it takes the same way as one
// loaded from data.
bool VxScriptModuleWriter::load(VxScriptModuleRef& module)
{
    VxOwnedData file;
    return finish(file) && VxScriptCreateModuleFromData(file, module);
}

// Code

using Register = VxScriptCodeWriter::Register;

VxScriptCodeWriter::VxScriptCodeWriter(VxScriptModuleWriter& module, const VxScriptModuleWriter::Parameters& parameters)
    : m_module(module), m_builder(module.builder())
{
    // Keeps m_names in step with the registers: the name at index 2 belongs to register 2. Looking
    // registers up by name depends on this.
    for (const auto& parameter : parameters) {
        m_registerCount = VxScriptBuilderAddParameter(m_builder) + 1;
        m_names.emplace_back(parameter.name);
    }
}

Register VxScriptCodeWriter::operator[](std::string_view name)
{
    // The index found is the register. For an unknown name it is one past the last name, and the
    // builder becomes invalid.
    const auto found = std::ranges::find(m_names, name);
    m_builder.require(found != m_names.end());
    return static_cast<Register>(found - m_names.begin());
}

Register VxScriptCodeWriter::local(std::string_view name, std::string_view type)
{
    // Locals have to follow the parameters without a gap. With two parameters the builder numbers
    // the first local 2, and m_registerCount must be 2 as well; if it has moved on, the builder
    // becomes invalid.
    m_builder.require(VxScriptBuilderAddLocal(m_builder, nameOf(name), m_module.type(type)) == m_registerCount);
    m_names.emplace_back(name);
    return temporary();
}

Register VxScriptCodeWriter::constant(VxValueRef value)
{
    const Register result = temporary();
    VxScriptBuilderEmitAssignConstant(m_builder, indexOf(result), VxScriptBuilderAddValue(m_builder, value));
    return result;
}

Register VxScriptCodeWriter::number(int32_t value)
{
    VxOwnedNumber boxed;
    // If the number cannot be made, the caller still gets a register to go on with.
    return m_builder.require(VxNumberCreateWithInteger(value, boxed.out())) ? constant(boxed) : temporary();
}

Register VxScriptCodeWriter::text(std::string_view utf8)
{
    return constant(VxStringFromUTF8(utf8));
}

Register VxScriptCodeWriter::list(const Registers& elements)
{
    const Register result = temporary();
    // The elements are added to this instruction as operands, so nothing else may be emitted
    // before the loop ends. The code that computes them has run by now, as they come in as
    // registers.
    VxScriptBuilderBeginAssignList(m_builder, indexOf(result));
    for (const Register element : elements)
        VxScriptBuilderContinueAssignList(m_builder, indexOf(element));
    return result;
}

Register VxScriptCodeWriter::array(const Registers& keysAndValues)
{
    const Register result = temporary();
    VxScriptBuilderBeginAssignArray(m_builder, indexOf(result));
    for (const Register keyOrValue : keysAndValues)
        VxScriptBuilderContinueAssignArray(m_builder, indexOf(keyOrValue));
    return result;
}

Register VxScriptCodeWriter::fetch(std::string_view name)
{
    const Register result = temporary();
    // Resolving the name may add an import but emits no instruction, so it can be done in the
    // middle of the arguments.
    VxScriptBuilderEmitFetch(m_builder, indexOf(result), m_module.definition(name));
    return result;
}

void VxScriptCodeWriter::store(std::string_view name, Register source)
{
    VxScriptBuilderEmitStore(m_builder, indexOf(source), m_module.definition(name));
}

void VxScriptCodeWriter::assign(Register destination, Register source)
{
    VxScriptBuilderEmitAssign(m_builder, indexOf(destination), indexOf(source));
}

Register VxScriptCodeWriter::continueInvoke(Register result, const Registers& arguments)
{
    for (const Register argument : arguments)
        VxScriptBuilderContinueInvoke(m_builder, indexOf(argument));
    return result;
}

Register VxScriptCodeWriter::call(std::string_view handler, const Registers& arguments)
{
    const Register result = temporary();
    VxScriptBuilderBeginInvoke(m_builder, m_module.definition(handler), indexOf(result));
    return continueInvoke(result, arguments);
}

Register VxScriptCodeWriter::callIndirect(Register handler, const Registers& arguments)
{
    const Register result = temporary();
    VxScriptBuilderBeginIndirectInvoke(m_builder, indexOf(handler), indexOf(result));
    return continueInvoke(result, arguments);
}

// For handlers that give their answer through their last parameter. A fresh register is added to
// the arguments and returned: with registers 0 and 1 given and 5 fresh, the call gets 0, 1 and 5,
// and the answer is read from 5. The call's own result is ignored.
Register VxScriptCodeWriter::evaluate(std::string_view handler, Registers arguments)
{
    arguments.push_back(temporary());
    call(handler, arguments);
    return arguments.back();
}

void VxScriptCodeWriter::returnValue(Register source)
{
    VxScriptBuilderEmitReturn(m_builder, indexOf(source));
}

void VxScriptCodeWriter::returnNothing()
{
    VxScriptBuilderEmitReturnNothing(m_builder);
}

// The jump skips the body when the condition is false. The label exists before the body is emitted
// but is placed after it, since only then is the body's length known.
void VxScriptCodeWriter::when(Register condition, const std::function<void()>& body)
{
    const uint32_t end = VxScriptBuilderNewLabel(m_builder);
    VxScriptBuilderEmitJumpIfFalse(m_builder, indexOf(condition), end);
    body();
    VxScriptBuilderPlaceLabel(m_builder, end);
}

void VxScriptCodeWriter::unless(Register condition, const std::function<void()>& body)
{
    const uint32_t end = VxScriptBuilderNewLabel(m_builder);
    VxScriptBuilderEmitJumpIfTrue(m_builder, indexOf(condition), end);
    body();
    VxScriptBuilderPlaceLabel(m_builder, end);
}

// The condition is a function because its instructions have to lie inside the loop, after the
// start label. A register computed beforehand would not be computed anew in each round.
void VxScriptCodeWriter::repeatWhile(const std::function<Register()>& condition, const std::function<void()>& body)
{
    const uint32_t start = VxScriptBuilderNewLabel(m_builder);
    VxScriptBuilderPlaceLabel(m_builder, start);
    // condition() emits its code before when emits the jump that tests it. The jump back is part
    // of the body, ahead of the label that ends it, so a false condition leaves the loop: start,
    // condition, jump to the end if false, body, jump to start, end.
    when(condition(), [&] {
        body();
        VxScriptBuilderEmitJump(m_builder, start);
    });
}
