#include "engine/script/call_frame.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/exec_errors.h"
#include "engine/core/machine_stack.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/control/recursion_limit.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/control/statement_runner.h"
#include "engine/script/direct_call.h"
#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "engine/script/literal.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/operators/simple_sum.h"
#include "engine/script/operators/simple_test.h"
#include "engine/script/retry.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError HandlerStatement{241};
constexpr VxExecError HandlerArgument{242};
} // namespace VxExecErrors

namespace {

// Frames that do not fit in here any more come from the heap. Pages that are never reached cost nothing.
constexpr uint32_t kStackSlots = 32768;
alignas(VxVariable) std::byte slotStack[kStackSlots * sizeof(VxVariable)];
uint32_t usedSlots = 0;

VxVariable* allocateSlots(uint32_t count)
{
    if (count >= kStackSlots - usedSlots) [[unlikely]]
        return std::allocator<VxVariable>().allocate(count);
    return reinterpret_cast<VxVariable*>(slotStack) + std::exchange(usedSlots, usedSlots + count);
}

void freeSlots(VxVariable* slots, uint32_t count)
{
    if (reinterpret_cast<uintptr_t>(slots) - reinterpret_cast<uintptr_t>(slotStack) < sizeof slotStack) [[likely]]
        usedSlots -= count;
    else
        std::allocator<VxVariable>().deallocate(slots, count);
}

// The context is the caller's and may outlive the frame: it points at the frame only while the handler runs.
class FrameInContext {
public:
    FrameInContext(VxExecutionContext& context, VxCallFrame& frame)
        : m_context(context), m_outer(context.frame()), m_outerSlots(context.frameSlots())
    {
        context.setFrame(&frame, frame.slots());
    }
    FrameInContext(const FrameInContext&) = delete;
    FrameInContext& operator=(const FrameInContext&) = delete;
    ~FrameInContext() { m_context.setFrame(m_outer, m_outerSlots); }

private:
    VxExecutionContext& m_context;
    VxCallFrame* m_outer;
    VxVariable* m_outerSlots;
};

} // namespace

[[gnu::always_inline]] inline VxVariable& VxCallFrame::makeSlot(VxVariable* place, VxNameRef name)
{
    VxVariable* slot = std::construct_at(place);
    slot->m_name = VxAdopted(name);
    return *slot;
}

[[gnu::always_inline]] inline VxVariable& VxCallFrame::makeSlot(VxVariable* place, VxNameRef name, VxExecValue value)
{
    VxVariable& slot = makeSlot(place, name);
    slot.m_value = std::move(value);
    return slot;
}

[[gnu::always_inline]] inline void VxCallFrame::makeSlot(VxVariable* place, const VxSlotStart& start)
{
    VxVariable* slot = std::construct_at(place, nullptr, start.value, start.neverAssigned);
    slot->m_name = VxAdopted(start.name);
}

[[gnu::always_inline]] inline void VxCallFrame::makeLocal(VxVariable* place, const VxLocalDeclaration& local)
{
    VxVariable* slot = std::construct_at(place, nullptr, local.start, local.neverAssigned);
    slot->m_name = VxAdopted(local.name.get());
}

[[gnu::always_inline]] inline VxCallFrame::VxCallFrame(VxExecutionContext& context, VxScriptHandler& handler,
                                                       VxArguments arguments)
    : m_handler(handler), m_argumentCount(static_cast<uint32_t>(arguments.size()))
{
    // A message whose arguments are all values for parameters, as most are, takes the slots that the handler keeps
    // made for its calls.
    if (handler.takesArgumentsDirectly(arguments.size())) [[likely]] {
        m_boundArguments = arguments.data();
        m_slotCount = handler.m_slotCount;
        m_isBound = true;
        takeDirectSlots();
        // Each parameter's slot holds its empty start, so nothing is given back.
        for (uint32_t index = 0; index < m_argumentCount; ++index)
            std::construct_at(&m_slots[index].m_value, arguments[index].getBoundExecValue(context));
        return;
    }
    // A property handler that names no key binds from the argument after it, though the key counts as passed.
    if (handler.m_skipsKeyArgument && !arguments.empty())
        arguments = arguments.subspan(1);
    m_boundArguments = arguments.data();
    const auto parameterCount = static_cast<uint32_t>(handler.m_parameters.size());
    const auto givenCount = static_cast<uint32_t>(arguments.size());
    m_slotCount = std::max(parameterCount, m_argumentCount) + static_cast<uint32_t>(handler.m_locals.size());
    m_slots = allocateSlots(m_slotCount);
    bool bound = givenCount >= handler.m_requiredArguments;

    VxVariable* slot = m_slots;
    const VxArgument* argument = arguments.data();
    for (const auto& parameter : handler.m_parameters) {
        const bool given = argument < arguments.data() + givenCount;
        if (given && !parameter.byReference && bound)
            makeSlot(slot++, parameter.name.get(), argument->getBoundExecValue(context));
        else
            makeSlot(slot++, parameter.name.get());
        if (given && parameter.byReference && !argument->isBound())
            bound = false;
        argument += given;
    }
    for (const VxLocalDeclaration& local : handler.m_locals)
        makeLocal(slot++, local);
    // Arguments beyond the parameters have slots without a name.
    for (; argument < arguments.data() + givenCount && bound; ++argument)
        makeSlot(slot++, nullptr, argument->getBoundExecValue(context));
    std::uninitialized_default_construct(slot, m_slots + m_slotCount);
    m_isBound = bound;
}

