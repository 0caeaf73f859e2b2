#include "engine/script/handler_call.h"

#include <cmath>

#include "engine/core/machine_stack.h"
#include "engine/exec/context.h"
#include "engine/exec/handler_hooks.h"
#include "engine/exec/variables/variable.h"
#include "engine/script/direct_call.h"
#include "engine/script/number_operand.h"
#include "engine/script/operators/simple_sum.h"
#include "engine/script/operators/simple_test.h"
#include "engine/script/script_reader.h"

namespace VxParseErrors {
constexpr VxParseError FunctionCallArguments{143};
constexpr VxParseError HandlerCallArguments{395};
} // namespace VxParseErrors

namespace {

// A direct call whose arguments are all sums or plain locals in hand, of a handler that begins with an early return
// (VxScriptHandler::earlyReturn), has that return's test decided on the arguments before anything is made for the
// run. A test that holds answers the call from them, and one that fails lets the handler run from its next statement
// with them. Sums run nothing, so only their answers matter; one that is no finite number leaves the call to the
// general way, whose node reports it. A local that holds anything but a number is taken as it stands, and read as a
// number only where the test reads it. The call must enter directly, and nothing may watch the statements.
class EarlyAnswer {
public:
    static constexpr size_t kMostArguments = VxCallSite::kMostEarlyArguments;

    // The caller has found none of the path flags set. With `onlySums`, every argument is a sum.
    template<bool onlySums>
    [[gnu::always_inline]] VxSimpleTest::Outcome decide(VxExecutionContext& caller, const VxCallSite& site,
                                                        const VxScriptHandler& handler)
    {
        using enum VxSimpleTest::Outcome;
        if (Vxstatementflags.any() || !VxExecEntersDirectlyPastFlags(caller, handler) || VxRecursionLimitReached())
            [[unlikely]]
            return Undecided;
        // The count is kept apart from the members until the end, so that it stays in a register.
        size_t count = 0;
        for (const VxParameter& argument : site.parameters) {
            const VxVariable* slots = caller.frameSlots();
            double number;
            if (const VxSimpleSum* sum = argument.simpleSum(); onlySums || sum != nullptr) {
                number = sum->run(slots);
                if (!std::isfinite(number)) [[unlikely]]
                    return Undecided;
            } else if (const VxExecValue& value = slots[argument.expression()->localSlot()].value(); value.isDouble())
                [[likely]] {
                number = value.asDouble();
            } else {
                // A local that holds anything but a number is taken as it stands.
                m_values[count] = &value;
                m_held |= 1u << count;
                number = kVxNoNumber;
            }
            m_numbers[count++] = number;
        }
        m_count = count;

        const VxEarlyReturn& early = *handler.earlyReturn();
        const uint32_t other = early.test.otherSlot();
        const double local = given<onlySums>(early.test.slot());
        const VxSimpleTest::Outcome outcome = other == VxSimpleTest::kWritten
                                                  ? early.test.decide(local)
                                                  : early.test.decide(local, given<onlySums>(other));
        if (outcome != True)
            return outcome;
        // A written value has no slot; a slot that no argument is given for holds its start.
        if (early.returnedSlot < m_count && !isHeld(early.returnedSlot)) [[likely]]
            Vxresult->setNumber(m_numbers[early.returnedSlot]);
        else if (early.returnedSlot < m_count)
            Vxresult->assign(VxExecValue(*m_values[early.returnedSlot]));
        else if (early.written != nullptr)
            Vxresult->assign(VxExecValue(VxRetained(early.written)));
        else
            Vxresult->assign(VxExecValue(handler.slotStart(early.returnedSlot).value));
        caller.setStatus(VxExecStatus::Normal);
        return True;
    }

    VxArgumentsInHand arguments() const { return {{m_numbers, m_count}, m_held, m_values}; }

private:
    bool isHeld(uint32_t index) const { return (m_held >> index & 1) != 0; }
    // The number of the parameter in that slot, which a local held as it stands reads as (a written number's own);
    // a slot that no argument is given for holds no number.
    template<bool onlySums>
    double given(uint32_t slot) const
    {
        if (slot >= m_count)
            return kVxNoNumber;
        return !onlySums && isHeld(slot) ? VxSimpleTest::numberIn(*m_values[slot]) : m_numbers[slot];
    }

