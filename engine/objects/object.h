// The base of everything in a document: stacks, cards, controls, clips, and the dispatcher above them all.
//
// An object is owned through a std::unique_ptr: by its owner's list, by whoever has just made it, or by a deletion
// pool. It can be opened many times over; only the first opening and the last closing do work. Classes override the
// virtual operations and call the base for the shared part. A class that overrides close() closes itself in its own
// destructor (closeCompletely), since the base can no longer reach the override.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/handler_kind.h"
#include "engine/core/object_type.h"
#include "engine/core/util/geometry.h"
#include "engine/core/values/exec_status.h"
#include "engine/exec/variables/arguments.h"
#include "engine/objects/control_counts.h"
#include "engine/objects/defined_above/parsed_script.h"
#include "engine/objects/object_appearance.h"
#include "engine/objects/object_flags.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/placement.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class VxCard;
class VxControl;
class VxDrawingContext;
class VxExecutionContext;
class VxValueContext;
class VxExecValue;
class VxFileHandle;
class VxFont;
class VxImage;
class VxNativeLayer;
class VxObjectInputStream;
class VxObjectOutputStream;
class VxObjectPropertySet;
class VxObjectVisitor;
class VxParentScript;
class VxParentScriptUse;
class VxPlatformWindow;
class VxPropertyTable;
class VxScriptHandler;
class VxScriptHandlerList;
class VxStack;
struct VxImageBitmap;
struct VxObjectShape;
struct VxUndoRecord;
enum class VxIOStatus : uint8_t;
enum class VxPropertyId : uint16_t;
enum class VxTool : uint8_t;

enum class VxNameForm : uint8_t { Name, ShortName, LongName, ShortId, AbbreviatedId, LongId };

// The word for a type in names and messages: "stack", "button".
const char* VxObjectTypeGetString(VxObjectType type);

class VxObject {
public:
    using PropertySets = std::vector<std::unique_ptr<VxObjectPropertySet>>;

    virtual ~VxObject();
    VxObject& operator=(const VxObject&) = delete;

    // Identity

    // What VxObjectHandle(this) gives, made in line once the object has been given a handle.
    VxObjectHandle weakHandle()
    {
        if (m_handle.identity() != nullptr) [[likely]]
            return m_handle;
        return VxObjectHandle(this);
    }
    VxObjectType getType() const { return m_type; }
    const char* getTypeString() const { return VxObjectTypeGetString(m_type); }
    bool isStack() const { return m_type == VxObjectType::Stack; }
    bool isCard() const { return m_type == VxObjectType::Card; }
    bool isGroup() const { return m_type == VxObjectType::Group; }
    // Groups are controls too.
    bool isControl() const { return VxChunkTypeIsControl(m_type); }

    // 0 until the object is placed in a stack. A stack's id is the last id that it gave out.
    uint32_t getId() const { return m_id; }
    void setId(uint32_t id) { m_id = id; }
    uint16_t getAltId() const { return m_altId; }
    void setAltId(uint16_t id) { m_altId = id; }

    VxNameRef getName() const { return m_name; }
    void setName(VxNameRef name) { replaceName(VxRetained(name)); }
    void setNameFromCString(const char* nativeText);
    // Every change of name passes here, so that controls can be found by their names. Answers the old name.
    VxOwnedName replaceName(VxOwnedName name);
    bool hasName(VxNameRef name) const;
    bool isUnnamed() const;
    VxOwnedString getNameForm(VxNameForm form) const;
    VxOwnedString getLongId() const { return getNameForm(VxNameForm::LongId); }
    // One of the eight name and id properties.
    VxOwnedString getNameProperty(VxPropertyId which) const;

    VxObjectHandle getHandle() { return this; }

    // Owners

    VxObject* getOwner() const { return m_owner; }
    void setOwner(VxObject* owner)
    {
        if (m_owner != owner)
            VxNoteMessagePathChange();
        m_owner = owner;
    }
    // The nearest stack among the object and its owners; the default stack when there is none.
    VxStack* getStack() const;
    // The card with this id in the object's stack, or its current card.
    VxCard* getCard(uint32_t cardId = 0) const;
    VxPlatformWindow* getStackWindow() const;
    // Whether the other object is this one or, for a group, lies anywhere inside it.
    bool isSelfOrInside(const VxObject& other) const;

