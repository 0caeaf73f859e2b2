// How the reader makes code points of bytes.

#include "engine/exec/files/stream_reader.h"
#include "foundation/unicode/native_charset.h"
#include "foundation/unicode/surrogates.h"
#include "foundation/unicode/utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodepoint = 0x10FFFF;

// As a whole text's UTF-32 is decoded: a surrogate stays, as it would in UTF-16.
char32_t validated(char32_t codepoint)
{
    return codepoint > kLastCodepoint ? kReplacement : codepoint;
}

} // namespace

VxStringEncoding VxFilesTextEncodingToStringEncoding(VxFileEncoding encoding)
{
    switch (encoding) {
    case VxFileEncoding::Utf8: return VxStringEncoding::Utf8;
    case VxFileEncoding::Utf16: return VxStringEncoding::Utf16;
    case VxFileEncoding::Utf16LittleEndian: return VxStringEncoding::Utf16LittleEndian;
    case VxFileEncoding::Utf16BigEndian: return VxStringEncoding::Utf16BigEndian;
    case VxFileEncoding::Utf32: return VxStringEncoding::Utf32;
    case VxFileEncoding::Utf32LittleEndian: return VxStringEncoding::Utf32LittleEndian;
    case VxFileEncoding::Utf32BigEndian: return VxStringEncoding::Utf32BigEndian;
    default: return VxStringEncoding::Native;
    }
}

std::optional<uint8_t> VxStreamReader::nextByte(bool mayWait)
{
    const VxBytes bytes = mayWait ? m_input.await() : m_input.arrived();
    if (bytes.empty())
        return std::nullopt;
    m_input.take(1);
    m_codepointBytes += static_cast<char>(bytes[0]);
    return bytes[0];
}

void VxStreamReader::putBackBytes(size_t count)
{
    m_input.putBack(VxBytesOf(m_codepointBytes).last(count));
    m_codepointBytes.resize(m_codepointBytes.size() - count);
}

// What the end of the stream leaves of a UTF-16 unit is its low part; of a UTF-32 one, nothing, as in a whole text.
std::optional<char32_t> VxStreamReader::nextUnit(size_t size, bool mayWait)
{
    char32_t little = 0, big = 0;
    for (size_t index = 0; index < size; ++index) {
        const std::optional<uint8_t> byte = nextByte(mayWait);
        if (!byte && index > 0 && status() == VxReadStatus::EndOfFile && size == sizeof(char32_t))
            m_codepointBytes.clear();
        if (!byte)
            return index > 0 && status() == VxReadStatus::EndOfFile && size == sizeof(char16_t) ? std::optional(little)
                                                                                                : std::nullopt;
        little |= char32_t{*byte} << index * 8;
        big = big << 8 | *byte;
    }
    return m_encoding == VxFileEncoding::Utf16BigEndian || m_encoding == VxFileEncoding::Utf32BigEndian ? big : little;
}

// Decodes as a whole text's bytes are decoded, so that every way of reading gives the same text: a byte that begins no
// sequence, and the lead of one that is broken or cut off by the end of the stream, are dropped, and what follows the
// lead is decoded afresh. Overlong forms and encoded surrogates are taken as they are.
std::optional<char32_t> VxStreamReader::decodeUtf8(bool mayWait)
{
    for (;;) {
        m_codepointBytes.clear();
        const std::optional<uint8_t> lead = nextByte(mayWait);
        if (!lead)
            return std::nullopt;
        const unsigned length = VxUnicodeUTF8SequenceLength(*lead);
        if (length == 0)
            continue;
        while (m_codepointBytes.size() < length) {
            const std::optional<uint8_t> byte = nextByte(mayWait);
            if (!byte && status() != VxReadStatus::EndOfFile)
                return std::nullopt;
            if (!byte) { // What the end cut off decodes to nothing.
                m_codepointBytes.clear();
                return std::nullopt;
            }
            if (!VxUnicodeIsUTF8Continuation(*byte))
                break;
        }
        char32_t codepoint;
        const auto* bytes = reinterpret_cast<const uint8_t*>(m_codepointBytes.data());
        if (VxUnicodeDecodeUTF8Sequence(bytes, m_codepointBytes.size(), codepoint) == length)
            return codepoint;
        putBackBytes(m_codepointBytes.size() - 1);
    }
}

std::optional<char32_t> VxStreamReader::decodeUtf16(bool mayWait)
{
    const std::optional<char32_t> lead = nextUnit(sizeof(char16_t), mayWait);
    if (!lead || !VxUnicodeIsLeadSurrogate(*lead))
        return lead;
    const std::optional<char32_t> trail = nextUnit(sizeof(char16_t), mayWait);
    if (!trail)
        return status() == VxReadStatus::EndOfFile ? lead : std::nullopt;
    if (VxUnicodeIsTrailSurrogate(*trail))
        return VxUnicodeSurrogatesToCodepoint(static_cast<char16_t>(*lead), static_cast<char16_t>(*trail));
    putBackBytes(m_codepointBytes.size() - sizeof(char16_t));
    return lead;
}

bool VxStreamReader::nextCodepoint(char32_t& codepoint, bool mayWait)
{
    using enum VxFileEncoding;
    m_codepointBytes.clear();
    std::optional<char32_t> decoded;
    if (isSingleByte()) {
        if (const std::optional<uint8_t> byte = nextByte(mayWait))
            decoded = VxUnicodeCharMapFromNative(*byte);
    } else if (m_encoding == Utf8) {
        decoded = decodeUtf8(mayWait);
    } else if (m_encoding == Utf16 || m_encoding == Utf16LittleEndian || m_encoding == Utf16BigEndian) {
        decoded = decodeUtf16(mayWait);
    } else if (const std::optional<char32_t> unit = nextUnit(sizeof(char32_t), mayWait)) {
        decoded = validated(*unit);
    }

    if (!decoded)
        putBackCodepoint();
    codepoint = decoded.value_or(0);
    return decoded.has_value();
}