namespace {

[[gnu::always_inline]] inline bool evalDirectArgument(VxExecutionContext& caller, const VxParameter& argument,
                                                      VxExecError code, VxExecValue& value)
{
    VxExpression* expression = argument.expression();
    if (expression == nullptr) {
        value.setString(VxRetained(kVxEmptyString));
        return true;
    }
    return VxExecEvalWithRetry(caller, *expression, code, value);
}

// A direct call whose arguments are all sums, plain locals or written values in hand, of a handler that begins with
// an early return (VxScriptHandler::earlyReturn), has that return's test decided on the arguments before anything is
// made for the run. A test that holds answers the call from them, and one that fails lets the handler run from its
// next statement with them. Sums run nothing, so only their answers matter; one that is no finite number leaves the
// call to the general way, whose node reports it. A local that holds anything but a number is taken as it stands, and
// so is a written value, as the frame would take it; each is read as a number only where the test reads it. The call
// must enter directly, and nothing may watch the statements.
class EarlyAnswer {
public:
    static constexpr size_t kMostArguments = VxCallSite::kMostEarlyArguments;

    // The caller has found none of the path flags set. With `onlySums`, every argument is a sum; without
    // `withWritten`, none is a written value.
    template<bool onlySums, bool withWritten>
    [[gnu::always_inline]] VxSimpleTest::Outcome decide(VxExecutionContext& caller, const VxCallSite& site,
                                                        const VxScriptHandler& handler)
    {
        using enum VxSimpleTest::Outcome;
        if (Vxstatementflags.any() || !VxExecEntersDirectlyPastFlags(caller, handler) || VxRecursionLimitReached())
            [[unlikely]]
            return Undecided;
        // The count and the held arguments are kept apart from the members until the end, so that they stay in
        // registers; so are the caller's slots, which nothing here changes.
        size_t count = 0;
        uint32_t held = 0;
        const VxVariable* const slots = caller.frameSlots();
        for (const VxParameter& argument : site.parameters) {
            double number;
            if (const VxSimpleSum* sum = argument.simpleSum(); onlySums || sum != nullptr) {
                number = sum->run(slots);
                if (!std::isfinite(number)) [[unlikely]]
                    return Undecided;
            } else if (withWritten && (site.writtenArguments >> count & 1) != 0) {
                m_values[count] = &site.writtenValues[count];
                held |= 1u << count;
                number = kVxNoNumber;
            } else if (const VxExecValue& value = slots[argument.expression()->localSlot()].value(); value.isDouble())
                [[likely]] {
                number = value.asDouble();
            } else {
                // A local that holds anything but a number is taken as it stands.
                m_values[count] = &value;
                held |= 1u << count;
                number = kVxNoNumber;
            }
            m_numbers[count++] = number;
        }
        m_count = count;
        m_held = held;

        // The site has made sure that the arguments give every local that the test reads.
        const VxEarlyReturn& early = *handler.earlyReturn();
        const uint32_t other = early.test.otherSlot();
        const double local = given<onlySums>(early.test.slot());
        const VxSimpleTest::Outcome outcome = other == VxSimpleTest::kWritten
                                                  ? early.test.decide(local)
                                                  : early.test.decide(local, given<onlySums>(other));
        if (outcome != True)
            return outcome;
        // A written value has no slot; a slot that no argument is given for holds its start.
        if (const uint32_t returned = early.returnedSlot; returned < count && (onlySums || !isHeld(returned)))
            [[likely]]
            Vxresult->setNumber(m_numbers[returned]);
        else if (returned < count)
            Vxresult->assign(VxExecValue(*m_values[returned]));
        else if (early.written != nullptr)
            Vxresult->assign(VxExecValue(VxRetained(early.written)));
        else
            Vxresult->assign(VxExecValue(handler.slotStart(returned).value));
        caller.setStatus(VxExecStatus::Normal);
        return True;
    }

    // The tests of the early returns after the first, which has failed, in turn: each that fails passes the handler
    // on to the next statement, as the first did.
    template<bool onlySums>
    VxSimpleTest::Outcome decideLater(VxExecutionContext& caller, const VxScriptHandler& handler)
    {
        using enum VxSimpleTest::Outcome;
        for (const VxEarlyReturn* early : handler.laterEarlyReturns()) {
            const uint32_t other = early->test.otherSlot();
            const double local = given<onlySums>(early->test.slot());
            const VxSimpleTest::Outcome outcome = other == VxSimpleTest::kWritten
                                                      ? early->test.decide(local)
                                                      : early->test.decide(local, given<onlySums>(other));
            if (outcome == True)
                return answer(caller, handler, *early);
            if (outcome == Undecided)
                return Undecided;
        }
        return False;
    }