    // Flags and state. The get forms are true when any of the bits is set; the change forms tell whether one changed.

    uint32_t getFlags() const { return m_flags; }
    void setFlags(uint32_t flags) { noteFlagChanges(std::exchange(m_flags, flags) ^ flags); }
    bool getFlag(uint32_t bits) const { return (m_flags & bits) != 0; }
    void setFlag(uint32_t bits, bool on) { changeFlag(bits, on); }
    bool changeFlag(uint32_t bits, bool on)
    {
        const uint32_t before = m_flags;
        const bool changed = changeBits(m_flags, bits, on);
        noteFlagChanges(before ^ m_flags);
        return changed;
    }
    uint32_t getStateWord() const { return m_state; }
    bool getState(uint32_t bits) const { return (m_state & bits) != 0; }
    void setState(uint32_t bits, bool on) { changeBits(m_state, bits, on); }
    bool changeState(uint32_t bits, bool on) { return changeBits(m_state, bits, on); }
    bool getExtraFlag(uint8_t bits) const { return (m_extraFlags & bits) != 0; }
    void setExtraFlag(uint8_t bits, bool on) { changeBits(m_extraFlags, bits, on); }

    void allowMessages(bool allow) { setState(VxObjectState::NoMessages, !allow); }
    bool isDisabled() const { return getFlag(VxObjectFlags::Disabled); }
    // Effectively visible: the enclosing groups are visible as well.
    bool isVisible(bool effective = true) const;
    bool showsInvisibleObjects() const;
    bool isSelectable(bool selfOnly = false) const;

    // Life

    bool isOpen() const { return m_openCount != 0; }
    uint32_t getOpenCount() const { return m_openCount; }
    virtual void open();
    virtual void close();

    // Takes the object from its owner and sets it aside (see deletion_pool.h). False when it refuses.
    virtual bool deleteObject();
    // Queues an object that is set aside for destruction. Does nothing to any other.
    void scheduleDeletion();
    uint64_t getDeletionPool() const { return m_deletionPool; }

    // An object from the clipboard, set aside by the caller, takes its place in the default stack.
    virtual void paste();
    virtual void undo(VxUndoRecord& record);
    virtual void freeUndo(VxUndoRecord&) {}
    virtual void select() { setState(VxObjectState::Selected, true); }
    virtual void deselect() { setState(VxObjectState::Selected, false); }

    // Children. The part is the card whose per-card data is visited, or 0 for all.

    virtual bool visit(uint32_t style, uint32_t part, VxObjectVisitor& visitor);
    virtual bool visitSelf(VxObjectVisitor& visitor);
    virtual bool visitChildren(uint32_t, uint32_t, VxObjectVisitor&) { return true; }
    bool containsWidget();

    // For cards and groups. "before" is the control to go directly below; null means on top.
    virtual void insertChild(std::unique_ptr<VxControl> control, VxControl* before);
    virtual std::unique_ptr<VxControl> removeChild(VxControl& control);
    virtual void relayerChild(VxControl&, VxControl*) {}

    // The script

    VxStringRef getScript() const { return m_script; }
    // Does not parse the text.
    void replaceScriptText(VxStringRef script)
    {
        VxNoteMessagePathChange();
        m_script = VxRetained(script);
    }
    VxScriptHandlerList* getHandlerList() const { return m_handlerList.get(); }
    bool getHandlerCache(uint8_t bits) const { return (m_handlerCache & bits) != 0; }
    bool isRunningHandler() const { return m_runningHandlers != 0; }
    void discardHandlerList();

    bool parseScript(bool report, bool force = false);
    VxScriptHandler* findHandler(VxHandlerKind kind, VxNameRef name);
    bool hasHandler(VxHandlerKind kind, VxNameRef name) { return findHandler(kind, name) != nullptr; }
    bool handlesInChain(VxNameRef name);
    VxExecStatus execHandler(VxScriptHandler& handler, VxArguments arguments, VxParentScriptUse* use = nullptr);
    // The status, when asked for, tells a failure apart from a script that passed or exited.
    bool runScriptFragment(VxStringRef statement, VxExecStatus* status = nullptr);
    // Runs a message that nobody has handled as a line of script, unless it names a private handler.
    bool runMessageAsStatement(VxNameRef message, VxArguments arguments);
    void evalExpression(VxExecutionContext& context, VxStringRef expression, VxOwnedValue& value);
    void editScript(VxStringRef position = nullptr);

