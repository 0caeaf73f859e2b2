// Main stacks and their substacks, and finding one stack from another.

#include "engine/objects/cursor.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/lookup.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

// A substack is owned by its main stack, so one step up is enough; a main stack answers with
// itself.
VxStack& VxStack::getMainStack() const
{
    return *(m_isSubstack ? getOwner() : this)->getStack();
}

VxStack& VxStack::appendSubstack(std::unique_ptr<VxStack> substack)
{
    substack->setOwner(this);
    // Owner and mark are set before the list takes the stack over, and the message path now runs
    // through the new owner.
    substack->m_isSubstack = true;
    VxNoteMessagePathChange();
    // The main stack takes this trait over from its substacks. removeSubstack does not take it
    // back.
    if (substack->getStackFlag(VxStackTraits::HoldsParentScripts))
        setStackFlag(VxStackTraits::HoldsParentScripts, true);
    return m_substacks.append(std::move(substack));
}

// Gives ownership to the caller, or null when the stack is not a substack of this one.
std::unique_ptr<VxStack> VxStack::removeSubstack(VxStack& substack)
{
    std::unique_ptr<VxStack> removed = m_substacks.take(substack);
    if (removed) {
        removed->m_isSubstack = false;
        VxNoteMessagePathChange();
    }
    if (m_substacks.empty())
        undoPreOpen();
    return removed;
}

bool VxStack::visitStackAndSubstacks(const std::function<bool(VxStack&)>& callback)
{
    const VxObjectPin pin(*this);
    if (!callback(*this))
        return false;
    // The snapshot holds handles, so the callback may remove or delete substacks while the loop
    // runs; those that are gone are skipped. A false result stops the visit and is passed on.
    for (const auto& substack : m_substacks.snapshot()) {
        if (substack && !callback(*substack.get()))
            return false;
    }
    return true;
}

bool VxStack::matchesName(VxNameRef name) const
{
    if (VxLookupNameMatches(name, *this))
        return true;
    // Paths that differ in case are different files.
    return !VxStringIsEmpty(m_fileName) && VxStringIsEqualTo(VxNameGetString(name), m_fileName, VxStringOptions::Exact);
}

VxStack* VxStack::findSubstackByName(VxNameRef name)
{
    if (matchesName(name))
        return this;
    if (const std::optional<uint32_t> number = VxLookupNameAsNumber(name))
        return *number <= m_substacks.size() ? &m_substacks[*number - 1] : nullptr;
    // A substack has no list of its own to search, so its main stack does it and finds the
    // siblings too. The main stack is no substack, so this goes up just once.
    if (m_isSubstack)
        return getMainStack().findSubstackByName(name);
    for (VxStack& substack : m_substacks) {
        if (substack.matchesName(name))
            return &substack;
    }
    return nullptr;
}

VxStack* VxStack::findSubstackById(uint32_t altId)
{
    // Id 0 matches nothing, so that stacks without an alternative id are not found by it.
    if (altId == 0)
        return nullptr;
    if (getAltId() == altId)
        return this;
    for (VxStack& substack : getMainStack().m_substacks) {
        if (substack.getAltId() == altId)
            return &substack;
    }
    return nullptr;
}

// The stack's own family comes before the other stacks that the dispatcher knows, so a name used
// twice leads to the nearer one.
VxStack* VxStack::findStackByName(VxNameRef name)
{
    VxStack* found = findSubstackByName(name);
    return found ? found : Vxdispatcher->findStackByName(name);
}

VxStack* VxStack::findStackByString(VxStringRef text)
{
    VxOwnedName name;
    return VxNameCreate(text, name.out()) ? findStackByName(name) : nullptr;
}

VxStack* VxStack::findStackById(uint32_t altId)
{
    VxStack* found = findSubstackById(altId);
    return found ? found : Vxdispatcher->findStackById(altId);
}

// Loads the file that the stack files give for the name. The result is the stack of that name in
// it, or the loaded stack itself when none has the name; null when there is no entry or loading
// fails.
VxStack* VxStack::findStackThroughStackFiles(VxNameRef name)
{
    const VxOwnedString path = getStackFileForName(VxNameGetString(name));
    if (VxStringIsEmpty(path))
        return nullptr;

    const VxObjectPin pin(*this);
    // Each busy cursor that is set has to be cleared again, so no return may come between the two
    // calls.
    VxCursorSetBusy(this, true);
    VxStack* loaded = Vxdispatcher->loadFile(path);
    VxCursorClearBusy(this, true);
    VxStack* named = loaded ? loaded->findSubstackByName(name) : nullptr;
    return named ? named : loaded;
}
