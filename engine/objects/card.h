// One card of a stack. The stack owns the controls; the card holds references to those that it shows.
// Only a card that is in no stack (a deleted one, or one on the clipboard) owns its controls itself.

#pragma once

#include "engine/objects/control.h"
#include "engine/objects/control_numbers.h"
#include "engine/objects/object_list.h"
#include "engine/objects/object_ref.h"

#include <memory>

class VxCardSpatialIndex;
class VxGroup;
struct VxInputState;
enum class VxTool : uint8_t;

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

    // A copy, with copies of the controls, that is in no stack.
    std::unique_ptr<VxCard> cloneDetached();
    // Puts a copy after the current card of the default stack, and goes there. With `copyControls` it has copies of
    // this card's controls and their content; without, it gets the backgrounds of the current card. The handle is
    // empty if a handler has deleted the copy again.
    VxHandleOf<VxCard> clone(bool copyControls);

    void open() override;
    void close() override;
    bool deleteObject() override;
    // For a card that owns its controls.
    void paste() override;
    const VxPropertyTable& getPropertyTable() const override;
    uint32_t getThemeClass() const override;

    // The controls directly on the card, bottom layer first

    std::vector<VxControl*> getControls();
    const VxObjectRefList& getReferences() const { return m_references; }
    bool hasControlId(uint32_t id) const { return m_references.contains(id); }
    // Shows a control of the stack on top.
    void newControl(VxControl& control);
    // A control of the stack that is looked for when it is first needed, as a card read from a file has them.
    void addReferenceById(uint32_t id);
    // False when the card does not show the control. The control stays in the stack.
    bool removeReference(VxControl& control, bool clearFocus);
    // Takes a control whose reference has just been removed out of the stack as well.
    std::unique_ptr<VxControl> takeFromStack(VxControl& control);
    void renameReference(uint32_t oldId, uint32_t newId);
    void insertChild(std::unique_ptr<VxControl> control, VxControl* before) override;
    std::unique_ptr<VxControl> removeChild(VxControl& control) override;
    void relayerChild(VxControl& control, VxControl* before) override;
    // Layers count from 1, and into groups. False when the card is closed, or the control may not move.
    bool setLayer(VxControl& control, int32_t layer);
    uint32_t getLayerOf(const VxControl& control);
    // Around the visible controls.
    VxRectangle getFormattedRect();

    bool visit(uint32_t style, uint32_t part, VxObjectVisitor& visitor) override;
    bool visitSelf(VxObjectVisitor& visitor) override;
    bool visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor) override;

    // Lookups, which look into groups as well. Numbers count from 1.

    // Counts up to and including the stop control, and answers whether that was met.
    bool countObjects(VxObjectType type, VxControlFilter filter, const VxObject* stop, uint32_t& count,
                      bool useDefaultFilter = true);
    VxControl* getObjectByNumber(uint32_t number, VxObjectType type, VxControlFilter filter = VxControlFilter::None);
    // The same, answered from the memo when it still holds, and remembered in it when the answer came from a list.
    VxControl* getObjectByNumber(uint32_t number, VxObjectType type, VxControlFilter filter, VxNumberLookupMemo& memo);
    // The control that the memo finds while it holds, else null, which may be so for want of a control.
    // Inline (card_memo.h), for the loops that name controls by number.
    inline VxControl* findRemembered(uint32_t number, VxObjectType type, VxControlFilter filter,
                                     const VxNumberLookupMemo& memo);
    VxControl* getObjectByOrdinal(VxChunkType ordinal, VxObjectType type,
                                  VxControlFilter filter = VxControlFilter::None);
    VxControl* getObjectById(uint32_t id, VxObjectType type, VxControlFilter filter = VxControlFilter::None);
    // What getObjectById answers when the stack's index of ids finds the control on this card, which is the usual
    // case; else null, where getObjectById would look further.
    VxControl* findIndexedById(uint32_t id, VxObjectType type, VxControlFilter filter);
    // A name that is a number counts as one.
    VxControl* getObjectByName(VxNameRef name, VxObjectType type, VxControlFilter filter = VxControlFilter::None);
    // The same, remembered in the memo when the index of names answered, which the card can then answer from again.
    VxControl* getObjectByName(VxNameRef name, VxObjectType type, VxControlFilter filter, VxNameLookupMemo& memo);
    // The control that the memo found while it holds, else null. Inline (card_memo.h).
    inline VxControl* findRememberedByName(VxObjectType type, VxControlFilter filter, const VxNameLookupMemo& memo);
    // Among all controls. Null for a number outside 1 to 65535.
    VxControl* getControlByNumber(int64_t number);
    // The topmost control at the point, or else the card.
    VxObject& hitTest(int16_t x, int16_t y);
    // Names the first hilited button of the family, among those of the backgrounds or of the card. Empty without one.
    VxOwnedString getSelectedButtonName(uint16_t family, bool background);
    // Searches the fields. When continuing, it starts with Vxfoundfield.
    bool find(VxValueContext& context, VxFindMode mode, VxStringRef text, bool continuing, bool record);

    // Messages. The walks over the groups answer false as soon as a handler fails.

    VxExecStatus handle(VxHandlerKind kind, VxNameRef message, VxArguments arguments, VxObject* passingObject) override;
    bool mayHandle(VxHandlerKind kind, VxNameRef message, const VxObject* passingObject) override;
    // These two skip the backgrounds that the other card has too.
    bool openBackgrounds(bool preOpen, const VxCard* other);
    bool closeBackgrounds(const VxCard* other);
    bool openControls(bool preOpen);
    bool closeControls();

    // Events, in card coordinates. The card hands them to the control that has the focus or the mouse, and handles
    // those that fall on no control by the tool.

    void focusIn() override;
    void focusOut() override;
    bool focusNext(bool fromStart) override;
    bool focusPrevious(bool fromEnd) override;
    bool keyDown(VxStringRef text, uint32_t key) override;
    bool keyUp(VxStringRef text, uint32_t key) override;
    bool mouseMove(int16_t x, int16_t y) override;
    void takeMouseFocus(VxObject& object) override;
    void mouseLeave() override;
    void startDrag() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;
    void timer(VxNameRef message, VxArguments arguments) override;
    // The control itself or the one that contains it gets the focus.
    void setKeyboardFocus(VxControl& target);
    void clearDefaultButton(const VxControl& button);

    // Focus

    VxCardFocus& focus() { return m_focus; }
    // The innermost control that is not a group, or null.
    VxControl* getMouseControl() const;
    VxControl* getFocusedControl() const;
    // Gives the window system's keys to the native view of the focused control, or takes them back to the window.
    void showFocusInNativeView();
    // For the stack under the mouse.
    static VxControl* getMouseStackControl();
    void clearFocusReferences(const VxControl& control);
    // Lets the mouse find the control, if it has come to lie under it.
    void followMouseOver(const VxControl& control);

    // The button that the return key clicks, or else the one that was that when the card opened. A button made the
    // default while the card is open is remembered as well, as though the card had opened with it: the focus that a
    // window takes when it comes up clears the first, and Return would otherwise press nothing.
    VxControl* getDefaultButton() const;
    void setDefaultButton(VxControl* button);

    // Drawing

    void draw(VxDrawingContext& context, const VxRectangle& dirty);
    void drawBackground(VxDrawingContext& context, const VxRectangle& dirty);
    // Whether drawBackground gives every pixel of its area one opaque colour, whatever the pixel was before.
    bool paintsOpaqueBackground() const;
    // The rubber band of a selection by dragging, and the handles of the selected controls.
    void drawSelection(VxDrawingContext& context);
    void drawRubberBand(VxDrawingContext& context);
    // The one rubber band of the engine, in the coordinates of the card that shows it.
    static VxRectangle getRubberBandRect();
    void drawSelectionHandles(VxDrawingContext& context);
    // Around all that drawSelection draws. Absent when that is nothing.
    std::optional<VxRectangle> getSelectionBounds();

    // Redrawing

    void layerAdded(VxControl& control);
    // After the control's reference, which had this index, has gone.
    void layerRemoved(VxControl& control, size_t index);
    void layerSetSize(uint16_t width, uint16_t height);
    void layerSelectionRectChanged(const VxRectangle& before, const VxRectangle& after);
    // The draw bounds of a control directly on the card, or of a group on it, may have changed.
    void noteControlBounds(const VxControl& control)
    {
        // Only an index that has been made has anything to update; most cards of a stack without a window have none.
        if (m_spatialIndex)
            noteIndexedBounds(control);
    }
    // Something that the controls' draw bounds depend on has changed for all of them.
    void forgetControlBounds();
    // Hands the card to the stack's tile cache for one frame.
    void renderLayers();

    // Passed on to every control

    void recompute() override;
    bool recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force = false) override;
    void toolChanged(VxTool tool) override;
    void geometryChanged(const VxRectangle& rect) override;
    void installAccelerators(VxStack& stack);
    void removeAccelerators(VxStack& stack);

    // Stack files

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;
    // After the card's record, in a pickle. The card that reads them owns them.
    [[nodiscard]] VxIOStatus saveControls(VxFileHandle& file, uint32_t part, uint32_t version);
    [[nodiscard]] VxIOStatus loadControls(VxFileHandle& file, uint32_t version);