    // The behaviour

    VxParentScriptUse* getParentScriptUse() const { return m_parentScriptUse.get(); }
    VxParentScript* getParentScript() const;
    // Whether other objects have this one as their behaviour.
    bool isParentScript() const { return m_isParentScript; }
    // A button or a stack; null takes the behaviour away. False, with no change, when the parent's chain leads here.
    [[nodiscard]] bool setParentScript(VxObject* parent);
    // Names a parent that resolveParentScript is to find later.
    void setParentScript(uint32_t objectId, VxNameRef stackName);
    virtual bool resolveParentScript();

    // Messages

    VxExecStatus sendMessage(VxNameRef message, VxArguments arguments = {}, bool changeDefaultStack = true,
                             bool send = false, bool force = false);
    VxExecStatus sendMessageWithValues(VxNameRef message, std::initializer_list<VxValueRef> values);
    VxExecStatus sendMessageWithNumbers(VxNameRef message, std::initializer_list<int64_t> numbers);
    VxExecStatus sendMessageIfHandled(uint8_t handlerCacheBit, VxNameRef message);
    VxExecStatus dispatchHandler(VxHandlerKind kind, VxNameRef message, VxArguments arguments);
    // One stop of the message path and, when a passing object is given, every stop after it.
    virtual VxExecStatus handle(VxHandlerKind kind, VxNameRef message, VxArguments arguments, VxObject* passingObject);
    // The object's own stop: its script and its behaviours. The caller keeps the object pinned, as `handle` does.
    VxExecStatus handleSelf(VxHandlerKind kind, VxNameRef message, VxArguments arguments);
    // Whether `handle` with the same arguments could run a handler, or change anything on its way (parse a script,
    // adopt a background, make a window). False only when that walk would certainly find nothing: a caller may then
    // leave the message out. Asks no script to parse and runs nothing.
    virtual bool mayHandle(VxHandlerKind kind, VxNameRef message, const VxObject* passingObject);
    bool mayHandleSelf(VxHandlerKind kind, VxNameRef message)
    {
        // Most objects on a path have no script and nothing to reset.
        if (kind != VxHandlerKind::Command && m_handlerCache == 0 && !m_handlerList && !m_parentScriptUse &&
            m_owner != nullptr && VxStringIsEmpty(m_script))
            return false;
        return scriptsMayHandle(kind, message);
    }
    VxExecStatus handleInParentScripts(VxHandlerKind kind, VxNameRef message, VxArguments arguments);
    // The before or after handlers of the parent scripts, for a command message.
    [[gnu::noinline]] VxExecStatus handleAround(VxHandlerKind side, VxNameRef message, VxArguments arguments);
    void sendErrorDialog();
    void sendMessageTrace(VxHandlerKind kind, VxNameRef message, bool handled);
    // A pending message is due.
    virtual void timer(VxNameRef message, VxArguments arguments);

    // Properties. The key is null or empty unless one element of the property is meant.

    virtual const VxPropertyTable& getPropertyTable() const;
    virtual bool getProperty(VxExecutionContext& context, uint32_t part, VxPropertyId property, VxNameRef key,
                             bool effective, VxExecValue& value);
    virtual bool setProperty(VxExecutionContext& context, uint32_t part, VxPropertyId property, VxNameRef key,
                             bool effective, VxExecValue value);
    // The setters of "id" and "name", which a stack has its own rules for.
    virtual void SetId(VxValueContext& context, uint32_t id);
    virtual void SetName(VxValueContext& context, VxStringRef name);
    // The same for the engine's own code, with any type that a VxExecValue converts to or from. A failure also fails
    // the context.
    template<typename Type>
    [[nodiscard]] bool getPropertyAs(VxExecutionContext& context, uint32_t part, VxPropertyId property, bool effective,
                                     Type& result);
    template<typename Type>
    bool setPropertyTo(VxExecutionContext& context, uint32_t part, VxPropertyId property, bool effective, Type value)
    {
        VxExecValue slot;
        slot.set(std::move(value));
        return setPropertyToExecValue(context, part, property, effective, std::move(slot));
    }
    bool setPropertyFromText(VxPropertyId property, VxStringRef text);
    // Both offer the access to getProp and setProp handlers first. The empty set name means the default set.
    virtual bool getCustomProperty(VxExecutionContext& context, VxNameRef setName, VxNameRef property,
                                   VxExecValue& value);
    virtual bool setCustomProperty(VxExecutionContext& context, VxNameRef setName, VxNameRef property,
                                   const VxExecValue& value);

