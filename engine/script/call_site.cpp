/*
 * Carries out a scripted call the general way, and learns at each call site whether later calls
 * may take a quicker one. The arguments are evaluated in written order into a store local to the
 * call. The calling context is then made current, and the message goes to a hook, to the script's
 * own handler or along the message path. Looking up the own handler is also the moment of
 * learning: handler, generation and argument masks are stored together and hold only while the
 * running script's handler list keeps that generation. An argument that fails ends the call before
 * anything is dispatched.
 */
#include "engine/script/call_site.h"

#include <algorithm>
#include <memory>

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/exec_errors.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/exec/handler_hooks.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/script_lists.h"
#include "engine/script/call_frame.h"
#include "engine/script/depth_guard.h"
#include "engine/script/direct_call.h"
#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "engine/script/operators/simple_test.h"
#include "engine/script/property_expression.h"
#include "engine/script/retry.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

namespace {

// The arguments of one call. The usual few live on the machine stack, and each is made when it is evaluated.
class CallArguments {
public:
    // Up to six arguments use the inline array; a seventh makes the whole store come from the
    // heap. Either way the memory starts raw. add() does not check the capacity, so it must cover
    // every argument that will be added.
    explicit CallArguments(size_t capacity)
        : m_arguments(capacity <= kInlineCount ? m_inline : std::allocator<VxArgument>().allocate(capacity)),
          m_capacity(capacity)
    {}
    ~CallArguments()
    {
        // Only the arguments actually added were constructed. If the third of five fails to
        // evaluate, three are destroyed here, since add() runs before the evaluation. The
        // capacity, not the count, tells whether the memory came from the heap, as in the
        // constructor.
        std::destroy_n(m_arguments, m_count);
        if (m_capacity > kInlineCount)
            std::allocator<VxArgument>().deallocate(m_arguments, m_capacity);
    }
    // m_arguments may point into this very object, so a copied store would refer to the inline
    // array of the original.
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;

    // The next argument, empty.
    VxArgument& add() { return *std::construct_at(m_arguments + m_count++); }
    // Refers to the store's own elements, so the store has to live until the call is finished.
    operator VxArguments() const { return {m_arguments, m_count}; }

private:
    static constexpr size_t kInlineCount = 6;

