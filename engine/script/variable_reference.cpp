#include "engine/script/variable_reference.h"

#include <algorithm>
#include <array>

#include "engine/objects/parent_script.h"
#include "engine/script/call_frame.h"
#include "engine/script/expression_errors.h"
#include "engine/script/literal.h"
#include "engine/script/number_operand.h"
#include "engine/script/operators/text_join.h"
#include "engine/script/script_reader.h"
#include "foundation/number.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

uint64_t Vxnamebindings = 0;

namespace VxExecErrors {
constexpr VxExecError Subscript{620};
} // namespace VxExecErrors

namespace {

constexpr size_t kMaximumSubscripts = 255;

// Whether a text spells an integer as a name's text would, told without making the name. Only digits and a minus
// sign can begin one.
bool isIndexText(VxStringRef text, int32_t& index)
{
    if (VxStringGetRememberedIndex(text, index))
        return true;
    const VxTextView view = VxStringGetView(text);
    if (view.empty() || !(view[0] == '-' || (view[0] >= '0' && view[0] <= '9')))
        return false;
    // Native digits that cannot overflow, without a leading zero, as keys read from text mostly are.
    constexpr uint32_t kMostQuickDigits = 9;
    if (view.isNative() && view.length() <= kMostQuickDigits && view[0] != '-' && view[0] != '0') {
        int32_t value = 0;
        for (const char c : view.nativeView()) {
            const uint32_t digit = uint32_t{static_cast<uint8_t>(c)} - '0';
            if (digit > 9) {
                index = 0;
                return false;
            }
            value = value * 10 + static_cast<int32_t>(digit);
        }
        index = value;
        VxStringRememberIndex(text, value);
        return true;
    }
    const std::optional<int32_t> spelled = VxNameIndexSpelledBy(view);
    index = spelled.value_or(0);
    return spelled.has_value();
}

bool isIndexName(VxNameRef name, int32_t& index)
{
    index = VxNameGetIndex(name);
    return VxNameIsIndex(name);
}

[[gnu::always_inline]] inline bool isIndexOfNumber(const VxExecutionContext& context, double number, int32_t& index)
{
    index = VxTruncate<int32_t>(number);
    return index == number && context.numberFormat() == VxNumberFormat{};
}

// Whether the value is a name that spells no integer, which names the key that it is.
bool isTextName(const VxExecValue& value)
{
    return value.isValueRef() && VxValueGetTypeCode(value.asValue()) == VxValueTypeCode::Name &&
           !VxNameIsIndex(static_cast<VxNameRef>(value.asValue()));
}

[[gnu::noinline]] bool isIndexOfOther(const VxExecutionContext& context, const VxExecValue& value, int32_t& index)
{
    double number;
    if (value.kind() == VxExecValueKind::NumberRef)
        number = VxNumberFetchAsReal(value.asNumber());
    else if (value.kind() == VxExecValueKind::NameRef)
        return isIndexName(value.asName(), index);
    else if (value.kind() == VxExecValueKind::StringRef)
        return isIndexText(value.asString(), index);
    else
        return false;
    return isIndexOfNumber(context, number, index);
}

// Whether the value's text is that of an integer, told without making the text or a name of it. An unboxed number, as a
// counted loop leaves it, is told in place.
[[gnu::always_inline]] inline bool isIndex(const VxExecutionContext& context, const VxExecValue& value, int32_t& index)
{
    if (value.isNumber())
        return isIndexOfNumber(context, value.numberAsDouble(), index);
    return isIndexOfOther(context, value, index);
}

// The name of a key. A text that the array already holds as a key is taken from it, without a search of every name.
// When the caller only reads, and no key of the array can match the text, no name is made: `isMissing` tells so.
bool nameOfKey(VxExecutionContext& context, const VxExecValue& value, VxValueRef holder, VxOwnedName& name,
               bool* isMissing = nullptr)
{
    if (value.kind() == VxExecValueKind::StringRef && holder != nullptr &&
        VxValueGetTypeCode(holder) == VxValueTypeCode::Array) {
        const VxArrayTextKey found = VxArrayFindKeySpelled(static_cast<VxArrayRef>(holder), value.asString());
        if (found.spelled != nullptr) {
            name = VxRetained(found.spelled);
            return true;
        }
        if (isMissing != nullptr && !found.mayBeHeld) {
            *isMissing = true;
            return true;
        }
    }
    return context.convertExecValue(value, name);
}

bool appendKey(VxExecutionContext& context, const VxExecValue& value, VxContainer& container)
{
    if (int32_t index; isIndex(context, value, index)) {
        container.appendKey(VxArrayKey(index));
        return true;
    }
    VxOwnedName name;
    // Only a string is looked for by its text.
    const VxVariable* const variable = container.variable();
    const VxValueRef holder = value.kind() == VxExecValueKind::StringRef && variable != nullptr
                                  ? variable->findElement(container.path(), context.caseSensitive())
                                  : nullptr;
    if (!nameOfKey(context, value, holder, name))
        return false;
    container.appendKey(name);
    return true;
}

// An array numbered from 1 stands for as many subscripts.
bool appendKeys(VxExecutionContext& context, const VxExecValue& value, VxContainer& container)
{
    if (!value.isArray() || value.isEmpty())
        return appendKey(context, value, container);

    const VxArrayRef keys = value.asArray();
    if (!VxArrayIsSequence(keys))
        return false;
    for (uint32_t number = 1; number <= VxArrayGetCount(keys); ++number) {
        const VxValueRef key = VxArrayFindValue(keys, false, VxArrayKey(static_cast<int32_t>(number)));
        if (!appendKey(context, VxExecValue(VxRetained(key)), container))
            return false;
    }
    return true;
}

} // namespace

