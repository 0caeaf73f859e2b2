// A control that owns other controls. A group directly on a card can be shared by several cards, and can be their
// background: then it also stands in the message path, after the card.

#pragma once

#include "engine/objects/control.h"
#include "engine/objects/embedded_scrollbars.h"
#include "engine/objects/object_list.h"

namespace VxGroupFlags {
constexpr uint32_t RadioBehavior = 0x00004000;
constexpr uint32_t TabGroupBehavior = 0x00008000;
constexpr uint32_t CantDelete = 0x00010000;
constexpr uint32_t DontSearch = 0x00020000;
constexpr uint32_t ShowName = 0x00040000;
constexpr uint32_t MarginsStored = 0x00080000;
constexpr uint32_t LabelStored = 0x00200000;
constexpr uint32_t NotBackground = 0x01000000; // Once the group is on a card, changed only by setBackground.
constexpr uint32_t FixedBoundingRect = 0x02000000;
constexpr uint32_t ChildrenNotSelectable = 0x04000000;
constexpr uint32_t UnboundedHorizontalScroll = 0x10000000;
constexpr uint32_t UnboundedVerticalScroll = 0x20000000;
constexpr uint32_t Shared = 0x40000000;
} // namespace VxGroupFlags

namespace VxGroupState {
constexpr uint32_t MenuChanged = 0x00002000; // A menu button inside has new text.
constexpr uint32_t SendingResize = 0x00010000;
} // namespace VxGroupState

// Which children have the keyboard and the mouse.
struct VxGroupFocus {
    VxHandleOf<VxControl> keyboard;
    VxHandleOf<VxControl> previousKeyboard;
    VxHandleOf<VxControl> pending; // Where a traversal lands that starts while this child handles an event.
    VxHandleOf<VxControl> mouse;
    bool mouseGrabbed = false;
};

struct VxGroupScrolling {
    int32_t horizontalOffset = 0;
    int32_t verticalOffset = 0;
};

class VxGroup : public VxControl {
public:
    VxGroup();
    VxGroup(const VxGroup& source, bool keepIds);
    ~VxGroup() override;

    std::unique_ptr<VxControl> clone() const override;
    std::unique_ptr<VxControl> cloneWithIds() const override;

    bool isBackground() const { return !getFlag(VxGroupFlags::NotBackground); }
    void setBackground(bool background);
    bool isShared() const { return getFlag(VxGroupFlags::Shared); }
    VxStringRef getLabel() const { return m_label; }
    void setLabel(VxStringRef label);

    void open() override;
    void close() override;
    bool deleteObject() override;
    const VxPropertyTable& getPropertyTable() const override;
    void SetDisabled(uint32_t part, bool disabled) override;
    void SetShowBorder(bool show) override;
    void SetBorderWidth(uint16_t width) override;
    void SetTextSize(uint16_t size) override;
    void SetTextHeight(uint16_t height) override;
    bool resolveParentScript() override;

    // Children, backmost first

