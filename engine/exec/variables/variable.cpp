#include "engine/exec/variables/variable.h"

#include <array>
#include <charconv>
#include <limits>

#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/exec/strings/concatenation.h"
#include "engine/system/system.h"
#include "foundation/data.h"
#include "foundation/number.h"
#include "foundation/string.h"

namespace {

constexpr VxRange kAtEnd{UINT32_MAX, 0};
constexpr VxRange kAtStart{0, 0};

// Bytes are joined as bytes unless that would lose characters of the target.
bool takesData(const VxExecValue& target)
{
    switch (target.kind()) {
    case VxExecValueKind::StringRef: return VxStringIsNative(target.asString());
    case VxExecValueKind::NameRef: return VxStringIsNative(VxNameGetString(target.asName()));
    default: return true;
    }
}

bool isUnshared(const VxExecValue& value, VxExecValueKind kind)
{
    return value.kind() == kind && VxValueGetRetainCount(value.asValue()) == 1;
}

// Gives up the target's value as text or data. What has no such form counts as empty.
template<typename Ref>
VxOwned<Ref> takeContent(VxExecutionContext& context, VxExecValue& target, Ref empty)
{
    VxOwned<Ref> content;
    if (!context.convertExecValue(target, content)) {
        context.ignoreError();
        content = VxRetained(empty);
    }
    target.clear();
    return content;
}

// The same for a range inside native text: what lies before it, the new text and what follows it. The range is
// clamped to the old text, as the edit itself clamps it.
bool spliceInsideIntoNewText(VxExecValue& target, VxTextView old, VxRange range, VxTextView text)
{
    const VxRange replaced = range.clampedTo(old.length());
    VxOwnedString fresh;
    if (!VxStringCreateMutable(old.length() - replaced.length + text.length(), fresh.out()) ||
        !VxStringAppendText(fresh, old.slice({0, replaced.offset})) || !VxStringAppendText(fresh, text) ||
        !VxStringAppendText(fresh, old.from(replaced.end())))
        return false;
    target.setString(std::move(fresh));
    return true;
}

// Text put into a value that the target does not hold as text of its own: the old text and the new go into one new
// buffer, with no copy made first that the edit would then have to make its own.
[[gnu::noinline]] bool spliceIntoNewText(VxExecutionContext& context, VxExecValue& target, VxRange range,
                                         VxTextView text)
{
    const VxOwnedString content = takeContent(context, target, kVxEmptyString);
    VxOwnedString fresh;
    if (VxStringIsNative(content) && (range == kAtEnd || range == kAtStart)) {
        const VxTextView old = VxStringGetView(content);
        const VxTextView first = range == kAtEnd ? old : text;
        const VxTextView second = range == kAtEnd ? text : old;
        if (!VxStringCreateMutable(old.length() + text.length(), fresh.out()) || !VxStringAppendText(fresh, first) ||
            !VxStringAppendText(fresh, second))
            return false;
        target.setString(std::move(fresh));
        return true;
    }
    // A text that would be too long is left to the edit, which refuses it.
    if (VxStringIsNative(content) && uint64_t{VxStringGetLength(content)} + text.length() <= kVxStringMaxLength)
        return spliceInsideIntoNewText(target, VxStringGetView(content), range, text);
    if (!VxStringMutableCopy(content, fresh.out()))
        return false;
    target.setString(std::move(fresh));
    return range == kAtEnd ? VxStringAppendText(target.asString(), text)
                           : VxStringReplaceWithText(target.asString(), range, text);
}

bool spliceText(VxExecutionContext& context, VxExecValue& target, VxRange range, VxTextView text)
{
    if (!isUnshared(target, VxExecValueKind::StringRef) || !VxStringIsMutable(target.asString())) [[unlikely]]
        return spliceIntoNewText(context, target, range, text);
    return range == kAtEnd ? VxStringAppendText(target.asString(), text)
                           : VxStringReplaceWithText(target.asString(), range, text);
}

bool spliceData(VxExecutionContext& context, VxExecValue& target, VxRange range, VxDataRef bytes)
{
    if (!isUnshared(target, VxExecValueKind::DataRef) || !VxDataIsMutable(target.asData())) {
        VxOwnedData copy;
        if (!VxDataMutableCopy(takeContent(context, target, kVxEmptyData), copy.out()))
            return false;
        target.setData(std::move(copy));
    }
    return VxDataReplace(target.asData(), range, bytes);
}

bool copyOf(VxValueRef value, VxExecValue& copy)
{
    VxOwnedValue copied;
    if (!VxValueCopy(value, copied.out()))
        return false;
    copy.setValue(std::move(copied));
    return true;
}

// A new text in place of the variable's `old` value. Text that nobody took from the variable is likely to be replaced
// again soon, so it gets a buffer to reuse; text that was kept elsewhere stays immutable, which costs one block, not
// two.
[[gnu::noinline]] bool makeTextFor(const VxExecValue& old, VxTextView text, VxOwnedString& fresh)
{
    const bool wasDropped =
        text.length() > 0 && old.kind() == VxExecValueKind::StringRef && VxValueGetRetainCount(old.asValue()) == 1;
    return wasDropped ? VxStringCreateMutable(text.length(), fresh.out()) && VxStringAppendText(fresh, text)
                      : VxStringCreateWithText(text, fresh.out());
}

// Text that a value holds as it stands, without converting it; null for any other value.
VxStringRef textOf(const VxExecValue& value)
{
    switch (value.kind()) {
    case VxExecValueKind::StringRef: return value.asString();
    case VxExecValueKind::NameRef: return VxNameGetString(value.asName());
    default: return nullptr;
    }
}

} // namespace

