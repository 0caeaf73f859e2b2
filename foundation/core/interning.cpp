// The uniquing table, which gives equal immutable values one shared instance. It holds no references: a value leaves
// it when it dies.

#include <algorithm>
#include <unordered_map>

#include "foundation/core/kinds.h"
#include "foundation/string.h"

namespace {

using UniquingTable = std::unordered_multimap<uint32_t, VxValueRef>;

// Never destroyed, because static handles release their values while the process exits.
UniquingTable& uniquingTable()
{
    static auto* const table = new UniquingTable;
    return *table;
}

bool intern(VxValueRef value, bool release, VxValueRef& unique)
{
    if (VxValueIsUnique(value)) {
        unique = release ? value : VxValueRetain(value);
        return true;
    }

    const uint32_t hash = VxValueHash(value);
    const auto [first, last] = uniquingTable().equal_range(hash);
    const auto match = std::find_if(first, last, [&](auto& entry) { return VxValueIsEqualTo(entry.second, value); });
    if (match != last) {
        unique = VxValueRetain(match->second);
        if (release)
            VxValueRelease(value);
        return true;
    }

    VxValueRef copy;
    if (!(release ? VxValueCopyAndRelease(value, copy) : VxValueCopy(value, copy)))
        return false;
    // The copy of a custom value that has identity need not hash like its original.
    if (!(copy->flags & VxValueHeader::kInterned))
        uniquingTable().emplace(VxValueGetTypeCode(copy) == VxValueTypeCode::Custom ? VxValueHash(copy) : hash, copy);
    copy->flags |= VxValueHeader::kInterned;
    unique = copy;
    return true;
}

} // namespace

bool VxValueIsUnique(VxValueRef value)
{
    if (value->flags & VxValueHeader::kInterned)
        return true;
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Null:
    case VxValueTypeCode::Boolean:
    case VxValueTypeCode::Name: return true;
    case VxValueTypeCode::Custom: return VxCustomValueIsSingleton(value);
    default: return false;
    }
}

bool VxValueInter(VxValueRef value, VxValueRef& unique)
{
    return intern(value, false, unique);
}

bool VxValueInterAndRelease(VxValueRef value, VxValueRef& unique)
{
    return intern(value, true, unique);
}

void VxValueRemoveFromUniquingTable(VxValueRef value)
{
    const auto holdsValue = [&](const auto& entry) { return entry.second == value; };
    const auto [first, last] = uniquingTable().equal_range(VxValueHash(value));
    if (const auto entry = std::find_if(first, last, holdsValue); entry != last)
        uniquingTable().erase(entry);
    else // Its hash has changed: a record's field, say, was mutable.
        std::erase_if(uniquingTable(), holdsValue);
    value->flags &= ~VxValueHeader::kInterned;
}

VxStringRef VxStringInternLiteral(const char* text)
{
    VxOwnedString string;
    VxValueRef unique;
    if (!VxStringCreateWithCString(text, string.out()) || !VxValueInter(string, unique))
        return kVxEmptyString;
    return static_cast<VxStringRef>(unique);
}
