// The base of everything that is placed on a card.
//
// A control belongs to its stack, or to a group. The owner of a control of the stack is the card that last showed or
// searched it, or the stack itself. Lookups ask each control in layer order, and a group answers for its children too.

#pragma once

#include "engine/objects/gesture_state.h"
#include "engine/objects/object.h"

#include <array>
#include <optional>
#include <vector>

class VxBitmapEffects;
class VxCardData;
enum class VxFindMode : uint16_t;
enum class VxScrollAxis : uint8_t;
enum class VxThemeWidgetType : uint8_t;
struct VxThemeWidgetInfo;

namespace VxControlFlags {
constexpr uint32_t HorizontalScrollbar = 0x00400000;
constexpr uint32_t VerticalScrollbar = 0x00800000;
} // namespace VxControlFlags

namespace VxControlState {
constexpr uint32_t KeptOnOpen = 0x00000002;
constexpr uint32_t HorizontalScrollbarHeld = 0x00004000;
constexpr uint32_t VerticalScrollbarHeld = 0x00008000;
constexpr uint32_t KeepsLayer = 0x20000000; // Opening does not reset the layer attributes.
constexpr uint32_t Grabbed = VxObjectState::MouseInside;
} // namespace VxControlState

// The unit in which the sizes of new objects are given.
constexpr uint16_t kVxNewObjectUnit = 8;

constexpr uint16_t Vxhandlesize = 8;  // Of the handles of a selected control.
constexpr int16_t Vxpasteoffset = 32; // How far a duplicate lies from its original.
constexpr uint16_t Vxfocuswidth = 2;  // Of the border around the control that has the focus.

// Milliseconds before a field that a drag has entered first looks again where the drop would go.
constexpr uint16_t Vxdragenterdelay = 20;

enum class VxArrowDirection : uint8_t { Up, Down, Left, Right };

// Only groups can scroll or be containers. A container is drawn as if it were static.
enum class VxLayerMode : uint8_t { Static = 0, Dynamic = 1, Scrolling = 2, Container = 3 };

// The control's place in its window's tile cache. Without a cache, nothing is ever computed and every control is
// static.
struct VxControlLayer {
    uint32_t id = 0;
    VxLayerMode mode = VxLayerMode::Static; // What a script asked for.
    bool needsRecomputing = true;
    VxLayerMode effectiveMode = VxLayerMode::Static;
    bool isOpaque = false;

    bool isScrolling() const { return effectiveMode == VxLayerMode::Scrolling; }
    bool isSprite() const { return effectiveMode == VxLayerMode::Dynamic || isScrolling(); }
};

// The content that a control has on one card.
using VxCardDataList = std::vector<std::shared_ptr<VxCardData>>;

class VxControl : public VxObject {
public:
    ~VxControl() override;

    // A copy that is not yet placed anywhere; see attachNew.
    virtual std::unique_ptr<VxControl> clone() const = 0;
    // The same, but the copy and everything in it have the ids of their originals.
    virtual std::unique_ptr<VxControl> cloneWithIds() const;

    // Puts a new control on top of what its owner holds, gives it an id and sends it its creation message. The handle
    // is empty if a handler of that message has deleted the control again.
    static VxHandleOf<VxControl> attachNew(std::unique_ptr<VxControl> control, VxPlacement placement, bool invisible);
    // A stack gained or lost its window or tiles, whichever it had first and last: while no stack has either, which is
    // how a script that runs without a window builds its cards, a change needs no look at the stack to go undrawn.
    static void layerSurfaceCountChanged(bool gained);

    // Both of those, as "create" and "clone" do them.
    VxHandleOf<VxControl> cloneAndAttach(VxPlacement placement, bool invisible);
    // These two serve the control and everything in it.
    virtual void forgetIds() { m_id = 0; }
    virtual void assignMissingIds();

    // The last step of "create", after the control has its name.
    void finishCreation();

