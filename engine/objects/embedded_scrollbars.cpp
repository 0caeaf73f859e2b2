/*
 * Keeps up to two scrollbar controls in step with the control that owns them. Copying and setting
 * a flag both end in embed(), which hands the scrollbar its owner and state; clearing a flag goes
 * through retire(), which defers the destruction. Opens and closes of the owner are passed on, and
 * `width` follows the thickness of an open scrollbar.
 */
#include "engine/objects/embedded_scrollbars.h"

#include "engine/objects/deletion_pool.h"
#include "engine/objects/templates.h"

namespace {

constexpr VxScrollAxis kAxes[] = {VxScrollAxis::Horizontal, VxScrollAxis::Vertical};

// The scrollbar may be in the middle of the event that led to its removal.
void retire(std::unique_ptr<VxControl> scrollbar)
{
    // Opens are counted, so a scrollbar that was opened twice needs two closes.
    while (scrollbar->isOpen())
        scrollbar->close();
    scrollbar->setOwner(nullptr);
    VxDeletionPoolQueue(std::move(scrollbar));
}

} // namespace

void VxEmbeddedScrollbars::embed(VxControl& owner, VxScrollAxis axis, std::unique_ptr<VxControl> scrollbar)
{
    scrollbar->becomeEmbedded(axis);
    scrollbar->setOwner(&owner);
    scrollbar->allowMessages(false);
    scrollbar->setFlag(VxObjectFlags::Disabled, owner.isDisabled());
    along(axis) = std::move(scrollbar);
}

// An axis that the source has no scrollbar for is left as it is here.
void VxEmbeddedScrollbars::copyFrom(VxControl& owner, const VxEmbeddedScrollbars& source)
{
    width = source.width;
    if (source.horizontal)
        embed(owner, VxScrollAxis::Horizontal, source.horizontal->clone());
    if (source.vertical)
        embed(owner, VxScrollAxis::Vertical, source.vertical->clone());
}

void VxEmbeddedScrollbars::followFlag(VxControl& owner, VxScrollAxis axis)
{
    const bool isHorizontal = axis == VxScrollAxis::Horizontal;
    if (owner.getFlag(flagOf(axis))) {
        if (owner.isOpen())
            owner.scrollAlong(axis, 0, true);
        embed(owner, axis, static_cast<const VxControl*>(VxObjectTemplate::find(VxObjectType::Scrollbar))->clone());
        VxControl& scrollbar = *along(axis);
        scrollbar.setFlag(VxObjectFlags::TraversalOn, false);
        scrollbar.setFlag(VxObjectFlags::ThreeD, owner.getFlag(VxObjectFlags::ThreeD));
        // The open counts are made equal, so that the closes passed on later balance: an owner
        // that is open twice opens its new scrollbar twice.
        while (scrollbar.getOpenCount() < owner.getOpenCount())
            scrollbar.open();
        if (owner.isOpen())
            width = isHorizontal ? scrollbar.getRect().height : scrollbar.getRect().width;
    } else {
        // The held state is cleared even when there is no scrollbar to remove, so a drag cannot
        // outlast the flag.
        owner.setState(isHorizontal ? VxControlState::HorizontalScrollbarHeld : VxControlState::VerticalScrollbarHeld,
                       false);
        if (along(axis))
            retire(std::move(along(axis)));
    }
    // Even a closed owner lays them out, since opening takes the width from them.
    owner.layoutScrollbars();
    owner.layer().needsRecomputing = true;
}

void VxEmbeddedScrollbars::copyFlags(const VxControl& owner)
{
    for (const VxScrollAxis axis : kAxes) {
        for (const uint32_t flag : {VxObjectFlags::ThreeD, VxObjectFlags::Opaque, VxObjectFlags::Disabled}) {
            if (along(axis))
                along(axis)->setFlag(flag, owner.getFlag(flag));
        }
    }
}

void VxEmbeddedScrollbars::open()
{
    if (horizontal) {
        horizontal->open();
        width = horizontal->getRect().height;
    }
    // With both present the vertical one decides: a horizontal scrollbar 16 high and a vertical
    // one 20 wide give 20.
    if (vertical) {
        vertical->open();
        width = vertical->getRect().width;
    }
}

void VxEmbeddedScrollbars::close()
{
    for (const VxScrollAxis axis : kAxes) {
        if (along(axis))
            along(axis)->close();
    }
}
