// One card of a stack. The stack owns the controls; the card holds references to those that it shows.
// Only a card that is in no stack (a deleted one, or one on the clipboard) owns its controls itself.

#pragma once

#include "engine/objects/control.h"
#include "engine/objects/object_list.h"
#include "engine/objects/object_ref.h"

class VxGroup;

namespace VxCardFlags {
constexpr uint32_t CantDelete = 0x00004000;
constexpr uint32_t Marked = 0x00008000;
constexpr uint32_t DontSearch = 0x00010000;
} // namespace VxCardFlags

namespace VxCardState {
constexpr uint32_t SelectingByDrag = VxObjectState::Resizing;
constexpr uint32_t OwnsControls = 0x00004000;
constexpr uint32_t MouseInside = 0x00008000;
} // namespace VxCardState

// Restricts a lookup to the controls in backgrounds, or to the others. Without a restriction, a stack with
// hcAddressing looks for fields in the backgrounds and for the other types on the card.
enum class VxControlFilter : uint8_t { None, Background, Card };

// Which of the controls directly on the card have the keyboard and the mouse.
struct VxCardFocus {
    VxHandleOf<VxControl> keyboard;
    VxHandleOf<VxControl> previousKeyboard;
    VxHandleOf<VxControl> mouse;
    bool mousePressed = false;
};

class VxCard : public VxObject {
public:
    VxCard();
    // The copy refers to the same control ids.
    VxCard(const VxCard& source);
    ~VxCard() override;

    bool isMarked() const { return getFlag(VxCardFlags::Marked); }
    void setMarked(bool marked) { setFlag(VxCardFlags::Marked, marked); }
    void setSize(uint16_t width, uint16_t height);

    void open() override;
    void close() override;
    bool deleteObject() override;
    const VxPropertyTable& getPropertyTable() const override;
    uint32_t getThemeClass() const override;

    // The controls directly on the card, bottom layer first

    std::vector<VxControl*> getControls();
    const VxObjectRefList& getReferences() const { return m_references; }
    bool hasControlId(uint32_t id) const { return m_references.contains(id); }
    // Shows a control of the stack on top.
    void newControl(VxControl& control);
    // False when the card does not show the control. The control stays in the stack.
    bool removeReference(VxControl& control, bool clearFocus);
    // Takes a control whose reference has just been removed out of the stack as well.
    std::unique_ptr<VxControl> takeFromStack(VxControl& control);
    void renameReference(uint32_t oldId, uint32_t newId);
    void insertChild(std::unique_ptr<VxControl> control, VxControl* before) override;
    std::unique_ptr<VxControl> removeChild(VxControl& control) override;
    void relayerChild(VxControl& control, VxControl* before) override;

    bool visit(uint32_t style, uint32_t part, VxObjectVisitor& visitor) override;
    bool visitSelf(VxObjectVisitor& visitor) override;
    bool visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor) override;

    // Lookups, which look into groups as well. Numbers count from 1.

    // Counts up to and including the stop control, and answers whether that was met.
    bool countObjects(VxObjectType type, VxControlFilter filter, const VxObject* stop, uint32_t& count,
                      bool useDefaultFilter = true);
    VxControl* getObjectByNumber(uint32_t number, VxObjectType type, VxControlFilter filter = VxControlFilter::None);
    VxControl* getObjectByOrdinal(VxChunkType ordinal, VxObjectType type,
                                  VxControlFilter filter = VxControlFilter::None);
    VxControl* getObjectById(uint32_t id, VxObjectType type, VxControlFilter filter = VxControlFilter::None);
    // A name that is a number counts as one.
    VxControl* getObjectByName(VxNameRef name, VxObjectType type, VxControlFilter filter = VxControlFilter::None);

    // Messages. The walks over the groups answer false as soon as a handler fails.

    VxExecStatus handle(VxHandlerKind kind, VxNameRef message, VxArguments arguments, VxObject* passingObject) override;
    // These two skip the backgrounds that the other card has too.
    bool openBackgrounds(bool preOpen, const VxCard* other);
    bool closeBackgrounds(const VxCard* other);
    bool openControls(bool preOpen);
    bool closeControls();

    // Focus

    VxCardFocus& focus() { return m_focus; }
    // The innermost control that is not a group, or null.
    VxControl* getMouseControl() const;
    VxControl* getFocusedControl() const;
    void clearFocusReferences(const VxControl& control);

    // Passed on to every control

    void recompute() override;
    bool recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force = false) override;
    void toolChanged(VxTool tool) override;
    void installAccelerators(VxStack& stack);
    void removeAccelerators(VxStack& stack);

private:
    using Groups = std::vector<VxHandleOf<VxGroup>>;

    void purgeReferences();
    void adopt(VxControl& control);
    void insertReference(VxControl& control, const VxControl* before);
    Groups getGroups(bool backgrounds);
    Groups getBackgroundsNotOn(const VxCard* other);
    VxControlFilter getEffectiveFilter(VxObjectType type, VxControlFilter filter) const;
    template<typename Ask>
    VxControl* findControl(VxObjectType type, VxControlFilter filter, Ask ask);
    VxExecStatus handleInBackgrounds(VxHandlerKind kind, VxNameRef message, VxArguments arguments,
                                     const VxObject* passingObject);
    bool canDelete();
    void takeControlsFromStack();

    VxObjectRefList m_references;
    // The stack's count of removed controls when the references were last checked.
    std::optional<uint64_t> m_purgedAtRemoval;
    VxObjectList<VxControl> m_ownedControls;
    VxCardDataList m_savedCardData;
    VxCardFocus m_focus;
    VxHandleOf<VxControl> m_defaultButton;
    VxHandleOf<VxControl> m_previousDefaultButton;
};
