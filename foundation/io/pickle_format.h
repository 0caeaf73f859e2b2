// What the pickle reader and writer agree on.

#pragma once

#include <cstdint>

// The byte before a value or a type. A type is also a value, under its own tag.
enum class VxPickleTag : uint8_t {
    Null = 0,
    True = 1,
    False = 2,
    IntegerZero = 3,
    IntegerOne = 4,
    IntegerMinusOne = 5,
    PositiveInteger = 6,
    NegativeInteger = 7,
    RealZero = 8,
    RealOne = 9,
    RealMinusOne = 10,
    Real = 11,
    Name = 12,
    String = 13,
    Data = 14,
    Array = 15,
    ProperList = 16,
    AliasType = 17,
    NamedType = 18,
    OptionalType = 19,
    AnyType = 20,
    NullType = 21,
    BooleanType = 22,
    NumberType = 23,
    NameType = 24,
    StringType = 25,
    DataType = 26,
    ArrayType = 27,
    ProperListType = 28,
    RecordType = 29, // Record and error types are written as the bare tag, and read back as no type.
    HandlerType = 30,
    ErrorType = 31,
};

constexpr uint8_t kVxVarintMoreBytes = 0x80;
constexpr unsigned kVxVarintBitsPerByte = 7;

// Counts one level of nested values or types, for as long as it lives.
class VxPickleNesting {
public:
    explicit VxPickleNesting(uint32_t& depth) : m_depth(++depth) {}
    ~VxPickleNesting() { --m_depth; }

    bool isTooDeep() const { return m_depth > kMaximumDepth; }

private:
    static constexpr uint32_t kMaximumDepth = 512;

    uint32_t& m_depth;
};
