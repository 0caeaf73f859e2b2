// A walk over a tree of objects. Each class knows its children and which entry to call; a visitor says what to do.
// An entry answers true to go on and false to stop the walk. A visitor must not send messages or change the tree.

#pragma once

#include <cstdint>

class VxCard;
class VxControl;
class VxGroup;
class VxObject;
class VxParagraph;
class VxStack;
class VxTextRun;

namespace VxVisitStyle {
constexpr uint32_t Recursive = 0x1;
constexpr uint32_t ChildrenFirst = 0x2;
} // namespace VxVisitStyle

class VxObjectVisitor {
public:
    virtual ~VxObjectVisitor() = default;

    // Unless overridden, an entry hands on to that of the next more general class.
    virtual bool onObject(VxObject&) { return true; }
    virtual bool onControl(VxControl& control);
    virtual bool onStack(VxStack& stack);
    virtual bool onCard(VxCard& card);
    virtual bool onGroup(VxGroup& group);
    virtual bool onField(VxControl& field) { return onControl(field); }
    virtual bool onButton(VxControl& button) { return onControl(button); }
    virtual bool onWidget(VxControl& widget) { return onControl(widget); }
    virtual bool onStyledText(VxObject& text) { return onObject(text); }
    virtual bool onParagraph(VxParagraph&) { return true; }
    virtual bool onTextRun(VxParagraph&, const VxTextRun&) { return true; }
};

// Treats every object alike.
template<typename Function>
class VxEachObjectVisitor final : public VxObjectVisitor {
public:
    explicit VxEachObjectVisitor(Function function) : m_function(function) {}
    bool onObject(VxObject& object) override { return m_function(object); }

private:
    Function m_function;
};
