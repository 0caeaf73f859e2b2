/*
 * Keeps one shared entry for each named parent, plus a reverse index from live objects to the
 * entries resolved to them. A use enters its entry's list when constructed and leaves it when
 * destroyed, and the last one to leave erases the entry. Resolving walks from an object up through
 * its parents, binds each entry to the object found, and only then rebuilds the chains of uses,
 * since relinking reads the bound objects. Binding and unbinding both note a message path change.
 * Script locals are made lazily for each use, and stay until the last running handler ends even if
 * the parent goes away.
 */
#include "engine/objects/parent_script.h"

#include "engine/exec/variables/variable.h"
#include "engine/objects/control.h"
#include "engine/objects/defined_above/parsed_script.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"

#include <algorithm>
#include <map>
#include <unordered_map>

bool Vxloadedparentscripts = false;

namespace {

// The key name is kept alive by the entry's stack name.
using Key = std::pair<uint32_t, VxNameRef>;

// Stack names that differ only in case give the same key, so their referrers share one entry.
Key keyOf(uint32_t objectId, VxNameRef stackName)
{
    return {objectId, VxNameGetCaselessSearchKey(stackName)};
}

// A map keeps each entry at a fixed address, which matters because uses hold references to entries
// and resolvedEntries holds pointers to them.
std::map<Key, VxParentScript> entries;
// An object whose id has changed can be the parent under its old key and its new one.
std::unordered_multimap<const VxObject*, VxParentScript*> resolvedEntries;

// The result is a copy, so a caller's loop holds no iterators into resolvedEntries, which
// setObject and unlink change.
std::vector<VxParentScript*> entriesOf(const VxObject& object)
{
    std::vector<VxParentScript*> found;
    for (auto [entry, end] = resolvedEntries.equal_range(&object); entry != end; ++entry)
        found.push_back(entry->second);
    return found;
}

// May load the parent's stack.
VxObject* findParent(const VxObject& referrer, const VxParentScript& entry)
{
    VxStack* ownStack = referrer.getStack();
    VxStack* stack = ownStack ? ownStack->findStackByName(entry.getStackName()) : nullptr;
    // Id 0 stands for the stack itself, so the stack is the answer; a stack that was not found
    // leaves here as null.
    if (stack == nullptr || entry.getObjectId() == 0)
        return stack;
    return stack->getControlById(VxObjectType::Button, entry.getObjectId());
}

} // namespace

// Entries

std::shared_ptr<VxParentScriptUse> VxParentScript::acquire(VxObject& referrer, uint32_t objectId, VxNameRef stackName)
{
    const auto [position, isNew] = entries.try_emplace(keyOf(objectId, stackName));
    VxParentScript& entry = position->second;
    if (isNew) {
        entry.m_objectId = objectId;
        entry.m_stackName = VxRetained(stackName);
    }
    // A new entry has no uses until this one registers itself; from here on its lifetime follows
    // its uses.
    return std::make_shared<VxParentScriptUse>(entry, referrer);
}

void VxParentScript::removeUse(std::list<VxParentScriptUse*>::iterator position)
{
    m_uses.erase(position);
    if (!m_uses.empty())
        return;
    // The pointer must leave resolvedEntries before the entry is destroyed. Erasing destroys this
    // very object, so nothing may touch a member afterwards.
    unlink();
    entries.erase(keyOf(m_objectId, m_stackName));
}

void VxParentScript::setObject(VxObject& object)
{
    // Cleared even when the object stays the same, so that later lookups are not stopped by an
    // earlier failure.
    m_unresolvable = false;
    if (m_object == &object)
        return;
    // The uses' variables belong to the old parent's script locals, so they go with the old link.
    unlink();
    VxNoteMessagePathChange();
    m_object = &object;
    resolvedEntries.emplace(&object, this);
    object.m_isParentScript = true;
    if (VxStack* stack = object.getStack()) {
        // unlinkStack searches the entries only for a stack with this flag, so it must be set
        // wherever a parent is bound.
        stack->setStackFlag(VxStackTraits::HoldsParentScripts, true);
        stack->getMainStack().setStackFlag(VxStackTraits::HoldsParentScripts, true);
    }
}

