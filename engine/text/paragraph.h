// One paragraph of styled text: its characters, the runs that style them, its own attributes, and the part of the
// field's selection that lies in it. The break that ends it is not stored.
//
// There is always at least one run, and the runs cover the text in order. An empty run carries the attributes of what
// will be typed at its place. Layout is lazy: a change only marks the paragraph, and whatever reads geometry lays it
// out first. That merges and splits runs, so keep indices and not references to runs or lines.

#pragma once

#include "engine/text/edit_action.h"
#include "engine/text/paragraph_attributes.h"
#include "engine/text/paragraph_tree.h"
#include "engine/text/text_run_list.h"
#include "foundation/string.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class VxDrawingContext;
class VxTextClient;
class VxObject;
class VxParagraphList;
class VxParagraphVisitor;
struct VxParagraphLayout;
struct VxTextLine;

// Where an operation that has reached the edge of a paragraph has to go on.
enum class VxParagraphSide : int8_t { Before = -1, Within = 0, After = 1 };

// How the mouse is selecting.
struct VxSelectionGesture {
    bool extending = false;
    bool byWords = false;
    bool byParagraphs = false;
    bool clearsOld = false;
    bool onlyGrows = false; // The shift key is held.
    // What the paragraph that was asked before this one answered.
    VxParagraphSide previous = VxParagraphSide::Within;
};

// What the field adds to a paragraph when it draws it. The ranges are in paragraph indices.
struct VxParagraphMarks {
    VxIndexRange found;
    VxIndexRange composition;
    VxIndexRange clause; // From the start of the composition.
};

// In the coordinates of the paragraph.
struct VxParagraphFrame {
    VxTextRect text;
    VxTextRect background;
    VxTextRect border;
};

// Progress through a paragraph that is being cut into pages.
struct VxPageCursor {
    int32_t remainingHeight = 0;
    uint32_t line = 0;   // The first that is not on a page yet.
    uint32_t length = 0; // Grows by the code units of each line that fits.
};

class VxParagraph : private VxParagraphTree::Node {
public:
    explicit VxParagraph(VxStringRef text = kVxEmptyString);
    // The copy has the text, runs and attributes, and is in no list.
    VxParagraph(const VxParagraph& source);
    VxParagraph& operator=(const VxParagraph&) = delete;
    ~VxParagraph();

    // Place. The neighbours are null at the ends of the list.

    VxParagraphList* getList() const { return m_list; }
    VxTextClient* getOwner() const;
    VxParagraph* next() const { return m_next; }
    VxParagraph* prev() const { return m_prev; }
    bool visit(uint32_t style, VxParagraphVisitor& visitor);

    // Text

    // Borrowed, and valid until the paragraph next changes.
    VxStringRef getText() const { return m_text; }
    VxOwnedString copyText() const;
    uint32_t getLength() const { return VxStringGetLength(m_text); }
    bool isEmpty() const { return getLength() == 0; }
    uint32_t countCharacters() const;
    // The text becomes one plain run.
    void setText(VxStringRef text);
    // The paragraph becomes what a new one with the text is, keeping only its place in the list.
    void renew(VxOwnedString text);
    // The text becomes a run of its own, or fills an empty last one. The style is laid over what that run has.
    void appendText(VxStringRef text, const VxRunStyle& style = {});

    static bool isWhiteSpace(char32_t codepoint);
    static bool isPunctuation(char32_t codepoint);
    static bool isLineSeparator(char32_t unit) { return unit == kVxVerticalTab || unit == kVxLineSeparator; }
    bool isWhiteSpaceAt(uint32_t index) const; // False at the end.
    uint32_t nextCharacterIndex(uint32_t index) const;
    uint32_t previousCharacterIndex(uint32_t index) const;
    uint32_t precedingWordBoundary(uint32_t index) const;
    uint32_t followingWordBoundary(uint32_t index) const;

    // Runs

