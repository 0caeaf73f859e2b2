#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/memory.h"

namespace {

// Whether the system's map of this process marks the mapping that holds the address as advised to use huge pages.
bool advisedHuge(const void* address)
{
    const auto place = reinterpret_cast<uintptr_t>(address);
    std::ifstream map("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(map, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "VmFlags:") {
            if (inside)
                return (line + " ").find(" hg ") != std::string::npos;
        } else if (!first.ends_with(':')) {
            // A mapping's own line begins with its range of addresses, in hexadecimal: "7f12a0000000-7f12a0800000".
            const size_t dash = first.find('-');
            const uintptr_t start = std::stoull(first.substr(0, dash), nullptr, 16);
            const uintptr_t end = std::stoull(first.substr(dash + 1), nullptr, 16);
            inside = start <= place && place < end;
        }
    }
    return false;
}

// A small block may come from a part of the heap that a large block, freed by then, had advised, and the system's map
// shows that for any block there, which would hide a small block that is advised itself. Plain blocks of the size are
// taken, and held, until one lies outside such a part; that one is freed at once, so that the next block of the size
// will lie where it lay. Where no such place is found in a few tries, the place of the last tells what to expect.
class PlainBlock {
public:
    explicit PlainBlock(size_t size)
    {
        constexpr int kTries = 64;
        for (int tries = 0; tries < kTries; ++tries) {
            void* const block = std::malloc(size);
            if (block == nullptr)
                return;
            at = block;
            advised = advisedHuge(static_cast<char*>(block) + size / 2);
            if (!advised) {
                std::free(block);
                return;
            }
            m_held.emplace_back(block);
        }
        m_held.pop_back(); // The last place is freed for the block judged, as an unadvised one would be.
    }

    const void* at = nullptr;
    bool advised = false;

private:
    struct Free {
        void operator()(void* block) const { std::free(block); }
    };
    std::vector<std::unique_ptr<void, Free>> m_held;
};

// A new block of several megabytes is filled in huge pages, a small one is not: a huge page for a small block would map
// more than the block is.
TEST(HugePages, NewBlocksOfSeveralMegabytesAreAdvisedAndSmallOnesAreNot)
{
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "the system has no huge pages";
    struct Case {
        size_t size;
        bool zeroed;
        bool advised;
    };
    for (const Case test : {Case{8 << 20, false, true}, Case{8 << 20, true, true}, Case{256 << 10, false, false}}) {
        const std::optional<PlainBlock> plain = test.advised ? std::nullopt : std::optional<PlainBlock>(test.size);
        void* block;
        ASSERT_TRUE(test.zeroed ? VxMemoryNew(test.size, block) : VxMemoryAllocate(test.size, block));
        const std::unique_ptr<void, VxMemoryDeleter> owned(block);
        const bool advised = advisedHuge(static_cast<char*>(block) + test.size / 2);
        if (test.advised)
            EXPECT_TRUE(advised) << test.size << (test.zeroed ? " zeroed" : "");
        else
            EXPECT_EQ(advised, block == plain->at && plain->advised) << test.size;
    }
}

// The standard containers' large blocks are treated as the foundation's own, except where a sanitizer brings its own
// allocation.
TEST(HugePages, LargeBlocksOfTheStandardContainersAreAdvised)
{
#if defined(NORVANE_SANITIZE) || defined(NORVANE_THREAD_SANITIZE)
    GTEST_SKIP() << "the sanitizer allocates";
#else
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "the system has no huge pages";
    std::vector<char> large;
    large.reserve(8 << 20);
    EXPECT_TRUE(advisedHuge(large.data() + large.capacity() / 2));
    const PlainBlock plain(256 << 10);
    std::vector<char> small;
    small.reserve(256 << 10);
    EXPECT_EQ(advisedHuge(small.data() + small.capacity() / 2), small.data() == plain.at && plain.advised);
#endif
}

} // namespace