    // The setters of the shared properties that a class may add to. An absent value, or 0, leaves it to the owners.
    virtual void SetColor(VxColorSlot slot, const std::optional<VxNamedColor>& color);
    virtual void SetTextFont(VxNameRef name);
    virtual void SetTextSize(uint16_t size);
    virtual void SetTextStyle(uint16_t style);
    virtual void SetTextHeight(uint16_t height);
    virtual void SetShowBorder(bool show);
    virtual void SetShowFocusBorder(bool show);
    virtual void SetBorderWidth(uint16_t width);
    virtual void SetOpaque(bool opaque);
    virtual void SetShadow(const VxShadowSetting& shadow);
    virtual void SetThreeD(bool threeD);
    virtual void SetVisible(bool visible);
    virtual void SetDisabled(uint32_t part, bool disabled);
    virtual void SetInk(uint8_t ink);
    virtual void SetCantSelect(bool cantSelect);
    virtual void SetBlendLevel(uint16_t level);
    // Every geometry property ends here.
    virtual void SetRect(bool effective, const VxRectangle& rect);

    // The first set is the current one. An object that has sets has a default set among them.
    PropertySets& customPropertySets() { return m_propertySets; }
    VxNameRef getCustomPropertySetName() const;
    VxObjectPropertySet* findCustomPropertySet(VxNameRef name, bool currentIfEmpty) const;
    // A new set goes directly after the current one. Null when memory runs out.
    VxObjectPropertySet* ensureCustomPropertySet(VxNameRef name, bool currentIfEmpty);
    [[nodiscard]] bool makeCustomPropertySetCurrent(VxNameRef name);

    // Geometry, in the coordinates of the stack

    const VxRectangle& getRect() const { return m_rect; }
    virtual void setRect(const VxRectangle& rect) { m_rect = rect; }
    void setRectAndUpdateLayer(const VxRectangle& rect);
    virtual VxRectangle getEffectiveRect(bool effective) const;
    virtual uint16_t getFocusBorderWidth() const { return 0; }
    void positionRelativeToRect(const VxRectangle& other, VxPlacement horizontal, VxPlacement vertical);
    // Lays the content out again.
    virtual void recompute() {}
    // Lets the owner, if it is a group, follow a change of this object. True when that has redrawn the group.
    bool resizeParentGroup();
    // Brings the mouse, the focus and the owning group up to date after the object was shown or hidden.
    void afterVisibilityChange();

    // Looks