VxParseStatus VxVariableReference::parseSubscripts(VxScriptReader& reader)
{
    while (reader.accept(VxTokenKind::LeftBracket)) {
        if (m_subscripts.size() == kMaximumSubscripts)
            return reader.fail(VxParseErrors::SubscriptExpression);
        VxExpressionPtr subscript;
        if (!reader.requireExpression(subscript, VxParseErrors::SubscriptExpression))
            return VxParseStatus::Error;
        if (!reader.nextToken() || reader.tokenKind() != VxTokenKind::RightBracket)
            return reader.fail(VxParseErrors::SubscriptUnclosed);
        // The name is the one that evaluating the text and making a name of it would give, since names are unique
        // for their spelling.
        m_writtenKeys.push_back(VxLiteralNameOf(subscript.get()));
        m_hasWrittenKeys |= m_writtenKeys.back() != nullptr;
        m_subscripts.push_back(std::move(subscript));
        m_isPlainLocal = false;
        m_localSlot = kNoLocalSlot;
    }
    m_isCommaKey = m_subscripts.size() == 1 && VxCommaJoinIs(*m_subscripts.front());
    m_isWalkedByLocals = m_subscripts.size() > 1;
    for (size_t index = 0; index < m_subscripts.size(); ++index)
        m_isWalkedByLocals &= isWritten(index) || m_subscripts[index]->localSlot() != kNoLocalSlot;
    m_firstWalkedSlot = kNoLocalSlot;
    for (size_t index = 0; m_isWalkedByLocals && index < m_subscripts.size(); ++index) {
        if (!isWritten(index)) {
            m_firstWalkedSlot = m_subscripts[index]->localSlot();
            break;
        }
    }
    m_isElementOfLocal = m_scope == Scope::Frame && m_subscripts.size() == 1 && !m_isCommaKey &&
                         (isWritten(0) || m_subscripts.front()->localSlot() != kNoLocalSlot);
    m_isKeyedByLocal = m_subscripts.size() == 1 && !isWritten(0) && m_subscripts.front()->localSlot() != kNoLocalSlot;
    if (const auto parts = m_isCommaKey ? VxCommaJoinPairParts(*m_subscripts.front()) : std::nullopt) {
        m_isPairKey = true;
        m_pairParts = *parts;
    }
    return VxParseStatus::Normal;
}

VxVariable& VxVariableReference::rootVariable(VxExecutionContext& context) const
{
    if (m_scope == Scope::Frame)
        return context.frameSlots()[m_index];
    if (m_scope == Scope::ReferenceParameter)
        return *context.frame()->referencedContainer(m_index).variable();
    if (m_scope == Scope::ScriptLocal && context.parentScriptUse() != nullptr)
        return context.parentScriptUse()->getVariable(m_index);
    return *m_variable;
}

[[gnu::always_inline]] inline VxVariable* VxVariableReference::wholeRoot(VxExecutionContext& context) const
{
    if (m_scope == Scope::Frame)
        return &context.frameSlots()[m_index];
    if (m_scope == Scope::ReferenceParameter) {
        const VxContainer& passed = context.frame()->referencedContainer(m_index);
        return passed.path().empty() ? passed.variable() : nullptr;
    }
    return &rootVariable(context);
}

[[gnu::always_inline]] inline bool VxVariableReference::indexesWholeRoot(const VxExecutionContext& context) const
{
    return m_scope != Scope::ReferenceParameter || context.frame()->referencedContainer(m_index).path().empty();
}

// The numbers of a[i, j] or a[i, 1] where the comma writes each part as its digits alone.
[[gnu::always_inline]] inline bool VxVariableReference::pairOf(const VxExecutionContext& context, int64_t& first,
                                                               int64_t& second) const
{
    const VxVariable* const slots = context.frameSlots();
    bool isReal = false;
    const auto partOf = [&](const VxCommaJoinPart& part, int64_t& number) {
        if (part.slot == VxCommaJoinPart::kNoSlot) {
            number = part.written;
            return true;
        }
        return VxCommaJoinWholeNumber(slots[part.slot].value(), number, isReal);
    };
    return partOf(m_pairParts[0], first) && partOf(m_pairParts[1], second) &&
           (!isReal || VxUtilPrintsWholeAsDigits(context.numberFormat()));
}

// a[i, j] of whole numbers is found by their values, printing nothing. Kept apart, so that other elements pay nothing
// for it. NotANumber, or nothing, where the numbers are not whole or the array cannot tell the element so.
[[gnu::noinline]] VxVariable::NumberChange
VxVariableReference::changePairElementNumber(VxExecutionContext& context, VxVariable::NumberOperation operation,
                                             double amount)
{
    int64_t first, second;
    if (!pairOf(context, first, second))
        return VxVariable::NumberChange::NotANumber;
    return rootVariable(context).changePairElementNumber(context, first, second, operation, amount);
}

