#include "engine/text/paragraph_tree.h"

#include "engine/text/paragraph.h"

#include <algorithm>

namespace {

constexpr uint8_t kStaleText = 0x1;
constexpr uint8_t kStaleGeometry = 0x2;
constexpr uint8_t kStaleSums = kStaleText | kStaleGeometry;
constexpr uint8_t kUncounted = 0x4; // The node's own characters; this alone says nothing about the nodes above.

} // namespace

void VxParagraphTree::insert(VxParagraph& paragraph)
{
    m_finger = nullptr;
    Node* node = &paragraph;
    Node* before = paragraph.prev();
    Node* after = paragraph.next();
    *node = Node();
    node->m_priority = nextPriority();

    // Of two neighbours in order, one always has a free place towards the other.
    if (before && !before->m_right) {
        before->m_right = node;
        node->m_parent = before;
    } else if (after) {
        after->m_left = node;
        node->m_parent = after;
    } else {
        m_root = node;
    }
    textChanged(paragraph);
    while (node->m_parent && node->m_parent->m_priority < node->m_priority)
        rotateUp(node);
}

void VxParagraphTree::remove(VxParagraph& paragraph)
{
    m_finger = nullptr;
    Node* node = &paragraph;
    markStale(node, kStaleSums);
    while (node->m_left && node->m_right)
        rotateUp(node->m_left->m_priority > node->m_right->m_priority ? node->m_left : node->m_right);

    Node* child = node->m_left ? node->m_left : node->m_right;
    linkTo(node) = child;
    if (child)
        child->m_parent = node->m_parent;
    *node = Node();
}

void VxParagraphTree::textChanged(VxParagraph& paragraph)
{
    Node* node = &paragraph;
    node->m_stale |= kUncounted;
    markStale(node, kStaleSums);
}

void VxParagraphTree::geometryChanged(VxParagraph& paragraph)
{
    markStale(&paragraph, kStaleGeometry);
}

int64_t VxParagraphTree::total(Measure measure) const
{
    refresh(measure);
    return sumOf(m_root, measure);
}

int64_t VxParagraphTree::sumBefore(const VxParagraph& paragraph, Measure measure) const
{
    refresh(measure);
    if (measure != Height && &paragraph == m_finger)
        return m_fingerBefore[measure];
    const Node* node = &paragraph;
    int64_t sum = node->m_split[measure].before;
    for (; node->m_parent; node = node->m_parent) {
        if (node->m_parent->m_right == node)
            sum += node->m_parent->m_split[measure].through;
    }
    return sum;
}

VxParagraph* VxParagraphTree::find(Measure measure, int64_t& position) const
{
    refresh(measure);
    if (measure != Height) {
        if (const Node* node = findNearFinger(measure, position))
            return static_cast<VxParagraph*>(const_cast<Node*>(node));
    }
    Node* node = m_root;
    int64_t passed[Height]{};
    while (node) {
        const int64_t before = node->m_split[measure].before;
        const int64_t through = node->m_split[measure].through;
        if (position < before && node->m_left) {
            node = node->m_left;
        } else if (position >= through && node->m_right) {
            position -= through;
            for (int text = 0; text < Height; ++text)
                passed[text] += node->m_split[text].through;
            node = node->m_right;
        } else {
            position -= before;
            break;
        }
    }
    if (node && measure != Height) {
        for (int text = 0; text < Height; ++text)
            passed[text] += node->m_split[text].before;
        placeFinger(node, passed);
    }
    return static_cast<VxParagraph*>(node);
}

// The finger's paragraph or the one after it, when the position lies inside it.
const VxParagraphTree::Node* VxParagraphTree::findNearFinger(Measure measure, int64_t& position) const
{
    const Node* node = m_finger;
    for (int step = 0; node && step < 2; ++step) {
        const int64_t start = m_fingerBefore[measure];
        if (position >= start && position < start + node->m_split[measure].through - node->m_split[measure].before) {
            position -= start;
            return node;
        }
        const Node* next = static_cast<const VxParagraph*>(node)->next();
        if (!next)
            break;
        int64_t before[Height];
        for (int text = 0; text < Height; ++text)
            before[text] = m_fingerBefore[text] + node->m_split[text].through - node->m_split[text].before;
        placeFinger(next, before);
        node = next;
    }
    return nullptr;
}

