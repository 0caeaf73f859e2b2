// The card's stop on the message path, and the messages that its groups get when it opens and closes.

#include "engine/core/global_names.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"

#include <algorithm>

VxCard::Groups VxCard::getGroups(bool backgrounds)
{
    purgeReferences();
    return backgrounds ? m_references.getBackgrounds(*this) : m_references.findGroups(*this, false);
}

// Asks the card's own handlers, then its backgrounds, then its owner, for as long as the status
// lets the message go on. Without a passing object only the card itself is asked.
VxExecStatus VxCard::handle(VxHandlerKind kind, VxNameRef message, VxArguments arguments, VxObject* passingObject)
{
    const VxObjectPin pin(*this);
    VxExecStatus status = handleSelf(kind, message, arguments);
    if (passingObject) {
        // A card whose groups are known to hold no background has none to offer the message to.
        if (VxExecStatusContinues(status) && !m_references.empty() && !m_references.isKnownToHaveNoBackgrounds())
            status = VxExecStatusCombine(status, handleInBackgrounds(kind, message, arguments, passingObject));
        if (VxExecStatusContinues(status) && getOwner())
            status = VxExecStatusCombine(status, getOwner()->handle(kind, message, arguments, this));
    }
    return noteErrorObject(status);
}

// Follows the path of handle() without running a handler. False rules the message out; true only
// says that something on the path may take it.
bool VxCard::mayHandle(VxHandlerKind kind, VxNameRef message, const VxObject* passingObject)
{
    if (mayHandleSelf(kind, message))
        return true;
    if (passingObject == nullptr)
        return false;
    if (!m_references.empty() && !m_references.isKnownToHaveNoBackgrounds()) {
        purgeReferences();
        for (const VxHandleOf<VxGroup>& group : m_references.getBackgrounds(*this)) {
            if (!group || group == passingObject)
                continue;
            // Adopting the group would change its owner.
            const VxObject* owner = group->getOwner();
            // A group owned elsewhere that is closed, ownerless or held by a stack is not asked;
            // the answer is true, so that no handler it may have is missed. One that is open under
            // another owner is still asked below.
            if (owner != this && (!group->isOpen() || owner == nullptr || owner->isStack()))
                return true;
            if (group->mayHandle(kind, message, nullptr))
                return true;
        }
    }
    return getOwner() != nullptr && getOwner()->mayHandle(kind, message, this);
}

// Top layer first. Once a background has passed the message it goes on to the stack, even if a later one handles it.
VxExecStatus VxCard::handleInBackgrounds(VxHandlerKind kind, VxNameRef message, VxArguments arguments,
                                         const VxObject* passingObject)
{
    // A list of its own, since a handler may change the card's references while the loop runs.
    const Groups backgrounds = getGroups(true);
    bool passed = false;
    VxExecStatus status = VxExecStatus::NotHandled;
    for (auto group = backgrounds.rbegin(); group != backgrounds.rend() && VxExecStatusContinues(status); ++group) {
        if (!*group || *group == passingObject)
            continue;
        // Another card that shows the group may own it, so it is taken over before its handlers
        // run.
        adopt(*group->get());
        status = (*group)->handle(kind, message, arguments, nullptr);
        passed = passed || status == VxExecStatus::Pass;
    }
    // If the top background passes the message and the next has no handler, the loop ends with
    // NotHandled, yet Pass is returned. An error is returned as it is.
    return passed && status != VxExecStatus::Error ? VxExecStatus::Pass : status;
}

bool VxCard::openBackgrounds(bool preOpen, const VxCard* other)
{
    const VxObjectPin pin(*this);
    const VxNameRef message = preOpen ? VxNames::PreOpenBackground : VxNames::OpenBackground;
    for (const VxHandleOf<VxGroup>& group : getBackgroundsNotOn(other)) {
        if (group && sendMessageWithNumbers(message, {group->getId()}) == VxExecStatus::Error)
            return false;
        // Checked again, since a handler of the message above may have deleted the group.
        if (group && !group->sendOpenMessages(preOpen))
            return false;
    }
    return true;
}

bool VxCard::closeBackgrounds(const VxCard* other)
{
    const VxObjectPin pin(*this);
    for (const VxHandleOf<VxGroup>& group : getBackgroundsNotOn(other)) {
        if (!group)
            continue;
        // Read before the group's own close messages, which go first here, as they may delete the
        // group.
        const uint32_t id = group->getId();
        if (!group->sendCloseMessages() ||
            sendMessageWithNumbers(VxNames::CloseBackground, {id}) == VxExecStatus::Error)
            return false;
    }
    return true;
}

// With no other card every background stays in the list; otherwise those that the other card has
// too are left out, and so get no messages on the way between the two.
VxCard::Groups VxCard::getBackgroundsNotOn(const VxCard* other)
{
    Groups backgrounds = getGroups(true);
    std::erase_if(backgrounds, [&](const auto& group) { return other && other->hasControlId(group->getId()); });
    return backgrounds;
}

bool VxCard::openControls(bool preOpen)
{
    return std::ranges::all_of(getGroups(false),
                               [&](const auto& group) { return !group || group->sendOpenMessages(preOpen); });
}

bool VxCard::closeControls()
{
    // Walked from the top down, the reverse of openControls(); both iterators must come from one
    // list, hence the local.
    const Groups groups = getGroups(false);
    return std::all_of(groups.rbegin(), groups.rend(),
                       [](const auto& group) { return !group || group->sendCloseMessages(); });
}
