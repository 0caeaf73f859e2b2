// A variable's name in a script, with any subscripts: x, x[k], x[a][b].
//
// One parsed handler serves every recursive run and every user of a behaviour, so a reference to a local names a slot,
// which is found through the context at each use.

#pragma once

#include <array>
#include <span>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/exec/context.h"
#include "engine/exec/variables/container.h"
#include "engine/script/expression.h"
#include "engine/script/operators/text_join.h"

// Grows whenever a name is declared, or parsed text is bound to one variable by its address. Text parsed while it stays
// the same depends only on slots, script locals and what is written: parsed again in that run, it means the same.
extern uint64_t Vxnamebindings;

class VxVariableReference final : public VxExpression {
public:
    enum class Scope : uint8_t {
        Frame,              // A local, or a parameter taken by value.
        Fixed,              // The same variable for everybody.
        ScriptLocal,        // The script's own variable, or the copy of the object for which a behaviour runs.
        ReferenceParameter, // Whatever the caller passed.
    };

    VxVariableReference(Scope scope, uint32_t index, VxVariable* variable = nullptr)
        : m_variable(variable), m_index(index), m_scope(scope), m_isPlainLocal(scope == Scope::Frame)
    {
        m_localSlot = m_isPlainLocal ? index : kNoLocalSlot;
    }

    static std::unique_ptr<VxVariableReference> createForVariable(VxVariable& variable)
    {
        ++Vxnamebindings;
        return std::make_unique<VxVariableReference>(Scope::Fixed, 0, &variable);
    }
    // A local that text has made during a run of a handler lasts as long as that run, as the texts parsed in it are
    // kept, and a name found as such a local is found as the same one by every later parse in the run: binding a
    // name to it leaves kept texts meaning what a new parse would.
    static std::unique_ptr<VxVariableReference> createForRunLocal(VxVariable& variable)
    {
        return std::make_unique<VxVariableReference>(Scope::Fixed, 0, &variable);
    }

    // Reads the bracketed subscripts that follow the name.
    [[nodiscard]] VxParseStatus parseSubscripts(VxScriptReader& reader);
    VxParseStatus parse(VxScriptReader& reader, bool) override { return parseSubscripts(reader); }
    bool hasSubscripts() const { return !m_subscripts.empty(); }
    // A whole variable that is found without evaluating anything, unlike an element or a caller's variable.
    bool namesWholeVariable() const { return m_subscripts.empty() && m_scope != Scope::ReferenceParameter; }
    // An element whose subscripts run no script, store nothing and read only whole variables other than this one, so
    // that it names the same element each time that it is evaluated while nothing else runs.
    bool namesQuietElement() const;
    // A local or by-value parameter without subscripts, which lives in that slot of the frame.
    bool isPlainLocal() const { return m_isPlainLocal; }
    // The variable that a reference without subscripts names for everybody, such as a global; else null.
    const VxVariable* fixedVariable() const
    {
        return m_scope == Scope::Fixed && m_subscripts.empty() ? m_variable : nullptr;
    }
    uint32_t slot() const { return m_index; }

    // An element of a plain local under one subscript, written or a plain local, as tSeen[tCell] is.
    bool namesElementOfLocal() const { return m_isElementOfLocal; }
    // Such an element, borrowed, where the subscript names it without evaluating anything, as a written key or a
    // local that holds a whole number does; empty text where the array lacks it or the local holds no array. Null for
    // any other reference or subscript.
    VxValueRef peekElementOfLocal(const VxExecutionContext& context) const;

    void eval(VxExecutionContext& context, VxExecValue& result) override;
    double evalNumber(VxExecutionContext& context, VxExecValue& other) override;
    bool evalCondition(VxExecutionContext& context) override;
    bool evalContainer(VxExecutionContext& context, VxContainer& container) override;
    VxVariableReference* getRootVarRef() override { return this; }
    // Reading an element changes nothing, so one of another variable is as independent as the whole of it.
    bool isIndependentOf(const VxVariableReference& variable) const override;
    bool gatherPiecesOfLocals(std::vector<VxChunk*>&) override { return m_isPlainLocal && m_subscripts.empty(); }

    // Null when there are subscripts or the reference is a parameter taken by reference.
    VxVariable* getVariable(VxExecutionContext& context) override
    {
        if (m_isPlainLocal) [[likely]]
            return context.frameSlots() + m_index;
        return hasSubscripts() || m_scope == Scope::ReferenceParameter ? nullptr : &rootVariable(context);
    }

    // Each of these evaluates the subscripts, and fails with the context's status when they do.