void VxParentScript::unlink()
{
    if (m_object == nullptr)
        return;
    // Must come before m_object is cleared: a use with a running handler still reads the parent's
    // handler list to complete its variables.
    for (VxParentScriptUse* use : m_uses)
        use->dropVariables();
    // The loop has no end check. It relies on the rule that a non-null m_object has a matching
    // pair in resolvedEntries.
    auto position = resolvedEntries.equal_range(m_object).first;
    while (position->second != this)
        ++position;
    resolvedEntries.erase(position);
    // Another entry, such as one under the object's former id, may still resolve to it, and then
    // it remains a parent script.
    m_object->m_isParentScript = resolvedEntries.contains(m_object);
    m_object = nullptr;
    VxNoteMessagePathChange();
}

void VxParentScript::relinkUses()
{
    // Relinking makes and ends uses.
    std::vector<std::shared_ptr<VxParentScriptUse>> uses;
    // Shared pointers keep the uses alive while m_uses changes under the relinking. This needs
    // uses owned by a shared_ptr, as acquire, clone and relinkChain make them.
    for (VxParentScriptUse* use : m_uses)
        uses.push_back(use->shared_from_this());
    for (const auto& use : uses)
        use->relinkChain();
}

VxParentScript* VxParentScript::findByObject(const VxObject& object)
{
    const auto found = resolvedEntries.find(&object);
    return found == resolvedEntries.end() ? nullptr : found->second;
}

void VxParentScript::unlinkObject(VxObject& object)
{
    // Each pass takes out one entry, so an object bound under both an old and a new key needs two
    // passes.
    while (object.isParentScript())
        findByObject(object)->unlink();
}

void VxParentScript::unlinkStack(const VxStack& stack)
{
    if (!stack.getStackFlag(VxStackTraits::HoldsParentScripts))
        return;
    for (auto& [key, entry] : entries) {
        // Entries are unlinked but not erased, so the iteration stays valid and the uses can find
        // their parent again later.
        if (entry.m_object && entry.m_object->getStack() == &stack)
            entry.unlink();
    }
}

// The objects of a loaded stack find their parents as the stack resolves them; this is for the objects of other
// stacks, whose parents were not there when they looked (the stack came later, was deleted or closed and is back, or
// had another name then).
void VxParentScript::resolveInStack(VxStack& stack)
{
    std::vector<VxNameRef> names;
    stack.visitStackAndSubstacks([&](VxStack& each) {
        names.push_back(VxNameGetCaselessSearchKey(each.getName()));
        return true;
    });
    std::vector<VxObjectHandle> referrers;
    for (auto& [key, entry] : entries) {
        if (entry.m_object != nullptr || std::ranges::count(names, key.second) == 0)
            continue;
        // Without this, resolveParentScript would stop at the entry before looking anything up.
        entry.m_unresolvable = false;
        // A use further down a chain carries the object at the chain's head as its referrer, so
        // resolving that object walks down to this entry too.
        for (VxParentScriptUse* use : entry.m_uses)
            referrers.emplace_back(&use->m_referrer);
    }
    // Resolving may run scripts, which can delete referrers. One that lies in no stack would find nothing.
    for (const VxObjectHandle& referrer : referrers) {
        if (referrer && referrer->getStack() != nullptr)
            (void)referrer->resolveParentScript();
    }
}

void VxParentScript::syncVariables(const VxObject& object, std::span<const int32_t> indexMap)
{
    for (const VxParentScript* entry : entriesOf(object)) {
        for (VxParentScriptUse* use : entry->m_uses)
            use->syncVariables(indexMap);
    }
}

