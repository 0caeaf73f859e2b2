// MD5 (RFC 1321) and SHA-1 (RFC 3174). They need no cipher library, so they work when that is missing.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct VxMD5Algorithm {
    using State = std::array<uint32_t, 4>;
    static constexpr State kInitialState{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    static constexpr bool kIsBigEndian = false;
    static void compress(State& state, const uint8_t* block);
};

struct VxSHA1Algorithm {
    using State = std::array<uint32_t, 5>;
    static constexpr State kInitialState{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    static constexpr bool kIsBigEndian = true;
    static void compress(State& state, const uint8_t* block);
};

template<typename Algorithm>
class VxDigestContext {
public:
    using Digest = std::array<uint8_t, sizeof(typename Algorithm::State)>;

    void update(const void* bytes, size_t count);
    // Of everything fed so far. Feeding may go on afterwards.
    Digest digest() const;

private:
    static constexpr size_t kBlockSize = 64;

    typename Algorithm::State m_state = Algorithm::kInitialState;
    uint64_t m_byteCount = 0;
    std::array<uint8_t, kBlockSize> m_partialBlock{};
};

using VxMD5Context = VxDigestContext<VxMD5Algorithm>;
using VxSHA1Context = VxDigestContext<VxSHA1Algorithm>;
