// The index of a paragraph list: a randomised search tree in text order, whose nodes are the paragraphs themselves.
//
// Each node sums up its subtree, so that going between a paragraph and its number, index or top takes logarithmic
// time. A change only marks the path to the root; the sums, and the layouts behind them, are redone when next read.

#pragma once

#include "engine/text/text_types.h"

#include <cstdint>

class VxParagraph;

class VxParagraphTree {
public:
    // What can be summed. Units and characters include one for each paragraph's break.
    enum Measure : uint8_t { Paragraphs, Units, Characters, Height };

    class Node {
    private:
        friend class VxParagraphTree;

        // What a search down the tree reads comes first, side by side: once the paragraphs no longer fit in the
        // processor's caches, each node on the way costs a fetch from memory.
        Node* m_left = nullptr;
        Node* m_right = nullptr;
        // The sums of the left subtree, and of it with the node's own.
        struct Split {
            int64_t before = 0;
            int64_t through = 0;
        } m_split[Height + 1];
        Node* m_parent = nullptr;
        int64_t m_sums[Height + 1]{};
        int32_t m_maxWidth = 0;
        int32_t m_maxAscent = 0;
        int32_t m_maxDescent = 0;
        uint32_t m_priority = 0;
        uint32_t m_ownCharacters = 0;
        uint8_t m_stale = 0; // What is stale in a node is stale in all nodes above it.
    };

    // The paragraph is linked to its neighbours already.
    void insert(VxParagraph& paragraph);
    void remove(VxParagraph& paragraph);
    void clear()
    {
        m_root = nullptr;
        m_finger = nullptr;
    }

    static void textChanged(VxParagraph& paragraph);
    static void geometryChanged(VxParagraph& paragraph);

    int64_t total(Measure measure) const;
    int64_t sumBefore(const VxParagraph& paragraph, Measure measure) const;
    // The paragraph in which the position lies, or else the last. The position becomes relative to it.
    VxParagraph* find(Measure measure, int64_t& position) const;
    VxTextMetrics getMetrics() const;

private:
    static void markStale(Node* node, uint8_t what);
    static void refreshText(Node* node);
    static void refreshGeometry(Node* node);
    static int64_t sumOf(const Node* node, Measure measure) { return node ? node->m_sums[measure] : 0; }

    void refresh(Measure measure) const;
    const Node* findNearFinger(Measure measure, int64_t& position) const;
    void placeFinger(const Node* node, const int64_t* before) const;
    Node*& linkTo(const Node* node);
    void rotateUp(Node* node);
    uint32_t nextPriority();

    Node* m_root = nullptr;
    uint32_t m_random = 0x9E3779B9;
    // The paragraph found last by its text, with the text before it: chunk expressions look up the same paragraph, or
    // the next, several times over. Any change of the text lets it go.
    mutable const Node* m_finger = nullptr;
    mutable int64_t m_fingerBefore[Height]{};
};