void VxParentScript::clearVariables(const VxObject& object)
{
    for (const VxParentScript* entry : entriesOf(object)) {
        for (VxParentScriptUse* use : entry->m_uses)
            use->dropVariables();
    }
}

// Uses

VxParentScriptUse::VxParentScriptUse(VxParentScript& parentScript, VxObject& referrer)
    : m_parentScript(parentScript),
      m_position(parentScript.m_uses.insert(parentScript.m_uses.begin(), this)),
      m_referrer(referrer)
{}

VxParentScriptUse::~VxParentScriptUse()
{
    // This may destroy the entry, so m_parentScript must not be used after it. m_child is released
    // later and leaves its own entry.
    m_parentScript.removeUse(m_position);
}

VxParentScriptUse::Running::~Running()
{
    // With two nested handlers the count goes from 2 to 1 and the variables stay; at 0 a postponed
    // drop is carried out.
    if (--m_use->m_runningHandlers == 0 && m_use->m_dropVariablesWhenIdle)
        m_use->dropVariables();
}

// Links that are still right are kept, and with them their variables.
void VxParentScriptUse::relinkChain()
{
    std::vector<const VxParentScript*> passed;
    for (VxParentScriptUse* use = this; use; use = use->getChild()) {
        passed.push_back(&use->m_parentScript);
        const VxObject* parent = use->getParentObject();
        VxParentScript* next = parent ? parent->getParentScript() : nullptr;
        // The chain ends where a parent has no parent script, where it would return to the
        // referrer, or where an entry repeats. If B and C name each other, a chain through B and C
        // stops at C.
        if (next == nullptr || next->getObject() == &m_referrer || std::ranges::count(passed, next) != 0)
            use->m_child.reset();
        else if (!use->m_child || &use->m_child->m_parentScript != next)
            use->m_child = std::make_shared<VxParentScriptUse>(*next, m_referrer);
    }
}

std::shared_ptr<VxParentScriptUse> VxParentScriptUse::clone(VxObject& referrer) const
{
    // The copy shares the entry but not the variables: it starts with none and makes its own from
    // the script's initial values.
    auto copy = std::make_shared<VxParentScriptUse>(m_parentScript, referrer);
    copy->relinkChain();
    return copy;
}

VxVariable& VxParentScriptUse::getVariable(uint32_t index)
{
    // A running script can gain locals, by way of "do".
    if (index >= m_variables.size()) [[unlikely]] {
        makeMissingVariables();
        // Covers locals beyond the script's own count: with 2 variables and index 3, two unnamed
        // ones are added.
        while (index >= m_variables.size())
            m_variables.push_back(std::make_unique<VxVariable>());
    }
    // The variables are allocated one by one, so this reference survives growth of the vector.
    return *m_variables[index];
}

void VxParentScriptUse::makeMissingVariables()
{
    const VxObject* parent = getParentObject();
    const VxScriptHandlerList* script = parent ? parent->getHandlerList() : nullptr;
    if (script == nullptr)
        return;
    const uint32_t count = VxHandlerListLocalCount(*script);
    // Never shrinks, so variables that getVariable added beyond the script's count are kept.
    m_variables.resize(std::max<size_t>(m_variables.size(), count));
    for (uint32_t index = 0; index < count; ++index) {
        if (m_variables[index])
            continue;
        m_variables[index] = std::make_unique<VxVariable>(VxHandlerListLocalName(*script, index));
        m_variables[index]->assign(VxExecValue(VxRetained(VxHandlerListLocalInitialValue(*script, index))));
    }
}

