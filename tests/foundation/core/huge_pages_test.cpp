#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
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
        void* block;
        ASSERT_TRUE(test.zeroed ? VxMemoryNew(test.size, block) : VxMemoryAllocate(test.size, block));
        const std::unique_ptr<void, VxMemoryDeleter> owned(block);
        EXPECT_EQ(advisedHuge(static_cast<char*>(block) + test.size / 2), test.advised)
            << test.size << (test.zeroed ? " zeroed" : "");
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
    std::vector<char> small;
    small.reserve(256 << 10);
    EXPECT_FALSE(advisedHuge(small.data() + small.capacity() / 2));
#endif
}

} // namespace
