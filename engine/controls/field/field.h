// The control that shows and edits styled text.
//
// A field has a text for each card that it is on, or one for all of them. While it is open it shows one of these, and
// only that one is laid out. Totals and the tops of paragraphs are not kept here: the list has them at any time, and
// lays out what it must when they are read. A card id of 0 means the card that is shown, or else the current one.

#pragma once

#include "engine/core/function_id.h"
#include "engine/objects/control.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/embedded_scrollbars.h"
#include "engine/text/edit_action.h"
#include "engine/text/text_client.h"
#include "engine/text/text_types.h"
#include "foundation/string.h"
#include "foundation/unicode/bidi.h"
#include "platform/desktop/text_input_target.h"

#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

class VxField;
class VxParagraph;
class VxParagraphList;
struct VxFieldUndoStep;
class VxExecutionContext;
class VxExpression;
enum class VxSortDirection : uint8_t;
enum class VxSortKind : uint8_t;

namespace VxFieldFlags {
constexpr uint32_t VGrid = 0x00000001;
constexpr uint32_t HGrid = 0x00000002;
constexpr uint32_t AutoTab = 0x00004000;
constexpr uint32_t DontSearch = 0x00008000;
constexpr uint32_t DontWrap = 0x00010000;
constexpr uint32_t FixedLineHeight = 0x00020000;
constexpr uint32_t LockText = 0x00040000;
constexpr uint32_t ShowLines = 0x00080000;
constexpr uint32_t SharedText = 0x00100000;
constexpr uint32_t ListBehavior = 0x00200000;
constexpr uint32_t MultipleHilites = 0x01000000;
constexpr uint32_t NoncontiguousHilites = 0x02000000;
constexpr uint32_t HasTabStops = 0x04000000;
constexpr uint32_t NoAutoHilite = 0x10000000;
constexpr uint32_t ToggleHilites = 0x20000000;
constexpr uint32_t ThreeDHilite = 0x40000000;
constexpr uint32_t AutoArm = 0x80000000;
} // namespace VxFieldFlags

namespace VxFieldState {
constexpr uint32_t Importing = VxControlState::KeptOnOpen; // Keys and the mouse are ignored.
constexpr uint32_t DragSelecting = 0x00002000;
constexpr uint32_t RaisedIBeam = 0x00010000;
constexpr uint32_t ChangedSinceFocus = 0x00020000;
constexpr uint32_t DropTarget = 0x00100000;
constexpr uint32_t PressedInSelection = 0x00200000;
constexpr uint32_t MenuList = 0x01000000;
constexpr uint32_t FocusRequestedByPress = 0x02000000;
constexpr uint32_t SendingTextChanged = 0x04000000;
} // namespace VxFieldState

// The result when a script sets htmlText while the field is still importing text.
constexpr const char* kVxImportingHtmlRefusal = "can't set HTMLtext while images are loading";

extern VxPropertyTable Vxfieldproperties;
extern std::unique_ptr<VxField> Vxtemplatefield;

// What a field's text has where it has nothing of its own: the font by the name that other programs know it by (UTF-8),
// the size, the style and the colour, and the colour of its paragraphs' borders. RTF is written with them, and text
// read from RTF is given none of them as its own, so that it goes on following the field.
struct VxTextDefaults {
    std::string font;
    uint16_t size = 0;
    std::optional<uint16_t> style;
    std::optional<uint32_t> foreground;
    std::optional<uint32_t> border;
};

// Whether a change of setting lays every line out again, or only those that the field's width or line height made
// out of date (a setting that cannot move the text, as its enabled state).
enum class VxLayoutRenewal : uint8_t { Forced, WhereOutOfDate };

class VxField final : public VxControl, public VxTextInputTarget, public VxTextClient {
public:
    static constexpr int16_t kDefaultMargin = 8;

    VxField();
    VxField(const VxField& source);
    ~VxField() override;

    // Null unless the object is a field.
    static VxField* from(VxObject* object)
    {
        return object && object->getType() == VxObjectType::Field ? static_cast<VxField*>(object) : nullptr;
    }

    // Life (field.cpp)

