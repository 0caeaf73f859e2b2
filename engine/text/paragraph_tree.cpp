#include "engine/text/paragraph_tree.h"

#include "engine/text/paragraph.h"

#include <algorithm>
#include <bit>

namespace {

// A text of a few paragraphs, as most fields on most cards hold, keeps them in one small leaf, which grows as they
// become more. Every other block is large.
constexpr uint8_t kSmallWidth = 4;
constexpr uint8_t kMediumWidth = 16;
constexpr uint8_t kWidth = 32;
// A block with fewer entries than this joins its neighbour, or takes some of its entries.
constexpr uint8_t kFewest = kWidth / 4;

enum Staleness : uint8_t { StaleText = 0x1, StaleGeometry = 0x2, StaleAll = StaleText | StaleGeometry };
enum Extreme : uint8_t { Width = 0, Ascent = 1, Descent = 2, ExtremeCount = 3 };

// One bit for each entry of a block.
using Mask = uint64_t;

constexpr int64_t kUnused = INT64_MAX;

Mask bitAt(int slot)
{
    return Mask(1) << slot;
}

Mask below(int slot)
{
    return bitAt(slot) - 1;
}

Mask withGap(Mask mask, int at, int count)
{
    return (mask & below(at)) | ((mask >> at) << (at + count));
}

Mask withoutRange(Mask mask, int at, int count)
{
    return (mask & below(at)) | ((mask >> (at + count)) << at);
}

Mask rangeOf(Mask mask, int at, int count)
{
    return (mask >> at) & below(count);
}

} // namespace

struct VxParagraphTree::Block {
    union Entry {
        Block* block;
        VxParagraph* paragraph;
    };

    Block(bool leaf, uint8_t size) : capacity(size), isLeaf(leaf) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    virtual ~Block() = default;

    // The arrays lie at fixed places in a block of each size, so that a search can fetch them without the header.
    Entry* entries();
    const Entry* entries() const { return const_cast<Block*>(this)->entries(); }
    // For each measure, the running sum of the entries' shares: entry n's holds the shares of entries 0 to n.
    int64_t* sums(int measure);
    const int64_t* sums(int measure) const { return const_cast<Block*>(this)->sums(measure); }
    int32_t* extremes(int extreme);
    const int32_t* extremes(int extreme) const { return const_cast<Block*>(this)->extremes(extreme); }

    // From the end, where a text that is put in or added to grows: the entry sought is then the last or the one
    // before it. Without it, the count.
    int slotOf(const VxParagraph* paragraph) const
    {
        const Entry* const all = entries();
        int slot = count - 1;
        while (slot >= 0 && all[slot].paragraph != paragraph)
            --slot;
        return slot < 0 ? count : slot;
    }

    int slotOf(const Block* block) const
    {
        const Entry* const all = entries();
        int slot = count - 1;
        while (slot >= 0 && all[slot].block != block)
            --slot;
        return slot < 0 ? count : slot;
    }

    int64_t before(Measure measure, int slot) const { return slot > 0 ? sums(measure)[slot - 1] : 0; }
    int64_t own(Measure measure, int slot) const { return sums(measure)[slot] - before(measure, slot); }
    int64_t total(Measure measure) const { return before(measure, count); }

    // The first entry that ends after the position, or else the last. Counting the entries that end before is
    // cheaper than a binary search, whose every step the processor guesses wrong half the time.
    int slotAt(Measure measure, int64_t position) const
    {
        // Each paragraph is one.
        if (isLeaf && measure == Paragraphs)
            return int(std::clamp<int64_t>(position, 0, count - 1));
        const int64_t* sum = sums(measure);
        int slot = 0;
        for (int entry = 0; entry + 1 < count; ++entry)
            slot += sum[entry] <= position;
        return slot;
    }

    int32_t largest(Extreme extreme) const
    {
        return count == 0 ? 0 : *std::max_element(extremes(extreme), extremes(extreme) + count);
    }

