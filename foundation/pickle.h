// Pickles: records written to a stream field by field, and read back. Compiled modules are stored this way.
//
// A record names its fields in stream order, and each field's C++ type decides its encoding:
//
//     struct Export {
//         VxOwnedName name;
//         uint32_t index = 0;
//         using PickleLayout = VxPickleLayout<&Export::name, &Export::index>;
//     };
//
//     uint8_t                          the byte
//     uint32_t                         a varint: seven bits a byte, lowest first
//     an enumeration                   a varint, which must be below its last enumerator, Count
//     VxOwnedString, VxOwnedName       a varint byte count, then UTF-8
//     VxOwnedValue, VxOwnedTypeInfo    a tag byte and its payload
//     a record                         its fields
//     std::vector                      a varint count, then the elements
//     std::variant of records          the case's kPickleTag as a varint, then its fields

#pragma once

#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

#include "foundation/stream.h"

template<auto... Fields>
struct VxPickleLayout {
    template<typename Record, typename Visitor>
    static bool forEachField([[maybe_unused]] Record& record, [[maybe_unused]] Visitor visit)
    {
        return (visit(record.*Fields) && ...);
    }
};

template<typename Record>
concept VxPickleRecord = requires
{
    typename Record::PickleLayout;
};

class VxPickleReader {
public:
    explicit VxPickleReader(VxStreamRef stream) : m_stream(stream) {}

    [[nodiscard]] bool read(uint8_t& byte) { return VxStreamReadUInt8(m_stream, byte); }
    [[nodiscard]] bool read(uint32_t& number);
    [[nodiscard]] bool read(VxOwnedString& string);
    [[nodiscard]] bool read(VxOwnedName& name);
    [[nodiscard]] bool read(VxOwnedValue& value);
    [[nodiscard]] bool read(VxOwnedTypeInfo& type);
    [[nodiscard]] bool read(std::vector<uint8_t>& bytes);

    template<typename Enumeration>
    requires std::is_enum_v<Enumeration>
    [[nodiscard]] bool read(Enumeration& choice)
    {
        uint32_t number;
        if (!read(number) || number >= static_cast<uint32_t>(Enumeration::Count))
            return false;
        choice = static_cast<Enumeration>(number);
        return true;
    }

    template<VxPickleRecord Record>
    [[nodiscard]] bool read(Record& record)
    {
        return Record::PickleLayout::forEachField(record, [this](auto& field) { return this->read(field); });
    }

    template<typename Element>
    [[nodiscard]] bool read(std::vector<Element>& elements)
    {
        static_assert(!std::is_empty_v<Element>, "only the end of the stream limits the count");
        uint32_t count;
        if (!read(count))
            return false;
        elements.clear();
        while (elements.size() < count) {
            if (!read(elements.emplace_back()))
                return false;
        }
        return true;
    }

    template<VxPickleRecord... Cases>
    [[nodiscard]] bool read(std::variant<Cases...>& variant)
    {
        uint32_t tag;
        return read(tag) &&
               ((tag == static_cast<uint32_t>(Cases::kPickleTag) && read(variant.template emplace<Cases>())) || ...);
    }

private:
    bool readValuePayload(uint8_t tag, VxOwnedValue& value);
    bool readArray(VxOwnedValue& value);
    bool readProperList(VxOwnedValue& value);
    bool readTypePayload(uint8_t tag, VxOwnedTypeInfo& type);
    bool readNestedType(VxOwnedTypeInfo& type);
    bool readHandlerType(VxOwnedTypeInfo& type);

    VxStreamRef m_stream;
    uint32_t m_depth = 0;
};

class VxPickleWriter {
public:
    explicit VxPickleWriter(VxStreamRef stream) : m_stream(stream) {}

    [[nodiscard]] bool write(uint8_t byte) { return VxStreamWriteUInt8(m_stream, byte); }
    [[nodiscard]] bool write(uint32_t number);
    [[nodiscard]] bool write(const VxOwnedString& string) { return writeString(string); }
    [[nodiscard]] bool write(const VxOwnedName& name) { return writeName(name); }
    [[nodiscard]] bool write(const VxOwnedValue& value) { return writeValue(value); }
    [[nodiscard]] bool write(const VxOwnedTypeInfo& type) { return writeType(type); }
    [[nodiscard]] bool write(const std::vector<uint8_t>& bytes) { return writeBlock(bytes.data(), bytes.size()); }

    template<typename Enumeration>
    requires std::is_enum_v<Enumeration>
    [[nodiscard]] bool write(Enumeration choice) { return write(static_cast<uint32_t>(choice)); }

    template<VxPickleRecord Record>
    [[nodiscard]] bool write(const Record& record)
    {
        return Record::PickleLayout::forEachField(record, [this](const auto& field) { return this->write(field); });
    }

    template<typename Element>
    [[nodiscard]] bool write(const std::vector<Element>& elements)
    {
        if (!write(static_cast<uint32_t>(elements.size())))
            return false;
        for (const Element& element : elements) {
            if (!write(element))
                return false;
        }
        return true;
    }

    template<VxPickleRecord... Cases>
    [[nodiscard]] bool write(const std::variant<Cases...>& variant)
    {
        return std::visit(
            [this](const auto& record) { return write(static_cast<uint32_t>(record.kPickleTag)) && write(record); },
            variant);
    }

private:
    bool writeBlock(const void* bytes, size_t count);
    bool writeString(VxStringRef string);
    bool writeName(VxNameRef name);
    bool writeValue(VxValueRef value);
    bool writeValuePayload(VxValueRef value);
    bool writeNumber(VxNumberRef number);
    bool writeArray(VxArrayRef array);
    bool writeProperList(VxProperListRef list);
    bool writeType(VxTypeInfoRef type);
    bool writeHandlerType(VxTypeInfoRef type);

    VxStreamRef m_stream;
    uint32_t m_depth = 0;
};

// Releases everything that the record holds.
template<VxPickleRecord Record>
void VxPickleRelease(Record& record)
{
    record = Record();
}

// A failure leaves the record empty and an error pending.
template<VxPickleRecord Record>
[[nodiscard]] bool VxPickleRead(VxStreamRef stream, Record& record)
{
    if (VxPickleReader(stream).read(record))
        return true;
    VxPickleRelease(record);
    return VxStreamFailRead();
}

// What was written before a failure stays on the stream.
template<VxPickleRecord Record>
[[nodiscard]] bool VxPickleWrite(VxStreamRef stream, const Record& record)
{
    return VxPickleWriter(stream).write(record);
}