    std::unique_ptr<VxControl> clone() const override;
    void open() override;
    void close() override;
    bool visitSelf(VxObjectVisitor& visitor) override;
    bool visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor) override;
    const VxPropertyTable& getPropertyTable() const override { return Vxfieldproperties; }
    uint32_t getThemeClass() const override;
    VxThemeWidgetInfo getThemeInfo(VxThemeWidgetType type) const override;
    void select() override;
    void undo(VxUndoRecord& record) override;

    // Events (field_events.cpp)

    void focusIn() override;
    void focusOut() override;
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;
    void timer(VxNameRef message, VxArguments arguments) override;
    // Gives the field the keyboard focus on its card. False when it did not take it.
    bool requestFocus();
    void showDropCaret();
    // Something dragged comes over the field: the drop caret follows it, and the text scrolls while it is held
    // outside the text.
    void startDropTracking();
    // The arrow over the selection of the active field, where a press may start a drag; the I-beam elsewhere.
    void updateCursor();
    // Gives back the I-beam that the mouse over the text raised.
    void dropIbeam();

    // Keys (field_keys.cpp)

    bool keyDown(VxStringRef text, uint32_t key) override;
    // The action bound to the key, or nothing. Letters match in either case.
    static std::optional<VxFieldEditAction> lookupKeyBinding(uint32_t key, uint16_t modifiers);
    void runEditAction(VxFieldEditAction action, VxStringRef text = kVxEmptyString);
    void tabAction(VxStringRef text);
    void moveCaret(VxFieldEditAction action);
    void moveListHilite(VxParagraph& paragraph, VxFieldEditAction action);
    void anchorExtension(VxParagraph& paragraph);
    void collapseSelection(bool toStart);
    VxTextPoint caretTarget(VxParagraph& paragraph, VxFieldEditAction action);
    void placeFocusExactly(VxParagraph& paragraph, bool extending);
    void centerCaretLine();
    void scrollAction(VxFieldEditAction action);

    // Editing at the caret (field_editing.cpp)

    void insertText(VxStringRef text) override;
    // With force, also a caret deletes nothing. True when something went.
    bool deleteSelectedText(bool force = false);
    void deleteByAction(VxFieldEditAction action);
    void returnAction(VxFieldEditAction action);
    // As if typed, with "keyDown" and "keyUp" for each character of a short text.
    void typeText(VxStringRef text);
    void sendTextChanged();
    bool hasUndoStep();

    // The selection (field_selection.cpp). Ranges are field indices.

    bool setSelection(VxIndexRange range, bool takeFocus, bool redraw);
    // Nothing when there is no selection.
    std::optional<VxIndexRange> findSelection(bool wholeLines = false, bool evenIfInactive = false);
    VxOwnedString getSelectedText();
    std::vector<uint32_t> getHilitedLines() const;
    void hiliteLineNumbers(std::span<const uint32_t> numbers, bool scroll);
    void setCaretFromPoint(int32_t x, int32_t y);
    VxParagraph& walkToPoint(VxParagraph& start, int32_t x, int32_t y);
    bool hiliteListLines(VxParagraph& paragraph);
    void startSelection(int32_t x, int32_t y, bool doubleClick);
    void dragSelect(int32_t x, int32_t y);
    void endDragSelect();
    void clearSelection(bool forgetFocus = false);
    void clearTextSelection(bool forgetFocus) override { clearSelection(forgetFocus); }
    void resetCaretToTop();
    uint32_t unhiliteAllLines();
    // Of the first line that the range touches, in window coordinates.
    VxRectangle getRangeRect(VxIndexRange range);
    void clearFoundText() override;
    // Makes the field the list that a button's menu shows: a locked list whose lines hilite under the mouse.
    void setupMenuList(VxStringRef text, uint16_t lineHeight, bool withScrollbar);

    // The clipboard and drags (field_clipboard.cpp)

    // The selected text goes to the clipboard, as styled text. False when nothing was selected or it was refused.
    [[nodiscard]] bool copySelection();
    void cutSelection();
    // A range of a card's text; only while the field shows that card.
    [[nodiscard]] bool copyRange(uint32_t cardId, VxIndexRange range);
    [[nodiscard]] bool cutRange(uint32_t cardId, VxIndexRange range);
    // The clipboard's text in place of the selection. False when there was none, or the field takes no text.
    bool pasteClipboard();
    bool pasteParagraphs(std::unique_ptr<VxParagraphList> paragraphs);
    bool acceptsDroppedText();
    // The field index under the mouse, where a drop would put text.
    uint32_t getDropIndex();
    // Moves a range of the shown text to an index outside it.
    void moveText(VxIndexRange range, uint32_t index);
    // The source of a drag that moved text away. False when the range is empty.
    bool deleteRangeForMove(VxIndexRange range);
    VxOwnedString describeDropPosition(uint32_t index);
    void startDrag() override;
    // The range that a drag of this field's text carries, while it lasts.
    std::optional<VxIndexRange> getDraggedRange() const { return m_draggedRange; }
    void endTextDrag();

    // Sorting and replacing (field_sorting.cpp). False when the text changed while the keys were made.

    [[nodiscard]] bool sortParagraphs(VxExecutionContext& context, uint32_t cardId, VxSortDirection direction,
                                      VxSortKind kind, VxExpression* key);
    [[nodiscard]] bool replaceInRange(VxExecutionContext& context, uint32_t cardId, VxIndexRange range,
                                      VxStringRef pattern, VxStringRef replacement, bool preserveStyles);

    // Find and the chunk functions (field_find.cpp)

    bool find(VxValueContext& context, uint32_t cardId, VxFindMode mode, VxStringRef text, bool record) override;
    void showFoundText() override;
    // The number and the word by which chunk descriptions name the field ("field" or "card field").
    uint32_t getFieldNumber();
    const char* getFieldWord() const { return isCardFieldByAddressing() ? "card field" : "field"; }
    VxOwnedString describeCharRange(VxIndexRange range);
    VxOwnedString describeLineRange(VxIndexRange range);
    VxOwnedString getIndexLocation(uint32_t index);
    // The character, word or line under the point, in card coordinates.
    std::optional<VxIndexRange> locateTextAtPoint(VxPoint point, bool wholeLine, bool word, bool failBelow);
    // What "the clickChunk", "the foundText", "the selectedLine" and their kin name in the shown text.
    std::optional<VxIndexRange> rangeOfFunction(VxFunctionId function);
    VxOwnedString evalFunction(VxFunctionId function);

    // What the input method asks of the field that has the focus (field_composition.cpp)

    bool isTextLocked() const override { return getFlag(VxFieldFlags::LockText); }
    VxRange getSelectionRange() const override;
    void setSelectionRange(VxRange range, bool takeFocus) override;
    VxOwnedString copyTextRange(VxRange range) override;
    VxRectangle getTextRangeRect(VxRange range) override;
    std::optional<uint32_t> locateTextAtPoint(VxPoint point) override;
    std::optional<VxRange> getCompositionRange() const override;
    void startComposition() override;
    void stopComposition() override { endComposition(true, false); }
    // Keeping the text commits it.
    void endComposition(bool deleteText, bool resetInputMethod);
    void replaceComposedText(VxStringRef text);
    void setCompositionCaretOffset(uint32_t offset) override;
    void deleteSelection() override { (void)deleteSelectedText(); }
    void performEditAction(VxFieldEditAction action) override { runEditAction(action); }

    // The caret (field_caret.cpp)

    void showCaret(bool scrollIntoView, bool rememberX);
    void hideCaret();
    // After an edit of the focused paragraph.
    void relayoutFocused(bool relayout, bool force, bool redraw);
    void redrawRect(const VxRectangle& rect);

    // Settings. Whoever changes one that the layout depends on calls recomputeLayout afterwards.

    VxTextAlign getTextAlign() const override { return VxTextAlign(m_flags & kVxTextAlignMask); }
    int16_t getFirstIndent() const override { return m_firstIndent; }
    void setFirstIndent(int16_t indent) { m_firstIndent = indent; }
    VxBidiDirection getTextDirection() const override { return m_textDirection; }
    void setTextDirection(VxBidiDirection direction) { m_textDirection = direction; }
    VxCursorMovement getCursorMovement() const override { return m_cursorMovement; }
    void setCursorMovement(VxCursorMovement movement) { m_cursorMovement = movement; }
    VxStringRef getLabel() const { return m_label; }
    void setLabel(VxStringRef label) { m_label = VxRetained(label); }
    VxEmbeddedScrollbars& scrollbars() { return m_scrollbars; }

    // Tabs (field_tabs.cpp)

    const std::vector<uint16_t>& getOwnTabStops() const override { return m_tabStops; }
    // Never empty: without stops of its own, the field has one after eight spaces.
    std::span<const uint16_t> getTabStops() const override;
    void setTabStops(std::vector<uint16_t> stops);
    std::span<const VxTabAlign> getTabAlignments() const override { return m_tabAlignments; }
    void setTabAlignments(std::vector<VxTabAlign> alignments) { m_tabAlignments = std::move(alignments); }

    // The text of each card (field_text.cpp)

    // Null while the field is closed.
    VxParagraphList* getShownParagraphs() const { return m_paragraphs.get(); }
    // Made when the card has none yet; never empty.
    VxParagraphList& getParagraphsForCard(uint32_t cardId);
    VxCardData* findCardData(uint32_t cardId, bool create);

    VxOwnedString GetText(uint32_t cardId);
    void SetText(uint32_t cardId, VxStringRef text) { replaceAllText(cardId, text); }
    void replaceAllText(uint32_t cardId, VxStringRef text, bool formatted = false);
    void installParagraphs(uint32_t cardId, std::unique_ptr<VxParagraphList> paragraphs);
    // Imported text, in place of the whole text or of a range. Keys and the mouse wait meanwhile.
    void installImported(uint32_t cardId, std::optional<VxIndexRange> range,
                         std::unique_ptr<VxParagraphList> paragraphs);
    void replaceTextRange(uint32_t cardId, VxIndexRange range, VxStringRef text,
                          VxDeletionMode mode = VxDeletionMode::LikeTextBefore);
    // Between the characters of the language, counted from 0, and field indices.
    VxIndexRange mapCharRangeToIndices(uint32_t cardId, VxIndexRange characters);
    VxIndexRange mapIndicesToCharRange(uint32_t cardId, VxIndexRange indices);

    void takeCardData(uint32_t cardId, bool copy, VxCardDataList& data) override;
    void putCardData(VxCardDataList& data, uint32_t cardId) override;
    void renumberCardData(uint32_t oldCardId, uint32_t newCardId) override;
    void purgeCardData() override;
    void trimCardData(VxStack& stack) override;

    // Settings that scripts see (field_properties.cpp)

    void relayoutLightly();
    void relayoutKeepingScroll(VxLayoutRenewal renewal = VxLayoutRenewal::Forced);
    void relayoutFromTop();
    void shareText(bool shared);
    void SetTextFont(VxNameRef name) override;
    void SetTextSize(uint16_t size) override;
    void SetTextStyle(uint16_t style) override;
    void SetTextHeight(uint16_t height) override;
    void SetShowBorder(bool show) override;
    void SetBorderWidth(uint16_t width) override;
    void SetThreeD(bool threeD) override;
    void SetDisabled(uint32_t part, bool disabled) override;

    // Text in other forms (field_export.cpp). Ranges are field indices of the card's text.

    // With list markers written out.
    VxOwnedString copyPlainTextRange(uint32_t cardId, VxIndexRange range);
    // With a line feed wherever a line wraps.
    VxOwnedString exportAsFormattedText(uint32_t cardId, VxIndexRange range);

    // After attributes of the text changed, which may change its layout.
    void textAttributesChanged(VxParagraphList& paragraphs);

    // The flagged stretches of a range, as pairs of characters counted from 1 at the range's start, the last one
    // included. Setting clears every flag of the range and then flags each pair, clipped to the range.
    std::vector<std::pair<int64_t, int64_t>> getFlaggedRanges(uint32_t cardId, VxIndexRange range);
    void setFlaggedRanges(uint32_t cardId, VxIndexRange range, std::span<const std::pair<int64_t, int64_t>> ranges);

    // Styled-text arrays (field_styled_array.cpp)

    [[nodiscard]] bool exportAsStyledArray(VxParagraphList& paragraphs, VxIndexRange range, bool formatted,
                                           bool effective, VxOwnedArray& result);
    // Never empty; a value that is not a numbered list gives one empty paragraph.
    std::unique_ptr<VxParagraphList> styledArrayToParagraphs(VxValueRef value);

    // The font that imported text names: the family of the system's font when it has one of that very name, else the
    // name as it stands. Empty gives no font (field_export.cpp).
    static VxOwnedName importedFontName(VxStringRef name);

    // HTML (field_html_export.cpp, field_html_import.cpp)

    VxOwnedString exportAsHtml(VxParagraphList& paragraphs, VxIndexRange range, bool effective);
    // A string, a name or data; anything else reads as empty. Never empty.
    static std::unique_ptr<VxParagraphList> parseHtmlToParagraphs(VxValueRef value);
    // What a script gives as HTML.
    static std::unique_ptr<VxParagraphList> parseHtmlValue(VxValueContext& context, VxExecValue& value);

    // RTF (field_rtf_export.cpp, field_rtf_import.cpp)

    VxOwnedString exportAsRtf(VxParagraphList& paragraphs, VxIndexRange range);
    // Never empty. Text read before a syntax error stays.
    VxTextDefaults getTextDefaults() const;
    // A theme's font, such as "(Text)", by the font that it stands for here, which other programs know (UTF-8).
    static std::string exportedFontName(VxNameRef font);
    static std::unique_ptr<VxParagraphList> parseRtfToParagraphs(std::string_view text,
                                                                 const VxTextDefaults& defaults = {});
    // The native bytes of a text, as RTF is read.
    static std::string nativeBytesOf(VxStringRef text);

    // Layout and geometry (field_layout.cpp)

    // Follows a change of the text or, when forced, of a setting. Unforced, it costs nothing until geometry is read.
    void recomputeLayout(bool force);
    void recompute() override { recomputeLayout(false); }
    bool recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force) override;
    // An image shown in the text changed or is going away: lays out and redraws when a run showed it.
    bool imageChanged(VxImage& image, bool deleted) override;
    void setRect(const VxRectangle& rect) override;
    void setMargins(const VxMargins& margins) override;

    // Of the text that is shown, and 0 without one.
    int32_t getTextWidth() const;
    int32_t getTextHeight() const;
    int32_t getMaxAscent() const override;
    int32_t getMaxDescent() const;
    // 0 when each line has its own height.
    int32_t getFixedLineHeight() const override;
    int32_t getSpaceWidth() const override;
    int32_t getHScroll() const { return m_hScroll; }
    int32_t getVScroll() const { return m_vScroll; }

    // Scrolling (field_scrolling.cpp). Offsets are clamped to the text.

    bool scrollHorizontally(int32_t delta, bool redraw) override;
    bool scrollVertically(int32_t delta, bool redraw) override;
    void readScrollbars() override;
    void layoutScrollbars() override;
    void updateScrollbars(bool thumbOnly) override;

    // Inside the border, the shadow and the scrollbars.
    VxRectangle getTextRect() const;
    int32_t getInnerWidth() const;
    int32_t getInnerHeight() const;
    // What lines are wrapped to.
    int32_t getLayoutWidth() const override;
    int32_t getTextOriginX() const;
    int32_t getTextOriginY() const;
    // From the text origin, with the top margin and the scroll offset.
    int32_t getParagraphTop(const VxParagraph& paragraph) const;
    // Where the coordinates of a shown paragraph begin in the window.
    VxTextPoint getParagraphOrigin(const VxParagraph& paragraph) const;

    // What its paragraphs ask of the field (field_text_client.cpp)

    bool hasTextOption(VxTextOption option) const override;
    VxRectangle getTextBox() const override { return getRect(); }
    VxMargins getTextMargins() const override { return getMargins(); }
    int32_t getTextBorderWidth() const override;
    const std::shared_ptr<VxFont>& getTextFont() const override { return getFont(); }
    VxFontAttributes getTextFontAttributes() const override { return getFontAttributes(); }
    uint32_t getTextPixel(VxColorSlot slot) const override { return getPixel(slot); }
    void setTextForeground(VxDrawingContext& context, VxColorSlot slot, bool reversed, bool useTheme,
                           bool selected) const override;
    void drawTextHilite(VxDrawingContext& context, const VxRectangle& rect) const override;
    void drawTextBevel(VxDrawingContext& context, const VxRectangle& rect, VxBevelStyle style,
                       uint16_t width) const override;
    VxLinkAttributes getTextLinkAttributes() const override;
    std::shared_ptr<VxTextImage> resolveTextImage(VxStringRef source) override;

    // Drawing (field_drawing.cpp)

    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;
    void draw3DHilite(VxDrawingContext& context, const VxRectangle& rect) const;
    void setPatternOrigin(VxDrawingContext& context, VxColorSlot slot, int32_t yOffset) const;
    uint16_t getFocusBorderWidth() const override;
    VxIndexRange getFoundRange() const { return m_found; }

    // Stack files (field_record.cpp)

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;