    VxParagraph* paragraphAt(int slot) const { return entries()[slot].paragraph; }

    // The entry points back here.
    void adopt(int slot)
    {
        if (isLeaf)
            entries()[slot].paragraph->m_block = this;
        else
            entries()[slot].block->parent = this;
    }

    // The new entries count nothing yet. The caller fills them and marks them stale.
    void openGap(int at, int gap)
    {
        if (at == count) {
            appendGap(gap);
            return;
        }
        std::copy_backward(entries() + at, entries() + count, entries() + count + gap);
        for (int measure = 0; measure <= Height; ++measure) {
            int64_t* sum = sums(measure);
            std::copy_backward(sum + at, sum + count, sum + count + gap);
            std::fill(sum + at, sum + at + gap, before(Measure(measure), at));
        }
        for (int which = 0; which < ExtremeCount; ++which) {
            int32_t* extreme = extremes(which);
            std::copy_backward(extreme + at, extreme + count, extreme + count + gap);
            std::fill(extreme + at, extreme + at + gap, 0);
        }
        staleText = withGap(staleText, at, gap);
        staleGeometry = withGap(staleGeometry, at, gap);
        count = uint8_t(count + gap);
    }

    // An entry added at the end, as a text that is put in comes, moves nothing.
    void appendGap(int gap)
    {
        for (int measure = 0; measure <= Height; ++measure)
            std::fill_n(sums(measure) + count, gap, total(Measure(measure)));
        for (int which = 0; which < ExtremeCount; ++which)
            std::fill_n(extremes(which) + count, gap, 0);
        count = uint8_t(count + gap);
    }

    void closeGap(int at, int gap)
    {
        std::copy(entries() + at + gap, entries() + count, entries() + at);
        for (int measure = 0; measure <= Height; ++measure) {
            int64_t* sum = sums(measure);
            const int64_t gone = before(Measure(measure), at + gap) - before(Measure(measure), at);
            std::transform(sum + at + gap, sum + count, sum + at, [gone](int64_t kept) { return kept - gone; });
        }
        for (int measure = 0; measure <= Height; ++measure)
            std::fill(sums(measure) + count - gap, sums(measure) + count, kUnused);
        for (int which = 0; which < ExtremeCount; ++which) {
            int32_t* extreme = extremes(which);
            std::copy(extreme + at + gap, extreme + count, extreme + at);
        }
        staleText = withoutRange(staleText, at, gap);
        staleGeometry = withoutRange(staleGeometry, at, gap);
        count = uint8_t(count - gap);
    }

    // What a search reads of a large block, as early as the block is known, so that the fetches overlap. The block's
    // own header is not read for it.
    void prefetch(Measure measure) const;

    Block* parent = nullptr;
    size_t poolIndex = 0;
    // The entries whose shares have to be taken again. An entry that is stale in a block makes the block stale in its
    // parent. A stale entry keeps its old share meanwhile, so that the running sums always agree with the shares.
    Mask staleText = 0;
    Mask staleGeometry = 0;
    uint8_t count = 0;
    const uint8_t capacity;
    const bool isLeaf;
};

// Blocks start on a cache line, and the running sums follow the header. The sums of unused entries are so large that
// no position lies beyond them, so that a search need not know how many entries a block has.
template<uint8_t Capacity>
struct alignas(64) VxParagraphTree::BlockOf final : Block {
    explicit BlockOf(bool leaf) : Block(leaf, Capacity)
    {
        for (int64_t* sums : sumStorage)
            std::fill(sums, sums + Capacity, kUnused);
    }

    // Of the entries but the last, those whose running sum is not past the position.
    int countEndingBy(Measure measure, int64_t position) const
    {
        int slot = 0;
        for (int entry = 0; entry + 1 < Capacity; ++entry)
            slot += sumStorage[measure][entry] <= position;
        return slot;
    }

    int64_t sumStorage[Height + 1][Capacity]{};
    Entry entryStorage[Capacity]{};
    int32_t extremeStorage[ExtremeCount][Capacity]{};
};

