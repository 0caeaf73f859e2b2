// The names of a handler. handler_parser.cpp reads it, and call_frame.cpp runs it.

#include "engine/script/handler.h"

#include "engine/core/error_list.h"
#include "engine/core/settings/script.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/script/declared_names.h"
#include "engine/script/handler_list.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/syntax_factory.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

using Scope = VxVariableReference::Scope;

// Resolves and declares the names that a handler's text uses, both while the script is parsed and
// while text is parsed during a run. Without a current frame, new locals and constants join the
// handler itself; with one, they go into that frame's additions and end with it. Lookups go from
// the handler's own names outwards to the script's. Each declaration also advances the global
// Vxnamebindings, by which parseExpressionText decides whether an expression it parsed earlier
// still means the same.
VxScriptHandler::VxScriptHandler(VxScriptHandlerList& list, VxHandlerKind kind, bool isPrivate)
    : m_list(list), m_kind(kind), m_isPrivate(isPrivate)
{}

VxScriptHandler::~VxScriptHandler() = default;

// Declared locals win over locals added by the run, and both win over parameters of the same name.
std::unique_ptr<VxVariableReference> VxScriptHandler::findOwnVariable(VxNameRef name)
{
    for (uint32_t index = 0; index < m_locals.size(); ++index) {
        // Parameters fill the first slots of a frame, so a local's slot is its index plus their
        // number: with two parameters, the local at index 1 is in slot 3.
        if (VxNameIsEqualToCaseless(m_locals[index].name, name))
            return std::make_unique<VxVariableReference>(Scope::Frame, m_parameters.size() + index);
    }
    if (const VxCallFrame::Additions* additions = currentAdditions()) {
        for (const auto& local : additions->locals) {
            if (VxNameIsEqualToCaseless(local->name(), name))
                return VxVariableReference::createForRunLocal(*local);
        }
    }
    for (uint32_t index = 0; index < m_parameters.size(); ++index) {
        const Parameter& parameter = m_parameters[index];
        if (VxNameIsEqualToCaseless(parameter.name, name)) {
            return std::make_unique<VxVariableReference>(
                parameter.byReference ? Scope::ReferenceParameter : Scope::Frame, index);
        }
    }
    return nullptr;
}

std::unique_ptr<VxVariableReference> VxScriptHandler::findVariable(VxNameRef name)
{
    if (auto own = findOwnVariable(name))
        return own;
    if (VxVariable* global = VxFindNamedVariable(m_globals, name))
        return VxVariableReference::createForVariable(*global);
    // An environment name is settled here, as its global is created when it does not exist yet, so
    // the script's own variables are not asked for it.
    if (VxVariable::isEnvironmentName(name))
        return VxVariableReference::createForVariable(VxVariable::findOrCreateGlobal(name));
    return m_list.findVariable(name, true);
}

std::unique_ptr<VxVariableReference> VxScriptHandler::newVariable(VxNameRef name, VxValueRef initialValue)
{
    // Counted before anything is declared, so that expressions kept under the old count no longer
    // match and the one being parsed now is not kept.
    ++Vxnamebindings;
    if (m_currentFrame != nullptr) {
        auto& locals = m_currentFrame->ensureAdditions().locals;
        // Each variable is allocated on its own, so its address holds when the vector grows; the
        // reference made below depends on that.
        locals.push_back(std::make_unique<VxVariable>(name, initialValue));
        return VxVariableReference::createForVariable(*locals.back());
    }
    m_locals.emplace_back(name, initialValue);
    addSlotStart(m_locals.back());
    return std::make_unique<VxVariableReference>(Scope::Frame, m_parameters.size() + m_locals.size() - 1);
}

// The parameters come before the locals, whichever is declared first.
void VxScriptHandler::addSlotStart(const Parameter& parameter)
{
    // The caller must have added the parameter to m_parameters already, hence the minus one. With
    // slots p, a, b and a second parameter q, the size is 2 and q goes in at index 1, giving p, q,
    // a, b.
    const auto place = m_slotStarts.begin() + static_cast<ptrdiff_t>(m_parameters.size() - 1);
    m_slotStarts.insert(place, {parameter.name.get(), VxExecValue(), false});
    m_parameterCount = static_cast<uint32_t>(m_parameters.size());
    m_slotCount = static_cast<uint32_t>(m_slotStarts.size());
}

void VxScriptHandler::addSlotStart(const VxLocalDeclaration& local)
{
    m_slotStarts.push_back({local.name.get(), local.start, local.neverAssigned});
    m_slotCount = static_cast<uint32_t>(m_slotStarts.size());
}

VxExpressionPtr VxScriptHandler::findConstant(VxNameRef name) const
{
    VxExpressionPtr constant = VxFindNamedConstant(m_constants, name);
    // The run's constants are searched only when the handler has none of that name, and the
    // script's come last.
    if (const VxCallFrame::Additions* additions = currentAdditions(); additions && !constant)
        constant = VxFindNamedConstant(additions->constants, name);
    return constant ? std::move(constant) : m_list.findConstant(name);
}

void VxScriptHandler::newConstant(VxNameRef name, VxValueRef value)
{
    ++Vxnamebindings;
    auto& constants = m_currentFrame ? m_currentFrame->ensureAdditions().constants : m_constants;
    constants.push_back({VxRetained(name), VxRetained(value)});
}