void VxParagraphTree::placeFinger(const Node* node, const int64_t* before) const
{
    m_finger = node;
    std::copy(before, before + Height, m_fingerBefore);
}

VxTextMetrics VxParagraphTree::getMetrics() const
{
    if (!m_root)
        return {};
    refresh(Height);
    return {m_root->m_maxWidth, VxTextDistance(m_root->m_sums[Height]), m_root->m_maxAscent, m_root->m_maxDescent};
}

void VxParagraphTree::markStale(Node* node, uint8_t what)
{
    for (; node && (node->m_stale & what) != what; node = node->m_parent)
        node->m_stale |= what;
}

void VxParagraphTree::refreshText(Node* node)
{
    if (!node || !(node->m_stale & kStaleText))
        return;
    refreshText(node->m_left);
    refreshText(node->m_right);

    const auto& paragraph = static_cast<const VxParagraph&>(*node);
    if (node->m_stale & kUncounted)
        node->m_ownCharacters = paragraph.countCharacters();
    const auto sum = [node](Measure measure, int64_t own) {
        node->m_split[measure].before = sumOf(node->m_left, measure);
        node->m_split[measure].through = node->m_split[measure].before + own;
        node->m_sums[measure] = node->m_split[measure].through + sumOf(node->m_right, measure);
    };
    sum(Paragraphs, 1);
    sum(Units, paragraph.getLength() + 1);
    sum(Characters, node->m_ownCharacters + 1);
    node->m_stale &= kStaleGeometry;
}

void VxParagraphTree::refreshGeometry(Node* node)
{
    if (!node || !(node->m_stale & kStaleGeometry))
        return;
    const VxTextMetrics own = static_cast<VxParagraph*>(node)->getMetrics();
    node->m_maxWidth = own.width;
    node->m_maxAscent = own.ascent;
    node->m_maxDescent = own.descent;

    for (Node* child : {node->m_left, node->m_right}) {
        if (!child)
            continue;
        refreshGeometry(child);
        node->m_maxWidth = std::max(node->m_maxWidth, child->m_maxWidth);
        node->m_maxAscent = std::max(node->m_maxAscent, child->m_maxAscent);
        node->m_maxDescent = std::max(node->m_maxDescent, child->m_maxDescent);
    }
    node->m_split[Height].before = sumOf(node->m_left, Height);
    node->m_split[Height].through = node->m_split[Height].before + own.height;
    node->m_sums[Height] = node->m_split[Height].through + sumOf(node->m_right, Height);
    node->m_stale &= kStaleText | kUncounted;
}

void VxParagraphTree::refresh(Measure measure) const
{
    if (measure == Height) {
        refreshGeometry(m_root);
        return;
    }
    if (m_root && (m_root->m_stale & kStaleText))
        m_finger = nullptr;
    refreshText(m_root);
}

VxParagraphTree::Node*& VxParagraphTree::linkTo(const Node* node)
{
    if (!node->m_parent)
        return m_root;
    return node->m_parent->m_left == node ? node->m_parent->m_left : node->m_parent->m_right;
}

// The parent is stale already.
void VxParagraphTree::rotateUp(Node* node)
{
    Node* parent = node->m_parent;
    const bool fromLeft = parent->m_left == node;
    Node*& inner = fromLeft ? node->m_right : node->m_left;

    linkTo(parent) = node;
    node->m_parent = parent->m_parent;
    (fromLeft ? parent->m_left : parent->m_right) = inner;
    if (inner)
        inner->m_parent = parent;
    inner = parent;
    parent->m_parent = node;
    node->m_stale |= kStaleSums;
}

// Xorshift. The engine's generator is not ours to advance, since scripts can seed it.
uint32_t VxParagraphTree::nextPriority()
{
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return m_random;
}
