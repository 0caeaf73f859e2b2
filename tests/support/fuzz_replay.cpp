// Stands in for libFuzzer in the ordinary test run: feeds a fuzz target each file of its corpus, whole and cut short.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size);

namespace {

constexpr size_t kTruncationsPerFile = 64;

void replay(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> whole(std::istreambuf_iterator<char>(file), {});
    const size_t step = std::max<size_t>(1, whole.size() / kTruncationsPerFile);
    for (size_t size = 0; size < whole.size(); size += step) {
        // A copy of exactly this size lets the sanitizers see a read past the end.
        const std::vector<uint8_t> start(whole.begin(), whole.begin() + size);
        LLVMFuzzerTestOneInput(start.data(), start.size());
    }
    LLVMFuzzerTestOneInput(whole.data(), whole.size());
}

} // namespace

int main(int argc, char** argv)
{
    size_t count = 0;
    for (int index = 1; index < argc; ++index) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[index])) {
            std::printf("%s\n", entry.path().c_str());
            std::fflush(stdout);
            replay(entry.path());
            ++count;
        }
    }
    return count > 0 ? 0 : 1;
}