    VxArgumentsInHand arguments() const { return {{m_numbers, m_count}, m_held, m_values}; }

private:
    bool isHeld(uint32_t index) const { return (m_held >> index & 1) != 0; }
    // Leaves what a later early return returns as the result, as decide does for the first.
    VxSimpleTest::Outcome answer(VxExecutionContext& caller, const VxScriptHandler& handler,
                                 const VxEarlyReturn& early) const
    {
        if (const uint32_t returned = early.returnedSlot; returned < m_count && !isHeld(returned))
            Vxresult->setNumber(m_numbers[returned]);
        else if (returned < m_count)
            Vxresult->assign(VxExecValue(*m_values[returned]));
        else if (early.written != nullptr)
            Vxresult->assign(VxExecValue(VxRetained(early.written)));
        else
            Vxresult->assign(VxExecValue(handler.slotStart(returned).value));
        caller.setStatus(VxExecStatus::Normal);
        return VxSimpleTest::Outcome::True;
    }
    // The number of the parameter in that slot, which is given an argument: a local held as it stands reads as a
    // written number's own.
    template<bool onlySums>
    [[gnu::always_inline]] double given(uint32_t slot) const
    {
        return !onlySums && isHeld(slot) ? VxSimpleTest::numberIn(*m_values[slot]) : m_numbers[slot];
    }

    double m_numbers[kMostArguments];
    size_t m_count = 0;
    uint32_t m_held = 0;                         // The arguments that are locals held as they stand, by index,
    const VxExecValue* m_values[kMostArguments]; // and the caller's values that they are.
};

// Kept out of line, so that the function that decides early has none of the general call in it.
[[gnu::noinline]] void callUndecided(VxScriptHandler& handler, VxExecutionContext& caller, VxCallSite& site,
                                     VxExecError code)
{
    handler.callDirectly(caller, site, code);
}

} // namespace

[[gnu::always_inline]] inline void VxCallFrame::takeDirectSlots()
{
    if (VxVariable* pooled = enterPool(m_handler); pooled != nullptr) [[likely]] {
        m_slots = pooled;
        m_isPooled = true;
    } else {
        m_slots = allocateSlots(m_slotCount);
        makeSlots(m_slots, m_handler.m_slotStarts);
    }
}

[[gnu::always_inline]] inline VxCallFrame::VxCallFrame(VxExecutionContext& caller, VxScriptHandler& handler,
                                                       const VxCallSite& site, VxExecError code)
    : m_handler(handler),
      m_slotCount(handler.m_slotCount),
      m_argumentCount(static_cast<uint32_t>(site.parameters.size())),
      m_boundArguments(nullptr)
{
    takeDirectSlots();
    m_isBound = evalDirectArguments(caller, site, code);
}

[[gnu::always_inline]] inline VxCallFrame::VxCallFrame(VxScriptHandler& handler, const VxArgumentsInHand& arguments)
    : m_handler(handler),
      m_slotCount(handler.m_slotCount),
      m_argumentCount(static_cast<uint32_t>(arguments.numbers.size())),
      m_isBound(true),
      m_boundArguments(nullptr)
{
    takeDirectSlots();
    // Each parameter's slot holds its start, which is empty and holds no value, so nothing is given back. A value
    // held as it stands is written once, in its turn, rather than over the number that stands in for it.
    if (arguments.held == 0) [[likely]] {
        for (uint32_t index = 0; index < m_argumentCount; ++index)
            std::construct_at(&m_slots[index].m_value, arguments.numbers[index]);
        return;
    }
    for (uint32_t index = 0, held = arguments.held; index < m_argumentCount; ++index, held >>= 1) {
        if ((held & 1) != 0)
            std::construct_at(&m_slots[index].m_value, *arguments.values[index]);
        else
            std::construct_at(&m_slots[index].m_value, arguments.numbers[index]);
    }
}

// A written argument is copied from the site, which made its value once. The calls that write none keep their own copy
// of the walk, free of the written ones' registers.
[[gnu::always_inline]] inline bool VxCallFrame::evalDirectArguments(VxExecutionContext& caller, const VxCallSite& site,
                                                                    VxExecError code)
{
    if (site.writtenArguments == 0) [[likely]]
        return evalArguments<false>(caller, site, code);
    return evalArguments<true>(caller, site, code);
}

