#include "engine/text/paragraph_tree.h"

#include "engine/text/paragraph.h"

namespace {

constexpr uint8_t kStaleText = 0x1;
constexpr uint8_t kStaleGeometry = 0x2;
constexpr uint8_t kStaleSums = kStaleText | kStaleGeometry;
constexpr uint8_t kUncounted = 0x4; // The node's own characters; this alone says nothing about the nodes above.

} // namespace

void VxParagraphTree::insert(VxParagraph& paragraph)
{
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
    const Node* node = &paragraph;
    int64_t sum = sumOf(node->m_left, measure);
    for (; node->m_parent; node = node->m_parent) {
        if (node->m_parent->m_right == node)
            sum += sumOf(node->m_parent, measure) - sumOf(node, measure);
    }
    return sum;
}

VxParagraph* VxParagraphTree::find(Measure measure, int64_t& position) const
{
    refresh(measure);
    Node* node = m_root;
    while (node) {
        const int64_t before = sumOf(node->m_left, measure);
        const int64_t through = sumOf(node, measure) - sumOf(node->m_right, measure);
        if (position < before && node->m_left) {
            node = node->m_left;
        } else if (position >= through && node->m_right) {
            position -= through;
            node = node->m_right;
        } else {
            position -= before;
            break;
        }
    }
    return static_cast<VxParagraph*>(node);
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
        node->m_sums[measure] = sumOf(node->m_left, measure) + own + sumOf(node->m_right, measure);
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
    node->m_sums[Height] = own.height;
    node->m_maxWidth = own.width;
    node->m_maxAscent = own.ascent;
    node->m_maxDescent = own.descent;

    for (Node* child : {node->m_left, node->m_right}) {
        if (!child)
            continue;
        refreshGeometry(child);
        node->m_sums[Height] += child->m_sums[Height];
        node->m_maxWidth = std::max(node->m_maxWidth, child->m_maxWidth);
        node->m_maxAscent = std::max(node->m_maxAscent, child->m_maxAscent);
        node->m_maxDescent = std::max(node->m_maxDescent, child->m_maxDescent);
    }
    node->m_stale &= kStaleText | kUncounted;
}

void VxParagraphTree::refresh(Measure measure) const
{
    if (measure == Height)
        refreshGeometry(m_root);
    else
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