VxNameRef VxVariable::name() const
{
    return m_name ? m_name.get() : kVxEmptyName;
}

VxValueRef VxVariable::getValueRef()
{
    if (!m_value.isValueRef() && !m_value.isNone())
        m_value.setValue(m_value.box());
    return m_value.isNone() ? kVxNull : m_value.asValue();
}

VxValueRef VxVariable::findElement(VxKeyPath path, bool caseSensitive) const
{
    VxValueRef value = m_value.isArray() ? m_value.asValue() : nullptr;
    for (const VxArrayKey key : path) {
        if (value == nullptr || VxValueGetTypeCode(value) != VxValueTypeCode::Array)
            return nullptr;
        value = VxArrayFindValue(static_cast<VxArrayRef>(value), caseSensitive, key);
    }
    return value;
}

VxValueRef VxVariable::getValueRefOnPath(VxKeyPath path, bool caseSensitive)
{
    if (path.empty())
        return getValueRef();
    const VxValueRef element = findElement(path, caseSensitive);
    return element ? element : kVxEmptyString;
}

VxOwnedValue VxVariable::copyValue() const
{
    VxExecValue copy = m_value;
    copy.detach();
    return copy.takeValue();
}

// Whatever the variable held that is no array is lost. Inline, as an element changed again and again finds its array
// already unshared.
[[gnu::always_inline]] inline bool VxVariable::makeArrayUnshared()
{
    return (isUnshared(m_value, VxExecValueKind::ArrayRef) && VxArrayIsMutable(m_value.asArray())) || makeArrayOfOwn();
}

bool VxVariable::makeArrayOfOwn()
{
    VxOwnedArray array;
    if (!(isArray() ? VxArrayMutableCopy(m_value.asArray(), array.out()) : VxArrayCreateMutable(array.out())))
        return false;
    assign(VxExecValue(std::move(array)));
    return true;
}

// Lets `edit` change the value or the element, which is made if need be. It must run no script.
template<typename Edit>
bool VxVariable::editOnPath(VxKeyPath path, bool caseSensitive, Edit edit)
{
    if (path.empty()) {
        m_flags &= ~kNeverAssigned;
        return edit(m_value);
    }

    VxValueRef* slot;
    if (!makeArrayUnshared() ||
        !VxArrayGetSlotOnPath(m_value.asArray(), caseSensitive, path.data(), static_cast<uint32_t>(path.size()), slot))
        return false;
    VxExecValue element(VxAdopted(*slot));
    const bool edited = edit(element);
    VxOwnedValue boxed = element.takeValue();
    const bool succeeded = edited && boxed;
    *slot = boxed ? boxed.take() : VxValueRetain(kVxNull);
    return succeeded;
}