    const VxObjectList<VxControl>& getControls() const { return m_children; }
    VxControl& appendControl(std::unique_ptr<VxControl> control);
    // Closes the child as well, and makes the stack its owner.
    std::unique_ptr<VxControl> removeControl(VxControl& control, bool clearFocus);
    void insertChild(std::unique_ptr<VxControl> control, VxControl* before) override;
    std::unique_ptr<VxControl> removeChild(VxControl& control) override;
    void relayerChild(VxControl& control, VxControl* before) override;
    // These two move the children out and in all at once, as they are: nothing opens, closes or is laid out.
    std::vector<std::unique_ptr<VxControl>> takeControls();
    void setControls(std::vector<std::unique_ptr<VxControl>> controls);
    // Makes an empty group, new or left by an ungrouping, the owner of controls that were taken off the card, and
    // places it there: on top, or at the layer that it had. The handle is empty if a handler has deleted it again.
    static VxHandleOf<VxControl> adoptControls(std::unique_ptr<VxGroup> group,
                                               std::vector<std::unique_ptr<VxControl>> controls, VxCard& card);
    void rememberLayer(uint32_t layer) { m_formerLayer = layer; }
    void forgetIds() override;
    void assignMissingIds() override;
    bool visitSelf(VxObjectVisitor& visitor) override;
    bool visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor) override;

    // Lookups among the children, at any depth

    VxControl* findChildByOrdinal(VxChunkType ordinal, VxObjectType type);
    // The children of the type, and all of it inside them.
    uint32_t countChildren(VxObjectType type);
    VxControl* findChildByNumber(uint32_t number, VxObjectType type);
    VxControl* findChildById(uint32_t id, VxObjectType type);
    // A name that is a number counts as one.
    VxControl* findChildByName(VxNameRef name, VxObjectType type);

    VxControl* findByNumber(VxObjectType type, uint32_t& countdown) override;
    VxControl* findByName(VxObjectType type, VxNameRef name) override;
    VxControl* findById(VxObjectType type, uint32_t id, bool alternate) override;
    bool count(VxObjectType type, const VxObject* stop, uint32_t& total) override;

    // Messages to the group and those nested in it, which open after it and close before it. False when a handler
    // failed.

    bool sendOpenMessages(bool preOpen);
    bool sendCloseMessages();

    // Events, handed on to the child that has the focus or the mouse

    void focusIn() override;
    void focusOut() override;
    bool focusNext(bool fromStart) override;
    bool focusPrevious(bool fromEnd) override;
    bool setKeyboardFocus(VxControl& target) override;
    bool keyDown(VxStringRef text, uint32_t key) override;
    bool keyUp(VxStringRef text, uint32_t key) override;
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;
    void startDrag() override;
    VxControl* hitTest(int16_t x, int16_t y) override;
    // A turn of the wheel (its key) that the control under the mouse left: false when the group shows no scrollbar
    // that way.
    bool scrollByWheel(uint32_t key);
    bool intersectsRect(const VxRectangle& rect) override;
    // Finds the child under the mouse, and makes it the mouse child. In edit mode only the handles of selected
    // children count.
    bool trackMouseChild(int16_t x, int16_t y, bool edit);
    void clearMouseState();
    void drawSelectionHandles(VxDrawingContext& context);
    // Adds the draw bounds of the selected children. False when none is selected.
    bool getSelectedBounds(VxRectangle& bounds);

    // Focus

    VxControl* getKeyboardFocusChild() const { return m_focus.keyboard.get(); }
    VxControl* getMouseFocusChild() const { return m_focus.mouse.get(); }
    void clearFocusReferences(VxControl& control);

    // Buttons. Card id 0 is the current card.

    // The first that is hilited, other than one that the mouse is being held on.
    VxControl* getHilitedButton(uint32_t cardId);
    // A radio button that is hilited, or about to be, takes the hilite from the others.
    void applyRadioBehavior(uint32_t cardId, VxControl* button);

    // Layout

    // Fits the group to its children. True when that has redrawn it.
    bool computeBounds(bool scrolling);
    // The same, and redraws the group if it has changed.
    void refit(bool scrolling);
    // The same when only this child has changed, unless updates are locked.
    bool followChild(const VxControl& child);
    void setRect(const VxRectangle& rect) override;
    void setMargins(const VxMargins& margins) override;
    // Changes nothing but the size.
    void setBackSize(VxPoint size);
    const VxRectangle& getFormattedRect() const { return m_formattedRect; }
    // Fixes the formatted rectangle, or lets it follow the children again.
    void setBoundingRect(const std::optional<VxRectangle>& rect);
    bool getLockUpdates() const { return m_lockUpdates; }
    void setLockUpdates(bool locked);
    bool getClipsToRect() const { return m_clipsToRect; }
    void setClipsToRect(bool clips);
    // Inside the label and the scrollbars; and inside the border as well.
    VxRectangle getScrollArea();
    VxRectangle getViewRect();
    // As much of the rectangle as the enclosing groups show.
    VxRectangle getVisibleRect() const;
    VxRectangle getDrawBounds() const override;
    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;

    // Scrolling

    const VxGroupScrolling& scrolling() const { return m_scrolling; }
    VxEmbeddedScrollbars& scrollbars() { return m_scrollbars; }
    bool scrollHorizontally(int32_t offset, bool redraw) override;
    bool scrollVertically(int32_t offset, bool redraw) override;
    void readScrollbars() override;
    void layoutScrollbars() override;
    void updateScrollbars(bool thumbOnly) override;
    // Content that can be scrolled never begins inside the top left corner.
    void alignContentOrigin();

    // Passed on to every child

    void recompute() override;
    bool recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force = false) override;
    void toolChanged(VxTool tool) override;
    void visibilityChanged(bool visible) override;
    void geometryChanged(const VxRectangle& rect) override;
    void viewportChanged(const VxRectangle& viewport) override;
    void installAccelerators(VxStack& stack) override;
    void removeAccelerators(VxStack& stack) override;
    void takeCardData(uint32_t cardId, bool copy, VxCardDataList& data) override;
    void putCardData(VxCardDataList& data, uint32_t cardId) override;
    void purgeCardData() override;
    void trimCardData(VxStack& stack) override;
    void renumberCardData(uint32_t oldCardId, uint32_t newCardId) override;

    // Stack files

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;

