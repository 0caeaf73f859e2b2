/*
 * Carries a visitor over an object tree: entries not overridden fall back to more general ones,
 * and a false answer at any depth is passed up until the whole walk ends.
 */
#include "engine/objects/object_visitor.h"

#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"

bool VxObjectVisitor::onControl(VxControl& control)
{
    return onObject(control);
}

bool VxObjectVisitor::onStack(VxStack& stack)
{
    return onObject(stack);
}

bool VxObjectVisitor::onCard(VxCard& card)
{
    return onObject(card);
}

bool VxObjectVisitor::onGroup(VxGroup& group)
{
    return onControl(group);
}

bool VxObject::visit(uint32_t style, uint32_t part, VxObjectVisitor& visitor)
{
    // The object comes before its children or after them, never both; without Recursive, the
    // children are left out.
    const bool childrenFirst = (style & VxVisitStyle::ChildrenFirst) != 0;
    if (!childrenFirst && !visitSelf(visitor))
        return false;
    if ((style & VxVisitStyle::Recursive) != 0 && !visitChildren(style, part, visitor))
        return false;
    return !childrenFirst || visitSelf(visitor);
}

bool VxObject::visitSelf(VxObjectVisitor& visitor)
{
    return visitor.onObject(*this);
}

bool VxObject::containsWidget()
{
    struct WidgetFinder final : VxObjectVisitor {
        bool onWidget(VxControl&) override
        {
            found = true;
            return false;
        }
        bool visitsText() const override { return false; }
        bool found = false;
    } finder;
    // The walk's own result isn't needed, as the finder remembers whether a widget ended it.
    visit(VxVisitStyle::Recursive | VxVisitStyle::ChildrenFirst, 0, finder);
    return finder.found;
}