private:
    using Groups = std::vector<VxHandleOf<VxGroup>>;
    using Handles = std::vector<VxHandleOf<VxControl>>;

    Handles snapshotControls();
    void giveFocus(VxControl& control);
    void takeFocus(VxControl& control);
    void restoreDefaultLook();
    bool walkFocus(bool forwards, bool fromStart);
    void leaveControl(VxControl& control);
    bool takePoint(VxControl& control, int16_t x, int16_t y);
    bool hitTestInEditMode(const Handles& controls, int16_t x, int16_t y);
    bool hitTestNormally(const Handles& controls, int16_t x, int16_t y);
    void dragRubberBand(int16_t x, int16_t y);
    void endRubberBand();
    void scheduleStillDown(VxObject& object);
    void releaseAtOnce(uint16_t button, VxControl* control);
    bool pressControl(VxControl& control, uint16_t button);
    bool pressWithTool(VxTool tool, const VxInputState& input);
    bool startSelecting(const VxInputState& input);
    bool createControl(VxTool tool, int16_t x, int16_t y);
    bool startPainting(int16_t x, int16_t y);
    void drawCardBorder(VxDrawingContext& context, const VxRectangle& dirty);

    void purgeReferences();
    // A control that is on no open card answers for the card that last reached it.
    void adopt(VxControl& control)
    {
        if (!control.isOpen() || control.getOwner()->isStack())
            control.setOwner(this);
    }
    void eraseReference(size_t index, VxControl& control);
    void insertReference(VxControl& control, const VxControl* before);
    Groups getGroups(bool backgrounds);
    Groups getBackgroundsNotOn(const VxCard* other);
    VxControlFilter getEffectiveFilter(VxObjectType type, VxControlFilter filter) const;
    // findIndexedById, for the filter in effect.
    VxControl* findByIdInIndex(uint32_t id, VxObjectType type, VxControlFilter filter);
    // Whether the memo's list is still this card's for lookups of the type and filter.
    inline bool holds(const VxNumberLookupMemo& memo, VxObjectType type, VxControlFilter filter) const;
    template<typename Ask>
    VxControl* findControl(VxObjectType type, VxControlFilter filter, Ask ask);
    // What findControl would find by name, when the index of names can tell without the walk.
    // The control directly on the card that holds what it finds, if asked.
    std::optional<VxControl*> findByNameInIndex(VxNameRef name, VxObjectType type, VxControlFilter filter,
                                                VxControl** onCard = nullptr);
    // What findByNameInIndex answers for the filter asked, in the memo where the index found a control that it would
    // find again; the memo is cleared otherwise.
    std::optional<VxControl*> findNamedInIndex(VxNameRef name, VxObjectType type, VxControlFilter asked,
                                               VxNameLookupMemo& memo);
    // What findControl would find by number, when a kept list can tell without the walk.
    std::optional<VxControl*> findByNumberInList(uint32_t number, VxObjectType type, VxControlFilter filter,
                                                 VxNumberLookupMemo* memo = nullptr);
    // Null when a reference finds no control.
    const VxControlNumbers::List* listByNumber(VxObjectType type, VxControlFilter filter);
    // Whether a walk over the references meets the control, which lies in no group, and at one reference only.
    std::optional<bool> showsOnce(const VxControl& control) const;
    VxControlTally countAll();
    VxExecStatus handleInBackgrounds(VxHandlerKind kind, VxNameRef message, VxArguments arguments,
                                     const VxObject* passingObject);
    bool canDelete();
    void takeControlsFromStack();
    VxCardDataList copyCardData();
    std::unique_ptr<VxCard> copyWithControls(VxStack& stack);
    std::unique_ptr<VxCard> copyWithBackgrounds(VxStack& stack);
    bool hasFreeIds(VxStack& stack);
    void moveControlsInto(VxStack& stack, bool keepIds);
    void placeAtLayer(std::unique_ptr<VxControl> control, int32_t layer);
    // The controls that drawing the rectangle may have to draw, bottom first.
    std::vector<VxControl*> getControlsMeeting(const VxRectangle& rect);
    VxCardSpatialIndex* getSpatialIndex();
    // After one reference was put at or taken from this place. `before` and `after` are the versions of the references
    // around that change alone.
    void noteReferenceChange(uint64_t before, uint64_t after, size_t index, VxControl& control, bool added);
    void noteIndexedBounds(const VxControl& control);

    VxObjectRefList m_references;
    std::optional<VxCardCounts> m_counts;
    std::unique_ptr<VxControlNumbers> m_numbers;
    // The stack's count of removed controls when the references were last checked.
    std::optional<uint64_t> m_purgedAtRemoval;
    VxObjectList<VxControl> m_ownedControls;
    VxCardDataList m_savedCardData;
    VxCardFocus m_focus;
    // Made on the first drawing of part of the open card, and matching the references of this version while the stack
    // has removed so many controls.
    std::unique_ptr<VxCardSpatialIndex> m_spatialIndex;
    uint64_t m_spatialIndexVersion = 0;
    uint64_t m_spatialIndexRemovals = 0;
    uint32_t m_selectionLayerId = 0;
    uint32_t m_backgroundLayerId = 0;
    VxHandleOf<VxControl> m_defaultButton;
    VxHandleOf<VxControl> m_previousDefaultButton;
};