private:
    // Whether the control lies among the children, or deeper inside them.
    bool holdsWithin(const VxControl& control) const;
    // What findChildByName would find, when the index of names can tell without the walk.
    std::optional<VxControl*> findChildByNameInIndex(VxNameRef name, VxObjectType type) const;
    using Handles = std::vector<VxHandleOf<VxControl>>;

    Handles snapshotChildren() const;
    uint32_t currentCardId() const;
    bool walkChildren(bool forwards, bool fromStart);
    void dropMouseChild();
    bool clickBelongsToGroup() const;
    void drawFrameAndLabel(VxDrawingContext& context);
    // Null when no label shows.
    VxStringRef getShownLabel() const;
    // Under the native theme.
    bool isShownAsMenubar() const;
    bool isThemedBox() const;
    void drawThemedBox(VxDrawingContext& context, bool filled);

    VxIOStatus loadChildren(VxFileHandle& file, uint32_t version);
    void takeLoadedChild(std::unique_ptr<VxControl> child);
    bool hasScrollbar() const
    {
        return getFlag(VxControlFlags::HorizontalScrollbar | VxControlFlags::VerticalScrollbar);
    }
    // Each is 0 for what the group does not show.
    int32_t getBorderInset() const;
    int32_t getScrollbarSpace(VxScrollAxis axis) const;
    int32_t getLabelAscent();
    int32_t getLabelHeight();
    void noteNewTopChild();
    // Around the visible children, without margins or border.
    VxRectangle measureChildren();
    bool updateBounds(bool scrolling);
    void fitToContent();
    void scrollTowardsMouse();
    bool showNewRect(const VxRectangle& oldRect, bool scrolling);
    void redrawEdgesBetween(const VxRectangle& first, const VxRectangle& second);
    void moveContent(int32_t dx, int32_t dy);
    void moveTo(const VxRectangle& rect);
    // Scrolls without redrawing or sending anything. False when the content stays where it is.
    bool shiftContent(VxScrollAxis axis, int32_t delta);
    bool scroll(VxScrollAxis axis, int32_t delta, bool redraw);

    VxObjectList<VxControl> m_children;
    VxGroupFocus m_focus;
    VxGroupScrolling m_scrolling;
    VxEmbeddedScrollbars m_scrollbars;
    VxOwnedString m_label;
    // Around the visible children other than the top one, which is the one that a script is usually working on.
    std::optional<VxRectangle> m_lowerChildrenBounds;
    std::optional<uint32_t> m_formerLayer;
    std::optional<VxCardCounts> m_counts; // Of the children, kept as a card keeps its own.
    VxRectangle m_formattedRect{};        // Around the visible children, unless a script has fixed it.
    bool m_lockUpdates = false;
    bool m_clipsToRect = false;
};

// Null when the object is not a group.
inline VxGroup* VxAsGroup(VxObject* object)
{
    return object && object->isGroup() ? static_cast<VxGroup*>(object) : nullptr;
}

inline const VxGroup* VxAsGroup(const VxObject* object)
{
    return object && object->isGroup() ? static_cast<const VxGroup*>(object) : nullptr;
}

// The wheel comes as keys to the control under the mouse. One that leaves the key scrolls the nearest group around
// it, or that is it, which shows a scrollbar that way: a person turning the wheel over a scrolling group expects it.
bool VxGroupScrollAroundByWheel(VxControl& control, uint32_t key);