bool VxVariable::splice(VxExecutionContext& context, const VxExecValue& value, VxRange range, VxKeyPath path)
{
    // Text put before or after the whole value, the commonest splice, goes in as the value holds it. The target's own
    // changeable text, put into itself, takes the way below, which reads it from a copy.
    if (const VxStringRef string = path.empty() ? textOf(value) : nullptr;
        string != nullptr && !(VxStringIsMutable(string) && textOf(m_value) == string))
        return replaceRangeWithText(context, range, VxStringGetView(string));
    const bool isData = value.kind() == VxExecValueKind::DataRef;
    // A number goes in as its printed digits, without a string made of them.
    VxNumberBuffer buffer;
    const VxTextSpan number = isData ? VxTextSpan() : VxStringsPrintNumber(context, value, buffer);
    VxOwnedString text;
    if (!isData && number.empty() && !context.convertExecValue(value, text)) {
        context.ignoreError();
        return false;
    }
    const bool spliced = editOnPath(path, context.caseSensitive(), [&](VxExecValue& target) {
        if (isData && takesData(target))
            return spliceData(context, target, range, value.asData());
        if (!number.empty())
            return spliceText(context, target, range, VxTextView(number));
        if (!text && !context.convertExecValue(value, text))
            return false;
        // The target's own text, put into itself, is read from a copy that stays: making the target's copy to write
        // into may move the units of a changeable text.
        if (VxStringIsMutable(text) && target.kind() == VxExecValueKind::StringRef && target.asString() == text.get()) {
            VxOwnedString kept;
            if (!VxStringCopy(text, kept.out()))
                return false;
            text = std::move(kept);
        }
        return spliceText(context, target, range, VxStringGetView(text));
    });
    if (spliced)
        synchronize(context);
    return spliced;
}

bool VxVariable::putText(VxExecutionContext& context, VxTextView text, VxPutMode mode)
{
    clearNeverAssigned();
    return replaceRangeWithText(context, mode == VxPutMode::After ? kAtEnd : kAtStart, text);
}

bool VxVariable::setValueRef(VxValueRef value)
{
    return setValueOnPath({}, false, value);
}

bool VxVariable::setValueOnPath(VxKeyPath path, bool caseSensitive, VxValueRef value)
{
    VxExecValue copy;
    return copyOf(value, copy) && editOnPath(path, caseSensitive, [&](VxExecValue& target) {
               target = std::move(copy);
               return true;
           });
}

bool VxVariable::setNativeChars(std::span<const uint8_t> chars)
{
    const VxTextView text(chars.data(), static_cast<uint32_t>(chars.size()));
    // A buffer much larger than the text would keep the memory of one long line for all the short ones after it. A
    // text that an immutable copy still shares would first be copied, to no purpose.
    const VxStringRef own = ownMutableText();
    if (own && VxStringIsNative(own) && !(own->flags & __VxString::kIndirect) &&
        own->capacity <= 4 * uint64_t{text.length()} + kKeptSlack) {
        m_flags &= ~kNeverAssigned;
        return VxStringSetToNativeText(own, text);
    }
    VxOwnedString fresh;
    if (!makeTextFor(m_value, text, fresh))
        return false;
    assign(VxExecValue(std::move(fresh)));
    return true;
}

void VxVariable::clearNeverAssigned()
{
    if (isNeverAssigned())
        clear();
}

bool VxVariable::setValue(VxExecutionContext& context, VxValueRef value, VxPutMode mode)
{
    return setOnPath(context, value, {}, mode);
}

bool VxVariable::setOnPath(VxExecutionContext& context, VxValueRef value, VxKeyPath path, VxPutMode mode)
{
    VxExecValue copy;
    return copyOf(value, copy) && setExecValueOnPath(context, std::move(copy), path, mode);
}