inline VxParagraphTree::Block::Entry* VxParagraphTree::Block::entries()
{
    switch (capacity) {
    case kWidth: return static_cast<BlockOf<kWidth>*>(this)->entryStorage;
    case kMediumWidth: return static_cast<BlockOf<kMediumWidth>*>(this)->entryStorage;
    default: return static_cast<BlockOf<kSmallWidth>*>(this)->entryStorage;
    }
}

inline int64_t* VxParagraphTree::Block::sums(int measure)
{
    switch (capacity) {
    case kWidth: return static_cast<BlockOf<kWidth>*>(this)->sumStorage[measure];
    case kMediumWidth: return static_cast<BlockOf<kMediumWidth>*>(this)->sumStorage[measure];
    default: return static_cast<BlockOf<kSmallWidth>*>(this)->sumStorage[measure];
    }
}

inline int32_t* VxParagraphTree::Block::extremes(int extreme)
{
    switch (capacity) {
    case kWidth: return static_cast<BlockOf<kWidth>*>(this)->extremeStorage[extreme];
    case kMediumWidth: return static_cast<BlockOf<kMediumWidth>*>(this)->extremeStorage[extreme];
    default: return static_cast<BlockOf<kSmallWidth>*>(this)->extremeStorage[extreme];
    }
}

void VxParagraphTree::Block::prefetch(Measure measure) const
{
    constexpr size_t kLine = 64;
    const auto fetch = [](const void* start, size_t bytes) {
        for (size_t offset = 0; offset < bytes; offset += kLine)
            __builtin_prefetch(static_cast<const char*>(start) + offset);
    };
    // The way down goes from the running sums to the entry found. The other measures that the finger takes along
    // are off that way, and their fetches overlap with it anyway.
    const auto& block = *static_cast<const BlockOf<kWidth>*>(this);
    fetch(&block, sizeof(Block));
    fetch(block.entryStorage, sizeof(block.entryStorage));
    fetch(block.sumStorage[measure], sizeof(block.sumStorage[measure]));
}

VxParagraphTree::VxParagraphTree() = default;

VxParagraphTree::~VxParagraphTree()
{
    clear();
}

void VxParagraphTree::insert(VxParagraph& paragraph)
{
    m_finger = {};
    m_metrics.reset();
    const VxParagraph* before = paragraph.prev();
    const VxParagraph* after = paragraph.next();
    Block* leaf = nullptr;
    int slot = 0;
    if (before && before->m_block) {
        leaf = before->m_block;
        slot = leaf->slotOf(before) + 1;
    } else if (after && after->m_block) {
        leaf = after->m_block;
        slot = leaf->slotOf(after);
    } else if (!m_root) {
        leaf = m_root = allocate(true, kSmallWidth);
        m_depth = 1;
    } else {
        return; // The neighbours of any paragraph in a list are in its tree.
    }
    std::tie(leaf, slot) = makeRoom(leaf, slot, !after);
    leaf->openGap(slot, 1);
    leaf->entries()[slot].paragraph = &paragraph;
    leaf->adopt(slot);
    markStale(leaf, slot, StaleAll);
}

void VxParagraphTree::remove(VxParagraph& paragraph)
{
    m_finger = {};
    m_metrics.reset();
    Block* leaf = paragraph.m_block;
    if (!leaf)
        return;
    leaf->closeGap(leaf->slotOf(&paragraph), 1);
    paragraph.m_block = nullptr;
    markChanged(*leaf);
    rebalance(leaf);
}

void VxParagraphTree::clear()
{
    for (const std::unique_ptr<Block>& block : m_blocks) {
        for (int slot = 0; block->isLeaf && slot < block->count; ++slot)
            block->paragraphAt(slot)->m_block = nullptr;
    }
    discard();
}