void VxScriptHandler::newGlobal(VxNameRef name)
{
    ++Vxnamebindings;
    // Unlike a local or a constant, a global declared during a run goes into the handler's own
    // list, so later runs see it too.
    VxDeclareGlobal(m_globals, name);
}

std::shared_ptr<VxExpression> VxScriptHandler::parseExpressionText(VxExecutionContext& context, VxStringRef text,
                                                                   ExpressionParse parse)
{
    VxObject* const object = context.object();
    // An expression is kept in a frame and matched by object, so both must exist; while the
    // debugger has an entry selected, nothing is reused or kept.
    const bool mayKeep = m_currentFrame != nullptr && object != nullptr && VxDebuggerSelectedEntry() == nullptr;
    if (mayKeep) {
        if (std::shared_ptr<VxExpression> kept = findParsedExpression(text, object))
            return kept;
    }
    const uint64_t bindings = Vxnamebindings;
    const uint64_t errors = Vxparseerrors.offeredCount();
    std::shared_ptr<VxExpression> parsed = parse(context, text);
    // The counts taken before the parse show whether it declared a name or offered an error. If
    // the bindings go from 7 to 8, the expression is still returned, but the next request parses
    // the text again.
    if (parsed && mayKeep && bindings == Vxnamebindings && errors == Vxparseerrors.offeredCount())
        keepParsedExpression(text, object, parsed);
    return parsed;
}

std::shared_ptr<VxExpression> VxScriptHandler::findParsedExpression(VxStringRef text, const VxObject* object) const
{
    const VxCallFrame::Additions* additions = currentAdditions();
    if (additions == nullptr)
        return nullptr;
    for (const VxCallFrame::ParsedExpression& parsed : additions->expressions) {
        // The same text can parse differently under another explicit-variables setting or for
        // another object, so both must match. The text is compared exactly, so a difference in
        // case alone means a new parse.
        if (parsed.bindings == Vxnamebindings && parsed.explicitVariables == Vxexplicitvariables &&
            parsed.object == object && VxStringIsEqualTo(parsed.text, text, VxStringOptions::Exact))
            return parsed.expression;
    }
    return nullptr;
}

void VxScriptHandler::keepParsedExpression(VxStringRef text, VxObject* object, std::shared_ptr<VxExpression> expression)
{
    // A few texts are evaluated over and over in a loop; any other is parsed again, as it would be without this.
    constexpr size_t kKept = 8;
    std::vector<VxCallFrame::ParsedExpression>& kept = m_currentFrame->ensureAdditions().expressions;
    // Entries with an old count can no longer match, so they go first and do not push out useful
    // ones.
    std::erase_if(kept, [](const auto& parsed) { return parsed.bindings != Vxnamebindings; });
    // New entries go to the end and a lookup does not move them, so the first is the oldest: a
    // ninth text replaces it, however often it was used.
    if (kept.size() == kKept)
        kept.erase(kept.begin());
    VxOwnedString copy;
    // If the copy fails, the expression is just not kept; the caller holds its own share of it.
    if (VxStringCopy(text, copy.out()))
        kept.push_back(
            {std::move(copy), VxObjectHandle(object), Vxnamebindings, Vxexplicitvariables, std::move(expression)});
}

bool VxScriptHandler::getGlobalNames(VxOwnedString& names) const
{
    std::vector<VxNameRef> globals;
    globals.reserve(m_globals.size() + m_list.globals().size());
    for (const VxVariable* global : m_globals)
        globals.push_back(global->name());
    for (const VxVariable* global : m_list.globals()) {
        // A global declared by both the handler and the script is listed once, in the handler's
        // part.
        if (VxFindNamedVariable(m_globals, global->name()) == nullptr)
            globals.push_back(global->name());
    }
    return VxJoinNames(globals, names);
}

bool VxScriptHandler::getVariableNames(bool withGlobals, VxOwnedString& names) const
{
    std::vector<VxNameRef> parameters;
    parameters.reserve(m_parameters.size());
    for (const Parameter& parameter : m_parameters)
        parameters.push_back(parameter.name);
    std::vector<VxNameRef> locals;
    locals.reserve(m_locals.size());
    for (const VxLocalDeclaration& local : m_locals)
        locals.push_back(local.name);
    if (const VxCallFrame::Additions* additions = currentAdditions()) {
        for (const auto& local : additions->locals)
            locals.push_back(local->name());
    }

    VxOwnedString parameterLine, localLine, scriptLocalLine, globalLine;
    // The lines carry no labels, so their order is what tells them apart. The global names are
    // gathered even when they are not wanted, so a failure there fails the call either way; the
    // shorter format then leaves the last argument unused.
    return VxJoinNames(parameters, parameterLine) && VxJoinNames(locals, localLine) &&
           m_list.getLocalNames(scriptLocalLine) && getGlobalNames(globalLine) &&
           VxStringFormat(names.out(), withGlobals ? "%@\n%@\n%@\n%@" : "%@\n%@\n%@", parameterLine.get(),
                          localLine.get(), scriptLocalLine.get(), globalLine.get());
}

void VxScriptHandler::compile(VxSyntaxFactory& factory) const
{
    for (const VxStatementPtr& statement : m_statements)
        statement->compile(factory);
}