    void open() override;
    void close() override;
    bool deleteObject() override;
    void paste() override;
    void undo(VxUndoRecord& record) override;
    void select() override;
    void deselect() override;
    const VxPropertyTable& getPropertyTable() const override;
    void SetShowBorder(bool show) override;
    void SetShowFocusBorder(bool show) override;
    void SetOpaque(bool opaque) override;
    void SetShadow(const VxShadowSetting& shadow) override;
    void SetInk(uint8_t ink) override;

    // The control itself, or the group around it that is in no further group.
    VxControl& getOutermostControl();
    // The same, but null when a group that is the owner of this control or of one around it does not hold it among
    // its children: an embedded scrollbar, or a control on its way elsewhere.
    VxControl* findOutermostHolder();
    // Where objects are addressed the HyperCard way, whether lookups count this control among the card's own (it lies
    // on the card, or in a group that is no background) rather than among a background's.
    bool isCardControlByAddressing() const;
    // Open on a card that its stack shows, or would show in a window. The controls of a stack that a script has made
    // are open already, to keep what the script does to them, but tell nobody of it until the stack opens.
    bool isOpenInOpenStack() const;

    // Lookups. The type Control matches every control.

    // Buttons that are menus answer for menus too, in the lookups below.
    bool matchesType(VxObjectType type) const { return type == VxObjectType::Control || type == getType(); }
    // Counts down for each match, and finds the one that is met at 0.
    virtual VxControl* findByNumber(VxObjectType type, uint32_t& countdown);
    virtual VxControl* findByName(VxObjectType type, VxNameRef name);
    virtual VxControl* findById(VxObjectType type, uint32_t id, bool alternate);
    // Adds the matches to the total. True when it has met the control to stop at.
    virtual bool count(VxObjectType type, const VxObject* stop, uint32_t& total);
    virtual bool intersectsRect(const VxRectangle& rect);
    virtual VxControl* hitTest(int16_t x, int16_t y);
    // True when the target is this control or inside it.
    virtual bool setKeyboardFocus(VxControl& target) { return &target == this; }

    // Events. The card and the groups ask their controls from the top down which one wants the mouse. The press and the
    // release here serve a class that has nothing of its own to do; a class that overrides them calls
    // editModeMouseDown and endEditGesture under the edit tools.

    void focusIn() override;
    void focusOut() override;
    bool keyDown(VxStringRef text, uint32_t key) override;
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;
    void timer(VxNameRef message, VxArguments arguments) override;
    uint16_t getFocusBorderWidth() const override;
    // The mouse has come to this control: it becomes Vxmousecontrol.
    void mouseEnter();
    // Whether the tool makes controls of this one's type.
    bool isOwnCreationTool(VxTool tool) const;

    // The edit tools. A press selects the control and starts to move or resize it, unless a handler of "mouseDown"
    // takes the press.
    void editModeMouseDown(bool startGesture);
    // Sizes a control that a creation tool has just made at the point.
    void beginCreateGesture(int16_t x, int16_t y);
    void endEditGesture(bool sendMouseUp, bool released);
    // The bits of VxObjectState::Resizing for the handle under the point, or 0. Sets the gesture offsets.
    uint32_t getResizeHandle(int16_t x, int16_t y) const;
    // Top left, top, top right, left, right, bottom left, bottom, bottom right.
    std::array<VxRectangle, 8> getHandleRects() const;
    void drawSelectionHandles(VxDrawingContext& context);
    // The "grab" command: while the mouse is held inside the control, the control follows it.
    bool beginGrab();
    void endGrab(uint16_t button);

    // Fields and groups hand their events to the scrollbars along their edges first. Either may be null.
    bool routeScrollbarMouseMove(int16_t x, int16_t y, VxControl* horizontal, VxControl* vertical);
    bool routeScrollbarMouseDown(uint16_t button, VxControl* horizontal, VxControl* vertical);
    bool routeScrollbarMouseUp(uint16_t button, VxControl* horizontal, VxControl* vertical);
    bool routeScrollbarDoubleDown(uint16_t button, VxControl* horizontal, VxControl* vertical);
    bool routeScrollbarDoubleUp(uint16_t button, VxControl* horizontal, VxControl* vertical);