    VxObjectAppearance& appearance() { return m_appearance; }
    const VxObjectAppearance& appearance() const { return m_appearance; }
    VxStringRef getTooltip() const { return m_tooltip; }
    void setTooltip(VxStringRef tooltip) { m_tooltip = VxRetained(tooltip); }
    // Held only while the object is open.
    const std::shared_ptr<VxFont>& getFont() const { return m_font; }
    // True when the font changed.
    virtual bool recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force = false);
    // The effective font, also of a closed object.
    std::shared_ptr<VxFont> copyFont() const { return m_font ? m_font : resolveFont(); }
    // The effective name, size and style. The flags tell which of them the object or an owner sets.
    VxFontAttributes getFontAttributes() const;
    VxOwnedName getEffectiveTextFont() const { return getFontAttributes().name; }
    uint16_t getEffectiveTextSize() const;
    uint16_t getEffectiveTextStyle() const { return getFontAttributes().style; }
    uint16_t getEffectiveTextHeight() const;
    // What a slot is drawn with: the object's own paint, an owner's, the theme's or the engine's.
    VxPaint getEffectiveColor(VxColorSlot slot, VxPaintOptions options = {}) const;
    // The same without patterns and themes.
    uint32_t getPixel(VxColorSlot slot) const;
    // Makes the context draw with the slot. Reversed, the hilite stands for the background and top and bottom swap.
    void setForeground(VxDrawingContext& context, VxColorSlot slot, bool reversed = false, bool useTheme = false,
                       bool selected = false) const;
    // The number is a script's: the low ones stand for built-in images.
    void setPattern(VxColorSlot slot, std::optional<uint32_t> number);
    VxObjectTheme getEffectiveTheme() const;
    virtual uint32_t getThemeClass() const { return m_appearance.themeClass; }
    // Bits of VxThemeState.
    virtual uint32_t getThemeState() const;
    std::optional<VxColor> getThemeColor(VxColorSlot slot, bool selected = false) const;
    // Repaints an open control, and does nothing to any other object.
    void redrawIfOpen();
    // Repaints the object and whatever inherits its colours, patterns and fonts.
    void appearanceChanged();
    // After a change that may give the object, or what it owns, another font.
    void fontChanged();
    // An image that the object may be showing has changed or gone. True when the object uses it.
    virtual bool imageChanged(VxImage&, bool /* deleted */) { return false; }
    // An icon or a pattern: in the stacks of the behaviours of the object and its owners, and then in any stack.
    VxControl* resolveImageById(uint32_t id);
    VxControl* resolveImageByName(VxNameRef name);

    // Drawing that objects share. Frames lie inside their rectangle.

    // A negative width puts the shadow at the upper left.
    void drawShadow(VxDrawingContext& context, const VxRectangle& rect, int16_t width) const;
    void drawBorder(VxDrawingContext& context, const VxRectangle& rect, uint16_t width) const;
    void draw3DBorder(VxDrawingContext& context, const VxRectangle& rect, VxBevelStyle style, uint16_t width) const;
    static void drawMarquee(VxDrawingContext& context, const VxRectangle& rect);
    // From right to left if the text's first strong character runs that way.
    static void drawDirectionalText(VxDrawingContext& context, int16_t x, int16_t y, VxStringRef text,
                                    const VxFont* font);
    // The text's box in the object's font, relative to the start of its baseline.
    VxRectangle measureText(VxStringRef text);
    // The object's premultiplied pixels within the area, stretched to the size and then multiplied by the scale. There
    // are none for a stack, or where the area misses the object.
    VxImageBitmap snapshot(std::optional<VxRectangle> area, std::optional<VxPoint> size, float scale, bool withEffects);

    virtual void getShape(VxObjectShape& shape);
    virtual void releaseShape(VxObjectShape&) {}
    // Whether the two overlap on the screen, in pixels of about this alpha. Threshold 0 compares only rectangles.
    bool intersects(VxObject& other, uint32_t threshold);

    // Events. Those with a result answer true when they have taken the event.

    virtual void focusIn() {}
    virtual void focusOut() {}
    virtual bool focusNext(bool /* fromTop */) { return acceptsFocus(); }
    virtual bool focusPrevious(bool /* fromBottom */) { return acceptsFocus(); }
    virtual bool keyDown(VxStringRef text, uint32_t key) { return offerKey(text, key); }
    virtual bool keyUp(VxStringRef text, uint32_t key);
    // These three act only while a menu of the object is open, and answer false otherwise.
    virtual bool mouseMove(int16_t x, int16_t y);
    virtual bool mouseDown(uint16_t button);
    virtual bool mouseUp(uint16_t button, bool releasedOutside);
    virtual void takeMouseFocus(VxObject& object);
    virtual void mouseLeave() {}
    virtual bool doubleDown(uint16_t /* button */) { return false; }
    virtual bool doubleUp(uint16_t /* button */) { return false; }
    virtual void startDrag();
    // Makes the object the owner of the menu that the stack shows. False while another menu is open.
    bool attachMenu(VxStack& menu);
    virtual void closeMenu(bool killFocus, bool close);
    // While a menu is open its events may come from the window of any stack: the pointer, in this object's stack.
    VxPoint pointerInOwnStack(VxPoint given) const;
    // A click of the help tool.
    void sendHelp();

    // What a platform view that stands in for the object has to follow. Each of these tells the native layer, if any.

    VxNativeLayer* getNativeLayer() const { return m_nativeLayer.get(); }
    // A share of the layer, which keeps it while the caller works with it, even if the object lets it go.
    std::shared_ptr<VxNativeLayer> shareNativeLayer() const { return m_nativeLayer; }
    // Null takes the layer away. False when no layer can be made for the view.
    [[nodiscard]] bool setNativeView(void* view);
    [[nodiscard]] bool getNativeView(void*& view) const;
    virtual void nativeLayerOpen();
    virtual void nativeLayerClose();
    virtual void toolChanged(VxTool tool);
    virtual void layerChanged();
    virtual void visibilityChanged(bool visible);
    virtual void geometryChanged(const VxRectangle& rect);
    virtual void viewportChanged(const VxRectangle& rect);

    // Stack files. A class writes its tag, this common record, its own fields and the custom property sets. The part is
    // 0, or for a pickle the id of the card whose content is written.

    virtual VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version);
    virtual VxIOStatus load(VxFileHandle& file, uint32_t version);
    virtual VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version);
    virtual VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length);
    [[nodiscard]] VxIOStatus saveCustomPropertySets(VxFileHandle& file, uint32_t version);
    [[nodiscard]] VxIOStatus loadCustomPropertySets(VxFileHandle& file, uint32_t version);