// The value is left as it was when this gives nothing.
[[gnu::noinline]] std::optional<bool> VxVariableReference::setPairElement(VxExecutionContext& context,
                                                                          VxExecValue& value)
{
    int64_t first, second;
    if (!pairOf(context, first, second))
        return std::nullopt;
    return rootVariable(context).setPairElement(context, first, second, std::move(value));
}

bool VxVariableReference::isIndependentOf(const VxVariableReference& variable) const
{
    if (m_scope == Scope::ReferenceParameter || isSameVariable(variable))
        return false;
    return std::ranges::all_of(m_subscripts, [&](const VxExpressionPtr& subscript) {
        return subscript->isIndependentOf(variable) && subscript->isIndependentOf(*this);
    });
}

bool VxVariableReference::namesQuietElement() const
{
    return !m_subscripts.empty() && std::ranges::all_of(m_subscripts, [this](const VxExpressionPtr& subscript) {
        return subscript->isIndependentOf(*this);
    });
}

bool VxVariableReference::evalContainer(VxExecutionContext& context, VxContainer& container)
{
    if (m_scope == Scope::ReferenceParameter)
        container = context.frame()->referencedContainer(m_index);
    else
        container.reset(&rootVariable(context));

    if (m_hasWrittenKeys)
        return appendWrittenAndOtherKeys(context, container);
    for (const VxExpressionPtr& subscript : m_subscripts) {
        VxExecValue key;
        subscript->eval(context, key);
        if (context.hasError() || !appendKeys(context, key, container)) {
            context.throwError(VxExecErrors::Subscript);
            return false;
        }
    }
    return true;
}

// The same, for subscripts of which some are written keys, which go in as they are.
[[gnu::noinline]] bool VxVariableReference::appendWrittenAndOtherKeys(VxExecutionContext& context,
                                                                      VxContainer& container)
{
    for (size_t index = 0; index < m_subscripts.size(); ++index) {
        if (isWritten(index)) {
            container.appendKey(writtenKey(index));
            continue;
        }
        VxExecValue key;
        m_subscripts[index]->eval(context, key);
        if (context.hasError() || !appendKeys(context, key, container)) {
            context.throwError(VxExecErrors::Subscript);
            return false;
        }
    }
    return true;
}

// The common element, x[k] of a variable that the reference itself names, goes without a container.
std::optional<VxArrayKey> VxVariableReference::keyOf(VxExecutionContext& context, const VxExecValue& subscript,
                                                     VxOwnedName& name, VxContainer& container, bool* isMissing)
{
    VxVariable& root = rootVariable(context);
    if (!context.hasError()) {
        // A name, as a loop over keys gives, is the key itself.
        if (subscript.kind() != VxExecValueKind::StringRef && isTextName(subscript)) {
            name = VxRetained(static_cast<VxNameRef>(subscript.asValue()));
            return VxArrayKey(name.get());
        }
        if (int32_t index; isIndex(context, subscript, index))
            return VxArrayKey(index);
        if (!subscript.isArray() || subscript.isEmpty()) {
            const VxValueRef holder = root.value().isArray() ? root.value().asArray() : nullptr;
            if (nameOfKey(context, subscript, holder, name, isMissing))
                return name ? std::optional(VxArrayKey(name.get())) : std::nullopt;
        } else {
            container.reset(&root);
            if (appendKeys(context, subscript, container))
                return std::nullopt;
            container.reset(nullptr);
        }
    }
    context.throwError(VxExecErrors::Subscript);
    return std::nullopt;
}

// `add 1 to tRecords[i]["age"]`, whose subscripts are written or locals that hold whole numbers, finds its keys where
// they lie; any other goes the general way.
[[gnu::noinline]] std::optional<VxVariable::NumberChange>
VxVariableReference::changeElementNumberByLocals(VxExecutionContext& context, VxContainer& container,
                                                 VxVariable::NumberOperation operation, double amount)
{
    VxVariable* root;
    if (m_scope == Scope::Frame)
        root = &context.frameSlots()[m_index];
    else if ((root = wholeRoot(context)) == nullptr)
        return changeElementNumberByKeys(context, container, operation, amount);
    WalkedKeys keys;
    const size_t count = keysOfLocals(context, keys);
    if (count != m_subscripts.size())
        return changeElementNumberByKeys(context, container, operation, amount);
    const VxKeyPath path(keys.data(), count);
    const VxVariable::NumberChange change = root->changeElementNumberOnPath(context, path, operation, amount);
    if (change == VxVariable::NumberChange::NotANumber) {
        container.reset(root);
        for (const VxArrayKey key : path)
            container.appendKey(key);
    }
    return change;
}

