// What scripts add to an object: its behaviour and its sets of custom properties.

#include "engine/core/properties/property_table.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/reference_reader.h"
#include "engine/objects/object.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/property_set.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError BadBehavior{673};
constexpr VxExecError BehaviorLoop{678};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;
using Sets = VxObject::PropertySets;

// The text is a reference that setBehavior accepts. An object id of 0 stands for the stack itself:
// id 0 in a stack named Tools gives stack "Tools", while id 1003 gives button id 1003 of stack
// "Tools". An object without a behaviour gives a null string.
VxOwnedString getBehavior(const VxObject& object)
{
    const VxParentScript* parent = object.getParentScript();
    if (parent == nullptr)
        return nullptr;
    const VxStringRef stack = VxNameGetString(parent->getStackName());
    return parent->getObjectId() == 0 ? VxStringFormatted("stack \"%@\"", stack)
                                      : VxStringFormatted("button id %u of stack \"%@\"", parent->getObjectId(), stack);
}

void setBehavior(Context& context, VxObject& object, VxStringRef reference)
{
    // Finding the parent may load a stack and run its scripts.
    const VxObjectPin pin(object);
    // An empty reference skips the reading and the checks below, so setParentScript is handed the
    // object of a part that was never filled in.
    VxObjectPart parent;
    if (!VxStringIsEmpty(reference)) {
        // The reference must be read before the type is looked at, since parent.object is only
        // filled by a successful read. Anything other than a stack or a button is turned down with
        // the same error as a reference that cannot be read.
        if (!VxReadObjectReference(context, reference, true, false, parent) ||
            !(parent.object->isStack() || parent.object->getType() == VxObjectType::Button))
            return context.throwError(VxExecErrors::BadBehavior);
        // Its script locals keep their values.
        if (object.getParentScript() && object.getParentScript()->getObject() == parent.object)
            return;
    }
    // A false result is reported as a loop of behaviours.
    if (!object.setParentScript(parent.object))
        context.throwError(VxExecErrors::BehaviorLoop);
}

// If no name can be made from the text, the object is not asked at all, and its current set stays
// as it was. Either failure sets the error.
void setCurrentSet(Context& context, VxObject& object, VxStringRef text)
{
    VxOwnedName name;
    if (!VxNameCreate(text, name.out()) || !object.makeCustomPropertySetCurrent(name))
        context.setError();
}

// Lists the sets in their stored order. The default set, whose name is empty, is left out, which
// suits setSetNames: that function adds the empty name itself.
std::vector<VxOwnedString> getSetNames(VxObject& object)
{
    std::vector<VxOwnedString> names;
    for (const auto& set : object.customPropertySets()) {
        if (!VxNameIsEmpty(set->getName()))
            names.push_back(VxRetained(VxNameGetString(set->getName())));
    }
    return names;
}

// The default set comes first, then those that are named, in that order. The others go.
void setSetNames(Context& context, VxObject& object, std::vector<VxOwnedString> names)
{
    Sets& sets = object.customPropertySets();
    // Without this return, giving an empty list to an object that has no sets would create a
    // default set for it.
    if (sets.empty() && names.empty())
        return;
    // With the empty name in front, the default set takes the first place and survives whatever
    // the list says.
    names.insert(names.begin(), VxRetained(kVxEmptyString));

    // The sets before this index are already in their final places. With sets "", A, B and the
    // names B, A, the default set takes place 0, B is swapped from 2 to 1, and A then sits at 2.
    // With the name B alone, A ends up behind the index and is erased.
    ptrdiff_t placed = 0;
    for (const VxOwnedString& text : names) {
        VxOwnedName name;
        // A return from inside the loop may leave the order changed, but no set is lost, because
        // nothing is erased before the loop is done.
        if (!VxNameCreate(text, name.out()))
            return context.setError();
        auto found = std::ranges::find_if(sets, [&](const auto& set) { return set->hasName(name); });
        if (found == sets.end()) {
            std::unique_ptr<VxObjectPropertySet> created = VxObjectPropertySet::create(name);
            if (!created)
                return context.setError();
            // Adding to the container can invalidate iterators, so found is taken afresh from the
            // insertion.
            found = sets.insert(sets.end(), std::move(created));
        }
        // A name that is given twice finds its set before the index the second time and is passed
        // over, so the list A, A keeps one set A in one place.
        if (found - sets.begin() >= placed)
            std::iter_swap(sets.begin() + placed++, found);
    }
    // Whatever was not named has been swapped behind the index by now, and goes together with its
    // properties.
    sets.erase(sets.begin() + placed, sets.end());
}

// In all that follows, the empty key means the current set.

void getKeys(Context& context, const VxObject& object, VxNameRef setName, VxOwnedString& keys)
{
    // A set that does not exist is no error: the caller's text is left as it came in. Only a
    // failure to list the keys of an existing set is reported.
    const VxObjectPropertySet* set = object.findCustomPropertySet(setName, true);
    if (set && !set->listKeys(keys))
        context.setError();
}

void getContent(Context& context, const VxObject& object, VxNameRef setName, VxOwnedArray& content)
{
    const VxObjectPropertySet* set = object.findCustomPropertySet(setName, true);
    if (set && !set->copyProperties(content))
        context.setError();
}

// Emptying a set does not create it.
template<typename Value>
void fill(Context& context, VxObject& object, VxNameRef setName, bool isEmpty,
          bool (VxObjectPropertySet::*store)(Value), Value value)
{
    // The lookup here does not create anything, while ensureCustomPropertySet below does. The test
    // therefore has to come first, and only a value with something in it can bring a new set into
    // being.
    if (isEmpty && object.findCustomPropertySet(setName, true) == nullptr)
        return;
    VxObjectPropertySet* set = object.ensureCustomPropertySet(setName, true);
    if (set == nullptr || !(set->*store)(value))
        context.setError();
}

// Shares its path with setContent; the two differ only in the test for emptiness and in the member
// function that stores the value.
void setKeys(Context& context, VxObject& object, VxNameRef setName, VxStringRef keys)
{
    fill(context, object, setName, VxStringIsEmpty(keys), &VxObjectPropertySet::setKeys, keys);
}

void setContent(Context& context, VxObject& object, VxNameRef setName, VxArrayRef content)
{
    fill(context, object, setName, VxArrayIsEmpty(content), &VxObjectPropertySet::setProperties, content);
}

using enum VxPropertyId;

// The keys and the contents each have two rows with the same functions, one for use with the name
// of a set and one without. The second form works on the current set.
constexpr VxPropertyInfo kRows[] = {
    property<&getBehavior, &setBehavior>(ParentScript),
    property<&VxObject::getCustomPropertySetName, &setCurrentSet>(CustomPropertySet),
    property<&getSetNames, &setSetNames>(CustomPropertySets, kVxLines),
    property<&getKeys, &setKeys>(CustomKeys),
    property<&getKeys, &setKeys>(CustomKeys).unkeyed(),
    property<&getContent, &setContent>(CustomProperties),
    property<&getContent, &setContent>(CustomProperties).unkeyed(),
};

const VxPropertyRegistration kRegistration(Vxobjectproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Custom, kRows);