    std::span<const VxTextRun> getRuns() const { return m_runs; }
    // Between two runs, the affinity decides.
    const VxTextRun& findRunAtIndex(uint32_t index, VxCaretAffinity affinity = VxCaretAffinity::Leading) const;
    // Makes runs that cover exactly the range, which is clamped, and hands each to change(VxTextRun&). An empty range
    // gets an empty run.
    template<typename Change>
    void changeRuns(VxIndexRange range, Change change)
    {
        for (VxTextRun& run : isolateRuns(range))
            change(run);
    }
    // Both answer whether there was any.
    bool mergeEqualRuns();
    bool removeEmptyRuns();
    // The maximal flagged stretches, clipped to the range.
    std::vector<VxIndexRange> getFlaggedRanges(VxIndexRange range) const;
    // The neighbouring runs that make one link with the run at the index; empty when that is no link.
    VxIndexRange getLinkRange(uint32_t index) const;

    // Own attributes

    bool hasAttributes() const { return m_attributes != nullptr; }
    // Every effective attribute asks, so it is inline.
    const VxParagraphAttributes& getAttributes() const
    {
        static const VxParagraphAttributes none;
        return m_attributes ? *m_attributes : none;
    }
    void setAttributes(VxParagraphAttributes attributes);
    template<typename Change>
    void changeAttributes(Change change)
    {
        VxParagraphAttributes attributes = getAttributes();
        change(attributes);
        setAttributes(std::move(attributes));
    }
    void copyAttributes(const VxParagraph& source) { setAttributes(source.getAttributes()); }
    void deleteAttributes() { setAttributes({}); }
    void setAttributesFromArray(VxArrayRef style);
    // What an export reports: the own attributes, and with effective values the field's settings for those that the
    // paragraph lacks (alignment, grids, no-wrap, first indent, tab stops, border colour; 0 for the other numbers).
    // The rules of layout, such as a grid cell that never wraps, play no part.
    VxParagraphStyle exportStyle(const VxTextClient& client, bool effective) const;
    void importStyle(VxParagraphStyle style);

    // Effective attributes: the paragraph's own, or else the field's

    VxTextAlign getTextAlign() const;
    VxListStyle getListStyle() const { return getAttributes().listStyle; }
    uint32_t getListDepth() const { return getAttributes().listDepth; }
    uint32_t getListIndex() const { return getAttributes().listIndex; }
    int32_t getListIndent() const;
    int32_t getListMarkerIndent() const;
    int32_t getFirstIndent() const;
    int32_t getLeftIndent() const { return getAttributes().leftIndent.value_or(0); }
    int32_t getRightIndent() const { return getAttributes().rightIndent.value_or(0); }
    int32_t getSpaceAbove() const { return getAttributes().spaceAbove.value_or(0); }
    int32_t getSpaceBelow() const { return getAttributes().spaceBelow.value_or(0); }
    int32_t getBorderWidth() const { return getAttributes().borderWidth.value_or(0); }
    int32_t getPadding() const { return getAttributes().padding.value_or(0); }
    int32_t getCellPadding() const;
    bool getHGrid() const;
    bool getVGrid() const;
    bool getDontWrap() const;
    // Both are valid until the paragraph or its field next changes.
    std::span<const uint16_t> getTabStops() const;
    std::span<const VxTabAlign> getTabAlignments() const;
    bool isHidden() const { return getAttributes().hidden; }
    VxStringRef getMetadata() const;

    // List markers

    uint32_t getListNumber();
    // The bullet or the number that is drawn before the first line, or empty.
    VxOwnedString getListMarker();
    static std::string formatListMarker(VxListStyle style, uint32_t number);
    static char16_t bulletChar(VxListStyle style);

    // Splitting, joining and copying. All but the copies need the paragraph to be in a list.

    // Answers the new paragraph, which follows this one. A line feed at the index is dropped.
    VxParagraph& split(uint32_t index);
    VxParagraph& splitAtFocus() { return split(m_focus); }
    // An empty paragraph takes the attributes of the next unless it keeps its own. False, with no change, when there
    // is no next paragraph or the two are too long to be one.
    bool joinNext(bool keepOwnAttributes = false);
    std::unique_ptr<VxParagraph> copyRange(VxIndexRange range) const;
    std::unique_ptr<VxParagraph> copySelection() const { return copyRange(getSelectionRange()); }

    // Editing