std::optional<VxVariable::NumberChange>
VxVariableReference::changeElementNumberByKeys(VxExecutionContext& context, VxContainer& container,
                                               VxVariable::NumberOperation operation, double amount)
{
    using enum VxVariable::NumberChange;
    const auto changeOnPath = [&]() -> std::optional<VxVariable::NumberChange> {
        const VxKeyPath path = container.path();
        if (path.size() != 1)
            return container.variable()->changeElementNumberOnPath(context, path, operation, amount);
        return container.variable()->changeElementNumber(context, path.front(), operation, amount);
    };
    if (m_subscripts.empty() || !indexesWholeRoot(context))
        return evalContainer(context, container) ? changeOnPath() : std::nullopt;
    if (m_subscripts.size() != 1) {
        // `add 1 to a[i]["count"]` walks the arrays by the keys, and makes the container only when it must go on.
        WalkedKeys keys;
        WalkedNames names;
        VxExecValue other;
        bool isOtherEvaluated;
        const size_t count = evalWalkedKeys(context, keys, other, isOtherEvaluated, &names);
        if (count == m_subscripts.size()) {
            const VxKeyPath path(keys.data(), count);
            VxVariable& root = rootVariable(context);
            const VxVariable::NumberChange change =
                count != 1 ? root.changeElementNumberOnPath(context, path, operation, amount)
                           : root.changeElementNumber(context, path.front(), operation, amount);
            if (change == NotANumber && !containerAfterWalk(context, container, path, other, isOtherEvaluated))
                return std::nullopt;
            return change;
        }
        if (!containerAfterWalk(context, container, {keys.data(), count}, other, isOtherEvaluated))
            return std::nullopt;
        return changeOnPath();
    }
    if (isWritten(0)) {
        VxVariable& root = rootVariable(context);
        const VxVariable::NumberChange change = root.changeElementNumber(context, writtenKey(0), operation, amount);
        if (change == NotANumber) {
            container.reset(&root);
            container.appendKey(writtenKey(0));
        }
        return change;
    }

    if (m_isPairKey) {
        if (const VxVariable::NumberChange change = changePairElementNumber(context, operation, amount);
            change != NotANumber)
            return change;
    }

    // The text of a plain variable, as a loop over words leaves it, is read where it lies.
    VxExpression& keyExpression = *m_subscripts.front();
    const VxVariable* const holder = keyExpression.getVariable(context);
    const bool isHeldText = holder != nullptr && holder->value().kind() == VxExecValueKind::StringRef;
    // So is a name, as a loop over keys leaves it: the key itself.
    if (holder != nullptr && !isHeldText && isTextName(holder->value())) {
        const VxArrayKey key(static_cast<VxNameRef>(holder->value().asValue()));
        VxVariable& root = rootVariable(context);
        const VxVariable::NumberChange change = root.changeElementNumber(context, key, operation, amount);
        if (change == NotANumber) {
            container.reset(&root);
            container.appendKey(key);
        }
        return change;
    }
    VxExecValue evaluated;
    if (!isHeldText)
        keyExpression.eval(context, evaluated);
    const VxExecValue& subscript = isHeldText ? holder->value() : evaluated;
    // A text key is found by its bytes, which makes no name.
    if (!context.hasError() && subscript.kind() == VxExecValueKind::StringRef) {
        const VxVariable::NumberChange change =
            rootVariable(context).changeSpelledElementNumber(context, subscript.asString(), operation, amount);
        if (change != NotANumber)
            return change;
    }
    VxOwnedName name;
    if (const std::optional<VxArrayKey> key = keyOf(context, subscript, name, container)) {
        container.reset(&rootVariable(context));
        container.appendKey(*key);
    }
    return container.variable() != nullptr ? changeOnPath() : std::nullopt;
}

VxVariable::NumberChange VxVariableReference::changeElementNumberByHeldText(VxExecutionContext& context,
                                                                            VxVariable::NumberOperation operation,
                                                                            double amount)
{
    const VxExecValue& held = context.frameSlots()[m_subscripts.front()->localSlot()].value();
    const bool isName = held.kind() != VxExecValueKind::StringRef && isTextName(held);
    if (held.kind() != VxExecValueKind::StringRef && !isName)
        return VxVariable::NumberChange::NotANumber;
    VxVariable& root = rootVariable(context);
    // A caller's element is changed by the general way, where its keys come first.
    if (m_scope == Scope::ReferenceParameter && !indexesWholeRoot(context))
        return VxVariable::NumberChange::NotANumber;
    // A variable that was never assigned counts from empty, not from its own name.
    root.clearNeverAssigned();
    // A name, as a loop over keys leaves it, is the key itself.
    if (isName)
        return root.changeElementNumber(context, VxArrayKey(static_cast<VxNameRef>(held.asValue())), operation, amount);
    const VxStringRef text = held.asString();
    const VxVariable::NumberChange change = root.changeSpelledElementNumber(context, text, operation, amount);
    // Text that spells an integer names the integer key, which is found by its value, as keyOf finds it.
    if (int32_t index; change == VxVariable::NumberChange::NotANumber && isIndexOfOther(context, held, index))
        return root.changeElementNumber(context, VxArrayKey(index), operation, amount);
    return change;
}

[[gnu::always_inline]] inline size_t VxVariableReference::keysOfLocals(const VxExecutionContext& context,
                                                                       WalkedKeys& keys) const
{
    const VxVariable* const slots = context.frameSlots();
    const size_t count = std::min(m_subscripts.size(), WalkedKeys::size());
    for (size_t level = 0; level < count; ++level) {
        if (isWritten(level)) {
            keys[level] = writtenKey(level);
            continue;
        }
        const VxExecValue& held = slots[m_subscripts[level]->localSlot()].value();
        int32_t index;
        if (!held.isNumber() || !isIndexOfNumber(context, held.numberAsDouble(), index))
            return level;
        keys[level] = VxArrayKey(index);
    }
    return count;
}

