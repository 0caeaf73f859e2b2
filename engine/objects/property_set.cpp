/*
 * Keeps an object's custom properties as named sets, each a name with a mutable array, and manages
 * the ordered list of sets an object owns. The front of m_propertySets is the current set, so
 * choosing a set means moving it there, and a lookup by name walks from the front. Whatever
 * replaces a whole array builds the new one first and moves it in last, so a failure leaves the
 * earlier properties in place. Set names compare without regard to case; single keys compare as
 * the caller's context says.
 */
#include "engine/objects/property_set.h"

#include "engine/core/util/value_helpers.h"
#include "engine/core/values/value_context.h"
#include "engine/objects/object.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

std::unique_ptr<VxObjectPropertySet> VxObjectPropertySet::create(VxNameRef name)
{
    auto set = std::make_unique<VxObjectPropertySet>();
    set->setName(name);
    // clear() is what gives the new set its mutable array, which storeElement needs to store into.
    if (!set->clear())
        return nullptr;
    return set;
}

std::unique_ptr<VxObjectPropertySet> VxObjectPropertySet::clone() const
{
    auto set = std::make_unique<VxObjectPropertySet>();
    set->setName(m_name);
    if (!set->setProperties(m_properties))
        return nullptr;
    return set;
}

bool VxObjectPropertySet::hasName(VxNameRef name) const
{
    return VxNameIsEqualToCaseless(m_name, name);
}

bool VxObjectPropertySet::listKeys(VxOwnedString& lines) const
{
    return VxUtilArrayListKeys(m_properties, '\n', lines);
}

bool VxObjectPropertySet::setKeys(VxStringRef lines)
{
    // With the keys a and b and the lines "b" and "c", kept ends up with b and its old value and
    // with c as empty, and a is gone.
    VxOwnedArray kept;
    if (!VxArrayCreateMutable(kept.out()))
        return false;
    if (!VxStringIsEmpty(lines)) {
        for (const VxRange line : VxStringBreakIntoChunks(lines, '\n', VxStringOptions::Exact)) {
            VxOwnedString text;
            VxOwnedName key;
            if (!VxStringCopySubstring(lines, line, text.out()) || !VxNameCreate(text, key.out()))
                return false;
            // The lookup ignores case, so a line "Colour" takes over the value held under
            // "colour".
            const VxValueRef value = VxArrayFindValue(m_properties, false, key);
            if (!VxArrayStoreValue(kept, false, key, value ? value : kVxEmptyString))
                return false;
        }
    }
    m_properties = std::move(kept);
    return true;
}

bool VxObjectPropertySet::clear()
{
    VxOwnedArray empty;
    if (!VxArrayCreateMutable(empty.out()))
        return false;
    m_properties = std::move(empty);
    return true;
}

bool VxObjectPropertySet::copyProperties(VxOwnedArray& properties) const
{
    return VxArrayCopy(m_properties, properties.out());
}

bool VxObjectPropertySet::setProperties(VxArrayRef properties)
{
    VxOwnedArray copy;
    // A copy of its own, so later stores in this set do not reach the caller's array.
    if (!VxArrayMutableCopy(properties, copy.out()))
        return false;
    m_properties = std::move(copy);
    return true;
}

bool VxObjectPropertySet::fetchElement(const VxValueContext& context, VxNameRef key, VxValueRef& value) const
{
    return VxArrayFetchValue(m_properties, context.caseSensitive(), key, value);
}

bool VxObjectPropertySet::storeElement(const VxValueContext& context, VxNameRef key, VxValueRef value)
{
    return VxArrayStoreValue(m_properties, context.caseSensitive(), key, value);
}

// The sets of an object

VxNameRef VxObject::getCustomPropertySetName() const
{
    return m_propertySets.empty() ? kVxEmptyName : m_propertySets.front()->getName();
}

VxObjectPropertySet* VxObject::findCustomPropertySet(VxNameRef name, bool currentIfEmpty) const
{
    // Without currentIfEmpty an empty name finds just the set whose own name is empty.
    if (currentIfEmpty && VxNameIsEmpty(name))
        name = getCustomPropertySetName();
    for (const auto& set : m_propertySets) {
        if (set->hasName(name))
            return set.get();
    }
    return nullptr;
}

VxObjectPropertySet* VxObject::ensureCustomPropertySet(VxNameRef name, bool currentIfEmpty)
{
    const auto insert = [&](VxNameRef setName, ptrdiff_t position) -> VxObjectPropertySet* {
        std::unique_ptr<VxObjectPropertySet> set = VxObjectPropertySet::create(setName);
        return set ? m_propertySets.insert(m_propertySets.begin() + position, std::move(set))->get() : nullptr;
    };
    // The default set comes first, so that there is an element in front of position 1 below.
    if (m_propertySets.empty() && insert(kVxEmptyName, 0) == nullptr)
        return nullptr;
    VxObjectPropertySet* found = findCustomPropertySet(name, currentIfEmpty);
    // A new set goes right behind the current one and so does not become current itself: adding C
    // to [A, B] gives [A, C, B].
    return found ? found : insert(name, 1);
}

bool VxObject::makeCustomPropertySetCurrent(VxNameRef name)
{
    const VxObjectPropertySet* wanted = ensureCustomPropertySet(name, false);
    if (wanted == nullptr)
        return false;
    const auto position = std::find_if(m_propertySets.begin(), m_propertySets.end(),
                                       [&](const auto& set) { return set.get() == wanted; });
    // Only the wanted set jumps ahead and the others keep their order: [A, B, C] with C wanted
    // becomes [C, A, B].
    std::rotate(m_propertySets.begin(), position, position + 1);
    return true;
}