    // Drawing

    // Isolated: without the blending and effects that depend on what is behind. As a sprite: for the tile cache.
    virtual void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) = 0;
    // Draws a control that is open and shown, with the plain ink and clipped to its draw bounds.
    void drawInRect(VxDrawingContext& context, const VxRectangle& dirty);
    virtual VxRectangle getDrawBounds() const;
    // What the theme needs to know to draw the control as a widget of this type.
    virtual VxThemeWidgetInfo getThemeInfo(VxThemeWidgetType type) const;
    // Opens the layer of a drawing that is not isolated: the control's ink and blend level unless it is drawn as a
    // sprite, and its bitmap effects over the area. False when the effects cannot be drawn, and then nothing is.
    // Without effects, a forced layer is a real group even where the context sees no need of one.
    [[nodiscard]] bool beginLayer(VxDrawingContext& context, bool sprite, const VxRectangle& effectArea,
                                  bool forced = false);
    // Around the outside of the rectangle.
    void drawFocusBorder(VxDrawingContext& context, const VxRectangle& rect) const;
    // In the square of this size at the point.
    void drawScrollArrow(VxDrawingContext& context, int16_t x, int16_t y, uint16_t size, VxArrowDirection direction,
                         bool withBox, bool pressed) const;
    // Only an image has one. See VxPatternListAcquire, which shares it.
    virtual std::shared_ptr<VxPattern> createPattern() { return nullptr; }
    // While the common record is written or read, an image keeps there the palette of its content in place of its own
    // colours. Null for every other control.
    virtual std::vector<VxColor>* getRecordPalette() { return nullptr; }
    VxControlLayer& layer() { return m_layer; }
    // Effects are replaced whole, so copies of a control can share them.
    const std::shared_ptr<const VxBitmapEffects>& getBitmapEffects() const { return m_effects; }
    void setBitmapEffects(std::shared_ptr<const VxBitmapEffects> effects) { m_effects = std::move(effects); }

    // Redrawing. A control never paints when it changes: it calls one of these, which mark what has gone stale in the
    // window and its tile cache. Rectangles are in card coordinates.

    void layerResetAttributes();
    // The effective mode. Only a frame of the tile cache commits it.
    VxLayerMode layerComputeAttributes(bool commit);
    void layerRedrawAll();
    void layerRedrawRect(const VxRectangle& rect);
    // After a decoration that reached this far beyond the rectangle has changed.
    void layerRedrawOutset(int32_t outset);
    void layerSetRect(const VxRectangle& rect, bool redrawAll);
    // These four follow a change, and take what held before it.
    void layerChangeRect(const VxRectangle& oldRect, bool redrawAll);
    void layerChangeEffectiveRect(const VxRectangle& oldDrawBounds);
    void layerEffectsChanged(const VxRectangle& oldDrawBounds) { layerChangeEffectiveRect(oldDrawBounds); }
    void layerVisibilityChanged(const VxRectangle& oldDrawBounds);
    void layerContentScrolled(int32_t dx, int32_t dy);
    void layerRedrawAfterScroll();
    // Leaves the tile cache alone.
    void layerDirtyRect(const VxRectangle& rect);
    // Tells the cards that draw this control, or the group around it, that its draw bounds may have changed.
    void noteDrawBoundsChanged();
    // What the layer holds: the content of a scrolling group, and the draw bounds of anything else.
    VxRectangle layerGetArea() const;

    const VxMargins& getMargins() const { return m_margins; }
    // Serves all five margin properties.
    virtual void setMargins(const VxMargins& margins);
    bool canResize() const { return !getFlag(VxObjectFlags::LockLocation); }

    virtual void installAccelerators(VxStack&) {}
    virtual void removeAccelerators(VxStack&) {}
    // An accelerator or a mnemonic of the control has been typed.
    virtual void activateByKey(uint32_t /* key */) {}
    // A button that the return key would click shows it, or stops showing it.
    virtual void setDefaultLook(bool /* shown */) {}
    // The menu that a cascading item of a menu opens, or null for any other control.
    virtual VxStack* getCascadeMenu() const { return nullptr; }

    // Per-card data

    // Appends the control's records for the card. Unless they are copied, the control gives them up.
    virtual void takeCardData(uint32_t /* cardId */, bool /* copy */, VxCardDataList&) {}
    // Takes from the front of the list as many records as takeCardData appends.
    virtual void putCardData(VxCardDataList&, uint32_t /* cardId */) {}
    virtual void purgeCardData() {}
    virtual void trimCardData(VxStack&) {}
    // The unshared content of one card passes to another id. What comes from the clipboard has the id 0.
    virtual void renumberCardData(uint32_t /* oldCardId */, uint32_t /* newCardId */) {}

    // What groups and cards ask of their buttons. Card id 0 is the current card.

    virtual bool getHiliteOnCard(uint32_t /* cardId */) { return false; }
    virtual void setHiliteOnCard(uint32_t /* cardId */, bool /* hilited */) {}
    virtual bool isRadioButton() const { return false; }
    virtual uint16_t getFamily() const { return 0; }

    // What "find" asks of fields. With `record`, a field that has the text remembers where, and becomes Vxfoundfield.

    virtual bool find(VxValueContext&, uint32_t /* cardId */, VxFindMode, VxStringRef /* text */, bool /* record */)
    {
        return false;
    }
    virtual void showFoundText() {}
    virtual void clearFoundText() {}
    // A field gives up its text selection when objects are selected.
    virtual void clearTextSelection(bool /* forgetFocus */) {}

    // Scrolling and mirroring

    virtual bool scrollHorizontally(int32_t /* offset */, bool /* redraw */) { return true; }
    virtual bool scrollVertically(int32_t /* offset */, bool /* redraw */) { return true; }
    bool scrollAlong(VxScrollAxis axis, int32_t offset, bool redraw);
    // What the hScroll and vScroll properties do. A closed control does not scroll. False when it refuses.
    bool scrollFromScript(VxScrollAxis axis, int32_t from, int32_t to);
    virtual void readScrollbars() {}
    virtual void layoutScrollbars() {}
    virtual void updateScrollbars(bool /* redraw */) {}
    virtual void releaseScrollbar(VxControl& /* scrollbar */) {}
    // A scrollbar that a field or a group holds along one of its edges, outside its children.
    virtual void becomeEmbedded(VxScrollAxis /* axis */) {}
    virtual void flipHorizontally() {}
    virtual void flipVertically() {}

protected:
    explicit VxControl(VxObjectType type);
    VxControl(const VxControl& source);

    VxPoint m_mousePosition{}; // As last seen by this control.
    VxMargins m_margins;

private:
    void sendCreationMessages();
    void sendDeletionMessages();
    std::unique_ptr<VxControl> takeFromOwner();
    void restoreAtLayer(uint32_t layer);

    void resizeTowards(int16_t x, int16_t y);
    void leaveMouseControl();

    bool layerIsDrawn() const;
    bool layerHasSurface() const;
    bool layerNeedsRedrawing() const;
    void layerRedrawArea(const VxRectangle& rect, bool update);
    void layerRedrawContentRect(const VxRectangle& rect, bool update);
    void layerRedrawClippedRect(VxRectangle rect, bool update);
    void layerBoundsChanged(const VxRectangle& before, bool redrawAll, bool update);

    std::shared_ptr<const VxBitmapEffects> m_effects;
    VxControlLayer m_layer;
};
