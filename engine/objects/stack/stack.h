// A document and its window. A stack owns its cards, its controls, its clips and, if it is a main stack, its substacks.
//
// The dispatcher holds the main stacks. The first of them, the home stack, has the dispatcher as its owner; the owner
// of the other main stacks is the home stack. A stack gets a card as soon as anything needs one.

#pragma once

#include "engine/drawing/tile_cache/tile_cache.h"
#include "engine/objects/object.h"
#include "engine/objects/object_list.h"
#include "engine/objects/stack/stack_types.h"
#include "engine/objects/stack/view_geometry.h"
#include "graphics/handles.h"

#include <functional>
#include <optional>
#include <unordered_map>

class VxExternalHandlerList;
class VxGroup;
class VxPlatformCursor;
class VxPlatformSurface;
class VxPlatformWindowMask;
class VxRecentNameLookups;
struct VxGAffineTransform;

class VxStack : public VxObject {
public:
    VxStack();
    // Copies everything but the substacks and the file name.
    VxStack(const VxStack& source);
    ~VxStack() override;

    // Makes a copy that is a main stack, and sends it "newStack". The handle is empty if that has deleted it again.
    VxHandleOf<VxStack> clone();

    bool deleteObject() override;
    void paste() override;
    VxExecStatus handle(VxHandlerKind kind, VxNameRef message, VxArguments arguments, VxObject* passingObject) override;
    bool mayHandle(VxHandlerKind kind, VxNameRef message, const VxObject* passingObject) override;
    bool visitSelf(VxObjectVisitor& visitor) override;
    bool visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor) override;
    const VxPropertyTable& getPropertyTable() const override;

    // Settings

    bool getStackFlag(uint32_t traits) const { return (m_traits & traits) != 0; }
    // True when the bit changed.
    bool setStackFlag(uint32_t traits, bool on);
    uint32_t getStyle() const { return m_flags & VxStackFlags::StyleMask; }
    bool getHcAddressing() const { return getFlag(VxStackFlags::HcAddressing); }
    bool getHcStack() const { return getFlag(VxStackFlags::HcStack); }
    bool getCantModify() const { return getFlag(VxStackFlags::CantModify); }
    VxShowInvisibles getShowInvisibles() const { return m_showInvisibles; }
    void setShowInvisibles(VxShowInvisibles setting);
    VxWindowSettings& windowSettings() { return m_windowSettings; }
    const VxWindowSettings& windowSettings() const { return m_windowSettings; }
    VxMenuStackState& menuState() { return m_menu; }
    // Absent while the engine's defaults apply.
    std::optional<VxLinkAttributes>& linkAttributes() { return m_linkAttributes; }

    // Setters of properties. Each brings an open window up to date.

    void SetId(VxValueContext& context, uint32_t id) override;
    void SetName(VxValueContext& context, VxStringRef name) override;
    void SetVisible(bool visible) override;
    void SetBlendLevel(uint16_t level) override;
    void SetFileName(VxValueContext& context, VxStringRef path);
    void SetStyle(VxStackMode style);
    void SetCantModify(bool cantModify);
    void SetDecorations(std::optional<uint16_t> decorations);
    void SetIconic(bool iconic);
    void SetIcon(uint32_t imageId);
    void SetFullscreen(bool fullscreen);
    void SetMenubar(VxNameRef name);
    void SetEditMenus(bool editMenus);
    void sizeLimitsChanged();
    // The fullscreen mode, the scale factor or the compositor.
    void viewSettingsChanged();

    // Files

    VxStringRef getFileName() const { return m_fileName; }
    void setFileName(VxStringRef path);
    // Relative to the folder of the stack's file. False when the path is empty or there is no such folder.
    [[nodiscard]] bool resolveRelativePath(VxStringRef path, VxOwnedString& resolved) const;
    static VxOwnedString resolveFromCurrentFolder(VxStringRef path);
    // Lines of a stack name, a comma and a path.
    VxOwnedString getStackFilesAsString() const;
    void setStackFiles(VxStringRef lines);
    // Empty when the stackFiles do not list the name.
    VxOwnedString getStackFileForName(VxStringRef name) const;
    // The plug-in libraries, one path to a line.
    VxStringRef getExternals() const { return m_externals; }
    void setExternals(VxStringRef paths)
    {
        VxNoteMessagePathChange();
        m_externals = VxRetained(paths);
    }
    // The plug-in libraries of the externals, loaded once the stack has a window, or null.
    const VxExternalHandlerList* getExternalHandlers() const { return m_externalHandlers.get(); }

    // Saves the main stack, unless a handler takes "saveStackRequest". A failure leaves its reason in the result.
    bool saveToFile(VxStringRef path, uint32_t version);
    // Saving writes the substacks too; loading leaves them to loadSubstacks.
    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;
    [[nodiscard]] VxIOStatus loadSubstacks(VxFileHandle& file, uint32_t version);
    void markSharedGroups();

    // Scripts

    bool isScriptOnly() const { return m_isScriptOnly; }
    void setScriptOnly(bool scriptOnly) { m_isScriptOnly = scriptOnly; }
    void setScriptOnlyScript(VxStringRef script);
    // Takes the text of a plain script file. When that is of no use, says why on standard error and answers false.
    bool checkScriptFile(VxStringRef script);
    // For the stack, its objects and its substacks.
    bool resolveParentScripts();

    // Main stacks and substacks

    bool isSubstack() const { return m_isSubstack; }
    VxStack& getMainStack() const;
    const VxObjectList<VxStack>& getSubstacks() const { return m_substacks; }
    VxStack& appendSubstack(std::unique_ptr<VxStack> substack);
    std::unique_ptr<VxStack> removeSubstack(VxStack& substack);
    // Stops at the first false.
    bool visitStackAndSubstacks(const std::function<bool(VxStack&)>& callback);

    // By its name or by its file name.
    bool matchesName(VxNameRef name) const;
    // The findSubstack lookups stay within the family; the findStack ones go on to all stacks, and may load a file.
    VxStack* findSubstackByName(VxNameRef name);
    VxStack* findSubstackById(uint32_t altId);
    VxStack* findStackByName(VxNameRef name);
    VxStack* findStackByString(VxStringRef name);
    VxStack* findStackById(uint32_t altId);
    VxStack* findStackThroughStackFiles(VxNameRef name);

    // Cards. Lookups other than findCardById see only the cards that pass the two filters.

    const VxObjectList<VxCard>& getCards() const { return m_cards; }
    VxCard* getCurrentCard() const { return m_currentCard; }
    VxCard& ensureCurrentCard();
    void setMarkedFilter() { setState(VxStackState::MarkedFilter, true); }
    void clearMarkedFilter() { setState(VxStackState::MarkedFilter, false); }
    void setBackgroundFilter(const VxGroup& background);
    void clearBackgroundFilter() { m_backgroundFilter = 0; }
    // This, first to tenth, last, next, previous, middle or any.
    VxCard* getCardByPosition(VxChunkType position);
    VxCard* getCardByNumber(uint32_t number);
    VxCard* getCardById(uint32_t id);
    // A name that is a number counts as one.
    VxCard* getCardByName(VxNameRef name);
    VxCard* findCardById(uint32_t id);
    // Substacks, clips, cards, backgrounds or controls of the current card, up to and including the given one.
    uint32_t countObjects(VxObjectType type, const VxObject* upTo = nullptr);
    // The groups among the controls, kept between changes.
    uint32_t countGroups();
    bool isObjectOnCard(uint32_t cardId, uint32_t objectId);

    // Makes the card the last one, without any message.
    VxCard& appendCard(std::unique_ptr<VxCard> card);
    // Puts a new card after the current one, goes to it and sends it "newCard".
    VxExecStatus addCard(std::unique_ptr<VxCard> card);
    // Leaves the card first if it is the current one. Null if a handler has removed it, or begun to edit on it.
    std::unique_ptr<VxCard> removeCard(VxCard& card);
    void insertCardAt(VxCard& card, int64_t number);
    // Goes to the card. False when a message that opens it failed.
    bool setCard(VxCard& card, bool recordRecent = true, bool setDynamicCard = false);
    // Goes forwards through that many cards, or that many marked ones while the marked filter is set.
    void flipCards(uint32_t count);
    // Changes which card counts as current and nothing else.
    void pointAtCard(VxCard& card) { m_currentCard = &card; }
    // Ends that. If a script has deleted the card (null) or closed the stack meanwhile, the right card is open again.
    void returnToCard(VxCard* card);
    // Those that are not listed go behind the others.
    void reorderCards(const std::vector<VxCard*>& order);
    // Drops the content that controls keep for cards which they are no longer on, here and in the substacks.
    void compact();

    // Controls, clips and ids

    uint32_t newObjectId() { return ++m_id; }
    void addToIdTable(VxObject& object);
    void removeFromIdTable(VxObject& object);
    VxObject* lookupId(uint32_t id);

    // The controls that are in no group.
    const VxObjectList<VxControl>& getControls() const { return m_controls; }
    VxControl& appendControl(std::unique_ptr<VxControl> control);
    std::unique_ptr<VxControl> removeControl(VxControl& control);
    uint64_t getRemovedControlCount() const { return m_removedControlCount; }
    VxControl* getControlById(VxObjectType type, uint32_t id);
    VxControl* getControlByName(VxObjectType type, VxNameRef name);

    // While a group is edited its children are controls of the stack, and the current card is a temporary one that
    // shows only them. That card has the id of the real one, and is not among getCards().
    void startEditingGroup(VxGroup& group);
    void stopEditingBackground();
    VxGroup* getEditedBackground() const { return m_editing.group; }
    bool isEditingBackground() const { return m_editing.group != nullptr; }
    // What lookups by names that scripts work out as they run found on the stack's cards, kept for the names last
    // asked; made with the first answer kept. Each answer names its card, which checks it before taking it.
    const VxRecentNameLookups* recentNameLookups() const { return m_recentNames.get(); }
    VxRecentNameLookups& keepRecentNameLookups();
    // The card itself, or the one that the temporary card stands for.
    VxCard& getRealCard(VxCard& card) const;
    // Gives the children to the current card and selects them. The group is kept for takeUngroupedGroup.
    void ungroup(VxGroup& group);
    // The group that the latest ungrouping in any stack left empty, or null.
    static std::unique_ptr<VxGroup> takeUngroupedGroup();
    VxGroup* getBackgroundByPosition(VxChunkType position);
    VxGroup* getBackgroundByNumber(uint32_t number);
    VxGroup* getBackgroundById(uint32_t id);
    VxGroup* getBackgroundByName(VxNameRef name);

    // The type is AudioClip or VideoClip.
    VxObjectList<VxObject>& getClips(VxObjectType type);
    // Gives the clip the next id.
    VxObject& appendClip(std::unique_ptr<VxObject> clip);
    std::unique_ptr<VxObject> removeClip(VxObject& clip);
    VxObject* getClipByPosition(VxObjectType type, VxChunkType position);
    VxObject* getClipById(VxObjectType type, uint32_t id);
    VxObject* getClipByName(VxObjectType type, VxNameRef name);

    // A control or a clip: in this stack, then in its family, then in any loaded stack.
    VxObject* getObjectById(VxObjectType type, uint32_t id);
    // A reference that is a number is tried as an id first.
    VxObject* getObjectByName(VxObjectType type, VxNameRef reference);
    VxObject* findObjectByIdInFamily(VxObjectType type, uint32_t id);
    VxObject* findObjectByNameInFamily(VxObjectType type, VxNameRef name);

    // Keyboard equivalents

    void addMnemonic(VxControl& control, char32_t character);
    void removeMnemonic(const VxControl& control);
    VxControl* findMnemonic(char32_t character) const;
    // The first control with that mnemonic that a key can press: shown, with its groups, and enabled.
    VxControl* findPressableMnemonic(char32_t character) const;
    // For a menu stack: its buttons' accelerators come to act, or cease to act, in the target stack.
    void installAccelerators(VxStack& target);
    void removeAccelerators(VxStack& target);
    // A stack that shows a button's menu (menu_stack.cpp). It gets the items and one card that shows them.
    void createMenu(std::vector<std::unique_ptr<VxControl>> items, uint16_t width, uint16_t height);
    // Where the item with this number among the buttons lies, for an option menu to put over its button.
    void setMenuAnchor(uint16_t number, int16_t whenMissing);
    // The item that a release at the point or a key picks: its text and its number among the controls. False for none.
    bool menuMouseUp(uint16_t button, VxPoint at, VxOwnedString& text, uint16_t& number);
    bool menuKeyDown(VxStringRef keyText, uint32_t key, VxOwnedString& text, uint16_t& number);
    bool moveMenuFocus(bool forwards);
    bool focusFirstMenuItem();
    // Through the items and their cascades: an item's text, or its path through the cascades joined by "|".
    bool findAcceleratedItem(uint32_t key, uint8_t modifiers, VxOwnedString& text, bool& disabled);
    // A menu taller than its window moves its items up (a negative amount) or down, and shows arrows where it is cut.
    void scrollMenu(int32_t amount, bool redraw);
    void keepMenuItemVisible();
    bool isMenuCut() const;
    // While the pointer rests at an end where a menu is cut, or beyond it, the menu keeps scrolling. True while it
    // scrolls, when no item should follow the pointer.
    bool followPointerInMenu(int16_t x, int16_t y);
    void scrollMenuOneStep();
    void drawMenuScrollArrows(VxDrawingContext& context, const VxRectangle& dirty);
    // The buttons whose menu this stack is.
    void addMenuButton(VxControl& button);
    void removeMenuButton(const VxControl& button);

    // Opening and closing

    void open() override;
    void close() override;
    // Opens the stack or brings it to the front. The rectangle is what the window is placed against. In a modal mode,
    // returns only when the stack has closed again. False when an opening message failed.
    bool openWindow(const VxRectangle& reference, VxStackMode mode, VxStack* parent = nullptr,
                    VxPlacement position = VxPlacement::None, VxPlacement alignment = VxPlacement::None);
    VxStackMode getMode() const;
    // The mode that its window is made for, also while the stack is closed or iconified.
    VxStackMode getWindowMode() const { return m_mode; }
    // Opens the stack and its current card as objects only, as one that a script has just made: no window, no
    // opening messages and no place among the open stacks. Opening its window later opens it as any closed stack.
    void openAsObject();
    // Open as an object only, and so not yet opened by a script or the user.
    bool isOpenAsObjectOnly() const { return m_isOpenAsObject; }
    // A main stack keeps its fonts and colours ready for its substacks, even while it is closed.
    void preOpen(bool force = false);
    void undoPreOpen();
    // After closing: queues the main stack for destruction, if it asks for that and its whole family is closed.
    void checkDestroy();
    void setIconicState(bool iconic);
    // The window has been iconified, or has come back.
    void iconify();
    void uniconify();
    // Makes the window anew, after a change of its decorations or its shape.
    void reopenWindow();
    // Closes the other stack's card and moves into its window; openWindow has to follow. False when a handler failed.
    bool takeWindow(VxStack& other);

    // The window

    bool hasWindow() const { return m_window != nullptr; }
    // Null while the stack is closed.
    VxPlatformWindow* getWindow() const { return isOpen() ? m_window : nullptr; }
    VxPlatformWindow* getWindowEvenIfClosed() const { return m_window; }
    void setWindow(VxPlatformWindow* window)
    {
        m_window = window;
        surfaceChanged();
    }
    VxStack* getParentStack() const { return m_parentStack.get(); }
    void setParentStack(VxStack* parent) { m_parentStack = parent; }
    void setRect(const VxRectangle& rect) override;
    VxStackSize constrainSize(VxStackSize size) const;
    // How far the content is moved up to hide a menu bar that the system shows instead.
    int32_t getVScroll() const { return m_vScroll; }
    VxPoint stackToWindow(VxPoint point) const;
    VxPoint windowToStack(VxPoint point) const;
    // Through the screen's coordinates.
    VxPoint stackToGlobal(VxPoint point) const;
    VxPoint globalToStack(VxPoint point) const;
    static VxPoint convertPoint(const VxStack& from, const VxStack& to, VxPoint point);
    void updateCardRect();
    void resizeCard(VxStackSize oldSize);
    void markTitle();
    void redrawAll();
    void resetCursor(bool force);
    void updateMenubar();
    VxTool getEffectiveTool(const VxObject& object) const;

    // What the platform window follows, and what it reports. Regions are in window coordinates.

    using WindowPainter = std::function<void(VxPlatformSurface&, VxGRegionRef)>;

    void syncWindowOpacity();
    void syncIgnoreMouseEvents();
    // After a change of the size limits.
    void updateWindowHints();
    void updateWindowTitle();
    // Null for a plain rectangle.
    void setWindowShape(std::shared_ptr<const VxPlatformWindowMask> shape);
    // Makes the mask anew from the image that the windowShape names.
    void updateWindowShape();
    // The effective rectangle is that of the window with its frame.
    VxRectangle getEffectiveRect(bool effective) const override;
    // Both draw at once; null stands for the whole window. The painter draws in place of the stack.
    void updateWindow(VxGRegionRef region);
    void updateWindowWithCallback(VxGRegionRef region, const WindowPainter& painter);
    void handleWindowRedraw(VxPlatformSurface& surface, VxGRegionRef region);
    // Draws what the window shows, in stack coordinates.
    virtual void render(VxDrawingContext& context, const VxRectangle& dirty);
    // Over the controls of every card.
    void forEachNativeLayer(const std::function<void(VxNativeLayer&)>& action);
    // Whether its window covers what lies behind it.
    virtual bool isWindowOpaque() const { return true; }
    // Takes over the rectangle that the window has now. A move is told to the card only with `notify`.
    void syncWindowGeometry(bool notify);

    // The mouse and the keyboard, in stack coordinates. Most of it goes to the current card.

    void focusIn() override;
    void focusOut() override;
    bool focusNext(bool fromStart) override;
    bool focusPrevious(bool fromEnd) override;
    void mouseEnter();
    void mouseLeave() override;
    bool mouseMove(int16_t x, int16_t y) override;
    void takeMouseFocus(VxObject& object) override;
    void startDrag() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;
    bool keyDown(VxStringRef text, uint32_t key) override;
    bool keyUp(VxStringRef text, uint32_t key) override;
    void timer(VxNameRef message, VxArguments arguments) override;
    // Gives the window the keyboard, and the object, if any, the focus on the current card.
    void setFocus(VxObject* object);

    // For plug-ins of the first kind, which are called while the stack idles.
    using IdleCallback = void (*)(void*);
    void setIdleCallback(IdleCallback function, void* data);
    void callIdleCallback();

    // The cursor: the tool's, unless a script's or the busy one takes its place.

    VxPlatformCursor* getToolCursor() const;
    void setCursor(VxPlatformCursor* cursor, bool force);
    // While the mouse is over text that can be edited.
    void setIbeamCursor();
    void clearIbeamCursor();
    // The standard cursors are about to be made anew.
    void forgetStandardCursor();

    // The view: how the card lies in the window, and what of it has to be painted again

    VxRectangle getVisibleRect() const;
    // The scale factor and the fullscreen mode, worked out for the present rectangle.
    const VxStackView& getView() const { return m_view; }
    void recomputeView();
    VxRectangle stackToWindowRect(const VxRectangle& rect) const;
    // From card coordinates to the window's points, to its device pixels, and to the screen.
    VxGAffineTransform getViewTransform() const;
    VxGAffineTransform getDeviceTransform() const;
    VxGAffineTransform getRootTransform() const;
    // Device pixels to the point of the display that shows the window.
    float getBackingScale() const { return m_backingScale; }
    // The window is drawn, and its shape made, at this scale from now on.
    void setBackingScale(float scale);
    void getShape(VxObjectShape& shape) override;
    VxTileCache* getTileCache() const { return m_tileCache.get(); }
    void dirtyRect(const VxRectangle& rect);
    void dirtyAll();
    void applyUpdates();
    // Makes the window anew if a change asks for that, which runs handlers. True when it did.
    bool rebuildWindowIfNeeded();

    void recompute() override;
    bool recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force = false) override;
    void recomputeFontsAndRedraw();
    void toolChanged(VxTool tool) override;
    uint32_t getThemeClass() const override;