    [[nodiscard]] bool set(VxExecutionContext& context, VxValueRef value, VxPutMode mode = VxPutMode::Into);
    [[nodiscard]] bool setExecValue(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode = VxPutMode::Into)
    {
        if (VxVariable* variable = getVariable(context))
            return variable->setExecValue(context, std::move(value), mode);
        // `put x into tRecords[i]["name"]` goes to the walk at once.
        if (m_isWalkedByLocals)
            return setElementByLocals(context, std::move(value), mode);
        return setElement(context, std::move(value), mode);
    }
    [[nodiscard]] bool replaceRange(VxExecutionContext& context, VxValueRef value, VxRange range);
    [[nodiscard]] bool deleteRange(VxExecutionContext& context, VxRange range);
    [[nodiscard]] bool remove(VxExecutionContext& context);

    // For add and its kin: evaluates the subscripts once, and changes the number that the element holds where it lies.
    // NotANumber leaves `container` designating the element, for the general way; nothing, with the error thrown,
    // tells that the subscripts failed.
    std::optional<VxVariable::NumberChange> changeElementNumber(VxExecutionContext& context, VxContainer& container,
                                                                VxVariable::NumberOperation operation, double amount)
    {
        // `add 1 to tRecords[i]["age"]` goes to the walk at once.
        if (m_isWalkedByLocals && firstWalkedHoldsNumber(context))
            return changeElementNumberByLocals(context, container, operation, amount);
        return changeElementNumberByKeys(context, container, operation, amount);
    }
    // The same for `add 1 to tCounts[tWord]`, whose one key is the text in a plain local, without a container: for a
    // reference whose one subscript is a plain local, which is all that is told without evaluating anything.
    // NotANumber, having changed nothing, where changeElementNumber must decide.
    bool mayChangeElementByHeldText() const { return m_isKeyedByLocal; }
    VxVariable::NumberChange changeElementNumberByHeldText(VxExecutionContext& context,
                                                           VxVariable::NumberOperation operation, double amount);

    // Empties a variable that still reads as its own name. Joins and stores do this themselves.
    void clearNeverAssigned(VxExecutionContext& context) { rootVariable(context).clearNeverAssigned(); }

    // For two references of one handler. Subscripts are not compared.
    bool isSameVariable(const VxVariableReference& other) const
    {
        return m_scope == other.m_scope && m_index == other.m_index && m_variable == other.m_variable;
    }

private:
    VxVariable& rootVariable(VxExecutionContext& context) const;
    // Whether the subscripts index the root variable as a whole, which is what the ways below that read keys where
    // they lie take: always, but for a parameter taken by reference that was given an element, whose keys come
    // before the subscripts'. Such a reference goes the general way, through the container that the caller passed.
    bool indexesWholeRoot(const VxExecutionContext& context) const;
    // The variable that such subscripts index; null where they do not index a whole one.
    VxVariable* wholeRoot(VxExecutionContext& context) const;
    // The key of the one subscript, once it is evaluated; or, when that is a list of keys, nothing with the container
    // filled in; or nothing with the error thrown. `name` keeps the key's name.
    // With `isMissing`, a text key that the array surely lacks gives no key and sets it, with no error.
    std::optional<VxArrayKey> keyOf(VxExecutionContext& context, const VxExecValue& subscript, VxOwnedName& name,
                                    VxContainer& container, bool* isMissing = nullptr);
    bool setElement(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode);
    bool setElementWithKey(VxExecutionContext& context, const VxExecValue* subscript, VxExecValue&& value,
                           VxPutMode mode);
    void evalElement(VxExecutionContext& context, VxExecValue& result);
    void evalElementWithKey(VxExecutionContext& context, const VxExecValue* subscript, VxExecValue& result);
    static constexpr size_t kMostWalked = 8;
    // The keys of the subscripts walked so far. Left unset, as each is written before it is read, so that a walk pays
    // nothing for the room that it does not use.
    class WalkedKeys {
    public:
        WalkedKeys() {}
        VxArrayKey& operator[](size_t index) { return m_keys[index]; }
        const VxArrayKey* data() const { return m_keys; }
        static constexpr size_t size() { return kMostWalked; }

    private:
        union {
            VxArrayKey m_keys[kMostWalked];
        };
    };
    // The names of text keys that a walk which stores found or made, which its keys borrow. Each is made when first
    // asked for, so that a walk over integers and written keys pays nothing for them.
    class WalkedNames {
    public:
        WalkedNames() {}
        WalkedNames(const WalkedNames&) = delete;
        WalkedNames& operator=(const WalkedNames&) = delete;
        ~WalkedNames()
        {
            for (uint32_t level = 0; m_made != 0; ++level, m_made >>= 1) {
                if (m_made & 1)
                    std::destroy_at(&m_names[level]);
            }
        }
        VxOwnedName& operator[](size_t level)
        {
            if (!(m_made & (1u << level))) {
                std::construct_at(&m_names[level]);
                m_made |= 1u << level;
            }
            return m_names[level];
        }

