// The variables of one run of a handler.
//
// The slots hold the formal parameters, then the locals, then any arguments beyond the formal ones. They come from one
// stack shared by all runs, so frames must end in the reverse order of their making, and a call allocates nothing.

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/error_codes.h"
#include "engine/core/util/number_format.h"
#include "engine/exec/variables/arguments.h"
#include "engine/script/parameter.h"

class VxExpression;
class VxScriptHandler;
struct VxCallSite;

struct VxNamedValue {
    VxOwnedName name;
    VxOwnedValue value;
};

// A local that a handler declares. Every run starts it from the same value: its initial value, or else its own name,
// which it reads as until something is stored.
struct VxLocalDeclaration {
    VxLocalDeclaration(VxNameRef name, VxValueRef initialValue)
        : name(VxRetained(name)),
          start(VxRetained(initialValue ? initialValue : name)),
          neverAssigned(initialValue == nullptr)
    {}

    VxOwnedName name;
    VxExecValue start;
    bool neverAssigned;
};

// How a slot of a frame begins, one for each parameter and declared local, in the order of the slots. A call that
// evaluates its arguments into the frame makes every slot from this and then stores the values of the arguments.
struct VxSlotStart {
    VxNameRef name; // Owned by the handler's tables.
    VxExecValue value;
    bool neverAssigned;
};

// The arguments of a direct call that were all worked out in place: a number each, and for those that are the
// caller's locals holding anything but a number (`held`, by index) those values, which the frame takes as they stand.
struct VxArgumentsInHand {
    std::span<const double> numbers;
    uint32_t held = 0;
    const VxExecValue* const* values = nullptr;
};

// The slots of the direct calls of one handler at the first few depths of its recursion, kept from one call to the
// next. Between two calls each slot holds its start, so that a call stores only its arguments and gives back only
// what it changed. The pool keeps as many depths as a few thousand slots fill, and at least a few dozen; deeper calls
// take their slots from the shared stack.
class VxSlotPool {
public:
    VxSlotPool() = default;
    ~VxSlotPool();
    VxSlotPool(const VxSlotPool&) = delete;
    VxSlotPool& operator=(const VxSlotPool&) = delete;

private:
    friend class VxCallFrame;

    static constexpr uint32_t kKeptSlots = 4096;
    static constexpr uint32_t kLeastKeptDepths = 64;

    std::vector<VxVariable*> m_depths; // Each of the slot count, made from the starts.
    uint32_t m_kept = 0;               // The size of m_depths.
    uint32_t m_slotCount = 0;
    uint32_t m_inUse = 0;
};

class VxCallFrame {
public:
    // An expression parsed from text while the handler runs, kept for the next evaluation of the same text (value()
    // or merge in a loop), which may take it while no name has changed its meaning (Vxnamebindings).
    struct ParsedExpression {
        VxOwnedString text;
        VxObjectHandle object; // "me" of the parse, which chunks of the script's own object keep.
        uint64_t bindings;
        bool explicitVariables;
        std::shared_ptr<VxExpression> expression;
    };

    // The text that the head of a `repeat for each`, a join of written text and plain locals, made when its loop last
    // started in the run, and what went into it: the numberFormat and what the locals held, numbers, names and
    // immutable text, which print the same for as long as they stay. The text is immutable, so that whoever is given
    // it again can change only a copy; the values are held, so that no other can take the address of one.
    // The loop also keeps here what the pieces of the text, its lines or items, read as where a walk of it read them
    // as numbers, so that later walks give each piece its number with it, as text that remembers it; and the text of
    // each piece that a walk met again, which the walks after it hand over as it is.
    struct LoopHeadText {
        const void* head = nullptr; // The join that made it, whose memory alone it is; null while it holds none.
        VxOwnedString text;
        VxNumberFormat format;
        std::vector<VxExecValue> locals; // Of the join's pieces that are not written, in order.
        // The pieces in the order of the walk, each by its place in the text and the byte that ended it, and its
        // number, or kVxNoNumber where none was read. Forgotten with the text.
        struct Piece {
            uint32_t start;
            uint32_t end;
            int delimiter;
            double number;
            VxOwnedString text = {}; // Immutable, and remembering the number where there is one; null until made.
        };
        std::vector<Piece> pieces;
    };

    // What the run keeps besides its slots: what text that is parsed while the handler runs has declared or left for
    // its next use, and the texts that its loops' heads made. It lasts as long as the run.
    struct Additions {
        std::vector<std::unique_ptr<VxVariable>> locals;
        std::vector<VxNamedValue> constants;
        std::vector<ParsedExpression> expressions; // The most recent last.
        std::unique_ptr<LoopHeadText[]> loopHeads; // At the places that the handler gave the heads (newLoopHeadPlace),
        uint32_t loopHeadCount = 0;                // so many.
    };