    double m_numbers[kMostArguments];
    size_t m_count = 0;
    uint32_t m_held = 0;                         // The arguments that are locals held as they stand, by index,
    const VxExecValue* m_values[kMostArguments]; // and the caller's values that they are.
};

// Every call of a handler by name begins here, with the kind of its site, which each kind of call node knows. It goes
// straight into a handler of the running script that it has found before and that takes its arguments directly, and
// else the general way. While a front script is inserted, or another path flag is set, calls go the general way from
// the start: beginning a frame only to give it up would put both calls on the machine stack, and recursion through the
// message path would reach its limit sooner. What else could send the call along the message path is checked once the
// arguments are in the frame, which keeps the common call cheap.
//
// A site whose handler begins with an early return that the arguments decide takes its own copy (`answersEarly`, how
// it decides), which the node chooses before anything else, so that the calls of other handlers keep no registers for
// it, and those whose arguments are all sums none for locals.
template<VxHandlerKind Kind, VxCallSite::EarlyReturn answersEarly>
[[gnu::always_inline]] inline void callHandler(VxExecutionContext& context, VxCallSite& site)
{
    if (Vxscreen->checkAbortKey()) [[unlikely]]
        return context.throwError(VxExecErrors::CallAborted);
    constexpr bool isFunction = Kind == VxHandlerKind::Function;
    if (Vxexittop) [[unlikely]] {
        // While a quit unwinds, nothing more runs: a function called in the rest of the statement answers empty
        // without a statement of its own, which could write a file or send a message after the quit.
        if (Vxquit) {
            if constexpr (isFunction)
                Vxresult->clear();
            return;
        }
        // A function call ends an exit to the top.
        if constexpr (isFunction)
            Vxexittop = false;
    }

    constexpr VxExecError code = isFunction ? VxExecErrors::FunctionArgument : VxExecErrors::CommandArgument;
    if (!VxExecKnowsDirectHandler(context, site) || Vxpathflags.any()) [[unlikely]]
        return VxExecCallWithArguments(context, site, code);
    VxScriptHandler& handler = *site.ownHandler;
    if (answersEarly != VxCallSite::EarlyReturn::None && site.earlyReturn == answersEarly) {
        EarlyAnswer early;
        switch (early.decide<answersEarly == VxCallSite::EarlyReturn::OnSums>(context, site, handler)) {
        case VxSimpleTest::Outcome::True: return;
        case VxSimpleTest::Outcome::False: return handler.callPastEarlyReturn(context, site, early.arguments());
        case VxSimpleTest::Outcome::Undecided: break;
        }
    }
    handler.callDirectly(context, site, code);
}

} // namespace

VxParseStatus VxHandlerCall::parse(VxScriptReader& reader)
{
    initPosition(reader);
    m_site.position = position();
    if (!parseArguments(reader, m_site.parameters))
        return reader.fail(VxParseErrors::HandlerCallArguments);
    m_site.claimedByHook = VxHookClaimsHandler(m_site.name);
    return VxParseStatus::Normal;
}

void VxHandlerCall::exec(VxExecutionContext& context)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return execAs<OnSums>(context);
    case OnArguments: return execAs<OnArguments>(context);
    case None:
    case OnFrame: break;
    }
    execAs<None>(context);
}

template<VxCallSite::EarlyReturn answersEarly>
void VxHandlerCall::execAs(VxExecutionContext& context)
{
    callHandler<VxHandlerKind::Command, answersEarly>(context, m_site);
}

VxParseStatus VxFunctionCall::parse(VxScriptReader& reader, bool)
{
    initPosition(reader);
    m_site.position = position();
    if (!getParamList(reader, m_site.parameters))
        return reader.fail(VxParseErrors::FunctionCallArguments);
    m_site.claimedByHook = VxHookClaimsHandler(m_site.name);
    return VxParseStatus::Normal;
}

// Leaves the function's value in the result. In line, since a recursive function pays for every level.
template<VxCallSite::EarlyReturn answersEarly>
[[gnu::always_inline]] inline bool VxFunctionCall::call(VxExecutionContext& context)
{
    callHandler<VxHandlerKind::Function, answersEarly>(context, m_site);
    if (context.status() == VxExecStatus::Normal) [[likely]]
        return true;
    context.throwError(VxExecErrors::FunctionCall, m_site.name);
    return false;
}

// Each kind of site has its own copy, and the node only jumps to the one for its site, so that neither copy pays for
// the registers of the other.
void VxFunctionCall::eval(VxExecutionContext& context, VxExecValue& result)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return evalAs<OnSums>(context, result);
    case OnArguments: return evalAs<OnArguments>(context, result);
    case None:
    case OnFrame: break;
    }
    evalAs<None>(context, result);
}

double VxFunctionCall::evalNumber(VxExecutionContext& context, VxExecValue& other)
{
    using enum VxCallSite::EarlyReturn;
    switch (m_site.earlyReturn) {
    case OnSums: return evalNumberAs<OnSums>(context, other);
    case OnArguments: return evalNumberAs<OnArguments>(context, other);
    case None:
    case OnFrame: break;
    }
    return evalNumberAs<None>(context, other);
}

template<VxCallSite::EarlyReturn answersEarly>
void VxFunctionCall::evalAs(VxExecutionContext& context, VxExecValue& result)
{
    if (call<answersEarly>(context))
        result = Vxresult->value();
}

template<VxCallSite::EarlyReturn answersEarly>
double VxFunctionCall::evalNumberAs(VxExecutionContext& context, VxExecValue& other)
{
    return call<answersEarly>(context) ? VxNumberOrOther(context, Vxresult->value(), other) : kVxNoNumber;
}