    private:
        union {
            VxOwnedName m_names[kMostWalked];
        };
        uint32_t m_made = 0;
    };
    size_t evalWalkedKeys(VxExecutionContext& context, WalkedKeys& keys, VxExecValue& other, bool& isOtherEvaluated,
                          WalkedNames* names = nullptr);
    // The keys of the subscripts that are written or plain locals holding unboxed whole numbers, as counted loops leave
    // them, read where they lie without evaluating anything, up to kMostWalked of them; gives how many. For a reference
    // walked by locals.
    size_t keysOfLocals(const VxExecutionContext& context, WalkedKeys& keys) const;
    // Whether such a reference's first local, if any, holds an unboxed number, told at once, so that a reference whose
    // keys are text, as `add 1 to tIndex[tWord]["count"]`, goes on to the general way at little cost.
    bool firstWalkedHoldsNumber(const VxExecutionContext& context) const
    {
        return m_firstWalkedSlot == kNoLocalSlot || context.frameSlots()[m_firstWalkedSlot].value().isNumber();
    }
    bool containerAfterWalk(VxExecutionContext& context, VxContainer& container, std::span<const VxArrayKey> keys,
                            VxExecValue& other, bool isOtherEvaluated);
    std::optional<VxVariable::NumberChange> changeElementNumberByLocals(VxExecutionContext& context,
                                                                        VxContainer& container,
                                                                        VxVariable::NumberOperation operation,
                                                                        double amount);
    std::optional<VxVariable::NumberChange> changeElementNumberByKeys(VxExecutionContext& context,
                                                                      VxContainer& container,
                                                                      VxVariable::NumberOperation operation,
                                                                      double amount);
    void evalElementByIndexes(VxExecutionContext& context, VxExecValue& result);
    void evalElementByWalkedKeys(VxExecutionContext& context, VxExecValue& result);
    bool evalElementByLocals(VxExecutionContext& context, VxExecValue& result);
    bool evalElementBySpelling(VxExecutionContext& context, VxStringRef text, VxExecValue& result);
    bool setElementByIndexes(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode);
    bool setElementByLocals(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode);
    bool setElementByNumbers(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode);
    bool evalElementByPlainText(VxExecutionContext& context, VxExecValue& result);
    bool pairOf(const VxExecutionContext& context, int64_t& first, int64_t& second) const;
    VxVariable::NumberChange changePairElementNumber(VxExecutionContext& context, VxVariable::NumberOperation operation,
                                                     double amount);
    std::optional<bool> setPairElement(VxExecutionContext& context, VxExecValue& value);
    VxArraySpelledSlot findPairElement(VxExecutionContext& context, VxValueRef& element) const;
    bool appendWrittenAndOtherKeys(VxExecutionContext& context, VxContainer& container);
    double evalNumberOutsideFrame(VxExecutionContext& context, VxExecValue& other);
    double evalPairNumber(VxExecutionContext& context, VxExecValue& other);
    // The key of an element of a plain local where the subscript names it without evaluating anything (see
    // peekElementOfLocal); none otherwise.
    std::optional<VxArrayKey> keyOfElementOfLocal(const VxExecutionContext& context) const;

    // The key that a subscript written as quoted text or a word names, made once; null for any other subscript.
    VxArrayKey writtenKey(size_t subscript) const { return VxArrayKey(m_writtenKeys[subscript].get()); }
    bool isWritten(size_t subscript) const { return m_hasWrittenKeys && m_writtenKeys[subscript] != nullptr; }

    std::vector<VxExpressionPtr> m_subscripts;
    std::vector<VxOwnedName> m_writtenKeys; // one for each subscript
    VxVariable* m_variable;
    uint32_t m_index;
    Scope m_scope;
    bool m_isPlainLocal;
    bool m_hasWrittenKeys = false;             // so that references with none need not look
    bool m_isCommaKey = false;                 // a single subscript that is a comma's join, as in a[i, j]
    bool m_isPairKey = false;                  // that join is of two plain locals or written whole numbers, these
    bool m_isWalkedByLocals = false;           // several subscripts, each written or a plain local, which run nothing
    bool m_isElementOfLocal = false;           // see namesElementOfLocal
    bool m_isKeyedByLocal = false;             // one subscript, a plain local
    uint32_t m_firstWalkedSlot = kNoLocalSlot; // when walked by locals, the slot of the first local, if any
    std::array<VxCommaJoinPart, 2> m_pairParts{};
};
