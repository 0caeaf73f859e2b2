// A text: the paragraphs that a field has on one card, or that are on their way to or from one.
//
// The list owns its paragraphs, and they keep their addresses. Finding one by number, index or height, and the reverse,
// take logarithmic time, as does keeping the totals after an edit. Reading a height lays out what has changed.

#pragma once

#include "engine/text/paragraph.h"

#include <functional>
#include <memory>

// A field index as a paragraph and an index in it.
struct VxTextPosition {
    VxParagraph* paragraph = nullptr;
    uint32_t index = 0;
};

class VxParagraphList {
public:
    // For `for (VxParagraph& paragraph : list)`.
    struct Iterator {
        VxParagraph* paragraph;

        VxParagraph& operator*() const { return *paragraph; }
        void operator++() { paragraph = paragraph->next(); }
        bool operator==(const Iterator&) const = default;
    };

    // The paragraphs of the field's selection, or null. When one goes, the one before it (or after it) stands in.
    struct Selection {
        VxParagraph* focused = nullptr;
        VxParagraph* first = nullptr;
        VxParagraph* last = nullptr;
    };

    VxParagraphList() = default;
    // The copy is closed and has no owner.
    VxParagraphList(const VxParagraphList& source);
    VxParagraphList& operator=(const VxParagraphList&) = delete;
    ~VxParagraphList();

    // One paragraph for each line. Formatted text takes two line feeds to end one, and a single one becomes a space.
    static std::unique_ptr<VxParagraphList> fromText(VxStringRef text, bool formatted = false);
    // The same text in this list, whose paragraphs take the lines in turn as new ones would be. Nothing is selected.
    void setText(VxStringRef text, bool formatted = false);

    // The view whose settings and font the paragraphs follow.
    VxTextClient* getOwner() const { return m_owner; }
    void setOwner(VxTextClient* client) { m_owner = client; }
    // A list is open while its field shows it. Closing drops the layouts, with their fonts and images, and the
    // selection.
    bool isOpen() const { return m_open; }
    void open();
    void close();
    bool visit(uint32_t style, VxParagraphVisitor& visitor);

    // Paragraphs

    bool isEmpty() const { return m_first == nullptr; }
    VxParagraph* first() const { return m_first; }
    VxParagraph* last() const { return m_last; }
    Iterator begin() const { return {m_first}; }
    Iterator end() const { return {nullptr}; }
    Selection& selection() { return m_selection; }

    // After null is before the first.
    VxParagraph& insertAfter(VxParagraph* place, std::unique_ptr<VxParagraph> paragraph);
    VxParagraph& append(std::unique_ptr<VxParagraph> paragraph) { return insertAfter(m_last, std::move(paragraph)); }
    VxParagraph& append(VxStringRef text = kVxEmptyString) { return append(std::make_unique<VxParagraph>(text)); }
    std::unique_ptr<VxParagraph> remove(VxParagraph& paragraph);
    void clear();

    // Positions. Numbers count from 0. Whatever lies beyond the end is the end; only an empty list gives null.

    uint32_t count() const;
    VxParagraph* at(uint32_t number) const;
    uint32_t numberOf(const VxParagraph& paragraph) const;
    // Without a break after the last paragraph.
    uint32_t getLength() const;
    VxTextPosition findIndex(uint32_t index) const;
    uint32_t startOf(const VxParagraph& paragraph) const;
    // Between field indices and the characters of the language, in which a break is one too.
    uint32_t indexOfCharacter(uint32_t character) const;
    uint32_t characterOfIndex(uint32_t index) const;
    // Gives each paragraph that the range touches, with its part of the range. They must stay in the list meanwhile.
    void forEachInRange(VxIndexRange range, const std::function<void(VxParagraph&, VxIndexRange)>& action) const;
    // The same, leaving out the paragraph after a range that ends at a line break, as the properties of a chunk do.
    void forEachTouched(VxIndexRange range, const std::function<void(VxParagraph&, VxIndexRange)>& action) const;
    // The paragraphs that an export of the range writes: none for an empty range in a paragraph without attributes.
    void forEachExported(VxIndexRange range, const std::function<void(VxParagraph&, VxIndexRange)>& action) const;

    // Geometry, from the top of the first paragraph

    VxTextMetrics getMetrics() const { return m_tree.getMetrics(); }
    int32_t topOf(const VxParagraph& paragraph) const;
    VxParagraph* findAtY(int32_t y) const;
    // A setting of the field has changed.
    void invalidateLayout();
    bool forgetImage(const VxObject& image);

    // Text

    // With line feeds for the breaks. It is kept until the text changes.
    VxOwnedString getText() const;
    VxOwnedString getText(VxIndexRange range) const;
    // Whether the whole text is kept as it was gathered or given, not patched by edits since: a text that only is read
    // keeps what was found in it, as where each of its lines begins, and a patched one has that to find again.
    bool keepsUnpatchedText() const { return m_text && !m_textIsPatched; }
    // Goes up with every change of the text, so that whoever sends a message can tell afterwards.
    uint64_t getChangeCount() const { return m_changeCount; }

    // Edits answer where the new text ends. They need the list to have a paragraph.

    VxTextPosition replaceRange(VxIndexRange range, VxStringRef text,
                                VxDeletionMode mode = VxDeletionMode::LikeTextBefore);
    // Moves the other list's paragraphs in. The first joins what is before the index and the last what is after it.
    // Where nothing is before it, the first brings its attributes along, unless those that are there are kept.
    VxTextPosition insertParagraphs(uint32_t index, VxParagraphList& source, bool keepFirstAttributes = false);
    std::unique_ptr<VxParagraphList> copyRange(VxIndexRange range) const;

    // Stack files. Reading adds paragraphs for as long as their records follow.

    VxIOStatus save(VxFileHandle& file, uint32_t version);
    VxIOStatus load(VxFileHandle& file, uint32_t version);

private:
    friend class VxParagraph;

    void textChanged();
    void surroundingsChanged(VxParagraph* before, VxParagraph* after);
    VxTextPosition deleteRange(VxIndexRange range, VxDeletionMode mode);
    VxOwnedString takeTextToPatch(VxStringRef inserted);
    VxOwnedString gatherText() const;

    VxParagraphTree m_tree;
    VxParagraph* m_first = nullptr;
    VxParagraph* m_last = nullptr;
    VxTextClient* m_owner = nullptr;
    Selection m_selection;
    uint64_t m_changeCount = 0;
    uint64_t m_listNumberStamp = 1;
    mutable VxOwnedString m_text;
    mutable bool m_textWasRead = false;
    mutable bool m_textIsPatched = false;
    bool m_open = false;
};