void VxParagraphTree::discard()
{
    m_blocks.clear();
    m_root = nullptr;
    m_depth = 0;
    m_finger = {};
    m_metrics.reset();
}

void VxParagraphTree::textChanged(VxParagraph& paragraph)
{
    if (Block* leaf = paragraph.m_block)
        markStale(leaf, leaf->slotOf(&paragraph), StaleAll);
}

void VxParagraphTree::geometryChanged(VxParagraph& paragraph)
{
    if (Block* leaf = paragraph.m_block)
        markStale(leaf, leaf->slotOf(&paragraph), StaleGeometry);
}

int64_t VxParagraphTree::total(Measure measure) const
{
    refresh(measure);
    return m_root ? m_root->total(measure) : 0;
}

int64_t VxParagraphTree::sumBefore(const VxParagraph& paragraph, Measure measure) const
{
    refresh(measure);
    if (measure != Height && m_finger.block && m_finger.block->paragraphAt(m_finger.slot) == &paragraph)
        return m_finger.before[measure];
    const Block* block = paragraph.m_block;
    if (!block)
        return 0;
    int64_t sum = block->before(measure, block->slotOf(&paragraph));
    for (; block->parent; block = block->parent)
        sum += block->parent->before(measure, block->parent->slotOf(block));
    return sum;
}

VxParagraph* VxParagraphTree::find(Measure measure, int64_t& position) const
{
    refresh(measure);
    if (!m_root)
        return nullptr;
    if (measure != Height) {
        if (VxParagraph* paragraph = findNearFinger(measure, position))
            return paragraph;
    }
    const Finger found = position < m_root->total(measure) && m_depth > 1 ? findInside(measure, position)
                                                                          : findAnywhere(measure, position);
    if (measure != Height)
        m_finger = found;
    return found.block->paragraphAt(found.slot);
}

// Below a root that is a branch every block is large and all blocks of a level are alike, so that the way down reads
// no block's header: only the running sums and the entry found. Inside the text no entry past a block's last is
// counted.
VxParagraphTree::Finger VxParagraphTree::findInside(Measure measure, int64_t& position) const
{
    Finger found;
    // In a leaf, the paragraphs before an entry are as many as its slot.
    const auto pass = [&](const BlockOf<kWidth>& block, int slot, bool isLeaf) {
        const auto before = [&](int sum) {
            return isLeaf && sum == Paragraphs ? slot : block.sumStorage[sum][slot - 1];
        };
        if (slot == 0)
            return;
        position -= before(measure);
        for (int text = 0; measure != Height && text < Height; ++text)
            found.before[text] += before(text);
    };
    Block* block = m_root;
    for (int level = 1; level < m_depth; ++level) {
        const auto& branch = static_cast<const BlockOf<kWidth>&>(*block);
        const int slot = branch.countEndingBy(measure, position);
        block = branch.entryStorage[slot].block;
        if (level + 1 < m_depth || measure != Paragraphs)
            block->prefetch(measure);
        pass(branch, slot, false);
    }
    const auto& leaf = static_cast<const BlockOf<kWidth>&>(*block);
    found.slot = measure == Paragraphs ? int(std::max<int64_t>(position, 0)) : leaf.countEndingBy(measure, position);
    found.block = block;
    pass(leaf, found.slot, true);
    return found;
}

// Also beyond the end, where the last paragraph is found.
VxParagraphTree::Finger VxParagraphTree::findAnywhere(Measure measure, int64_t& position) const
{
    Finger found;
    for (Block* block = m_root;; block = block->entries()[found.slot].block) {
        found.slot = block->slotAt(measure, position);
        position -= block->before(measure, found.slot);
        for (int text = 0; measure != Height && text < Height; ++text)
            found.before[text] += block->before(Measure(text), found.slot);
        if (block->isLeaf) {
            found.block = block;
            return found;
        }
    }
}

