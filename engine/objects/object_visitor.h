// A walk over a tree of objects. Each class knows its children and which entry to call; a visitor says what to do.
// An entry answers true to go on and false to stop the walk. A visitor must not send messages or change the tree.

#pragma once

#include "engine/text/paragraph_visitor.h"

#include <cstdint>

class VxCard;
class VxControl;
class VxGroup;
class VxObject;
class VxStack;

// The paragraphs of fields and of styled text are visited as the objects' children.
class VxObjectVisitor : public VxParagraphVisitor {
public:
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
    // Whether the walk goes into the paragraphs and runs of fields and styled text, which a visitor that looks only
    // at objects spares itself: a shared field holds the text of every card.
    virtual bool visitsText() const { return true; }
};

// Treats every object alike.
template<typename Function>
class VxEachObjectVisitor final : public VxObjectVisitor {
public:
    explicit VxEachObjectVisitor(Function function) : m_function(function) {}
    bool onObject(VxObject& object) override { return m_function(object); }
    bool visitsText() const override { return false; }

private:
    Function m_function;
};
