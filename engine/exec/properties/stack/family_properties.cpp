// Where a stack stands among the others: its main stack and its substacks.

#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_errors.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError SubstackNotFound{559};
constexpr VxExecError CantChangeMainStack{560};
constexpr VxExecError MainStackNotFound{565};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;
using Stacks = std::vector<VxHandleOf<VxStack>>;

// Gives the place counted from 1, so the third substack, at index 2, answers 3. A stack that the
// list of its main stack does not hold answers 0.
uint32_t getNumber(const VxStack& stack)
{
    const std::optional<size_t> index = stack.getMainStack().getSubstacks().indexOf(&stack);
    return index ? static_cast<uint32_t>(*index + 1) : 0;
}

// A main stack has no owner to name, so it answers null and not an empty string.
VxOwnedString getOwner(const VxStack& stack)
{
    return stack.isSubstack() ? stack.getMainStack().getLongId() : nullptr;
}

VxNameRef getMainStack(const VxStack& stack)
{
    return stack.getMainStack().getName();
}

// It inherits other fonts and colours from now on.
void announceMove(VxStack& stack, const VxOwnedName& oldMainStack)
{
    // Read from where the stack stands now, so a caller moves the stack first and passes in the
    // name it had noted before the move.
    const VxOwnedName newMainStack = VxRetained(getMainStack(stack));
    stack.getMainStack().preOpen();
    stack.fontChanged();
    // Sent last, when the stack already stands in its new family, because a handler may change the
    // families again. Callers do no more work on the stack after this.
    stack.sendMessageWithValues(VxNames::MainStackChanged, {oldMainStack, newMainStack});
}

// A stack becomes a main stack by being given its own name.
void setMainStack(Context& context, VxStack& stack, VxNameRef name)
{
    // Taken before the lookup and tested after it. The test has to come ahead of any call on the
    // stack, which may be gone by then.
    const VxHandleOf<VxStack> alive = &stack;
    const VxObjectPin pin(stack);
    VxStack* target = Vxdispatcher->findStackByName(name);
    if (target == nullptr)
        return context.throwError(VxExecErrors::MainStackNotFound);
    // The stack itself is let through even while it is a substack, for that is how it becomes a
    // main stack.
    if (target != &stack && target->isSubstack())
        return context.throwError(VxExecErrors::NotAMainStack);
    // The move below takes the stack out of its main stack or out of the dispatcher's list, so it
    // must be in one of the two.
    const bool isPlaced = alive && (stack.isSubstack() || Vxdispatcher->isMainStack(&stack));
    // Families are one level deep: a stack with substacks cannot go under another, though it may
    // be given its own name.
    if (!isPlaced || &stack == Vxdispatcher->getHomeStack() || (target != &stack && !stack.getSubstacks().empty()))
        return context.throwError(VxExecErrors::CantChangeMainStack);

    // Noted before the removal, after which the stack no longer stands under its old main stack.
    const VxOwnedName oldMainStack = VxRetained(getMainStack(stack));
    // Ownership passes through this pointer to the new place. The object itself stays where it is,
    // so the reference is still good for the message at the end.
    std::unique_ptr<VxStack> moved =
        stack.isSubstack() ? stack.getMainStack().removeSubstack(stack) : Vxdispatcher->removeMainStack(stack);
    if (target == &stack) {
        Vxdispatcher->addMainStack(std::move(moved));
    } else {
        Vxtodestroy.remove(stack);
        target->appendSubstack(std::move(moved));
    }
    announceMove(stack, oldMainStack);
}

std::vector<VxOwnedString> getSubstacks(const VxStack& stack)
{
    std::vector<VxOwnedString> names;
    for (const VxStack& substack : stack.getSubstacks())
        names.push_back(VxRetained(VxNameGetString(substack.getName())));
    return names;
}

// The handles come from a snapshot, and handlers run between the lines, so a substack may since
// have been deleted or moved to another main stack. Both cases fail here.
bool isSubstackOf(const VxHandleOf<VxStack>& candidate, const VxStack& mainStack)
{
    return candidate && candidate->isSubstack() && candidate->getOwner() == &mainStack;
}

// The substack of that name, if it is among those that no line has taken yet; or else a copy of any stack of that name.
void appendNamedSubstack(Context& context, VxStack& stack, VxNameRef name, Stacks& untaken)
{
    // With one substack A and the lines A and A, the first line takes the substack, and the second
    // finds none untaken and goes on to copy a stack of that name.
    const auto kept = std::ranges::find_if(
        untaken, [&](const auto& substack) { return isSubstackOf(substack, stack) && substack->hasName(name); });
    if (kept != untaken.end()) {
        // Taking it out and appending it puts it last, so the substacks end up in the order of the
        // lines.
        VxStack& substack = stack.appendSubstack(stack.removeSubstack(*kept->get()));
        // Taken off the list before the message goes out; whatever is still listed at the end gets
        // deleted.
        untaken.erase(kept);
        return announceMove(substack, VxRetained(stack.getName()));
    }

    VxStack* source = Vxdispatcher->findStackByName(name);
    if (source == nullptr)
        return context.throwError(VxExecErrors::SubstackNotFound);
    // A handler of an earlier message may have made a substack of the stack itself.
    if (stack.isSubstack())
        return context.throwError(VxExecErrors::NotAMainStack);
    const VxObjectPin pin(*source);
    source->stopEditingBackground();
    announceMove(stack.appendSubstack(std::make_unique<VxStack>(*source)), VxRetained(getMainStack(*source)));
}

void setSubstacks(Context& context, VxStack& stack, const std::vector<VxOwnedString>& lines)
{
    if (!Vxdispatcher->isMainStack(&stack))
        return context.throwError(VxExecErrors::NotAMainStack);

    const VxObjectPin pin(stack);
    // What is there before the first line. Lines strike out the substacks they name, and the rest
    // are deleted below.
    Stacks untaken = stack.getSubstacks().snapshot();
    for (const VxOwnedString& line : lines) {
        VxOwnedName name;
        // A line that makes no name ends the whole change here: earlier lines keep their effect,
        // and no substack is deleted.
        if (!VxNameCreate(line, name.out()))
            return context.setError();
        if (!VxNameIsEmpty(name))
            appendNamedSubstack(context, stack, name, untaken);
    }

    // Begins only after the lines are done, so their messages still go out while the deletions run
    // with messages locked. The old setting returns at the end of the scope.
    const VxScopedValue lock(Vxlockmessages, true);
    for (const VxHandleOf<VxStack>& handle : untaken) {
        VxStack* substack = handle.get();
        if (!isSubstackOf(handle, stack))
            continue;
        // A substack that refuses to be deleted stays and leaves an error, and the loop goes on to
        // the next one.
        if (substack->deleteObject())
            substack->scheduleDeletion();
        else
            context.setError();
    }
    stack.appearanceChanged();
}

using enum VxPropertyId;

constexpr VxPropertyInfo kRows[] = {
    property<&getNumber>(Number),
    property<&getOwner>(Owner),
    property<&getMainStack, &setMainStack>(MainStack),
    property<&getSubstacks, &setSubstacks>(Substacks, kVxLines),
};

const VxPropertyRegistration kRegistration(Vxstackproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(StackFamily, kRows);