template<bool hasWritten>
[[gnu::always_inline]] inline bool VxCallFrame::evalArguments(VxExecutionContext& caller, const VxCallSite& site,
                                                              VxExecError code)
{
    VxVariable* slot = m_slots;
    uint64_t variables = site.variableArguments;
    uint64_t locals = site.localArguments;
    uint64_t written = site.writtenArguments;
    const VxExecValue* writtenValue = site.writtenValues.data();
    for (const VxParameter& argument : site.parameters) {
        const VxSimpleSum* sum = argument.simpleSum();
        // The parameter's slot holds its empty start, so a number or a written value goes in without a look at it.
        if (const double number = sum ? sum->run(caller.frameSlots()) : kVxNoNumber; std::isfinite(number))
            std::construct_at(&slot->m_value, number);
        else if (hasWritten && (written & 1) != 0)
            std::construct_at(&slot->m_value, *writtenValue);
        else if ((variables & 1) == 0) {
            if (!evalDirectArgument(caller, argument, code, slot->m_value)) [[unlikely]]
                return false;
        } else if ((locals & 1) != 0) {
            std::construct_at(&slot->m_value, caller.frameSlots()[argument.expression()->localSlot()].value());
        }
        variables >>= 1;
        locals >>= 1;
        if constexpr (hasWritten) {
            written >>= 1;
            ++writtenValue;
        }
        ++slot;
    }
    return true;
}

VxExecValue VxCallFrame::writtenValueOf(const VxParameter& argument)
{
    const auto* literal = dynamic_cast<const VxLiteral*>(argument.expression());
    VxExecValue value;
    if (literal != nullptr && argument.simpleSum() == nullptr)
        value.setValueRef(literal->value());
    return value;
}

bool VxCallFrame::bindVariables(VxExecutionContext& caller, const VxParameterList& arguments, uint64_t variables,
                                VxExecError code) const
{
    for (uint32_t index = 0; variables != 0; ++index, variables >>= 1) {
        if ((variables & 1) == 0)
            continue;
        // Only references to variables are marked; a plain local of the caller is read from its slot, as its node
        // would read it, without the call into the node.
        // The parameter's slot still holds its empty start.
        auto& reference = static_cast<VxVariableReference&>(*arguments[index].expression());
        if (reference.isPlainLocal()) [[likely]] {
            std::construct_at(&m_slots[index].m_value, caller.frameSlots()[reference.slot()].value());
        } else {
            VxExecValue value;
            reference.eval(caller, value);
            if (caller.hasError()) [[unlikely]] {
                caller.throwError(code);
                return false;
            }
            std::construct_at(&m_slots[index].m_value, std::move(value));
        }
    }
    return true;
}

[[gnu::always_inline]] inline VxCallFrame::~VxCallFrame()
{
    if (m_isPooled) [[likely]] {
        leavePool();
    } else {
        endSlots(m_slots, m_slotCount);
        freeSlots(m_slots, m_slotCount);
    }
}

void VxCallFrame::abandonValues() const
{
    if (!VxValuesMayBeAbandoned())
        return;
    for (VxVariable *slot = m_slots, *end = m_slots + m_slotCount; slot != end; ++slot)
        slot->abandonValue();
}

void VxCallFrame::makeSlots(VxVariable* slots, std::span<const VxSlotStart> starts)
{
    for (const VxSlotStart& start : starts)
        makeSlot(slots++, start);
}

void VxCallFrame::endSlots(VxVariable* slots, uint32_t count)
{
    for (VxVariable *slot = slots, *end = slots + count; slot != end; ++slot) {
        (void)slot->m_name.take();
        std::destroy_at(slot);
    }
}

[[gnu::always_inline]] inline VxVariable* VxCallFrame::enterPool(VxScriptHandler& handler)
{
    VxSlotPool& pool = handler.m_slotPool;
    if (pool.m_inUse < pool.m_kept && pool.m_slotCount == handler.m_slotCount) [[likely]]
        return pool.m_depths[pool.m_inUse++];
    return growPool(pool, handler.m_slotStarts);
}

// The pool keeps slots of one count: should the handler ever have more, its calls take slots from the stack.
VxVariable* VxCallFrame::growPool(VxSlotPool& pool, std::span<const VxSlotStart> starts)
{
    const bool keepsCount = pool.m_depths.empty() || pool.m_slotCount == starts.size();
    const size_t keptDepths =
        std::max<size_t>(VxSlotPool::kKeptSlots / std::max<size_t>(starts.size(), 1), VxSlotPool::kLeastKeptDepths);
    if (pool.m_inUse != pool.m_depths.size() || pool.m_inUse >= keptDepths || !keepsCount)
        return nullptr;
    pool.m_slotCount = static_cast<uint32_t>(starts.size());
    VxVariable* slots = std::allocator<VxVariable>().allocate(std::max<size_t>(starts.size(), 1));
    makeSlots(slots, starts);
    pool.m_depths.push_back(slots);
    pool.m_kept = static_cast<uint32_t>(pool.m_depths.size());
    return pool.m_depths[pool.m_inUse++];
}