// Evaluates the subscripts in turn while each is written or a whole number, as `a[i]["name"]` has them, up to
// kMostWalked of them. Gives how many; the value of the next one, when it had to be evaluated to tell, is in `other`.
size_t VxVariableReference::evalWalkedKeys(VxExecutionContext& context, WalkedKeys& keys, VxExecValue& other,
                                           bool& isOtherEvaluated, WalkedNames* names)
{
    isOtherEvaluated = false;
    for (size_t count = 0; count < m_subscripts.size(); ++count) {
        if (count == keys.size())
            return count;
        if (isWritten(count)) {
            keys[count] = writtenKey(count);
            continue;
        }
        int32_t index;
        // A plain local is read where it lies. One that spells no integer is the next subscript's value as it stands,
        // which evaluating it would copy.
        if (const uint32_t slot = m_subscripts[count]->localSlot(); slot != VxExpression::kNoLocalSlot) {
            const VxExecValue& held = context.frameSlots()[slot].value();
            if (isIndex(context, held, index)) {
                keys[count] = VxArrayKey(index);
                continue;
            }
            // A text names the key that the array at this level holds spelled so, or a new one, as a container's key
            // would, so that `put x into a[tName]["field"]` walks too.
            if (names != nullptr && held.kind() == VxExecValueKind::StringRef) {
                const VxValueRef holder =
                    rootVariable(context).findElement({keys.data(), count}, context.caseSensitive());
                if (nameOfKey(context, held, holder, (*names)[count])) {
                    keys[count] = VxArrayKey((*names)[count].get());
                    continue;
                }
            }
            other = held;
            isOtherEvaluated = true;
            return count;
        }
        VxExecValue key;
        m_subscripts[count]->eval(context, key);
        if (context.hasError() || !isIndex(context, key, index)) {
            other = std::move(key);
            isOtherEvaluated = true;
            return count;
        }
        keys[count] = VxArrayKey(index);
    }
    return m_subscripts.size();
}

// The container of the walked keys and the rest, as evalContainer would have made it, so that no subscript is evaluated
// twice.
bool VxVariableReference::containerAfterWalk(VxExecutionContext& context, VxContainer& container,
                                             std::span<const VxArrayKey> keys, VxExecValue& other,
                                             bool isOtherEvaluated)
{
    container.reset(&rootVariable(context));
    for (const VxArrayKey key : keys)
        container.appendKey(key);
    for (size_t next = keys.size(); next < m_subscripts.size(); ++next) {
        if (next > keys.size() || !isOtherEvaluated) {
            if (isWritten(next)) {
                container.appendKey(writtenKey(next));
                continue;
            }
            other = VxExecValue();
            m_subscripts[next]->eval(context, other);
        }
        if (context.hasError() || !appendKeys(context, other, container)) {
            context.throwError(VxExecErrors::Subscript);
            return false;
        }
    }
    return true;
}

// `a[i]["name"]` and `a[tKey][tWord]`, whose subscripts read only what is written or lies in plain locals, look each
// level up as its key is read, a text by its bytes. False, having run nothing, where a key's name must decide. A key
// past a missing level is still looked at, as an array in it is no key and fails the reference. Its one caller takes it
// whole, so that a nested read makes one call.
[[gnu::always_inline]] inline bool VxVariableReference::evalElementByLocals(VxExecutionContext& context,
                                                                            VxExecValue& result)
{
    const VxVariable* root;
    if (m_scope == Scope::Frame)
        root = &context.frameSlots()[m_index];
    else if ((root = wholeRoot(context)) == nullptr)
        return false;
    const VxExecValue& whole = root->value();
    VxValueRef element = whole.isArray() ? whole.asArray() : nullptr;
    const bool caseSensitive = context.caseSensitive();
    const VxVariable* const slots = context.frameSlots();
    for (size_t level = 0; level < m_subscripts.size(); ++level) {
        if (element != nullptr && VxValueGetTypeCode(element) != VxValueTypeCode::Array)
            element = nullptr;
        const auto array = static_cast<VxArrayRef>(element);
        if (isWritten(level)) {
            element = array != nullptr ? VxArrayFindValue(array, caseSensitive, writtenKey(level)) : nullptr;
            continue;
        }
        const VxExecValue& held = slots[m_subscripts[level]->localSlot()].value();
        if (int32_t index; isIndex(context, held, index)) {
            element = array != nullptr ? VxArrayFindValue(array, caseSensitive, VxArrayKey(index)) : nullptr;
            continue;
        }
        // A name, as a loop over keys leaves one, is the key itself.
        if (held.kind() == VxExecValueKind::NameRef) {
            element = array != nullptr ? VxArrayFindValue(array, caseSensitive, VxArrayKey(held.asName())) : nullptr;
            continue;
        }
        if (held.kind() != VxExecValueKind::StringRef)
            return false;
        element = nullptr;
        if (array != nullptr && VxArrayFindValueSpelled(array, held.asString(), element) == VxArraySpelledSlot::Unsure)
            return false;
    }
    result.setValueRef(element != nullptr ? element : VxValueOf(kVxEmptyString));
    return true;
}

// `a[i][j]` and `a[i]["name"]` walk the arrays without a container.
[[gnu::noinline]] void VxVariableReference::evalElementByIndexes(VxExecutionContext& context, VxExecValue& result)
{
    if (m_isWalkedByLocals && evalElementByLocals(context, result))
        return;
    evalElementByWalkedKeys(context, result);
}

