#include "engine/system/digests.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little);

constexpr size_t kWordsInBlock = 16;

// The whole part of 2^32 times |sin(step + 1)|.
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

constexpr int kMD5Rotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
constexpr uint32_t kSHA1Constants[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

uint32_t choose(uint32_t selector, uint32_t whenSet, uint32_t whenClear)
{
    return whenClear ^ (selector & (whenSet ^ whenClear));
}

uint32_t majority(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & y) | (z & (x | y));
}

} // namespace

void VxMD5Algorithm::compress(State& state, const uint8_t* block)
{
    uint32_t words[kWordsInBlock];
    std::memcpy(words, block, sizeof words);

    auto [a, b, c, d] = state;
#pragma GCC unroll 64
    for (size_t step = 0; step < 64; ++step) {
        const size_t round = step / kWordsInBlock;
        const uint32_t mixes[] = {choose(b, c, d), choose(d, b, c), b ^ c ^ d, c ^ (b | ~d)};
        const size_t wordIndices[] = {step, 5 * step + 1, 3 * step + 5, 7 * step};
        const uint32_t sum = a + kSines[step] + words[wordIndices[round] % kWordsInBlock] + mixes[round];
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kMD5Rotations[round][step % 4]);
    }
    state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

void VxSHA1Algorithm::compress(State& state, const uint8_t* block)
{
    uint32_t words[kWordsInBlock];
    std::memcpy(words, block, sizeof words);
    const auto word = [&](size_t step) -> uint32_t& { return words[step % kWordsInBlock]; };

    auto [a, b, c, d, e] = state;
#pragma GCC unroll 80
    for (size_t step = 0; step < 80; ++step) {
        word(step) = step < kWordsInBlock
                         ? __builtin_bswap32(word(step))
                         : std::rotl(word(step - 3) ^ word(step - 8) ^ word(step - 14) ^ word(step), 1);
        const size_t round = step / 20;
        const uint32_t mixes[] = {choose(b, c, d), b ^ c ^ d, majority(b, c, d), b ^ c ^ d};
        const uint32_t sum = std::rotl(a, 5) + mixes[round] + e + kSHA1Constants[round] + word(step);
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = sum;
    }
    state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d, state[4] + e};
}

template<typename Algorithm>
void VxDigestContext<Algorithm>::update(const void* bytes, size_t count)
{
    for (auto* next = static_cast<const uint8_t*>(bytes); count > 0;) {
        const size_t held = m_byteCount % kBlockSize;
        const size_t taken = std::min(count, kBlockSize - held);
        if (taken == kBlockSize) {
            Algorithm::compress(m_state, next);
        } else {
            std::memcpy(&m_partialBlock[held], next, taken);
            if (held + taken == kBlockSize)
                Algorithm::compress(m_state, m_partialBlock.data());
        }
        m_byteCount += taken;
        next += taken;
        count -= taken;
    }
}

template<typename Algorithm>
auto VxDigestContext<Algorithm>::digest() const -> Digest
{
    static constexpr uint8_t kPadding[kBlockSize] = {0x80};
    const uint64_t bitCount = Algorithm::kIsBigEndian ? __builtin_bswap64(m_byteCount * 8) : m_byteCount * 8;

    VxDigestContext ending = *this;
    ending.update(kPadding, kBlockSize - (m_byteCount + sizeof bitCount) % kBlockSize);
    ending.update(&bitCount, sizeof bitCount);
    if (Algorithm::kIsBigEndian) {
        for (uint32_t& word : ending.m_state)
            word = __builtin_bswap32(word);
    }
    return std::bit_cast<Digest>(ending.m_state);
}

template class VxDigestContext<VxMD5Algorithm>;
template class VxDigestContext<VxSHA1Algorithm>;