// Within the finger's leaf, or the next one, a look-up needs no descent: reading lines one after the other, or a few
// apart, stays there. The finger moves to the paragraph found.
VxParagraph* VxParagraphTree::findNearFinger(Measure measure, int64_t& position) const
{
    Block* block = m_finger.block;
    if (!block)
        return nullptr;
    // Most often the finger's paragraph or the next.
    const int slot = m_finger.slot;
    const int64_t end = m_finger.before[measure] + block->own(measure, slot);
    if (position >= m_finger.before[measure] && position < end) {
        position -= m_finger.before[measure];
        return block->paragraphAt(slot);
    }
    if (position >= end && slot + 1 < block->count && position < end + block->own(measure, slot + 1)) {
        for (int text = 0; text < Height; ++text)
            m_finger.before[text] += block->own(Measure(text), slot);
        m_finger.slot = slot + 1;
        position -= end;
        return block->paragraphAt(slot + 1);
    }
    int64_t start[Height]; // Of the leaf.
    for (int text = 0; text < Height; ++text)
        start[text] = m_finger.before[text] - block->before(Measure(text), m_finger.slot);
    if (position < start[measure])
        return nullptr;
    if (position >= start[measure] + block->total(measure)) {
        const Block* parent = block->parent;
        const int next = parent ? parent->slotOf(block) + 1 : 0;
        if (!parent || next == parent->count ||
            position >= start[measure] + block->total(measure) + parent->own(measure, next))
            return nullptr;
        for (int text = 0; text < Height; ++text)
            start[text] += block->total(Measure(text));
        block = parent->entries()[next].block;
    }
    const int found = block->slotAt(measure, position - start[measure]);
    m_finger.block = block;
    m_finger.slot = found;
    for (int text = 0; text < Height; ++text)
        m_finger.before[text] = start[text] + block->before(Measure(text), found);
    position -= m_finger.before[measure];
    return block->paragraphAt(found);
}

VxTextMetrics VxParagraphTree::getMetrics() const
{
    if (!m_root)
        return {};
    refresh(Height);
    if (!m_metrics) {
        m_metrics = {m_root->largest(Width), VxTextDistance(m_root->total(Height)), m_root->largest(Ascent),
                     m_root->largest(Descent)};
    }
    return *m_metrics;
}

// An entry that was stale already has its block marked all the way up.
void VxParagraphTree::markStale(Block* block, int slot, uint8_t what)
{
    while (block) {
        const Mask bit = bitAt(slot);
        const bool wasStale = (!(what & StaleText) || (block->staleText & bit)) &&
                              (!(what & StaleGeometry) || (block->staleGeometry & bit));
        if (wasStale)
            return;
        if (what & StaleText)
            block->staleText |= bit;
        if (what & StaleGeometry)
            block->staleGeometry |= bit;
        if (!block->parent)
            return;
        slot = block->parent->slotOf(block);
        block = block->parent;
    }
}

// Entries came or went.
void VxParagraphTree::markChanged(Block& block)
{
    if (block.parent)
        markStale(block.parent, block.parent->slotOf(&block), StaleAll);
}

// A pass takes the stale entries' shares again, from the first stale one, and moves the running sums after each by
// the change. An entry is marked fresh only after its share is taken, so that a paragraph that marks itself again
// meanwhile stays fresh, and one that marks another gets that one taken in the same pass or the next.
void VxParagraphTree::refreshText(Block& block)
{
    int64_t* sums[Height];
    for (int text = 0; text < Height; ++text)
        sums[text] = block.sums(text);
    while (block.staleText) {
        const int last = std::bit_width(block.staleText) - 1;
        int64_t change[Height]{};
        for (int slot = std::countr_zero(block.staleText); slot <= last; ++slot) {
            for (int text = 0; text < Height; ++text)
                sums[text][slot] += change[text];
            if (!(block.staleText & bitAt(slot)))
                continue;
            int64_t shares[Height];
            if (block.isLeaf) {
                const VxParagraph& paragraph = *block.paragraphAt(slot);
                shares[Paragraphs] = 1;
                shares[Units] = int64_t(paragraph.getLength()) + 1;
                shares[Characters] = int64_t(paragraph.countCharacters()) + 1;
            } else {
                Block& child = *block.entries()[slot].block;
                refreshText(child);
                for (int text = 0; text < Height; ++text)
                    shares[text] = child.total(Measure(text));
            }
            for (int text = 0; text < Height; ++text) {
                const int64_t difference = shares[text] - block.own(Measure(text), slot);
                sums[text][slot] += difference;
                change[text] += difference;
            }
            block.staleText &= ~bitAt(slot);
        }
        for (int text = 0; text < Height; ++text) {
            for (int slot = last + 1; slot < block.count; ++slot)
                sums[text][slot] += change[text];
        }
    }
}

