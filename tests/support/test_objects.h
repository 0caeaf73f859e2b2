// Builds documents for tests of the object model, and reads them back as text.

#pragma once

#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <string>

// A control of any type, with no behaviour of its own.
class TestControl final : public VxControl {
public:
    explicit TestControl(VxObjectType type) : VxControl(type) {}
    ~TestControl() override
    {
        // The flag belongs to the test and must outlive the control.
        if (destroyed)
            *destroyed = true;
    }

    // The copy takes over the destroyed pointer too, so the end of a clone also sets the flag.
    std::unique_ptr<VxControl> clone() const override { return std::make_unique<TestControl>(*this); }
    void draw(VxDrawingContext&, const VxRectangle&, bool, bool) override {}
    bool visitSelf(VxObjectVisitor& visitor) override
    {
        // The type given to the constructor decides the route: a Widget is visited as a widget,
        // any other type as a plain control.
        return getType() == VxObjectType::Widget ? visitor.onWidget(*this) : visitor.onControl(*this);
    }

    bool* destroyed = nullptr;
};

// Gives null if the name cannot be created.
inline VxOwnedName makeName(const std::string& text)
{
    VxOwnedName name;
    return VxNameCreate(VxStringFromUTF8(text), name.out()) ? name : nullptr;
}

inline std::string shortName(const VxObject* object)
{
    return object ? VxStringConvertToUTF8(object->getNameForm(VxNameForm::ShortName)) : "(none)";
}

inline void setScript(VxObject& object, const std::string& script)
{
    // The text has to be replaced first, since parsing works on the script the object then holds.
    object.replaceScriptText(VxStringFromUTF8(script));
    object.parseScript(false, true);
}

// The owner is a card or a group.
template<typename Control>
Control& attach(VxObject& owner, std::unique_ptr<Control> control, const std::string& name)
{
    // Owner and name are set while the pointer is still held here, because attachNew takes it
    // over. The caller gets a reference and does not own the control.
    control->setOwner(&owner);
    control->setName(makeName(name));
    return static_cast<Control&>(*VxControl::attachNew(std::move(control), VxPlacement::None, false).get());
}

inline TestControl& addControl(VxObject& owner, const std::string& name, VxObjectType type = VxObjectType::Button)
{
    return attach(owner, std::make_unique<TestControl>(type), name);
}

inline VxGroup& addGroup(VxObject& owner, const std::string& name)
{
    return attach(owner, std::make_unique<VxGroup>(), name);
}

inline VxGroup& addBackground(VxCard& card, const std::string& name)
{
    // The group is attached like any other and only then made a shared background.
    VxGroup& group = addGroup(card, name);
    group.setBackground(true);
    group.setFlag(VxGroupFlags::Shared, true);
    return group;
}

inline VxCard& addCard(VxStack& stack, const std::string& name)
{
    // The stack takes the card over, so the name is set through the reference it gives back.
    VxCard& card = stack.appendCard(std::make_unique<VxCard>());
    card.setName(makeName(name));
    return card;
}

inline VxStack& addSubstack(VxStack& mainStack, const std::string& name)
{
    VxStack& substack = mainStack.appendSubstack(std::make_unique<VxStack>());
    substack.setName(makeName(name));
    // By now the substack is attached and has its name.
    mainStack.preOpen();
    return substack;
}

// A handler that appends a word to the global gLog and then ends with the given statement.
inline std::string logging(const std::string& message, const std::string& word, const std::string& last = "")
{
    // The word goes in unquoted, as an expression: logging("a", "1") has the line "put 1 & space
    // after gLog". As each handler appends, the log shows the order in which they ran. The closing
    // line break lets several handlers be joined into one script.
    return "on " + message + "\nglobal gLog\nput " + word + " & space after gLog\n" + last + "\nend " + message + "\n";
}

inline std::string takeLog()
{
    return takeGlobal("gLog");
}