protected:
    explicit VxObject(VxObjectType type);
    // The copy has no id and is closed and unselected. It has the source's owner, or else the default stack.
    VxObject(const VxObject& source);

    template<typename Word>
    static bool changeBits(Word& word, Word bits, bool on)
    {
        const Word before = word;
        word = static_cast<Word>(on ? word | bits : word & ~bits);
        return word != before;
    }

    void closeCompletely();
    bool acceptsFocus() const;
    // What every object does with a key: its messages, the accelerators, the standard editing keys and the keys of an
    // open menu. True when one of them took the key; a class's own uses of it come after.
    bool offerKey(VxStringRef text, uint32_t key);
    // Notes this object as the place of an error, unless a place is known already.
    VxExecStatus noteErrorObject(VxExecStatus status)
    {
        if (status == VxExecStatus::Error) [[unlikely]]
            noteErrorPlace();
        return status;
    }

    // For a class whose own extended record is no more than a tag.
    VxIOStatus saveExtendedDataWithRecord(VxObjectOutputStream& stream, uint32_t part, uint32_t version,
                                          uint32_t tag = 0);
    VxIOStatus loadExtendedDataSkippingRecord(VxObjectInputStream& stream, uint32_t version, uint32_t length,
                                              uint32_t* tag = nullptr);
    // Counts an opening or closing that open and close leave out, which the message path depends on as they do.
    void stepOpenCount(int step)
    {
        VxNoteMessagePathChange();
        m_openCount += static_cast<uint32_t>(step);
    }
    // The two halves of load, for a stack, whose font table comes after its common record.
    VxIOStatus loadWithoutFont(VxFileHandle& file, uint32_t version, std::optional<uint16_t>& fontIndex);
    void setFontFromTable(uint16_t index);

    VxRectangle m_rect{};
    uint32_t m_id = 0;
    uint32_t m_flags = VxObjectFlags::Default;
    uint32_t m_state = 0;
    uint32_t m_openCount = 0;
    std::shared_ptr<VxFont> m_font;
    std::shared_ptr<VxNativeLayer> m_nativeLayer;

