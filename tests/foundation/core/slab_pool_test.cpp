#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "foundation/core/slab_pool.h"
#include "tests/support/sample_values.h"

namespace {

// Fills each block with its own byte and checks that no other block has written over it.
struct Blocks {
    explicit Blocks(size_t size) : pool(size), size(size) {}

    void make(size_t count)
    {
        for (size_t made = 0; made < count; ++made) {
            void* const block = pool.allocate();
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % VxSlabPool::kAlignment, 0u);
            const auto fill = static_cast<unsigned char>(++madeCount % 251);
            std::memset(block, fill, size);
            live.push_back(block);
            fills.push_back(fill);
        }
    }

    void check() const
    {
        for (size_t place = 0; place < live.size(); ++place) {
            const auto* const bytes = static_cast<const unsigned char*>(live[place]);
            ASSERT_TRUE(std::all_of(bytes, bytes + size, [&](unsigned char byte) { return byte == fills[place]; }))
                << place;
        }
    }

    VxSlabPool pool;
    size_t size;
    std::vector<void*> live;
    std::vector<unsigned char> fills;
    size_t madeCount = 0;

    void keepOnly(const std::vector<size_t>& places)
    {
        std::vector<void*> keptBlocks;
        std::vector<unsigned char> keptFills;
        for (const size_t place : places) {
            keptBlocks.push_back(live[place]);
            keptFills.push_back(fills[place]);
        }
        live = keptBlocks;
        fills = keptFills;
    }
    void releaseAll()
    {
        for (void* const block : live)
            pool.release(block);
        live.clear();
        fills.clear();
    }
};

} // namespace

// Enough blocks for several slabs, released in and out of order, so that full slabs take blocks back, empty ones go,
// and a slab that was given back is made again.
TEST(SlabPool, GivesBlocksThatNeverOverlapThroughReleasesAndReuse)
{
    for (const size_t size : {24, 400, 5000}) {
        Blocks blocks(size);
        const size_t count = (size_t{6} << 20) / size;
        blocks.make(count);
        blocks.check();
        EXPECT_EQ(std::set<void*>(blocks.live.begin(), blocks.live.end()).size(), count);

        // Every other block, then the newest half: whole slabs empty out.
        std::vector<size_t> kept;
        for (size_t place = 0; place < blocks.live.size(); ++place) {
            if (place % 2 == 0 && place < count / 2)
                kept.push_back(place);
            else
                blocks.pool.release(blocks.live[place]);
        }
        blocks.keepOnly(kept);
        blocks.make(count / 2);
        blocks.check();

        blocks.releaseAll();
        blocks.make(count);
        blocks.check();
        blocks.releaseAll();
    }
}