    // Inserts at the focus, which moves behind the new text.
    void insertSubstring(VxStringRef text, VxRange range);
    // The same, but line feeds and paragraph separators split. Answers the paragraph in which the text ends.
    VxParagraph& insertText(VxStringRef text);
    void deleteRange(VxIndexRange range, VxDeletionMode mode = VxDeletionMode::LikeTextBefore);
    void deleteSelection();
    // Unless the answer is Within, nothing was deleted: it is the break on that side that has to go.
    VxParagraphSide deleteAtFocus(VxFieldEditAction action, std::unique_ptr<VxParagraph>& deleted);

    // The caret

    uint32_t getFocusIndex() const { return m_focus; }
    void setFocusIndex(uint32_t index) { m_focus = std::min(index, getLength()); }
    // At the edge of the paragraph, answers the move that has to go on in its neighbour.
    std::optional<VxFieldEditAction> moveFocus(VxFieldEditAction action, bool forceLogical = false);
    // The point is in the coordinates of the paragraph. Answers the side on which it lies, when the gesture has to go
    // on there.
    VxParagraphSide setFocusFromPoint(VxTextPoint point, const VxSelectionGesture& gesture);

    // The selection. "From the start" and "to the end" mean that it goes on in the neighbour on that side.

    void setSelection(uint32_t start, uint32_t end, bool fromStart = false, bool toEnd = false);
    void clearSelection() { setSelection(kVxNoTextIndex, kVxNoTextIndex); }
    // How a list field hilites a line.
    void setSelectedEntirely(bool selected);
    void swapAnchor();
    // The caret, as an empty range, when nothing is selected.
    VxIndexRange getSelectionRange() const;
    uint32_t getSelectionAnchor() const { return m_anchor; }
    bool hasSelection() const { return m_selectionStart != m_selectionEnd || isInMultiParagraphSelection(); }
    bool isSelectedFromStart() const { return m_selectedFromStart; }
    bool isSelectedToEnd() const { return m_selectedToEnd; }
    bool isSelectedEntirely() const { return m_selectedFromStart && m_selectedToEnd; }
    bool isInMultiParagraphSelection() const { return m_selectedFromStart || m_selectedToEnd; }

    // Layout. A paragraph's coordinates run from the field's text origin across, and from its own top down.

    void invalidateLayout();
    const VxParagraphLayout& layout();
    // Whether the last layout shows the image. If so it is out of date.
    bool forgetImage(const VxObject& image);

    VxTextMetrics getMetrics();
    int32_t getHeight();
    int32_t getWidth();
    uint32_t getLineCount();
    VxIndexRange getLineRange(uint32_t line);
    // The end of the text counts as part of the last line.
    VxIndexRange getLineRangeAtIndex(uint32_t index);
    int32_t getLineHeightAtIndex(uint32_t index);
    int32_t getLineBottomAtIndex(uint32_t index);
    // Takes lines from the remaining height. False at the first that does not fit.
    bool skipLinesByHeight(VxPageCursor& page);

    int32_t getLeftOffset() const;
    int32_t getRightOffset() const;
    int32_t getLineWidth(bool firstLine) const; // The room that a line has.
    int32_t getGridWidth() const;
    int32_t getTopAllowance() const;
    int32_t getBottomAllowance() const;
    int32_t getTopSpace() const;
    int32_t getBottomSpace() const;
    bool sharesGridLineAbove() const;
    bool sharesGridLineBelow() const;
    VxParagraphFrame getFrame();
    // Where the positions inside a line of the current layout count from.
    int32_t getLineX(const VxTextLine& line);
    int32_t getLineTop(const VxTextLine& line) const;
    int32_t getLineHeight(const VxTextLine& line) const;

    // Hit testing

