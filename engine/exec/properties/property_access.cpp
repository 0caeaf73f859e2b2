/*
 * Carries a property read or write from a request to the getter or setter of a table row. The
 * object's getPropertyTable chooses the table, and accessProperty takes the row from the caller's
 * memo or searches for it, then fetches or stores. A missing row is a plain false on the general
 * path and a recorded error on the object path. Access to a chunk may first change the scope and
 * add padding text, and then joins the general path. Accessors report their own failures through
 * the context.
 */
#include "engine/exec/properties/property_access.h"

#include "engine/core/error_list.h"
#include "engine/exec/chunks/containers.h"
#include "engine/exec/chunks/field_chunks.h"
#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"

namespace {

// A null name and an empty one both count as no key, so either leads to the row for the whole
// property.
bool isKey(VxNameRef key)
{
    return key != nullptr && !VxNameIsEmpty(key);
}

bool accessProperty(VxExecutionContext& context, const VxPropertyTable& table, VxPropertyRequest request,
                    VxPropertyTarget target, VxExecValue& value, VxPropertyRowMemo* memo)
{
    const bool keyed = isKey(target.key);
    const VxPropertyInfo* row = nullptr;
    // The memo holds no scope, so it serves and is filled by requests of Whole scope alone; a text
    // scope would otherwise get the wrong row. Table, id, form and presence of a key must all
    // match.
    if (memo && memo->table == &table && memo->id == request.id && memo->effective == request.effective &&
        memo->keyed == keyed && request.scope == VxPropertyScope::Whole) {
        row = memo->row;
    } else {
        row = table.find(request.id, request.effective, keyed, request.scope);
        // A null row is remembered as well, so asking again for a property that the table lacks
        // does not repeat the search.
        if (memo && request.scope == VxPropertyScope::Whole)
            *memo = {&table, row, request.id, request.effective, keyed};
    }
    // Decided before the value is touched, so a caller that gets false still has its value whole.
    if (row == nullptr || (request.storing ? row->setter : row->getter) == nullptr)
        return false;
    // Accessors are given the empty name in place of null, so they need not test for null. The
    // target was passed by value, so the caller's stays as it was.
    if (target.key == nullptr)
        target.key = kVxEmptyName;
    if (request.storing)
        VxExecStoreProperty(context, *row, target, std::move(value));
    else
        VxExecFetchProperty(context, *row, target, value);
    return true;
}

} // namespace

bool VxExecAccessProperty(VxExecutionContext& context, const VxPropertyTable& table, VxPropertyRequest request,
                          VxPropertyTarget target, VxExecValue& value)
{
    return accessProperty(context, table, request, target, value, nullptr);
}

bool VxExecAccessObjectProperty(VxExecutionContext& context, VxPropertyRequest request, const VxPropertyTarget& target,
                                VxExecValue& value, VxPropertyRowMemo* memo)
{
    // True from accessProperty just means that an accessor ran; success is then judged by the
    // context. An error already standing in the context before the call therefore also makes the
    // answer false.
    if (accessProperty(context, target.object->getPropertyTable(), request, target, value, memo))
        return !context.hasError();
    Vxexecerrors.add(VxExecErrorForMissingProperty(request.storing), 0, 0);
    return false;
}

bool VxExecAccessChunkProperty(VxExecutionContext& context, const VxObjectChunk& chunk, VxPropertyRequest request,
                               VxNameRef key, VxExecValue& value)
{
    const VxPropertyTable& table = chunk.object->getPropertyTable();
    // Captures the request by reference, so the second call below tests the scope as it stands
    // after the switch.
    const auto hasRow = [&] { return table.find(request.id, request.effective, isKey(key), request.scope) != nullptr; };
    // The switch is made once and not undone. If the other scope has no row either, the request
    // still goes on to VxExecAccessProperty, which answers false.
    if (!hasRow()) {
        request.scope =
            request.scope == VxPropertyScope::Paragraphs ? VxPropertyScope::Characters : VxPropertyScope::Paragraphs;
    }

    // A line or item that the field does not have yet is made first.
    VxChunkRange range{chunk.mark.start + chunk.markOffset, chunk.mark.finish + chunk.markOffset};
    // The row is checked again here so that the field's text is not changed for a property that
    // neither scope has.
    if (chunk.mark.padding && chunk.object->getType() == VxObjectType::Field && hasRow()) {
        if (!VxFieldChunkReplace(chunk, {range.start, 0}, chunk.mark.padding)) {
            context.setError();
            // True means that the property exists; the failure itself is read from the error in
            // the context.
            return true;
        }
        // The range becomes the empty point just after the new text: with a start of 10 and two
        // characters of padding, both ends become 12.
        range.start = range.finish = range.start + VxStringGetLength(chunk.mark.padding);
    }
    return VxExecAccessProperty(context, table, request, {chunk.object, chunk.part, key, range}, value);
}

// The engine's own code reads and writes the same few properties again and again, such as a field's text for a chunk
// of it: each direction remembers the row that it last went by. Properties are used on the main thread only.
bool VxObject::getProperty(VxExecutionContext& context, uint32_t part, VxPropertyId property, VxNameRef key,
                           bool effective, VxExecValue& value)
{
    static VxPropertyRowMemo memo;
    return VxExecAccessObjectProperty(context, {property, effective, false}, {this, part, key}, value, &memo);
}

bool VxObject::setProperty(VxExecutionContext& context, uint32_t part, VxPropertyId property, VxNameRef key,
                           bool effective, VxExecValue value)
{
    static VxPropertyRowMemo memo;
    // The value is this function's own parameter, so it can be moved into the setter without a
    // second copy.
    return VxExecAccessObjectProperty(context, {property, effective, true}, {this, part, key}, value, &memo);
}

// The memo compares tables by address, so these functions must keep returning one lasting table
// for a class, not one built for the call.
const VxPropertyTable& VxObject::getPropertyTable() const
{
    return Vxobjectproperties;
}

const VxPropertyTable& VxControl::getPropertyTable() const
{
    return Vxcontrolproperties;
}

const VxPropertyTable& VxGroup::getPropertyTable() const
{
    return Vxgroupproperties;
}

const VxPropertyTable& VxCard::getPropertyTable() const
{
    return Vxcardproperties;
}

const VxPropertyTable& VxStack::getPropertyTable() const
{
    return Vxstackproperties;
}