// A parameter starts empty and is never marked as unassigned, so it is only emptied. A local that still holds its
// start, as one that the call never set does, is left as it is.
[[gnu::always_inline]] inline void VxCallFrame::leavePool() const
{
    // All is read before the first value is given back, which may run anything.
    const uint32_t parameters = m_handler.m_parameterCount;
    VxSlotPool& pool = m_handler.m_slotPool;
    VxVariable* slot = m_slots;
    VxVariable* const locals = slot + parameters;
    VxVariable* const end = slot + m_slotCount;
    const VxSlotStart* start = m_handler.m_slotStarts.data() + parameters;
    for (; slot != locals; ++slot)
        slot->m_value.clear();
    for (; slot != end; ++slot, ++start) {
        const VxExecValue& value = slot->m_value;
        if (value.kind() != start->value.kind() || value.asValue() != start->value.asValue()) [[unlikely]]
            slot->m_value = start->value;
        slot->m_flags = start->neverAssigned ? VxVariable::kNeverAssigned : 0;
    }
    --pool.m_inUse;
}

VxSlotPool::~VxSlotPool()
{
    for (VxVariable* slots : m_depths) {
        VxCallFrame::endSlots(slots, m_slotCount);
        std::allocator<VxVariable>().deallocate(slots, std::max<size_t>(m_slotCount, 1));
    }
}

VxVariable& VxCallFrame::parameterSlot(uint32_t index) const
{
    return m_slots[index < m_handler.m_parameters.size() ? index : index + m_handler.m_locals.size()];
}

bool VxCallFrame::isByReference(uint32_t index) const
{
    return index < m_handler.m_parameters.size() && m_handler.m_parameters[index].byReference;
}

void VxCallFrame::announceParameters(VxExecutionContext& context) const
{
    for (uint32_t index = 0; index < m_argumentCount && index < m_handler.m_parameters.size(); ++index) {
        if (!isByReference(index))
            m_slots[index].synchronize(context);
    }
}

VxExecValue VxCallFrame::getArgument(VxExecutionContext& context, uint32_t number) const
{
    if (number == 0)
        return VxExecValue(VxRetained(m_handler.name()));
    if (number > m_slotCount - m_handler.m_locals.size())
        return VxExecValue(VxRetained(kVxEmptyString));
    const uint32_t index = number - 1;
    return isByReference(index) ? referencedContainer(index).evalExecValue(context) : parameterSlot(index).value();
}

VxCallFrame::Additions& VxCallFrame::ensureAdditions()
{
    if (!m_additions)
        m_additions = std::make_unique<Additions>();
    return *m_additions;
}

VxCallFrame::LoopHeadText& VxCallFrame::addLoopHeads(uint32_t place)
{
    Additions& additions = ensureAdditions();
    const uint32_t count = std::max({additions.loopHeadCount, m_handler.loopHeadCount(), place + 1});
    auto heads = std::make_unique<LoopHeadText[]>(count);
    std::move(additions.loopHeads.get(), additions.loopHeads.get() + additions.loopHeadCount, heads.get());
    additions.loopHeads = std::move(heads);
    additions.loopHeadCount = count;
    return additions.loopHeads[place];
}

// Running a handler. It is all one function, since a recursive script pays for every level of the machine stack.

[[gnu::always_inline]] inline VxExecStatus VxScriptHandler::run(VxExecutionContext& context, VxArguments arguments)
{
    VxCallFrame frame(context, *this, arguments);
    if (!frame.isBound()) [[unlikely]] {
        Vxexecerrors.addWithValue(VxExecErrors::HandlerArgument, m_firstLine - 1, 1, m_name);
        return VxExecStatus::Error;
    }
    const VxExecStatus status = runFrame(context, frame);
    if (Vxexittop && Vxquit) [[unlikely]]
        frame.abandonValues();
    return status;
}

[[gnu::always_inline]] inline VxExecStatus VxScriptHandler::runFrame(VxExecutionContext& context, VxCallFrame& frame)
{
    const VxScopedValue innermost(m_currentFrame, &frame);
    const FrameInContext inContext(context, frame);
    if (Vxhaswatchedvariables) [[unlikely]]
        frame.announceParameters(context);
    Vxresult->clear();

    // The debugger's flags are among the statement flags, so one test tells that nothing watches the statements; and
    // the caller has checked the recursion limit at this depth, which keeps the machine stack's floor out of reach.
    VxExecStatus status;
    if (Vxstatementflags.any()) [[unlikely]] {
        if (VxDebuggerIsActive() && !m_statements.empty()) {
            VxDebuggerTraceHook(context, m_firstLine, 0);
            if (Vxexittop)
                return VxExecStatus::Normal;
        }
        status = runStatements(context);
    } else {
        const auto [ended, last] = VxRunStatementsUnattended(m_statements, context, VxExecErrors::HandlerStatement);
        status = statusOfRun(ended, last);
    }
    if (VxDebuggerIsActive() && !Vxexittop) [[unlikely]]
        VxDebuggerTraceHook(context, m_endLine, 0);
    return status;
}

[[gnu::flatten]] VxExecStatus VxScriptHandler::exec(VxExecutionContext& context, VxArguments arguments)
{
    return run(context, arguments);
}

