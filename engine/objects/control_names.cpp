/*
 * Maps the caseless key of a name to the controls that bear it, so that a lookup by name costs one
 * search in a hash table. Controls are put in, moved to another group when renamed and taken out
 * again, and each such call also raises the change count by which callers tell whether an earlier
 * answer still holds. Controls without a name are not stored, but their calls are counted too.
 */
#include "engine/objects/control_names.h"

#include "engine/objects/control.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Keyed by the head of each caseless group of names. Only the main thread reaches it.
using Index = std::unordered_map<VxNameRef, std::vector<VxControl*>>;

Index& index()
{
    // Never destroyed, so a control that leaves during static destruction still finds a live map.
    static Index* names = new Index;
    return *names;
}

uint64_t changes = 0;

void add(VxNameRef name, VxControl& control)
{
    if (!VxNameIsEmpty(name))
        index()[VxNameGetCaselessSearchKey(name)].push_back(&control);
}

void remove(VxNameRef name, VxControl& control)
{
    if (VxNameIsEmpty(name))
        return;
    const auto entry = index().find(VxNameGetCaselessSearchKey(name));
    if (entry == index().end())
        return;
    std::vector<VxControl*>& controls = entry->second;
    // The ones made last tend to go first.
    const auto found = std::find(controls.rbegin(), controls.rend(), &control);
    // The last entry fills the gap, which spares shifting but gives up the order: taking B out of
    // A, B, C, D leaves A, D, C.
    if (found != controls.rend()) {
        *found = controls.back();
        controls.pop_back();
    }
    if (controls.empty())
        index().erase(entry);
}

} // namespace

std::optional<std::span<VxControl* const>> VxControlNames::find(VxNameRef reference)
{
    // A quote is one unit in either form, and no other unit equals it.
    const VxTextView text = VxStringGetView(VxNameGetString(reference));
    const bool quoted =
        text.isNative() ? std::memchr(text.native(), '"', text.length()) != nullptr
                        : std::find(text.units(), text.units() + text.length(), u'"') != text.units() + text.length();
    if (quoted)
        return std::nullopt;
    if (VxNameIsEmpty(reference))
        return std::span<VxControl* const>();
    const auto entry = index().find(VxNameGetCaselessSearchKey(reference));
    // The span views the stored vector itself, so it must not be used after a control is entered,
    // renamed or removed.
    return entry == index().end() ? std::span<VxControl* const>() : std::span<VxControl* const>(entry->second);
}

uint64_t VxControlNames::generation()
{
    return changes;
}

void VxControlNames::enter(VxControl& control)
{
    ++changes;
    add(control.getName(), control);
}

void VxControlNames::rename(VxControl& control, VxNameRef before)
{
    ++changes;
    // The control already has its new name, so only `before` leads to its old group.
    remove(before, control);
    add(control.getName(), control);
}

void VxControlNames::leave(VxControl& control)
{
    ++changes;
    remove(control.getName(), control);
}