void VxParagraphTree::refreshGeometry(Block& block)
{
    int64_t* const heights = block.sums(Height);
    int32_t* extremes[ExtremeCount];
    for (int extreme = 0; extreme < ExtremeCount; ++extreme)
        extremes[extreme] = block.extremes(extreme);
    while (block.staleGeometry) {
        const int last = std::bit_width(block.staleGeometry) - 1;
        int64_t change = 0;
        for (int slot = std::countr_zero(block.staleGeometry); slot <= last; ++slot) {
            heights[slot] += change;
            if (!(block.staleGeometry & bitAt(slot)))
                continue;
            int64_t height = 0;
            if (block.isLeaf) {
                const VxTextMetrics own = block.paragraphAt(slot)->getMetrics();
                height = own.height;
                extremes[Width][slot] = own.width;
                extremes[Ascent][slot] = own.ascent;
                extremes[Descent][slot] = own.descent;
            } else {
                Block& child = *block.entries()[slot].block;
                refreshGeometry(child);
                height = child.total(Height);
                for (int extreme = 0; extreme < ExtremeCount; ++extreme)
                    extremes[extreme][slot] = child.largest(Extreme(extreme));
            }
            const int64_t difference = height - block.own(Height, slot);
            heights[slot] += difference;
            change += difference;
            block.staleGeometry &= ~bitAt(slot);
        }
        for (int slot = last + 1; slot < block.count; ++slot)
            heights[slot] += change;
    }
}

void VxParagraphTree::refresh(Measure measure) const
{
    if (!m_root)
        return;
    if (measure == Height) {
        if (m_root->staleGeometry) {
            m_metrics.reset();
            refreshGeometry(*m_root);
        }
        return;
    }
    if (m_root->staleText) {
        m_finger = {};
        refreshText(*m_root);
    }
}

// The entries keep their sums and staleness; both blocks are stale in their parents.
void VxParagraphTree::moveEntries(Block& from, int at, int count, Block& to, int toAt)
{
    const Mask staleText = rangeOf(from.staleText, at, count);
    const Mask staleGeometry = rangeOf(from.staleGeometry, at, count);
    int64_t moved[Height + 1];
    for (int measure = 0; measure <= Height; ++measure)
        moved[measure] = from.before(Measure(measure), at + count) - from.before(Measure(measure), at);
    to.openGap(toAt, count);
    std::copy(from.entries() + at, from.entries() + at + count, to.entries() + toAt);
    for (int measure = 0; measure <= Height; ++measure) {
        // The running sums of the moved entries start again from where they go, and those after them take the moved
        // shares in.
        const int64_t shift = to.before(Measure(measure), toAt) - from.before(Measure(measure), at);
        const int64_t* source = from.sums(measure) + at;
        int64_t* target = to.sums(measure);
        std::transform(source, source + count, target + toAt, [shift](int64_t sum) { return sum + shift; });
        std::for_each(target + toAt + count, target + to.count, [&](int64_t& sum) { sum += moved[measure]; });
    }
    for (int extreme = 0; extreme < ExtremeCount; ++extreme)
        std::copy(from.extremes(extreme) + at, from.extremes(extreme) + at + count, to.extremes(extreme) + toAt);
    to.staleText |= staleText << toAt;
    to.staleGeometry |= staleGeometry << toAt;
    for (int slot = toAt; slot < toAt + count; ++slot)
        to.adopt(slot);
    from.closeGap(at, count);
    markChanged(from);
    markChanged(to);
}

