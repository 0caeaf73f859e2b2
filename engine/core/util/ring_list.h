// Circular doubly-linked rings, in which containers keep their objects, paragraphs and text runs.
//
// A container holds one head pointer: null for an empty ring, else the first node, whose `prev` is
// the last. A node on its own is a ring of one, and whatever takes a node to insert takes that
// node's whole ring, in order. Nothing here allocates, and everything runs in constant time.
#pragma once

#include <cstddef>

class VxListNode {
public:
    VxListNode() = default;

    // A copy stands alone: being in a ring is not part of a node's value.
    VxListNode(const VxListNode&) {}
    VxListNode& operator=(const VxListNode&) = delete;

    // Leaves the ring but cannot mend a head pointer, so containers `remove` a node first.
    virtual ~VxListNode() { unlink(); }

    // Element classes hide these two with versions of their own type.
    VxListNode* next() const { return m_next; }
    VxListNode* prev() const { return m_prev; }

    // Puts this node's ring in front of `head`, and becomes the head.
    template<typename Node>
    void insertTo(Node*& head)
    {
        appendTo(head);
        head = static_cast<Node*>(this);
    }

    // Puts this node's ring behind the last node of `head`.
    template<typename Node>
    Node* appendTo(Node*& head)
    {
        if (head == nullptr)
            head = static_cast<Node*>(this);
        else
            splice(head);
        return static_cast<Node*>(this);
    }

    // Puts the ring of `node` directly behind this node.
    template<typename Node>
    Node* append(Node* node)
    {
        m_next->splice(node);
        return node;
    }

    // Takes this node out of the ring of `head`, leaving it a ring of one.
    template<typename Node>
    Node* remove(Node*& head)
    {
        if (head == this)
            head = m_next == this ? nullptr : static_cast<Node*>(m_next);
        unlink();
        return static_cast<Node*>(this);
    }

    template<typename Node>
    void moveToFront(Node*& head)
    {
        if (head == this)
            return;
        unlink();
        insertTo(head);
    }

    // Joins two rings, or cuts one ring into two that begin at this node and at `other`.
    void splice(VxListNode* other)
    {
        VxListNode* beforeThis = m_prev;
        VxListNode* beforeOther = other->m_prev;
        beforeThis->m_next = other;
        other->m_prev = beforeThis;
        beforeOther->m_next = this;
        m_prev = beforeOther;
    }

private:
    void unlink()
    {
        m_next->m_prev = m_prev;
        m_prev->m_next = m_next;
        m_next = m_prev = this;
    }

    VxListNode* m_next = this;
    VxListNode* m_prev = this;
};

// Walks a ring that does not change meanwhile: `for (VxCard* card : VxRing(m_cards))`.
// A walk that sends messages or removes nodes works on a snapshot instead.
template<typename Node>
class VxRing {
public:
    class Iterator {
    public:
        explicit Iterator(Node* node) : m_head(node), m_node(node) {}

        Node* operator*() const { return m_node; }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }

        Iterator& operator++()
        {
            Node* following = static_cast<Node*>(m_node->VxListNode::next());
            m_node = following == m_head ? nullptr : following;
            return *this;
        }

    private:
        Node* m_head;
        Node* m_node;
    };

    explicit VxRing(Node* head) : m_head(head) {}

    Iterator begin() const { return Iterator(m_head); }
    Iterator end() const { return Iterator(nullptr); }

    size_t count() const
    {
        size_t total = 0;
        for (Iterator position = begin(); position != end(); ++position)
            ++total;
        return total;
    }

private:
    Node* m_head;
};