// Kept apart so that the walk by locals above goes without its frame.
[[gnu::noinline]] void VxVariableReference::evalElementByWalkedKeys(VxExecutionContext& context, VxExecValue& result)
{
    if (!indexesWholeRoot(context))
        return evalElementWithKey(context, nullptr, result);
    WalkedKeys keys;
    VxExecValue other;
    bool isOtherEvaluated;
    const size_t count = evalWalkedKeys(context, keys, other, isOtherEvaluated);
    if (count == m_subscripts.size()) {
        const VxValueRef element = rootVariable(context).findElement({keys.data(), count}, context.caseSensitive());
        return result.setValueRef(element != nullptr ? element : VxValueOf(kVxEmptyString));
    }
    VxContainer container;
    if (containerAfterWalk(context, container, {keys.data(), count}, other, isOtherEvaluated))
        result = container.evalExecValue(context);
}

// Told apart without a frame of its own, so that `put x into tData[tName]["name"]` goes on to the general walk at
// little cost.
[[gnu::noinline]] bool VxVariableReference::setElementByLocals(VxExecutionContext& context, VxExecValue&& value,
                                                               VxPutMode mode)
{
    if (!indexesWholeRoot(context))
        return setElementWithKey(context, nullptr, std::move(value), mode);
    return firstWalkedHoldsNumber(context) ? setElementByNumbers(context, std::move(value), mode)
                                           : setElementByIndexes(context, std::move(value), mode);
}

// `put x into tRecords[i]["name"]`, whose subscripts are written or locals that hold whole numbers, goes from the keys
// where they lie straight to the walk of the arrays.
[[gnu::noinline]] bool VxVariableReference::setElementByNumbers(VxExecutionContext& context, VxExecValue&& value,
                                                                VxPutMode mode)
{
    WalkedKeys keys;
    if (const size_t count = keysOfLocals(context, keys); count == m_subscripts.size())
        return rootVariable(context).setExecValueOnPath(context, std::move(value), {keys.data(), count}, mode);
    return setElementByIndexes(context, std::move(value), mode);
}

[[gnu::noinline]] bool VxVariableReference::setElementByIndexes(VxExecutionContext& context, VxExecValue&& value,
                                                                VxPutMode mode)
{
    WalkedKeys keys;
    WalkedNames names;
    VxExecValue other;
    bool isOtherEvaluated;
    const size_t count = evalWalkedKeys(context, keys, other, isOtherEvaluated, &names);
    if (count == m_subscripts.size())
        return rootVariable(context).setExecValueOnPath(context, std::move(value), {keys.data(), count}, mode);
    VxContainer container;
    return containerAfterWalk(context, container, {keys.data(), count}, other, isOtherEvaluated) &&
           container.setExecValue(context, std::move(value), mode);
}

// `a[i, j]` and `a[i, 1]` with whole numbers in the locals find their key by the numbers' values. Unsure where that
// cannot tell, having evaluated nothing; a variable that holds no array has no element.
[[gnu::always_inline]] inline VxArraySpelledSlot VxVariableReference::findPairElement(VxExecutionContext& context,
                                                                                      VxValueRef& element) const
{
    int64_t first, second;
    const VxVariable* const root = wholeRoot(context);
    if (root == nullptr || !pairOf(context, first, second))
        return VxArraySpelledSlot::Unsure;
    const VxExecValue& whole = root->value();
    return whole.isArray() ? VxArrayFindValueOfPair(whole.asArray(), first, second, element)
                           : VxArraySpelledSlot::Absent;
}

// `a[i, j]` with numbers for subscripts finds its key by the text that the comma would make, without making it. False
// where that is not known to find it, having evaluated nothing.
bool VxVariableReference::evalElementByPlainText(VxExecutionContext& context, VxExecValue& result)
{
    if (VxValueRef element = nullptr; m_isPairKey && findPairElement(context, element) != VxArraySpelledSlot::Unsure) {
        result.setValueRef(element != nullptr ? element : VxValueOf(kVxEmptyString));
        return true;
    }
    VxPlainKeyText text;
    if (!VxCommaJoinPrintPlain(context, *m_subscripts.front(), text))
        return false;
    const VxExecValue& whole = rootVariable(context).value();
    VxValueRef element = nullptr;
    if (whole.isArray() && VxArrayFindValuePlain(whole.asArray(), text.view(), element) == VxArraySpelledSlot::Unsure)
        return false;
    result.setValueRef(element != nullptr ? element : VxValueOf(kVxEmptyString));
    return true;
}

[[gnu::always_inline]] inline std::optional<VxArrayKey>
VxVariableReference::keyOfElementOfLocal(const VxExecutionContext& context) const
{
    if (!m_isElementOfLocal)
        return std::nullopt;
    if (isWritten(0))
        return writtenKey(0);
    // A number that a local was given by arithmetic, or shares with the element that it was put from.
    const VxExecValue& subscript = context.frameSlots()[m_subscripts.front()->localSlot()].value();
    double number;
    if (subscript.isDouble())
        number = subscript.asDouble();
    else if (subscript.kind() == VxExecValueKind::NumberRef)
        number = VxNumberFetchAsReal(subscript.asNumber());
    else
        return std::nullopt;
    int32_t index;
    if (!isIndexOfNumber(context, number, index))
        return std::nullopt;
    return VxArrayKey(index);
}