std::pair<VxParagraphTree::Block*, int> VxParagraphTree::makeRoom(Block* block, int slot, bool atEnd)
{
    if (block->count < block->capacity)
        return {block, slot};
    if (block->capacity < kWidth) {
        // Only a root leaf is not large.
        Block* grown = allocate(true, block->capacity == kSmallWidth ? kMediumWidth : kWidth);
        moveEntries(*block, 0, block->count, *grown, 0);
        release(block);
        m_root = grown;
        return {grown, slot};
    }
    const bool intoNew = atEnd && slot == block->count;
    Block* right = split(block, intoNew);
    if (intoNew)
        return {right, 0};
    if (slot <= block->count)
        return {block, slot};
    return {right, slot - block->count};
}

// The new block follows the old one. Entries that keep coming at the end fill their blocks.
VxParagraphTree::Block* VxParagraphTree::split(Block* block, bool atEnd)
{
    if (!block->parent) {
        Block* root = allocate(false, kWidth);
        root->openGap(0, 1);
        root->entries()[0].block = block;
        root->adopt(0);
        markStale(root, 0, StaleAll);
        m_root = root;
        ++m_depth;
    }
    Block* right = allocate(block->isLeaf, kWidth);
    auto [parent, slot] = makeRoom(block->parent, block->parent->slotOf(block) + 1, atEnd);
    parent->openGap(slot, 1);
    parent->entries()[slot].block = right;
    parent->adopt(slot);
    markStale(parent, slot, StaleAll);
    if (!atEnd)
        moveEntries(*block, block->count / 2, block->count - block->count / 2, *right, 0);
    return right;
}

void VxParagraphTree::rebalance(Block* block)
{
    if (block == m_root) {
        if (block->count == 0) {
            clear();
        } else if (!block->isLeaf && block->count == 1) {
            m_root = block->entries()[0].block;
            m_root->parent = nullptr;
            --m_depth;
            release(block);
        }
        return;
    }
    Block* parent = block->parent;
    const int slot = parent->slotOf(block);
    if (block->count == 0) {
        parent->closeGap(slot, 1);
        release(block);
        markChanged(*parent);
        rebalance(parent);
        return;
    }
    if (block->count >= kFewest || parent->count < 2)
        return;

    const int leftSlot = slot + 1 < parent->count ? slot : slot - 1;
    Block& left = *parent->entries()[leftSlot].block;
    Block& right = *parent->entries()[leftSlot + 1].block;
    const int both = left.count + right.count;
    if (both <= kWidth) {
        moveEntries(right, 0, right.count, left, left.count);
        rebalance(&right);
    } else if (left.count < both / 2) {
        moveEntries(right, 0, both / 2 - left.count, left, left.count);
    } else {
        moveEntries(left, both / 2, left.count - both / 2, right, 0);
    }
}

VxParagraphTree::Block* VxParagraphTree::allocate(bool isLeaf, uint8_t capacity)
{
    std::unique_ptr<Block> made;
    if (capacity == kSmallWidth)
        made = std::make_unique<BlockOf<kSmallWidth>>(isLeaf);
    else if (capacity == kMediumWidth)
        made = std::make_unique<BlockOf<kMediumWidth>>(isLeaf);
    else
        made = std::make_unique<BlockOf<kWidth>>(isLeaf);
    made->poolIndex = m_blocks.size();
    m_blocks.push_back(std::move(made));
    return m_blocks.back().get();
}

void VxParagraphTree::release(Block* block)
{
    const size_t index = block->poolIndex;
    std::swap(m_blocks[index], m_blocks.back());
    m_blocks[index]->poolIndex = index;
    m_blocks.pop_back();
}