namespace {

// Tracing begins at a handler of the stack being debugged, and ends with it.
[[gnu::cold, gnu::noinline]] VxExecStatus execTraced(VxScriptHandler& handler, VxExecutionContext& context,
                                                     VxArguments arguments)
{
    const bool wasTracing = Vxtrace;
    if (Vxtracestack == context.object()->getStack())
        Vxtrace = true;
    const VxExecStatus status = handler.exec(context, arguments);
    if (Vxtrace && !wasTracing) {
        VxDebuggerTraceDone(context);
        Vxtrace = false;
    }
    return status;
}

[[gnu::cold, gnu::noinline]] void nameFailedObject(const VxObject& object)
{
    Vxexecerrors.addWithValue(VxExecErrors::InObject, 0, 0, object.getLongId());
}

} // namespace

[[gnu::flatten]] VxExecStatus VxScriptHandler::runFor(VxObject& object, VxArguments arguments, VxParentScriptUse* use)
{
    if (!VxEnsureRecursionAllowed(&object))
        return VxExecStatus::Error;
    const VxRunningHandlerScope running(object);
    if (Vxmessagemessages) [[unlikely]]
        object.sendMessageTrace(m_kind, m_name, true);

    VxExecutionContext context(&object, &m_list, this, use);
    const VxExecStatus status =
        Vxtracereturn && Vxtracestack ? execTraced(*this, context, arguments) : run(context, arguments);
    if (status == VxExecStatus::Error) [[unlikely]]
        nameFailedObject(*m_list.object());
    return status;
}

// The caller has made sure that the script's own handler is all that the call asks for. A site that decides an early
// return on the frame takes a copy of its own, so that other calls begin at the first statement without a test.
[[gnu::flatten]] void VxScriptHandler::callDirectly(VxExecutionContext& caller, VxCallSite& site, VxExecError code)
{
    if (site.earlyReturn == VxCallSite::EarlyReturn::OnFrame) [[unlikely]]
        return callTestingFrame(caller, site, code);
    enterDirectly<false>(caller, site, code);
}

[[gnu::flatten]] void VxScriptHandler::callTestingFrame(VxExecutionContext& caller, VxCallSite& site, VxExecError code)
{
    enterDirectly<true>(caller, site, code);
}

[[gnu::flatten]] void VxScriptHandler::callByProgram(VxExecutionContext& caller, VxCallSite& site, VxExecError code)
{
    if (m_earlyReturn != nullptr)
        return enterDirectly<true, true>(caller, site, code);
    enterDirectly<false, true>(caller, site, code);
}

template<bool testsFrame, bool byProgram>
[[gnu::always_inline]] inline void VxScriptHandler::enterDirectly(VxExecutionContext& caller, VxCallSite& site,
                                                                  VxExecError code)
{
    VxCallFrame frame(caller, *this, site, code);
    if (!frame.isBound()) [[unlikely]]
        return;
    if (!VxExecEntersDirectly(caller, *this)) [[unlikely]]
        return VxExecCallWithFrameArguments(caller, site, frame, code);
    if (const uint64_t late = site.variableArguments & ~site.localArguments;
        late != 0 && !frame.bindVariables(caller, site.parameters, late, code)) [[unlikely]]
        return;

    // While nothing watches the statements, the first statements that return a local when a test holds are decided
    // on the frame in turn before anything else is made for the run: each either answers the call at once, or would
    // do nothing and is passed over. One that cannot be decided has the run begin at the first statement, where those
    // before it would do nothing again.
    VxStatementSpan statements = m_statements;
    if (testsFrame && !Vxstatementflags.any() && !VxRecursionLimitReached()) {
        VxSimpleTest::Outcome outcome = m_earlyReturn->test.run(frame.slots());
        const VxEarlyReturn* early = m_earlyReturn;
        if (outcome == VxSimpleTest::Outcome::False && !m_laterEarlyReturns.empty()) [[unlikely]] {
            for (auto later = m_laterEarlyReturns.begin();
                 outcome == VxSimpleTest::Outcome::False && later != m_laterEarlyReturns.end(); ++later) {
                early = *later;
                outcome = early->test.run(frame.slots());
            }
        }
        if (outcome == VxSimpleTest::Outcome::True) {
            Vxresult->assign(early->returnedFrom(frame.slots()));
            return caller.setStatus(VxExecStatus::Normal);
        }
        if (outcome == VxSimpleTest::Outcome::False)
            statements = m_pastEarlyReturn;
    }
    // A run that would only work out its value from the frame needs no context of its own while nothing can see it
    // run: no debugger or watch, and no recursion limit that it would report.
    if (byProgram && statements.data() == m_answeredFrom && !Vxstatementflags.any() && !Vxhaswatchedvariables &&
        !VxRecursionLimitReached() && answerByProgram(frame))
        return caller.setStatus(VxExecStatus::Normal);
    runDirectly<false>(caller, site, frame, statements);
}

// The early return is decided on the arguments, which the frame then takes if the run is to begin past it. Both are
// in one function, so that a level of recursion costs one frame of the machine stack.
template<bool onlySums, bool inTurn, bool withWritten>
[[gnu::flatten]] void VxScriptHandler::callAnsweringEarly(VxExecutionContext& caller, VxCallSite& site,
                                                          VxExecError code)
{
    decideEarlyAndRun<onlySums, inTurn, withWritten>(caller, site, code);
}