void VxVariableReference::evalElement(VxExecutionContext& context, VxExecValue& result)
{
    if (m_subscripts.empty() || !indexesWholeRoot(context))
        return evalElementWithKey(context, nullptr, result);
    if (m_subscripts.size() != 1)
        return evalElementByIndexes(context, result);
    const auto found = [&](VxArrayKey key) {
        const VxExecValue& whole = rootVariable(context).value();
        const VxValueRef element =
            whole.isArray() ? VxArrayFindValue(whole.asArray(), context.caseSensitive(), key) : nullptr;
        result.setValueRef(element != nullptr ? element : VxValueOf(kVxEmptyString));
    };
    if (isWritten(0))
        return found(writtenKey(0));
    if (m_isCommaKey && evalElementByPlainText(context, result))
        return;
    // A whole number in a local, as the head of a queue, names its integer key where it lies.
    if (const std::optional<VxArrayKey> key = keyOfElementOfLocal(context))
        return found(*key);
    // So does text in a local, as a loop over lines or words leaves it, that spells an integer; other text is looked
    // for by its bytes, which makes no name.
    if (m_isElementOfLocal) {
        const VxExecValue& held = context.frameSlots()[m_subscripts.front()->localSlot()].value();
        if (held.kind() == VxExecValueKind::StringRef) {
            if (int32_t index; isIndexOfOther(context, held, index))
                return found(VxArrayKey(index));
            if (evalElementBySpelling(context, held.asString(), result))
                return;
        }
        // A name, as a loop over keys leaves it, is the key itself, or the integer that it spells.
        if (held.kind() == VxExecValueKind::NameRef) {
            int32_t index;
            return found(isIndexName(held.asName(), index) ? VxArrayKey(index) : VxArrayKey(held.asName()));
        }
    }
    VxExecValue subscript;
    m_subscripts.front()->eval(context, subscript);
    if (int32_t index; !context.hasError() && isIndex(context, subscript, index))
        return found(VxArrayKey(index));
    evalElementWithKey(context, &subscript, result);
}

// The element of a plain local whose key is spelled as the text, where the array can tell it by the text alone.
bool VxVariableReference::evalElementBySpelling(VxExecutionContext& context, VxStringRef text, VxExecValue& result)
{
    const VxExecValue& whole = context.frameSlots()[m_index].value();
    VxValueRef element = nullptr;
    if (whole.isArray() && VxArrayFindValueSpelled(whole.asArray(), text, element) == VxArraySpelledSlot::Unsure)
        return false;
    result.setValueRef(element != nullptr ? element : VxValueOf(kVxEmptyString));
    return true;
}

[[gnu::noinline]] void VxVariableReference::evalElementWithKey(VxExecutionContext& context,
                                                               const VxExecValue* subscript, VxExecValue& result)
{
    VxContainer container;
    if (subscript == nullptr) {
        if (evalContainer(context, container))
            result = container.evalExecValue(context);
        return;
    }
    VxOwnedName name;
    bool isMissing = false;
    if (const std::optional<VxArrayKey> key = keyOf(context, *subscript, name, container, &isMissing))
        result = VxExecValue(VxRetained(rootVariable(context).getValueRefOnPath({&*key, 1}, context.caseSensitive())));
    else if (isMissing)
        result = VxExecValue(VxRetained(VxValueOf(kVxEmptyString)));
    else if (container.variable() != nullptr)
        result = container.evalExecValue(context);
}

VxValueRef VxVariableReference::peekElementOfLocal(const VxExecutionContext& context) const
{
    const std::optional<VxArrayKey> key = keyOfElementOfLocal(context);
    if (!key)
        return nullptr;
    const VxExecValue& whole = context.frameSlots()[m_index].value();
    const VxValueRef element =
        whole.isArray() ? VxArrayFindValue(whole.asArray(), context.caseSensitive(), *key) : nullptr;
    return element != nullptr ? element : VxValueOf(kVxEmptyString);
}

// An element that is missing, empty or the engine's own text of a truth, as a table of marks holds, is told without
// being read; anything else is read as any value is.
bool VxVariableReference::evalCondition(VxExecutionContext& context)
{
    if (const VxValueRef element = peekElementOfLocal(context)) {
        if (element == kVxTrueString || element == VxValueOf(kVxTrue))
            return true;
        if (element == kVxFalseString || element == VxValueOf(kVxFalse) || element == kVxEmptyString)
            return false;
        // Other text, as the written word that `put true into tMarks[i]` leaves, is true where it is the text of
        // truth, as the general test compares them.
        const VxValueTypeCode type = VxValueGetTypeCode(element);
        if (type == VxValueTypeCode::Name || type == VxValueTypeCode::String) {
            const VxStringRef text = type == VxValueTypeCode::Name ? VxNameGetString(static_cast<VxNameRef>(element))
                                                                   : static_cast<VxStringRef>(element);
            return VxStringIsEqualTo(text, kVxTrueString, VxStringOptions::CaselessNormalized);
        }
    }
    return VxExpression::evalCondition(context);
}