    // With the spacing, the rectangle also covers the space above the first line and below the last.
    VxTextRect getCaretRect(uint32_t index, bool withSpacing = false);
    // Where directions meet, the upper (primary) and the lower half of the caret stand apart.
    VxTextRect getSplitCaretRect(uint32_t index, bool withSpacing, bool primary);
    // The top of the caret's line, at the caret.
    VxTextPoint getIndexPosition(uint32_t index);
    // The box around the range, which is clamped. A range that comes from an earlier paragraph takes in the list
    // marker.
    VxTextRect getRangeExtent(VxIndexRange range, bool beganEarlier = false);
    uint32_t getIndexAtPoint(VxTextPoint point);
    // The character under the point, or else the word or the link.
    VxIndexRange getChunkAtPoint(VxTextPoint point, bool wordMode);

    // Drawing

    // The origin is that of the paragraph's coordinates, in the window.
    void draw(VxDrawingContext& context, VxTextPoint origin, const VxParagraphMarks& marks = {});
    void markLinesForRedraw(uint32_t start, uint32_t end);
    // Covers the lines that were laid out or marked since clearDirty.
    VxTextRect getDirtyRect();
    void clearDirty();

    // Stack files. The reader comes after the tag.

    VxIOStatus save(VxFileHandle& file, uint32_t version);
    VxIOStatus load(VxFileHandle& file, uint32_t version, bool withAttributes);

private:
    friend class VxParagraphList;
    friend class VxParagraphTree;

    void textChanged();
    void close();
    // False, with no change, when memory or the room in a string runs out.
    bool replaceText(VxIndexRange range, VxTextView text);

    size_t findRun(uint32_t index, VxCaretAffinity affinity = VxCaretAffinity::Leading) const;
    size_t findRunForInsertion(uint32_t index);
    // Answers the first run that starts at the index, or the number of runs when none does.
    size_t splitRunAt(uint32_t index);
    std::span<VxTextRun> isolateRuns(VxIndexRange range);
    void resizeRun(size_t run, int64_t growth);
    void cutRuns(VxIndexRange range);
    bool mergeRuns();
    bool resolveBidiLevels();

    VxIndexRange rangeDeletedBy(VxFieldEditAction action);
    void decomposeCharacterBeforeFocus();
    uint32_t previousWordStart(uint32_t index) const;
    uint32_t nextWordEnd(uint32_t index) const;
    std::optional<VxFieldEditAction> moveFocusLogically(VxFieldEditAction action);
    std::optional<VxFieldEditAction> moveFocusVisually(VxFieldEditAction action);

    void collapseSelection() { m_selectionStart = m_selectionEnd = m_anchor = m_focus; }
    void markSelectionForRedraw();
    VxParagraphSide focusAbove(const VxSelectionGesture& gesture);
    VxParagraphSide focusBelow(const VxSelectionGesture& gesture);
    void startSelectionAtFocus(const VxSelectionGesture& gesture);
    void extendSelectionToFocus(const VxSelectionGesture& gesture);
    void snapToWords();

    int32_t getLineIndent(bool firstLine) const;
    int32_t getAlignmentShift();
    int32_t getLineOffset(const VxTextLine& line);
    const VxTextLine& findLineAtY(int32_t y);
    VxTextRect caretRectWith(uint32_t index, VxCaretAffinity affinity, bool withSpacing);

    VxIOStatus loadRuns(VxFileHandle& file, uint32_t version);
    VxIOStatus loadLegacyRuns(VxFileHandle& file, uint32_t version, std::string_view bytes);

    VxParagraphList* m_list = nullptr;
    VxParagraph* m_prev = nullptr;
    VxParagraph* m_next = nullptr;

    // What follows is the paragraph's value, which renew() sets as the constructor does.
    VxOwnedString m_text;
    VxTextRunList m_runs;
    std::unique_ptr<VxParagraphAttributes> m_attributes; // Null rather than empty.
    std::unique_ptr<VxParagraphLayout> m_layout;

    uint64_t m_listNumberStamp = 0; // The number holds while this is the list's.
    uint32_t m_listNumber = 0;

    uint32_t m_focus = 0;
    uint32_t m_selectionStart = kVxNoTextIndex;
    uint32_t m_selectionEnd = kVxNoTextIndex;
    uint32_t m_anchor = kVxNoTextIndex;
    VxCaretAffinity m_affinity = VxCaretAffinity::Trailing;
    bool m_selectedFromStart = false;
    bool m_selectedToEnd = false;
    bool m_needsLayout = true;
};