template<VxCallAnswer answer, bool onlySums>
[[gnu::flatten]] double VxScriptHandler::answerEarly(VxExecutionContext& context, VxCallSite& site, VxExecValue* out)
{
    constexpr VxHandlerKind kind = answer == VxCallAnswer::Command ? VxHandlerKind::Command : VxHandlerKind::Function;
    constexpr VxExecError code =
        kind == VxHandlerKind::Function ? VxExecErrors::FunctionArgument : VxExecErrors::CommandArgument;
    constexpr VxCallSite::EarlyReturn early =
        onlySums ? VxCallSite::EarlyReturn::OnSums : VxCallSite::EarlyReturn::OnArguments;
    switch (VxExecStartCall<kind>(context, site)) {
    case VxCallStart::Ended: break;
    case VxCallStart::General: VxExecCallWithArguments(context, site, code); break;
    case VxCallStart::Known:
        if (site.earlyReturn == early) [[likely]]
            site.ownHandler->decideEarlyAndRun<onlySums, false, false>(context, site, code);
        else
            callUndecided(*site.ownHandler, context, site, code);
        break;
    }
    return VxExecAnswerCall<answer>(context, site, out);
}

template<VxCallAnswer answer>
[[gnu::flatten]] double VxScriptHandler::answerDirectly(VxExecutionContext& context, VxCallSite& site, VxExecValue* out)
{
    constexpr VxHandlerKind kind = answer == VxCallAnswer::Command ? VxHandlerKind::Command : VxHandlerKind::Function;
    constexpr VxExecError code =
        kind == VxHandlerKind::Function ? VxExecErrors::FunctionArgument : VxExecErrors::CommandArgument;
    switch (VxExecStartCall<kind>(context, site)) {
    case VxCallStart::Ended: break;
    case VxCallStart::General: VxExecCallWithArguments(context, site, code); break;
    case VxCallStart::Known:
        if (VxScriptHandler& handler = *site.ownHandler; site.earlyReturn == VxCallSite::EarlyReturn::OnFrame)
            [[unlikely]]
            handler.callTestingFrame(context, site, code);
        else
            handler.enterDirectly<false>(context, site, code);
        break;
    }
    return VxExecAnswerCall<answer>(context, site, out);
}

template<bool onlySums, bool inTurn, bool withWritten>
[[gnu::always_inline]] inline void VxScriptHandler::decideEarlyAndRun(VxExecutionContext& caller, VxCallSite& site,
                                                                      VxExecError code)
{
    EarlyAnswer early;
    VxSimpleTest::Outcome outcome = early.decide<onlySums, withWritten>(caller, site, *this);
    if (inTurn && outcome == VxSimpleTest::Outcome::False)
        outcome = early.decideLater<onlySums>(caller, *this);
    switch (outcome) {
    case VxSimpleTest::Outcome::True: return;
    case VxSimpleTest::Outcome::False: {
        VxCallFrame frame(*this, early.arguments());
        return runDirectly<true>(caller, site, frame, m_pastEarlyReturn);
    }
    case VxSimpleTest::Outcome::Undecided: break;
    }
    callUndecided(*this, caller, site, code);
}

// With `decided`, the caller has found the recursion limit out of reach, nothing watching the statements and no path
// flag set, and nothing has run since.
template<bool decided>
[[gnu::always_inline]] inline void VxScriptHandler::runDirectly(VxExecutionContext& caller, const VxCallSite& site,
                                                                VxCallFrame& frame, VxStatementSpan statements)
{
    const VxScopedValue innermostCaller(Vxcurrentcontext, &caller);
    const VxExecutionStackEntry entry(caller, site.position.line, site.position.column);
    // The caller runs a handler of the same object, whose count of running handlers and pin cover this run too.
    VxObject& object = *caller.object();
    VxExecStatus status = VxExecStatus::Error;
    if (decided || VxEnsureRecursionAllowed(&object)) [[likely]] {
        // The context is made for this run and ends with it, so it keeps the frame to the end.
        VxExecutionContext context(&object, &m_list, this);
        context.setFrame(&frame, frame.slots());
        const VxScopedValue innermost(m_currentFrame, &frame);
        if (!decided && Vxhaswatchedvariables) [[unlikely]]
            frame.announceParameters(context);
        Vxresult->clear();
        if (!decided && Vxstatementflags.any()) [[unlikely]] {
            status = runWithHooks(context);
        } else {
            // The recursion limit, just checked at this depth, keeps the machine stack's floor out of reach.
            const auto [ended, last] = VxRunStatementsUnattended(statements, context, VxExecErrors::HandlerStatement);
            if ((ended == VxExecStatus::Return || ended == VxExecStatus::Normal) && !Vxstatementflags.any()) [[likely]]
                return caller.setStatus(VxExecStatus::Normal);
            status = finishRun(context, ended, last);
        }
        if (Vxexittop && Vxquit) [[unlikely]]
            frame.abandonValues();
    }
    status = VxExecSettleDirectCall(caller, site, *this, status);
    caller.setStatus(status == VxExecStatus::Pass ? VxExecStatus::Normal : status);
}