private:
    // The id under which the card's text is kept.
    uint32_t storedIdOf(uint32_t cardId) const;
    VxCardDataList::iterator findStored(uint32_t storedId);
    void showText(uint32_t storedId);
    void showRenewedText();
    // What recomputeLayout does for a shown text whose paragraphs are all new.
    void recomputeLayoutOfNewText();
    // What follows any change of the layout: the scrollbars, and what was placed by the old one.
    void layoutSettled();
    int32_t currentFixedLineHeight() const;
    void hideText();
    void forgetShownText();
    void rememberScroll();
    VxIOStatus loadScrollbar(VxFileHandle& file, VxScrollAxis axis, uint32_t version);
    std::optional<VxScrollAxis> findMissingScrollbar() const;
    int32_t getShadowOffset() const;
    bool isCardFieldByAddressing() const;
    int32_t getEntryCentring() const;
    bool isList() const { return getFlag(VxFieldFlags::ListBehavior); }
    bool isArmedList() const { return getFlag(VxFieldFlags::AutoArm) && isList() && getFlag(VxFieldFlags::LockText); }
    VxParagraph* focusedParagraph() const;
    // The field index of the focus.
    uint32_t getFocusIndex() const;
    int32_t paragraphWindowY(const VxParagraph& paragraph) const;
    void drawContent(VxDrawingContext& context, const VxRectangle& dirty);
    void drawLineDots(VxDrawingContext& context, const VxTextRect& text, const VxTextRect& bounds, int32_t top);
    // Where the drawn paragraphs end, and the height of the last of them.
    struct ShownParagraphs {
        int64_t end = 0;
        int32_t lastHeight = 0;
    };
    ShownParagraphs drawParagraphs(VxDrawingContext& context, const VxTextRect& bounds, int32_t top);
    void drawRowLines(VxDrawingContext& context, const VxRectangle& area, const ShownParagraphs& shown);
    void drawColumnLines(VxDrawingContext& context, const VxRectangle& area, int32_t textBottom);
    void drawCaret(VxDrawingContext& context);
    void placeCaret(bool scrollIntoView, bool rememberX, VxTextRect rect, size_t slot);
    bool scrollAxis(VxScrollAxis axis, int32_t delta, bool redraw);
    void scrollIntoView(VxTextRect& caret);
    void recordTyping(uint32_t start, uint32_t length);
    void recordDeletion(uint32_t start, std::unique_ptr<VxParagraphList> deleted, bool paragraphBreak);
    void undoText(VxFieldUndoStep& step);
    void armLink(VxParagraph& paragraph, uint32_t index);
    void disarmLink();
    void sendMouse(VxNameRef message, uint16_t button);
    void pasteSelectionAtMouse();
    // Where a press in browsing goes: true or false when it is done, nothing when it goes on to select.
    std::optional<bool> pressOnLockedText(int16_t x, int16_t y);
    std::optional<bool> pressOnEditableText(bool locked);
    void endSelectingPress();
    void clickArmedLink();
    void followMouseCursor(int16_t x, int16_t y);
    void showSelectionCursor(bool endIsInside);
    void moveFocusOnCard(bool backwards);

    VxCardDataList m_cardTexts; // The one that is shown comes first.
    std::shared_ptr<VxParagraphList> m_paragraphs;
    uint32_t m_shownId = 0;
    std::unordered_map<uint32_t, int32_t> m_cardScrolls; // Kept only with a vertical scrollbar.
    VxEmbeddedScrollbars m_scrollbars;
    int32_t m_hScroll = 0;
    int32_t m_vScroll = 0;

    std::vector<uint16_t> m_tabStops;
    std::vector<VxTabAlign> m_tabAlignments;
    VxOwnedString m_label;
    int16_t m_firstIndent = 0;
    VxBidiDirection m_textDirection = VxBidiDirection::FirstStrong;
    VxCursorMovement m_cursorMovement = VxCursorMovement::Default;

    // What the present layout goes by. The line height may be left to work out when it is first asked for.
    mutable int32_t m_fixedLineHeight = 0;
    int32_t m_laidOutWidth = 0;
    mutable bool m_fixedLineHeightPending = false;
    mutable std::optional<int32_t> m_spaceWidth;
    mutable uint16_t m_defaultTabStop = 0;

    VxIndexRange m_found;
    uint32_t m_foundIn = 0; // The stored id of the text that the found range lies in.
    // The composed text of the input method stands in the text, from the start over the length.
    bool m_composing = false;
    uint32_t m_compositionStart = 0;
    uint32_t m_compositionLength = 0;
    uint32_t m_compositionCaret = 0;
    int16_t m_lastMouseX = INT16_MIN;
    int16_t m_lastMouseY = INT16_MIN;
    // The link that a press in a locked field armed, by field index: none while the range is empty.
    VxIndexRange m_armedLink;
    VxRectangle m_armedLinkRect{};
    bool m_armedLinkHilited = false;
    std::optional<VxIndexRange> m_draggedRange;
};