private:
    std::unique_ptr<VxRecentNameLookups> m_recentNames;
    struct Mnemonic {
        char32_t character;
        VxObjectHandle control;
    };

    struct BackgroundEditing {
        VxGroup* group = nullptr;
        VxCard* realCard = nullptr;
        std::unique_ptr<VxCard> card;
    };

    void copyContents(const VxStack& source);
    void forgetAsGlobalStack();
    void closeSubstacks();
    bool passesFilters(const VxCard& card) const;
    VxCard* getNeighborCard(bool forwards);
    VxCard& appendCardFromTemplate();
    void switchCard(VxCard& card);
    bool isShowing(const VxCard& card) const { return isOpen() && m_currentCard == &card; }
    // Sends to a card for as long as it is on show. False when a step failed, or the card has gone.
    bool runWhileShowing(const VxCard& card, std::initializer_list<std::function<bool()>> steps);
    bool leaveCard(VxCard& card, const VxCard& next);
    bool enterCard(VxCard& card, VxCard& previous, bool setDynamicCard);
    bool finishCardChange(VxCard& card, VxCard& previous, bool hadFocus);
    void showInPlace(VxCard& card);
    void returnControlsToEditedGroup();
    VxObject* findOwnObjectById(VxObjectType type, uint32_t id);
    VxObject* findOwnObjectByName(VxObjectType type, VxNameRef name);

    bool isTopLevel() const { return m_mode == VxStackMode::TopLevel || m_mode == VxStackMode::LockedTopLevel; }
    VxStackMode getModeOfStyle() const;
    VxIOStatus saveCommonPart(VxFileHandle& file, uint32_t version);
    VxIOStatus saveStackFields(VxFileHandle& file, bool forceExtended, uint32_t version);
    VxIOStatus loadStackFields(VxFileHandle& file, uint32_t version);
    VxIOStatus loadChildren(VxFileHandle& file, uint32_t version);

    VxStackMode resolveMode(VxStackMode mode) const;
    void bringToFront();
    // Opens the card too, unless it is open already as the card of a stack that was open as an object.
    void showCurrentCard(bool openCard);
    bool runOpening(const VxRectangle& reference);
    void openIcon();
    bool sendOpeningMessages(VxCard& card, bool preOpen);
    void closeAsObject();
    void noteDynamicCard();
    void runModalLoop();
    void sendClosingMessages();

    // The platform's side of opening and closing. None of it does anything without a user interface.
    void realizeWindow();
    // Whether realizeWindow would do nothing now.
    bool realizingWindowChangesNothing() const;
    void loadExternals();
    void placeWindow(const VxRectangle& reference, const VxStack* parent);
    void keepWindowOnDisplay();
    void fitMenuOnScreen(const VxRectangle& reference);
    void applyWindowRect();
    void showWindow();
    void raiseWindow();
    void hideWindow();
    void destroyWindow();
    int32_t getMenubarScroll() const;
    void updateMenubarOffset();
    void redrawWindow(VxPlatformSurface& surface, VxGRegionRef region);
    // Makes, configures or drops the tile cache as the compositor settings ask.
    void configureTileCache();
    // To be called after every change of the window or the tiles, so that controls know whether any stack has either.
    void surfaceChanged();
    // A frame of the tile cache for the current card.
    void renderTileCache();

    VxObjectList<VxStack> m_substacks;
    VxObjectList<VxCard> m_cards;
    VxObjectList<VxControl> m_controls;
    // The groups among the controls, and the generation of the kept counts (control_counts.h) they were counted in.
    std::optional<std::pair<uint64_t, uint32_t>> m_groupCount;
    VxObjectList<VxObject> m_audioClips;
    VxObjectList<VxObject> m_videoClips;
    VxCard* m_currentCard = nullptr;
    BackgroundEditing m_editing;
    uint32_t m_backgroundFilter = 0;
    std::unordered_map<uint32_t, VxObjectHandle> m_idTable;
    uint64_t m_removedControlCount = 0;
    std::vector<Mnemonic> m_mnemonics;
    std::vector<VxObjectHandle> m_menuButtons;
    VxObjectHandle m_openIcon;

    uint32_t m_traits = 0;
    bool m_isSubstack = false;
    bool m_isScriptOnly = false;
    VxShowInvisibles m_showInvisibles = VxShowInvisibles::Inherit;
    VxOwnedString m_fileName;
    VxOwnedString m_externals;
    std::unique_ptr<VxExternalHandlerList> m_externalHandlers;
    std::vector<VxStackFileEntry> m_stackFiles;
    std::optional<VxLinkAttributes> m_linkAttributes;

    VxWindowSettings m_windowSettings;
    VxMenuStackState m_menu;
    VxPlatformWindow* m_window = nullptr;
    std::shared_ptr<const VxPlatformWindowMask> m_windowShape;
    VxGOwnedRegion m_dirtyRegion;
    VxOwnedTileCache m_tileCache;
    uint32_t m_tileCacheSceneryId = 0; // The backdrop below the card.
    bool m_hasSurface = false;         // Counted by VxControl::layerSurfaceCountChanged.
    VxStackMode m_mode = VxStackMode::Closed;
    bool m_isOpenAsObject = false;
    VxPlacement m_windowPosition = VxPlacement::None;
    VxPlacement m_windowAlignment = VxPlacement::None;
    VxHandleOf<VxStack> m_parentStack; // The stack whose window a sheet, a drawer or a menu belongs to.
    VxRectangle m_restoreRect{};       // Where the window goes when fullscreen ends.
    int32_t m_vScroll = 0;
    VxStackView m_view;
    float m_backingScale = 1;
    VxPlatformCursor* m_cursor = nullptr; // The cursor last given to the window.
    struct {
        IdleCallback function = nullptr;
        void* data = nullptr;
    } m_idleCallback;
};

// Takes a clip out of the stack that holds it and deletes it once nothing runs in it. Nothing when no stack holds it.
void VxStackDeleteClip(VxObject& clip);