bool VxVariable::setExecValueOnPath(VxExecutionContext& context, VxExecValue&& value, VxKeyPath path, VxPutMode mode)
{
    if (mode != VxPutMode::Into) {
        clearNeverAssigned();
        return splice(context, value, mode == VxPutMode::After ? kAtEnd : kAtStart, path);
    }

    value.detach();
    if (path.empty()) {
        assign(std::move(value));
        synchronize(context);
        return true;
    }
    // The value is boxed before the arrays are touched, so that a failure leaves no element behind, and it is in its
    // slot before the old one is released.
    VxOwnedValue boxed = value.takeValue();
    VxValueRef* slot;
    if (!boxed || !makeArrayUnshared() ||
        !VxArrayGetSlotOnPath(m_value.asArray(), context.caseSensitive(), path.data(),
                              static_cast<uint32_t>(path.size()), slot))
        return false;
    VxValueRelease(std::exchange(*slot, boxed.take()));
    synchronize(context);
    return true;
}

// The value is boxed before the array is touched, so that a failure leaves no element behind.
bool VxVariable::setElement(VxExecutionContext& context, VxArrayKey key, VxExecValue&& value)
{
    value.detach();
    const VxOwnedValue boxed = value.takeValue();
    if (!boxed || !makeArrayUnshared() || !VxArrayStoreValue(m_value.asArray(), context.caseSensitive(), key, boxed))
        return false;
    synchronize(context);
    return true;
}

bool VxVariable::setElementByName(VxExecutionContext& context, VxNameRef name, VxExecValue&& value)
{
    value.detach();
    const VxOwnedValue boxed = value.takeValue();
    if (!boxed || !makeArrayUnshared() ||
        !VxArrayStoreValueByName(m_value.asArray(), context.caseSensitive(), name, boxed))
        return false;
    synchronize(context);
    return true;
}

bool VxVariable::setSpelledElement(VxExecutionContext& context, VxStringRef text, VxExecValue&& value)
{
    const auto byName = [&] {
        VxOwnedName name;
        return VxNameCreate(text, name.out()) && setElement(context, name, std::move(value));
    };
    if (!isArray())
        return byName();
    value.detach();
    const VxOwnedValue boxed = value.takeValue();
    VxValueRef* slot;
    if (!boxed || !makeArrayUnshared())
        return false;
    switch (VxArrayFindSlotSpelled(m_value.asArray(), text, slot)) {
    case VxArraySpelledSlot::Found: VxValueRelease(std::exchange(*slot, VxValueRetain(boxed.get()))); break;
    case VxArraySpelledSlot::Absent:
        if (!VxArrayAddSpelled(m_value.asArray(), text, boxed))
            return false;
        break;
    case VxArraySpelledSlot::Unsure: {
        VxOwnedName name;
        if (!VxNameCreate(text, name.out()) ||
            !VxArrayStoreValue(m_value.asArray(), context.caseSensitive(), name, boxed))
            return false;
        break;
    }
    case VxArraySpelledSlot::Failed: return false;
    }
    synchronize(context);
    return true;
}

// Inline, as it is most of what a count kept in an element costs.
[[gnu::always_inline]] inline VxVariable::NumberChange
VxVariable::changeNumberIn(VxExecutionContext& context, VxValueRef& element, NumberOperation operation, double amount)
{
    if (VxValueGetTypeCode(element) != VxValueTypeCode::Number)
        return changeTextNumberIn(context, element, operation, amount);
    auto number = static_cast<VxNumberRef>(element);
    double result = 0;
    operation(context, VxNumberFetchAsReal(number), amount, result);
    const bool replaced = !context.hasError() && VxNumberReplaceWithReal(number, result);
    element = VxValueOf(number);
    if (!replaced)
        return NumberChange::Failed;
    synchronize(context);
    return NumberChange::Changed;
}

// Text that reads as a number, as split leaves in every element, becomes the number that the change makes of it, as
// reading the element, changing it and putting it back would. Any other value is left to that way.
[[gnu::noinline]] VxVariable::NumberChange VxVariable::changeTextNumberIn(VxExecutionContext& context,
                                                                          VxValueRef& element,
                                                                          NumberOperation operation, double amount)
{
    double number;
    if (VxValueGetTypeCode(element) != VxValueTypeCode::String || !context.tryConvertToReal(element, number))
        return NumberChange::NotANumber;
    double result = 0;
    operation(context, number, amount, result);
    VxOwnedNumber made;
    if (context.hasError() || !VxNumberCreateWithReal(result, made.out()))
        return NumberChange::Failed;
    VxValueRelease(std::exchange(element, VxValueOf(made.take())));
    synchronize(context);
    return NumberChange::Changed;
}

