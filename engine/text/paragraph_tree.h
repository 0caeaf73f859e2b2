// The index of a paragraph list: a B-tree over the paragraphs in text order.
//
// A block keeps, for each of its entries (paragraphs in a leaf, blocks further up), what the entry sums up to, each
// measure in an array of its own; so a search reads a few cache lines per level, and a tree of a hundred thousand
// paragraphs is four levels deep. Going between a paragraph and its number, index or top takes logarithmic time. A
// change only marks the entry and the path to the root; the sums, and the layouts behind them, are redone when next
// read. All leaves are equally deep; a block that falls below a quarter full joins or evens out with a neighbour.

#pragma once

#include "engine/text/text_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class VxParagraph;

class VxParagraphTree {
private:
    struct Block;
    template<uint8_t Capacity>
    struct BlockOf;

public:
    // What can be summed. Units and characters include one for each paragraph's break.
    enum Measure : uint8_t { Paragraphs, Units, Characters, Height };

    // What a paragraph carries of the index.
    class Node {
    public:
        Node() = default;
        // A copy is in no tree: where a paragraph is kept is not part of its value.
        Node(const Node& /* source */) {}
        Node& operator=(const Node&) = delete;

    private:
        friend class VxParagraphTree;
        Block* m_block = nullptr; // The leaf that holds it, while it is in a tree.
    };

    VxParagraphTree();
    VxParagraphTree(const VxParagraphTree&) = delete;
    VxParagraphTree& operator=(const VxParagraphTree&) = delete;
    ~VxParagraphTree();

    // The paragraph is linked to its neighbours already.
    void insert(VxParagraph& paragraph);
    void remove(VxParagraph& paragraph);
    void clear();
    // The same, for paragraphs that are about to be destroyed: it leaves them as they are.
    void discard();

    static void textChanged(VxParagraph& paragraph);
    static void geometryChanged(VxParagraph& paragraph);

    int64_t total(Measure measure) const;
    int64_t sumBefore(const VxParagraph& paragraph, Measure measure) const;
    // The paragraph in which the position lies, or else the last. The position becomes relative to it.
    VxParagraph* find(Measure measure, int64_t& position) const;
    VxTextMetrics getMetrics() const;

private:
    // A leaf entry, with the text before it.
    struct Finger {
        Block* block = nullptr;
        int slot = 0;
        int64_t before[Height]{};
    };

    static void markStale(Block* block, int slot, uint8_t what);
    static void markChanged(Block& block);
    static void refreshText(Block& block);
    static void refreshGeometry(Block& block);
    static void moveEntries(Block& from, int at, int count, Block& to, int toAt);

    void refresh(Measure measure) const;
    VxParagraph* findNearFinger(Measure measure, int64_t& position) const;
    Finger findInside(Measure measure, int64_t& position) const;
    Finger findAnywhere(Measure measure, int64_t& position) const;
    // Where an entry can go into the block at the slot, splitting it when it is full.
    std::pair<Block*, int> makeRoom(Block* block, int slot, bool atEnd);
    Block* split(Block* block, bool atEnd);
    void rebalance(Block* block);
    Block* allocate(bool isLeaf, uint8_t capacity);
    void release(Block* block);

    // Every block, each knowing its place here.
    std::vector<std::unique_ptr<Block>> m_blocks;
    Block* m_root = nullptr;
    int m_depth = 0; // Every leaf is as deep as every other.
    // The paragraph found last by its text: chunk expressions look up the same paragraph, or the next, several times
    // over. Any change of the text lets it go.
    mutable Finger m_finger;
    // Until an entry of the root changes.
    mutable std::optional<VxTextMetrics> m_metrics;
};