void VxVariableReference::eval(VxExecutionContext& context, VxExecValue& result)
{
    if (const VxVariable* variable = getVariable(context))
        result = variable->value();
    // `tRecords[i]["name"]`, the commonest nested read, goes to the walk at once.
    else if (m_isWalkedByLocals)
        evalElementByIndexes(context, result);
    else
        evalElement(context, result);
}

double VxVariableReference::evalNumber(VxExecutionContext& context, VxExecValue& other)
{
    if (m_isPlainLocal) [[likely]]
        return VxNumberOrOther(context, context.frameSlots()[m_index].value(), other);
    return m_isPairKey ? evalPairNumber(context, other) : evalNumberOutsideFrame(context, other);
}

// An element of a[i, j] that holds a number, as a matrix's do, is read without a value of its own.
[[gnu::noinline]] double VxVariableReference::evalPairNumber(VxExecutionContext& context, VxExecValue& other)
{
    if (VxValueRef element = nullptr; findPairElement(context, element) == VxArraySpelledSlot::Found &&
                                      VxValueGetTypeCode(element) == VxValueTypeCode::Number) {
        if (const double number = VxNumberFetchAsReal(static_cast<VxNumberRef>(element)); VxIsNumber(number))
            return number;
    }
    return evalNumberOutsideFrame(context, other);
}

// Kept apart so that reading a plain local needs no stack frame.
[[gnu::noinline]] double VxVariableReference::evalNumberOutsideFrame(VxExecutionContext& context, VxExecValue& other)
{
    VxExecValue value;
    eval(context, value);
    if (context.hasError())
        return kVxNoNumber;
    // An element holds a number boxed, as the array keeps it.
    if (value.kind() == VxExecValueKind::NumberRef) {
        if (const double number = VxNumberFetchAsReal(value.asNumber()); VxIsNumber(number))
            return number;
    }
    return VxNumberOrOther(context, value, other);
}

bool VxVariableReference::set(VxExecutionContext& context, VxValueRef value, VxPutMode mode)
{
    return setExecValue(context, VxExecValue(VxRetained(value)), mode);
}

bool VxVariableReference::setElement(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode)
{
    if (m_subscripts.empty() || !indexesWholeRoot(context))
        return setElementWithKey(context, nullptr, std::move(value), mode);
    if (m_subscripts.size() != 1)
        return setElementByIndexes(context, std::move(value), mode);
    if (isWritten(0)) {
        const VxArrayKey key = writtenKey(0);
        VxVariable& root = rootVariable(context);
        if (mode == VxPutMode::Into)
            return root.setElementByName(context, key.name(), std::move(value));
        return root.setExecValueOnPath(context, std::move(value), {&key, 1}, mode);
    }
    if (m_isPairKey && mode == VxPutMode::Into) {
        if (const std::optional<bool> stored = setPairElement(context, value))
            return *stored;
    }
    // A whole number in a local, as the tail of a queue, names its integer key where it lies.
    if (const std::optional<VxArrayKey> key = mode == VxPutMode::Into ? keyOfElementOfLocal(context) : std::nullopt)
        return context.frameSlots()[m_index].setElement(context, *key, std::move(value));
    VxExecValue subscript;
    m_subscripts.front()->eval(context, subscript);
    // An integer key, as a counted loop gives it, needs neither a name nor a container.
    if (int32_t index; mode == VxPutMode::Into && !context.hasError() && isIndex(context, subscript, index))
        return rootVariable(context).setElement(context, VxArrayKey(index), std::move(value));
    // A text key is found by its bytes, and a new one is added without looking for it again.
    if (mode == VxPutMode::Into && !context.hasError() && subscript.kind() == VxExecValueKind::StringRef)
        return rootVariable(context).setSpelledElement(context, subscript.asString(), std::move(value));
    return setElementWithKey(context, &subscript, std::move(value), mode);
}

// Without a subscript, evaluates them all.
[[gnu::noinline]] bool VxVariableReference::setElementWithKey(VxExecutionContext& context, const VxExecValue* subscript,
                                                              VxExecValue&& value, VxPutMode mode)
{
    VxContainer container;
    if (subscript == nullptr)
        return evalContainer(context, container) && container.setExecValue(context, std::move(value), mode);
    VxOwnedName name;
    if (const std::optional<VxArrayKey> key = keyOf(context, *subscript, name, container)) {
        VxVariable& root = rootVariable(context);
        if (mode == VxPutMode::Into)
            return root.setElement(context, *key, std::move(value));
        return root.setExecValueOnPath(context, std::move(value), {&*key, 1}, mode);
    }
    return container.variable() != nullptr && container.setExecValue(context, std::move(value), mode);
}

bool VxVariableReference::replaceRange(VxExecutionContext& context, VxValueRef value, VxRange range)
{
    VxContainer container;
    return evalContainer(context, container) && container.replaceRange(context, value, range);
}

bool VxVariableReference::deleteRange(VxExecutionContext& context, VxRange range)
{
    VxContainer container;
    return evalContainer(context, container) && container.deleteRange(context, range);
}

bool VxVariableReference::remove(VxExecutionContext& context)
{
    // The element of a local that a written key or a whole number in a local names, as the front of a queue is, is
    // removed without a container.
    if (const std::optional<VxArrayKey> key = keyOfElementOfLocal(context))
        return context.frameSlots()[m_index].remove(context, {&*key, 1});
    VxContainer container;
    return evalContainer(context, container) && container.remove(context);
}