VxVariable::NumberChange VxVariable::changeElementNumber(VxExecutionContext& context, VxArrayKey key,
                                                         NumberOperation operation, double amount)
{
    VxValueRef* slot;
    if (!isArray() || !makeArrayUnshared() || !VxArrayFindSlot(m_value.asArray(), context.caseSensitive(), key, slot))
        return NumberChange::NotANumber;
    return changeNumberIn(context, *slot, operation, amount);
}

// Looked for first, so that nothing is made or copied for an element that is no number.
VxVariable::NumberChange VxVariable::changeElementNumberOnPath(VxExecutionContext& context, VxKeyPath path,
                                                               NumberOperation operation, double amount)
{
    VxValueRef* slot;
    // Arrays that nothing else holds, as a script's own records are, are walked once.
    if (isUnshared(m_value, VxExecValueKind::ArrayRef) &&
        VxArrayFindOwnSlotOnPath(m_value.asArray(), context.caseSensitive(), path.data(),
                                 static_cast<uint32_t>(path.size()), slot))
        return changeNumberIn(context, *slot, operation, amount);
    const VxValueRef element = findElement(path, context.caseSensitive());
    if (element == nullptr || (VxValueGetTypeCode(element) != VxValueTypeCode::Number &&
                               VxValueGetTypeCode(element) != VxValueTypeCode::String))
        return NumberChange::NotANumber;
    if (!makeArrayUnshared() || !VxArrayGetSlotOnPath(m_value.asArray(), context.caseSensitive(), path.data(),
                                                      static_cast<uint32_t>(path.size()), slot))
        return NumberChange::NotANumber;
    return changeNumberIn(context, *slot, operation, amount);
}

VxVariable::NumberChange VxVariable::changeSpelledElementNumber(VxExecutionContext& context, VxStringRef text,
                                                                NumberOperation operation, double amount)
{
    VxValueRef* slot;
    if (!isArray() || !makeArrayUnshared())
        return NumberChange::NotANumber;
    switch (VxArrayFindSlotSpelled(m_value.asArray(), text, slot)) {
    case VxArraySpelledSlot::Found: return changeNumberIn(context, *slot, operation, amount);
    case VxArraySpelledSlot::Absent: return addSpelledElement(context, text, operation, amount);
    case VxArraySpelledSlot::Unsure: return NumberChange::NotANumber;
    case VxArraySpelledSlot::Failed: return NumberChange::Failed;
    }
    return NumberChange::Failed;
}

bool VxVariable::setPairElement(VxExecutionContext& context, int64_t first, int64_t second, VxExecValue&& value)
{
    // The text of the key, as the comma writes the numbers.
    constexpr size_t kMostPairLength = 2 * std::numeric_limits<int64_t>::digits10 + 5;
    std::array<char, kMostPairLength> spelled;
    char* end = std::to_chars(spelled.data(), spelled.data() + spelled.size(), first).ptr;
    *end++ = ',';
    end = std::to_chars(end, spelled.data() + spelled.size(), second).ptr;
    const auto byName = [&](auto store) {
        VxOwnedName name;
        return VxNameCreateWithNativeChars(spelled.data(), static_cast<uint32_t>(end - spelled.data()), name.out()) &&
               store(name);
    };
    if (!isArray())
        return byName([&](const VxOwnedName& name) { return setElement(context, name, std::move(value)); });
    value.detach();
    const VxOwnedValue boxed = value.takeValue();
    VxValueRef* slot;
    if (!boxed || !makeArrayUnshared())
        return false;
    switch (VxArrayFindSlotOfPair(m_value.asArray(), first, second, slot)) {
    case VxArraySpelledSlot::Found: VxValueRelease(std::exchange(*slot, VxValueRetain(boxed.get()))); break;
    case VxArraySpelledSlot::Absent:
    case VxArraySpelledSlot::Unsure:
        if (!byName([&](const VxOwnedName& name) {
                return VxArrayStoreValue(m_value.asArray(), context.caseSensitive(), name, boxed);
            }))
            return false;
        break;
    case VxArraySpelledSlot::Failed: return false;
    }
    synchronize(context);
    return true;
}