bool VxScriptHandler::answerByProgram(const VxCallFrame& frame) const
{
    double answer;
    if (!VxRunNumberProgram(*m_answer, frame.slots(), answer))
        return false;
    if (m_answer->kind == VxNumberKind::Number) {
        Vxresult->setNumber(answer);
    } else {
        VxExecValue truth;
        truth.setBool(answer != 0);
        Vxresult->assign(std::move(truth));
    }
    return true;
}

VxExecStatus VxScriptHandler::runWithHooks(VxExecutionContext& context)
{
    if (VxDebuggerIsActive() && !m_statements.empty()) {
        VxDebuggerTraceHook(context, m_firstLine, 0);
        if (Vxexittop)
            return VxExecStatus::Normal;
    }
    const auto [status, last] = VxRunStatements(m_statements, context, VxExecErrors::HandlerStatement);
    return finishRun(context, status, last);
}

VxExecStatus VxScriptHandler::finishRun(VxExecutionContext& context, VxExecStatus status, const VxStatement* last)
{
    status = statusOfRun(status, last);
    if (VxDebuggerIsActive() && !Vxexittop)
        VxDebuggerTraceHook(context, m_endLine, 0);
    if (status == VxExecStatus::Error)
        nameFailedObject(*m_list.object());
    return status;
}

VxExecStatus VxScriptHandler::runStatements(VxExecutionContext& context)
{
    const auto [status, last] = VxRunStatements(m_statements, context, VxExecErrors::HandlerStatement);
    return statusOfRun(status, last);
}

VxExecStatus VxScriptHandler::statusOfRun(VxExecStatus status, const VxStatement* last) const
{
    switch (status) {
    case VxExecStatus::Normal:
    case VxExecStatus::Return:
    case VxExecStatus::ExitHandler:
    case VxExecStatus::ExitSwitch: return VxExecStatus::Normal;

    case VxExecStatus::Error:
    case VxExecStatus::NextRepeat:
    case VxExecStatus::ExitRepeat:
        Vxexecerrors.addWithValue(VxExecErrors::HandlerStatement, last->line(), last->column(), m_name);
        return Vxexittop ? VxExecStatus::Normal : VxExecStatus::Error;

    case VxExecStatus::Pass: Vxmessagepassed = true; return status;
    default: return status;
    }
}

template void VxScriptHandler::callAnsweringEarly<false, true, false>(VxExecutionContext&, VxCallSite&, VxExecError);
template void VxScriptHandler::callAnsweringEarly<true, true, false>(VxExecutionContext&, VxCallSite&, VxExecError);
template void VxScriptHandler::callAnsweringEarly<false, false, true>(VxExecutionContext&, VxCallSite&, VxExecError);
template void VxScriptHandler::callAnsweringEarly<false, true, true>(VxExecutionContext&, VxCallSite&, VxExecError);
template double VxScriptHandler::answerEarly<VxCallAnswer::Command, false>(VxExecutionContext&, VxCallSite&,
                                                                           VxExecValue*);
template double VxScriptHandler::answerEarly<VxCallAnswer::Command, true>(VxExecutionContext&, VxCallSite&,
                                                                          VxExecValue*);
template double VxScriptHandler::answerEarly<VxCallAnswer::Value, false>(VxExecutionContext&, VxCallSite&,
                                                                         VxExecValue*);
template double VxScriptHandler::answerEarly<VxCallAnswer::Value, true>(VxExecutionContext&, VxCallSite&, VxExecValue*);
template double VxScriptHandler::answerEarly<VxCallAnswer::Number, false>(VxExecutionContext&, VxCallSite&,
                                                                          VxExecValue*);
template double VxScriptHandler::answerEarly<VxCallAnswer::Number, true>(VxExecutionContext&, VxCallSite&,
                                                                         VxExecValue*);
template double VxScriptHandler::answerEarly<VxCallAnswer::Return, false>(VxExecutionContext&, VxCallSite&,
                                                                          VxExecValue*);
template double VxScriptHandler::answerEarly<VxCallAnswer::Return, true>(VxExecutionContext&, VxCallSite&,
                                                                         VxExecValue*);
template double VxScriptHandler::answerDirectly<VxCallAnswer::Command>(VxExecutionContext&, VxCallSite&, VxExecValue*);
template double VxScriptHandler::answerDirectly<VxCallAnswer::Value>(VxExecutionContext&, VxCallSite&, VxExecValue*);
template double VxScriptHandler::answerDirectly<VxCallAnswer::Number>(VxExecutionContext&, VxCallSite&, VxExecValue*);
template double VxScriptHandler::answerDirectly<VxCallAnswer::Return>(VxExecutionContext&, VxCallSite&, VxExecValue*);