private:
    friend class VxObjectHandle;
    friend class VxParentScript;
    friend class VxRunningHandlerScope;

    // A control that turns into a background control or back changes what cards count, and a stack that takes up
    // old-style addressing or leaves it changes what its cards' lookups find.
    void noteFlagChanges(uint32_t changed) const
    {
        if (((changed & VxControlCounts::kFilterFlag) != 0 && isControl()) ||
            ((changed & VxControlCounts::kAddressingFlag) != 0 && isStack()))
            VxControlCounts::noteChange();
    }

    VxExecStatus runHandler(VxScriptHandler& handler, VxArguments arguments, VxParentScriptUse* use);
    [[gnu::cold]] void noteErrorPlace();
    // The parse error list, after a line that names this object has been added.
    VxOwnedString describeParseErrors() const;
    void detachHandles();
    void loadPatterns();
    void mapFont();
    std::shared_ptr<VxFont> resolveFont() const;
    std::shared_ptr<VxFont> findInheritableFont() const;
    bool sharesOwnersFont() const;
    bool setPropertyToExecValue(VxExecutionContext& context, uint32_t part, VxPropertyId property, bool effective,
                                VxExecValue value);
    void replaceParentScriptUse(std::shared_ptr<VxParentScriptUse> use);
    bool scriptsMayHandle(VxHandlerKind kind, VxNameRef message);
    VxExecStatus sendPropertyMessage(VxExecutionContext& context, VxHandlerKind kind, VxNameRef setName,
                                     VxNameRef property, VxValueRef newValue);
    // Whether the getProp or setProp message of a property of the set would reach no handler, so that sending it
    // would change nothing.
    bool propertyMessageGoesUnheard(const VxExecutionContext& context, VxHandlerKind kind, VxNameRef setName,
                                    VxNameRef property);
    // Sets a custom property that the set holds already to a number, written over the number that it holds where
    // nothing else holds that one, as storing the number boxed would set it. False, with nothing changed, where the
    // property is missing or holds anything else.
    bool setHeldNumberProperty(const VxExecutionContext& context, VxNameRef setName, VxNameRef property, double number);
    // Sends it, once it is known that a handler may answer. Apart, so that the usual case sets up none of it.
    [[gnu::noinline]] VxExecStatus offerPropertyMessage(VxExecutionContext& context, VxHandlerKind kind,
                                                        VxNameRef message, VxNameRef firstArgument,
                                                        VxValueRef newValue);
    // Whether mayHandle(kind, message, this) is false, for a getProp or setProp message: answered from the last such
    // finding where it still holds.
    bool pathIgnoresPropertyMessage(VxHandlerKind kind, VxNameRef message);
    // The walk, and what it found remembered where it may be. Apart, so that a finding that holds is answered without
    // setting any of it up.
    [[gnu::noinline]] bool walkPathForPropertyMessage(VxHandlerKind kind, VxNameRef message, bool mayRemember);

    // The property messages that the walk along the path last found nothing to answer, each with the kinds (bits) that
    // it was asked for, and the generations of the path that the findings hold for. An object may carry several
    // custom properties, so a few are kept; a new one takes the place of the oldest.
    struct QuietPath {
        static constexpr uint8_t kMessages = 8;
        struct Finding {
            VxOwnedName message;
            uint8_t kinds = 0;
        };
        std::array<Finding, kMessages> findings;
        uint64_t paths = 0;
        uint64_t controls = 0;
        uint8_t oldest = 0;

        bool holds() const { return paths == Vxmessagepathgeneration && controls == VxControlCounts::generation(); }
    };

    const VxObjectType m_type;
    uint8_t m_extraFlags = 0;
    uint8_t m_handlerCache = 0;
    bool m_isParentScript = false;
    uint16_t m_altId = 0;
    uint32_t m_runningHandlers = 0;
    VxObject* m_owner = nullptr;
    VxOwnedName m_name;
    VxOwnedString m_script;
    VxOwnedHandlerList m_handlerList;
    std::shared_ptr<VxParentScriptUse> m_parentScriptUse;
    PropertySets m_propertySets;
    VxObjectAppearance m_appearance;
    VxOwnedString m_tooltip;
    VxObjectHandle m_handle;
    uint64_t m_deletionPool;
    std::unique_ptr<QuietPath> m_quietPath; // Not copied with the object.
};

// Held while a handler runs for an object, or from its script on behalf of another.
class VxRunningHandlerScope {
public:
    explicit VxRunningHandlerScope(VxObject& object) : m_object(object), m_pin(object) { ++object.m_runningHandlers; }
    ~VxRunningHandlerScope() { --m_object.m_runningHandlers; }

private:
    VxObject& m_object;
    VxObjectPin m_pin;
};