VxVariable::NumberChange VxVariable::changePairElementNumber(VxExecutionContext& context, int64_t first, int64_t second,
                                                             NumberOperation operation, double amount)
{
    VxValueRef* slot;
    if (!isArray() || !makeArrayUnshared())
        return NumberChange::NotANumber;
    switch (VxArrayFindSlotOfPair(m_value.asArray(), first, second, slot)) {
    case VxArraySpelledSlot::Found: return changeNumberIn(context, *slot, operation, amount);
    case VxArraySpelledSlot::Absent:
    case VxArraySpelledSlot::Unsure: return NumberChange::NotANumber;
    case VxArraySpelledSlot::Failed: return NumberChange::Failed;
    }
    return NumberChange::Failed;
}

// A missing element counts from empty, which is 0. Its key is the name of the text, as a store by name would make it.
VxVariable::NumberChange VxVariable::addSpelledElement(VxExecutionContext& context, VxStringRef text,
                                                       NumberOperation operation, double amount)
{
    double result = 0;
    operation(context, 0, amount, result);
    VxOwnedNumber number;
    if (context.hasError() || !VxNumberCreateWithReal(result, number.out()) ||
        !VxArrayAddSpelled(m_value.asArray(), text, number))
        return NumberChange::Failed;
    synchronize(context);
    return NumberChange::Changed;
}

bool VxVariable::replaceRange(VxExecutionContext& context, VxValueRef value, VxRange range, VxKeyPath path)
{
    return splice(context, VxExecValue(VxRetained(value)), range, path);
}

bool VxVariable::replaceRangeWithText(VxExecutionContext& context, VxRange range, VxTextView units)
{
    m_flags &= ~kNeverAssigned;
    if (!spliceText(context, m_value, range, units))
        return false;
    synchronize(context);
    return true;
}

bool VxVariable::deleteRange(VxExecutionContext& context, VxRange range, VxKeyPath path)
{
    const bool isData = VxValueGetTypeCode(getValueRefOnPath(path, context.caseSensitive())) == VxValueTypeCode::Data;
    return replaceRange(context, isData ? VxValueOf(kVxEmptyData) : kVxEmptyString, range, path);
}

bool VxVariable::remove(VxExecutionContext& context, VxKeyPath path)
{
    if (path.empty()) {
        clear();
        if (const VxOwnedString variable = environmentName())
            VxSystemUnsetEnv(variable);
        return true;
    }
    if (!isArray())
        return true;
    if (!makeArrayUnshared())
        return false;
    if (path.size() == 1)
        return VxArrayRemoveValue(m_value.asArray(), context.caseSensitive(), path.front());
    return VxArrayRemoveValueOnPath(m_value.asArray(), context.caseSensitive(), path.data(), uint32_t(path.size()));
}

// The environment variable that this one mirrors. The arguments "$0", "$1"... and their count "$#" mirror none.
VxOwnedString VxVariable::environmentName() const
{
    if ((m_flags & kEnvironment) == 0)
        return nullptr;
    VxOwnedString variable;
    if (!VxStringCopySubstring(VxNameGetString(m_name), {1, UINT32_MAX}, variable.out()) || VxStringIsEmpty(variable))
        return nullptr;
    const char16_t first = VxStringGetCharAtIndex(variable, 0);
    return first == u'#' || (first >= u'0' && first <= u'9') ? nullptr : variable;
}

void VxVariable::announceChange(VxExecutionContext& context)
{
    const VxOwnedString variable = environmentName();
    VxOwnedString text;
    if ((variable || (m_flags & kMessageBox) != 0) && context.convertExecValue(m_value, text) && !context.hasError()) {
        if (variable)
            VxSystemSetEnv(variable, text);
        else
            VxDebuggerPutMessage(context, text);
    }
    if (Vxhaswatchedvariables)
        VxDebuggerVariableChanged(context, *this);
}