    // The union keeps the six inline arguments from being constructed with the store; add()
    // constructs each in its turn.
    union {
        VxArgument m_inline[kInlineCount];
    };
    VxArgument* m_arguments;
    size_t m_capacity;
    size_t m_count = 0;
};

// What a direct call can do with an argument: evaluate it straight into the frame, or mark it to
// be read late. A single Other sends the whole call the general way.
enum class ArgumentShape : uint8_t { Value, WholeVariable, Element, Other };

// A whole variable is read when the handler is about to run, as the general way reads it through its container; so is
// an element whose subscripts read nothing that can change. Any other expression that can stand for a container, such
// as a property, takes the general way.
ArgumentShape shapeOf(const VxParameter& parameter)
{
    const VxExpression* expression = parameter.expression();
    if (const auto* reference = dynamic_cast<const VxVariableReference*>(expression)) {
        if (reference->namesWholeVariable())
            return ArgumentShape::WholeVariable;
        return reference->namesQuietElement() ? ArgumentShape::Element : ArgumentShape::Other;
    }
    if (dynamic_cast<const VxProperty*>(expression) != nullptr || dynamic_cast<const VxDepthGuard*>(expression))
        return ArgumentShape::Other;
    // An argument left out has no expression; the casts of null give null, so it ends up here as a
    // plain value.
    return ArgumentShape::Value;
}

// Whether the arguments after `index` run no script and store nothing, so that the element that argument `index` names
// is still the same one once they are evaluated.
bool laterArgumentsLeaveElement(const VxCallSite& site, size_t index)
{
    // The cast relies on shapeOf having answered Element, which it does only for a variable
    // reference.
    const auto& element = static_cast<const VxVariableReference&>(*site.parameters[index].expression());
    for (size_t later = index + 1; later < site.parameters.size(); ++later) {
        const VxExpression* expression = site.parameters[later].expression();
        if (expression != nullptr && !expression->isIndependentOf(element))
            return false;
    }
    return true;
}

// Needs variableArguments to be complete, since an argument marked there is never taken as
// written.
void learnWrittenArguments(VxCallSite& site)
{
    for (size_t index = 0; index < site.parameters.size(); ++index) {
        VxExecValue value = VxCallFrame::writtenValueOf(site.parameters[index]);
        if (value.kind() == VxExecValueKind::None || (site.variableArguments >> index & 1) != 0)
            continue;
        // Sized at the first written argument found, and unchanged by later ones, so a site with
        // none keeps an empty vector.
        site.writtenValues.resize(site.parameters.size());
        site.writtenValues[index] = std::move(value);
        site.writtenArguments |= uint64_t{1} << index;
    }
}

// Walks from the last argument to the first, so that one flag can tell whether everything after
// the current one only reads. With plain locals x and y, the call f(x, 3, y) marks bits 0 and 2,
// giving 5. In f(x, g(), y) only bit 2 is marked, since g() might change x.
void learnLocalArguments(VxCallSite& site)
{
    bool laterOnlyRead = true;
    for (size_t index = site.parameters.size(); index-- > 0;) {
        const VxParameter& argument = site.parameters[index];
        const VxExpression* expression = argument.expression();
        const bool isLocal = expression != nullptr && expression->localSlot() != VxExpression::kNoLocalSlot;
        if (isLocal && laterOnlyRead && (site.variableArguments >> index & 1) != 0)
            site.localArguments |= uint64_t{1} << index;
        laterOnlyRead = laterOnlyRead && (expression == nullptr || isLocal || argument.simpleSum() != nullptr ||
                                          (site.writtenArguments >> index & 1) != 0);
    }
}

void learnHowToCall(VxCallSite& site, const VxScriptHandler* handler)
{
    // Everything learnt before is dropped first, so that each early return below leaves a site
    // that goes the general way: no list has generation 0.
    site.directGeneration = 0;
    site.variableArguments = 0;
    site.localArguments = 0;
    site.writtenArguments = 0;
    site.writtenValues.clear();
    site.earlyReturn = VxCallSite::EarlyReturn::None;
    constexpr size_t kMaskBits = 64;
    const size_t count = site.parameters.size();
    // The masks have one bit for each argument, so a call with 65 goes the general way.
    if (handler == nullptr || count > kMaskBits || !handler->takesArgumentsDirectly(count))
        return;
    for (size_t index = 0; index < count; ++index) {
        ArgumentShape shape = shapeOf(site.parameters[index]);
        // An element is read late, after the arguments that follow it. If one of those could make
        // it name something else, the late reading would differ from one made in turn.
        if (shape == ArgumentShape::Element && !laterArgumentsLeaveElement(site, index))
            shape = ArgumentShape::Other;
        switch (shape) {
        case ArgumentShape::Value: break;
        case ArgumentShape::WholeVariable:
        case ArgumentShape::Element: site.variableArguments |= uint64_t{1} << index; break;
        // Earlier turns of the loop may have set bits already; directGeneration is still 0.
        case ArgumentShape::Other: site.variableArguments = 0; return;
        }
    }
    // Set only once every argument has passed. The written arguments come before the local ones,
    // whose walk reads the written mask.
    site.directGeneration = site.generation;
    learnWrittenArguments(site);
    learnLocalArguments(site);
    if (handler->answersByProgram()) {
        site.earlyReturn = VxCallSite::EarlyReturn::ByProgram;
    } else if (handler->earlyReturn() != nullptr) {
        // A plain local counts as a sum, and so does a written value: reading them runs nothing.
        const auto isSum = [](const VxParameter& argument) {
            return argument.simpleSum() != nullptr ||
                   (argument.expression() != nullptr &&
                    argument.expression()->localSlot() != VxExpression::kNoLocalSlot);
        };
        // With more than six arguments this starts false and the loop below never runs, which
        // leads to OnFrame.
        bool allSums = count <= VxCallSite::kMostEarlyArguments;
        for (size_t index = 0; index < count && allSums; ++index)
            allSums = isSum(site.parameters[index]) || (site.writtenArguments >> index & 1) != 0;
        const bool onlySums = std::ranges::all_of(
            site.parameters, [](const VxParameter& argument) { return argument.simpleSum() != nullptr; });
        // The arguments decide the tests only where they give every local that they read; the frame decides them
        // else.
        const auto givesTest = [count](const VxEarlyReturn* early) {
            // Parameters take the first slots, so a slot below the count is one that an argument
            // fills. With two arguments, slots 0 and 1 are given and slot 2 is not. A call without
            // arguments gives no slot and so is decided on the frame.
            const VxSimpleTest& test = early->test;
            return test.slot() < count && (test.otherSlot() == VxSimpleTest::kWritten || test.otherSlot() < count);
        };
        const bool testsGiven =
            givesTest(handler->earlyReturn()) && std::ranges::all_of(handler->laterEarlyReturns(), givesTest);
        const bool inTurn = !handler->laterEarlyReturns().empty();
        using enum VxCallSite::EarlyReturn;
        // The order matters: one written text among sums makes the call OnWritten, and OnSums is
        // reached only when nothing was marked as written.
        if (!allSums || !testsGiven)
            site.earlyReturn = OnFrame;
        else if (site.writtenArguments != 0)
            site.earlyReturn = inTurn ? OnWrittenInTurn : OnWritten;
        else if (onlySums)
            site.earlyReturn = inTurn ? OnSumsInTurn : OnSums;
        else
            site.earlyReturn = inTurn ? OnArgumentsInTurn : OnArguments;
    }
}

// The handler of the call's name in the script that is running, or null.
VxScriptHandler* findOwnHandler(VxExecutionContext& context, VxCallSite& site)
{
    const VxScriptHandlerList* list = context.handlerList();
    // A null ownHandler is a valid answer too: it remembers that this script has no such handler,
    // which saves the search.
    if (list != nullptr && list->generation() == site.generation) [[likely]]
        return site.ownHandler;

    VxObject* owner = context.parentScriptUse() ? context.parentScriptUse()->getParentObject() : context.object();
    if (owner == nullptr)
        return nullptr;
    VxScriptHandler* handler = owner->findHandler(site.kind, site.name);
    // A fragment runs from a list of its own, whose generation says nothing about the object's script.
    if (list != nullptr && list == owner->getHandlerList()) {
        site.ownHandler = handler;
        site.generation = list->generation();
        // Called for a null handler as well, to clear what was learnt about the handler of an
        // earlier generation.
        learnHowToCall(site, handler);
    }
    return handler;
}

[[gnu::cold]] VxExecStatus recordFailure(const VxCallSite& site)
{
    const bool isFunction = site.kind == VxHandlerKind::Function;
    Vxexecerrors.addWithValue(isFunction ? VxExecErrors::FunctionCall : VxExecErrors::CommandCall, site.position.line,
                              site.position.column, site.name);
    return VxExecStatus::Error;
}

// The handler runs on the context's object even when it was found in a parent script, whose use is
// passed along with it.
VxExecStatus callDirectly(VxExecutionContext& context, const VxCallSite& site, VxScriptHandler& handler,
                          VxArguments arguments)
{
    return VxExecSettleDirectCall(context, site, handler,
                                  context.object()->execHandler(handler, arguments, context.parentScriptUse()));
}

[[gnu::noinline]] VxExecStatus sendAlongPath(VxExecutionContext& context, const VxCallSite& site, VxArguments arguments)
{
    // The front scripts come first, and a status that does not continue ends the sending there.
    VxExecStatus status = VxUtilSendToFrontScripts(site.kind, site.name, arguments);
    if (!VxExecStatusContinues(status))
        return status;

    const VxScopedValue dynamicPath(Vxdynamicpath, Vxdynamiccard.isValid());
    VxObject* object = context.object();
    const VxExecStatus handled =
        object ? object->handle(site.kind, site.name, arguments, object) : VxExecStatus::NotHandled;
    // A function hands its status back unrecorded, so that NotHandled reaches the caller. For a
    // command, an error or a Pass is recorded as a failure at this call's position, while
    // NotHandled is returned as it is.
    if (site.kind == VxHandlerKind::Function)
        return VxExecStatusCombine(status, handled);
    return VxExecStatusIsError(handled) || handled == VxExecStatus::Pass ? recordFailure(site) : handled;
}

VxExecStatus dispatch(VxExecutionContext& context, VxCallSite& site, VxArguments arguments)
{
    // A claimed name never falls back to the script's handlers: if the hook declines, the call
    // counts as not handled.
    if (site.claimedByHook) [[unlikely]] {
        VxExecStatus status;
        return VxHookCallHandler(site.name, arguments, status) ? status : VxExecStatus::NotHandled;
    }
    VxScriptHandler* handler = findOwnHandler(context, site);
    // Finding an own handler is not enough. One that is neither private nor at the end of the path
    // has to be reached by sending the message.
    if (handler != nullptr && (handler->isPrivate() || VxPathEndsAt(*handler, context)))
        return callDirectly(context, site, *handler, arguments);
    return sendAlongPath(context, site, arguments);
}

} // namespace