void VxParentScriptUse::syncVariables(std::span<const int32_t> indexMap)
{
    // A running handler still uses the old numbers, so its variables cannot be moved;
    // dropVariables keeps them until it ends. An empty list is simply filled on first use.
    if (m_variables.empty() || m_runningHandlers != 0) {
        dropVariables();
        return;
    }
    std::vector<std::unique_ptr<VxVariable>> old = std::exchange(m_variables, {});
    // Callers reach this through resolved entries, so the parent object is not null; its new
    // handler list must already be in place.
    m_variables.resize(VxHandlerListLocalCount(*getParentObject()->getHandlerList()));
    // With the map {1, -1, 0}, old local 0 moves to 1, local 1 is dropped and local 2 moves to 0.
    // Slots left null are filled below.
    for (size_t index = 0; index < std::min(old.size(), indexMap.size()); ++index) {
        if (indexMap[index] >= 0)
            m_variables[static_cast<size_t>(indexMap[index])] = std::move(old[index]);
    }
    makeMissingVariables();
}

void VxParentScriptUse::dropVariables()
{
    m_dropVariablesWhenIdle = m_runningHandlers != 0;
    if (m_dropVariablesWhenIdle)
        makeMissingVariables(); // While the parent can still be asked.
    else
        m_variables.clear();
}

// The behaviour of an object

VxParentScript* VxObject::getParentScript() const
{
    return m_parentScriptUse ? &m_parentScriptUse->getParentScript() : nullptr;
}

bool VxObject::setParentScript(VxObject* parent)
{
    if (parent == nullptr) {
        replaceParentScriptUse(nullptr);
        return true;
    }
    if (parent == this)
        return false;
    // Refuses a loop: if B already has A as its parent, giving A the parent B finds A in B's chain
    // and fails.
    for (const VxParentScriptUse* use = parent->getParentScriptUse(); use; use = use->getChild()) {
        if (use->getParentObject() == this)
            return false;
    }

    const uint32_t id = parent->isStack() ? 0 : parent->getId();
    std::shared_ptr<VxParentScriptUse> use = VxParentScript::acquire(*this, id, parent->getStack()->getName());
    // The entry is bound before its uses are relinked, because relinkChain follows the bound
    // object. The parent must lie in a stack, whose name was read above.
    use->getParentScript().setObject(*parent);
    use->getParentScript().relinkUses();
    replaceParentScriptUse(std::move(use));
    return true;
}

void VxObject::setParentScript(uint32_t objectId, VxNameRef stackName)
{
    // Only records the name. Unless another referrer has already resolved the entry, the parent
    // stays null until resolveParentScript runs.
    replaceParentScriptUse(VxParentScript::acquire(*this, objectId, stackName));
}

void VxObject::replaceParentScriptUse(std::shared_ptr<VxParentScriptUse> use)
{
    VxNoteMessagePathChange();
    m_parentScriptUse = std::move(use);
    // This object may itself be a parent, and chains that pass through it must now continue to its
    // new parent.
    for (VxParentScript* entry : entriesOf(*this))
        entry->relinkUses();
}

bool VxObject::resolveParentScript()
{
    // Handles and shared uses, since loading a stack on the way can run scripts.
    std::vector<VxObjectHandle> chain;
    for (VxObject* object = this; object && object->m_parentScriptUse;) {
        const std::shared_ptr<VxParentScriptUse> use = object->m_parentScriptUse;
        VxParentScript& entry = use->getParentScript();
        // An earlier failure ends the walk here, so a missing stack is not searched for again
        // until setObject or resolveInStack clears the mark.
        if (entry.isUnresolvable())
            break;
        chain.emplace_back(object);

        object = findParent(*object, entry);
        // Meeting an object already passed ends the walk; otherwise A with parent B with parent A
        // would go round forever.
        if (std::any_of(chain.begin(), chain.end(), [&](const VxObjectHandle& passed) { return passed == object; }))
            object = nullptr;
        if (object)
            entry.setObject(*object);
        else if (entry.getObject() == nullptr)
            entry.markUnresolvable();
    }
    // Relinking waits until the whole walk is done, so that each chain can be followed through all
    // the parents just found.
    for (const VxObjectHandle& object : chain) {
        if (object && object->m_parentScriptUse)
            object->m_parentScriptUse->relinkChain();
    }
    return true;
}
