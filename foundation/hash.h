// The hash primitives from which the value kinds build their hashes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t VxHashUInteger(uint32_t value)
{
    constexpr uint32_t kGoldenRatio = 0x9E3779B1;
    return value * kGoldenRatio;
}

// A number and its negation hash alike, and like the double of the same value.
constexpr uint32_t VxHashInteger(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    return VxHashUInteger(value < 0 ? 0 - bits : bits);
}

constexpr uint32_t VxHashUSize(size_t value)
{
    return VxHashUInteger(static_cast<uint32_t>(value ^ (value >> 32)));
}

constexpr uint32_t VxHashSize(ptrdiff_t value)
{
    const auto bits = static_cast<size_t>(value);
    return VxHashUSize(value < 0 ? 0 - bits : bits);
}

inline uint32_t VxHashPointer(const void* pointer)
{
    return VxHashUSize(reinterpret_cast<uintptr_t>(pointer));
}

uint32_t VxHashDouble(double value);

// The ELF hash.
uint32_t VxHashBytes(const void* bytes, size_t length);

// Continues an ELF hash over whole groups of four bytes; a shorter remainder is ignored.
uint32_t VxHashBytesStream(uint32_t hash, const void* bytes, size_t length);

inline uint32_t VxHashCombine(uint32_t hash, uint32_t word)
{
    return VxHashBytesStream(hash, &word, sizeof word);
}