namespace {

[[gnu::always_inline]] inline bool evalArgument(VxExecutionContext& context, const VxParameter& parameter,
                                                VxExecError code, VxArgument& argument)
{
    VxExpression* expression = parameter.expression();
    if (expression == nullptr) {
        argument.valueSlot().setString(VxRetained(kVxEmptyString));
        return true;
    }
    // False has two meanings here: the expression stands for no container, or binding it failed.
    // Only the context's error tells them apart, so it is checked before the expression is
    // evaluated as a value.
    if (expression->evalContainer(context, argument.containerSlot()))
        return true;
    if (context.hasError()) {
        context.throwError(code);
        return false;
    }
    return VxExecEvalWithRetry(context, *expression, code, argument.valueSlot());
}

} // namespace

bool VxExecEvalArgument(VxExecutionContext& context, const VxParameter& parameter, VxExecError code,
                        VxArgument& argument)
{
    return evalArgument(context, parameter, code, argument);
}

bool VxExecEvalArguments(VxExecutionContext& context, const VxParameterList& parameters, VxExecError code,
                         VxArgumentList& arguments)
{
    arguments.reserve(arguments.size() + parameters.size());
    for (const VxParameter& parameter : parameters) {
        // The empty argument is added before it is evaluated, so after a failure the list ends
        // with the one that failed.
        if (!VxExecEvalArgument(context, parameter, code, arguments.addEmpty()))
            return false;
    }
    return true;
}