    // The parameters hold copies of the arguments that they are given by value, and the locals their initial values.
    // The arguments must outlive the frame.
    VxCallFrame(VxExecutionContext& context, VxScriptHandler& handler, VxArguments arguments);
    // For a handler that takes every argument by value and has a parameter for each: the site's arguments are
    // evaluated in the caller's context straight into the parameters, except those that name a whole variable
    // (VxCallSite::variableArguments), which bindVariables reads, unless they are plain locals that nothing after
    // them can change (VxCallSite::localArguments). A failure has been thrown as the code in the caller's context and
    // leaves the frame unbound.
    VxCallFrame(VxExecutionContext& caller, VxScriptHandler& handler, const VxCallSite& site, VxExecError code);
    // For the same kind of handler, with arguments that were all worked out in place.
    VxCallFrame(VxScriptHandler& handler, const VxArgumentsInHand& arguments);
    ~VxCallFrame();
    VxCallFrame(const VxCallFrame&) = delete;
    VxCallFrame& operator=(const VxCallFrame&) = delete;

    // False when a parameter taken by reference got no variable, or an argument of a direct call failed. Such a frame
    // must not run.
    bool isBound() const { return m_isBound; }
    // Reads the variables and elements that the mask marks into their parameters. Reading changes nothing, so the
    // caller may do it last, when the values are taken. A subscript that fails has been thrown as the code.
    [[nodiscard]] bool bindVariables(VxExecutionContext& caller, const VxParameterList& arguments, uint64_t variables,
                                     VxExecError code) const;
    // Gives up the value of parameter `index`, for a call that has to go the general way after all.
    VxExecValue takeParameter(uint32_t index) const { return m_slots[index].take(); }
    // Lets the watches on the bound parameters fire.
    void announceParameters(VxExecutionContext& context) const;

    // The value of an argument written as quoted text or a word, which it has whatever the context and without fail,
    // or else an empty value (of no kind). A written number is not one: it is a sum (VxParameter::simpleSum).
    static VxExecValue writtenValueOf(const VxParameter& argument);

    VxVariable* slots() const { return m_slots; }
    uint32_t argumentCount() const { return m_argumentCount; }

    // The caller's variable or element behind a parameter taken by reference.
    const VxContainer& referencedContainer(uint32_t parameter) const { return m_boundArguments[parameter].container(); }

    // The present value of a parameter, formal or not, counted from 1. Number 0 is the handler's name.
    VxExecValue getArgument(VxExecutionContext& context, uint32_t number) const;

    Additions* additions() const { return m_additions.get(); }
    Additions& ensureAdditions();
    // The memory of the loop head at the place, empty until the head keeps something in it; or null the first time
    // that the run asks for one of the first few places, since a head that begins only once in a run has nothing to
    // gain from it.
    LoopHeadText* loopHeadText(uint32_t place)
    {
        if (m_additions && place < m_additions->loopHeadCount) [[likely]]
            return &m_additions->loopHeads[place];
        if (place < kLoopHeadsBegun) {
            const uint32_t bit = uint32_t{1} << place;
            if ((std::exchange(m_loopHeadsBegun, m_loopHeadsBegun | bit) & bit) == 0)
                return nullptr;
        }
        return &addLoopHeads(place);
    }

    // The memory of the loop head at the place where the run has made it; null otherwise. Asking changes nothing.
    LoopHeadText* keptLoopHeadText(uint32_t place) const
    {
        return m_additions && place < m_additions->loopHeadCount ? &m_additions->loopHeads[place] : nullptr;
    }

    // While a quit unwinds the frame, nothing more runs: what its slots hold is left to the system, which takes the
    // memory of the whole process back at once, instead of being freed piece by piece.
    [[gnu::cold]] void abandonValues() const;

private:
    friend class VxSlotPool;

    // A slot borrows its name from the handler, which outlives all of its frames.
    static VxVariable& makeSlot(VxVariable* place, VxNameRef name);
    static VxVariable& makeSlot(VxVariable* place, VxNameRef name, VxExecValue value);
    static void makeLocal(VxVariable* place, const VxLocalDeclaration& local);
    static void makeSlot(VxVariable* place, const VxSlotStart& start);
    bool evalDirectArguments(VxExecutionContext& caller, const VxCallSite& site, VxExecError code);
    // In line in the direct call; given here, since clang takes a member template's attributes from its declaration.
    template<bool hasWritten>
    [[gnu::always_inline]] bool evalArguments(VxExecutionContext& caller, const VxCallSite& site, VxExecError code);
    // The slots of the pool's next depth, or null when it keeps none for it.
    static VxVariable* enterPool(VxScriptHandler& handler);
    [[gnu::cold, gnu::noinline]] static VxVariable* growPool(VxSlotPool& pool, std::span<const VxSlotStart> starts);
    // The slots of a direct call, each holding its start: the pool's next depth, or else slots of the frame's own.
    void takeDirectSlots();
    // Gives the pool's innermost slots back, each holding its start again.
    void leavePool() const;
    [[gnu::noinline]] LoopHeadText& addLoopHeads(uint32_t place);
    static void makeSlots(VxVariable* slots, std::span<const VxSlotStart> starts);
    static void endSlots(VxVariable* slots, uint32_t count);

    VxVariable& parameterSlot(uint32_t index) const;
    bool isByReference(uint32_t index) const;

    VxScriptHandler& m_handler;
    VxVariable* m_slots;
    uint32_t m_slotCount;
    uint32_t m_argumentCount;
    bool m_isBound;
    bool m_isPooled = false;
    static constexpr uint32_t kLoopHeadsBegun = 32;
    uint32_t m_loopHeadsBegun = 0; // A bit for each of the first places whose loop head has begun in the run.
    const VxArgument* m_boundArguments;
    std::unique_ptr<Additions> m_additions;
};