namespace {

void finishCall(VxExecutionContext& context, VxCallSite& site, VxArguments arguments)
{
    // Both of these last through the dispatch, so whatever runs there finds the caller as the
    // current context and this call's position on the execution stack.
    const VxScopedValue caller(Vxcurrentcontext, &context);
    const VxExecutionStackEntry entry(context, site.position.line, site.position.column);
    const VxExecStatus status = dispatch(context, site, arguments);
    // A Pass has done its work once the dispatch is over; left in the context, it would reach the
    // caller's own statements as their status.
    context.setStatus(status == VxExecStatus::Pass ? VxExecStatus::Normal : status);
}

} // namespace

VxExecStatus VxExecSettleFailedDirectCall(VxExecutionContext& context, const VxCallSite& site,
                                          const VxScriptHandler& handler, VxExecStatus status)
{
    // An error object that is already set stays, so the object of a failure deeper down is not
    // replaced as the calls around it fail in turn.
    if (!Vxerrorobject)
        Vxerrorobject = context.object();
    return handler.isPrivate() || site.kind == VxHandlerKind::Command ? recordFailure(site) : status;
}

// The whole variables are bound as the general way binds them, through their containers.
void VxExecCallWithFrameArguments(VxExecutionContext& context, VxCallSite& site, VxCallFrame& frame, VxExecError code)
{
    CallArguments arguments(site.parameters.size());
    uint64_t variables = site.variableArguments;
    for (uint32_t index = 0; index < site.parameters.size(); ++index, variables >>= 1) {
        VxArgument& argument = arguments.add();
        // Values already worked out are moved out of the frame, since evaluating them again could
        // repeat their effects. For f(a + 1, x) with mask 2, argument 0 comes from the frame and
        // argument 1 is bound afresh. The frame has given up those values and must not run
        // afterwards.
        if ((variables & 1) == 0)
            argument.valueSlot() = frame.takeParameter(index);
        else if (!evalArgument(context, site.parameters[index], code, argument))
            return;
    }
    finishCall(context, site, arguments);
}

void VxExecCallWithArguments(VxExecutionContext& context, VxCallSite& site, VxExecError code)
{
    CallArguments arguments(site.parameters.size());
    for (const VxParameter& parameter : site.parameters) {
        // Stops at the first failure, so later arguments are not evaluated and no handler is
        // looked up.
        if (!evalArgument(context, parameter, code, arguments.add()))
            return;
    }
    finishCall(context, site, arguments);
}
