/*
 * Cuts one value out of a byte stream: a number of units, everything up to a sentinel, or whatever
 * has arrived. Single-byte streams are mostly handled as raw bytes, the others code point by code
 * point into UTF-16. A code point looked at beyond the value is put back, so the next read starts
 * right after this one. A final carriage return needs state in two places: m_returnLookedPast
 * serves one read, while lineFeedMayFollow stays on the file handle for the next. So
 * passLineFeedAfterReturn() must run before a read and withLineFeedAfterReturn() after it.
 */
#include "engine/exec/files/stream_reader.h"

#include "engine/exec/files/binary_numbers.h"
#include "engine/exec/files/byte_search.h"
#include "foundation/byte_block.h"
#include "foundation/data.h"
#include "foundation/string.h"
#include "foundation/unicode/properties.h"
#include "foundation/unicode/surrogates.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Nothing below it changes under normalisation, or joins the character before it.
constexpr char32_t kFirstCombiningMark = 0x300;

// Above U+FFFF this adds two units, so text sizes count UTF-16 units: U+1F600 becomes D83D DE00.
void append(std::u16string& text, char32_t codepoint)
{
    if (codepoint <= UINT16_MAX) {
        text += static_cast<char16_t>(codepoint);
    } else {
        char16_t pair[2];
        VxUnicodeCodepointToSurrogates(codepoint, pair);
        text.append(pair, 2);
    }
}

// Native text, and text that fails to normalise, comes back as it is.
VxOwnedString composed(VxStringRef text)
{
    VxOwnedString normal;
    return !VxStringIsNative(text) && VxStringNormalizedCopyNFC(text, normal.out()) ? normal : VxRetained(text);
}

void appendComposed(std::u16string& text, char32_t codepoint)
{
    if (codepoint < kFirstCombiningMark)
        return append(text, codepoint);
    std::u16string single;
    append(single, codepoint);
    text += VxStringConvertToUnicode(composed(VxStringFromUTF16(single)));
}

// The cluster must not be empty, since its last unit is read. It may end in half of a surrogate
// pair, which is above the limit and so takes the slower path.
bool continuesCluster(std::u16string_view cluster, char32_t codepoint)
{
    if (cluster.back() < kFirstCombiningMark && codepoint < kFirstCombiningMark)
        return cluster.back() == '\r' && codepoint == '\n';
    std::u16string longer(cluster);
    append(longer, codepoint);
    // No boundary at the old end means that the new code point belongs to the same character.
    return !VxStringIsGraphemeClusterBoundary(VxStringFromUTF16(longer), static_cast<uint32_t>(cluster.size()));
}

} // namespace

VxOwnedValue VxStreamReader::valueOf(std::string_view bytes) const
{
    VxOwnedData data;
    if (m_encoding != VxFileEncoding::Binary)
        return VxStringFromNative(bytes);
    return VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()) ? data : nullptr;
}

// The same value, taking over the block where the bytes are many.
VxOwnedValue VxStreamReader::valueOf(VxByteBlock& bytes) const
{
    VxOwnedData data;
    VxOwnedString text;
    if (m_encoding == VxFileEncoding::Binary)
        return bytes.takeData(data) ? data : nullptr;
    if (!bytes.takeNativeText(text))
        return VxRetained(kVxEmptyString);
    return text;
}

// Sets the status along with the null, so that a caller can give up in a single return.
VxOwnedValue VxStreamReader::fail()
{
    m_input.status = VxReadStatus::Error;
    return nullptr;
}

VxOwnedValue VxStreamReader::readUnits(uint32_t count, VxUnitWord unit)
{
    using enum VxUnitWord;
    switch (unit) {
    // Both delimiters are native characters, which a single-byte stream holds as they are.
    case Item: return isSingleByte() ? readBytesUntil(",", count) : readUntil(kVxCommaString, count);
    case Line: return isSingleByte() ? readBytesUntil("\n", count) : readUntil(kVxLineEndString, count);
    case Word: return readWords(count);
    case Character: return isSingleByte() ? readByteValue(count) : readCharacters(count);
    case Codepoint: return isSingleByte() ? readByteValue(count) : readCodepoints(count);
    case Byte:
    case Codeunit: return isSingleByte() ? readByteValue(count) : fail();
    case Element:
    case Key:
    case Int1:
    case Int2:
    case Int4:
    case Int8:
    case Real4:
    case Real8:
    case UInt1:
    case UInt2:
    case UInt4:
    case UInt8:
    case Paragraph:
    case Sentence:
    case TrueWord:
    case Token: break;
    }

    // Every number takes a digit and a comma at least.
    const size_t size = VxBinaryNumberSize(unit);
    // Size 0 marks a unit that is not a number. The limit on the count refuses a list that could
    // not fit in a string before anything is read.
    if (size == 0 || !isSingleByte() || count > kVxStringMaxLength / 2)
        return fail();
    VxByteBlock bytes;
    // Widened first, so that the product cannot wrap where size_t has 32 bits. At the end of the
    // stream the block may hold fewer bytes than asked for, which is no failure.
    if (!readBytes(uint64_t{count} * size, bytes))
        return fail();
    return VxStringFromNative(VxBinaryNumbersFormat(VxBytesOf(bytes.view()), unit, count));
}

VxOwnedValue VxStreamReader::readToSentinel(VxStringRef sentinel, uint32_t occurrences)
{
    // The searches below read the first and last character of the sentinel, so an empty one must
    // not reach them.
    if (VxStringIsEmpty(sentinel))
        return readArrived();
    const VxOwnedString normal = composed(sentinel);
    // A native stream whose sentinel has no native spelling is decoded and compared as UTF-16
    // instead.
    if (m_encoding == VxFileEncoding::Binary || (isSingleByte() && VxStringCanBeNative(normal)))
        return readBytesUntil(VxStringConvertToNative(normal), occurrences);
    return readTextUntil(VxStringConvertToUnicode(normal), occurrences);
}

VxOwnedValue VxStreamReader::withLineFeedAfterReturn(VxOwnedValue value)
{
    // Cleared before any return, so that the flag cannot reach a later read.
    const bool wasLookedPast = std::exchange(m_returnLookedPast, false);
    if (m_encoding == VxFileEncoding::Binary || !value || VxValueGetTypeCode(value) != VxValueTypeCode::String)
        return value;
    const auto text = static_cast<VxStringRef>(value.get());
    const uint32_t length = VxStringGetLength(text);
    if (length == 0 || VxStringGetCharAtIndex(text, length - 1) != '\r')
        return value;
    if (wasLookedPast || !acceptLineFeed()) {
        // Set even when another character follows: the next read then puts that character back and
        // loses nothing.
        m_input.file().lineFeedMayFollow = true;
        return value;
    }
    VxOwnedString longer;
    if (!VxStringMutableCopy(text, longer.out()) || !VxStringAppendChar(longer, '\n') || !VxStringMakeImmutable(longer))
        return fail();
    return longer;
}

void VxStreamReader::passLineFeedAfterReturn(bool mayWait)
{
    VxFileHandle& file = m_input.file();
    char32_t codepoint;
    // When no code point is there yet, lineFeedMayFollow stays set, and a later read tries again.
    if (!file.lineFeedMayFollow || m_encoding == VxFileEncoding::Binary || !nextCodepoint(codepoint, mayWait))
        return;
    file.lineFeedMayFollow = false;
    if (codepoint != '\n')
        putBackCodepoint();
}

bool VxStreamReader::readBytes(uint64_t count, VxByteBlock& bytes)
{
    for (VxBytes more; bytes.size() < count && !(more = m_input.await()).empty(); m_input.take(more.size())) {
        // With 10 bytes wanted, 8 held and 5 arrived, this keeps 2. The loop then takes just those
        // 2, and 3 stay in the stream.
        more = more.first(std::min<uint64_t>(more.size(), count - bytes.size()));
        if (!bytes.append(VxTextOf(more)))
            return false;
    }
    return true;
}

// Bytes that have arrived in one buffer become the value from where they lie.
VxOwnedValue VxStreamReader::readByteValue(uint64_t count)
{
    // Asking the stream for nothing could still put the read to sleep.
    if (count == 0)
        return valueOf(std::string_view());
    if (const VxBytes arrived = m_input.await(); arrived.size() >= count) {
        VxOwnedValue value = valueOf(VxTextOf(arrived.first(count)));
        m_input.take(count);
        return value;
    }
    VxByteBlock bytes;
    return readBytes(count, bytes) ? valueOf(bytes) : fail();
}

VxOwnedValue VxStreamReader::readArrived()
{
    std::string bytes;
    std::u16string text;
    if (isSingleByte()) {
        for (VxBytes more; !(more = m_input.arrived()).empty(); m_input.take(more.size()))
            bytes += VxTextOf(more);
    } else {
        for (char32_t codepoint; nextCodepoint(codepoint, false);)
            append(text, codepoint);
    }
    // The status was left alone while the bytes were gathered, so this read ends as "eof" even
    // when it delivers something. A status that is no longer Normal is kept.
    if (status() == VxReadStatus::Normal)
        m_input.status = VxReadStatus::EndOfFile;
    return isSingleByte() ? valueOf(bytes) : VxOwnedValue(VxStringFromUTF16(text));
}

// A word takes with it the white space before it and the one character that ends it.
VxOwnedValue VxStreamReader::readWords(uint32_t count)
{
    const bool isBinary = m_encoding == VxFileEncoding::Binary;
    std::string bytes;
    std::u16string text;
    bool isInWord = false;
    for (char32_t codepoint; count > 0 && nextCodepoint(codepoint);) {
        if (isBinary)
            bytes += m_codepointBytes;
        else
            append(text, codepoint);
        // In a binary stream no byte above the space counts as white space.
        const bool isSpace = VxUnicodeIsWhitespace(codepoint) && (!isBinary || codepoint <= ' ');
        // Counts only white space that follows a word. For one word of "  ab cd", the two leading
        // spaces are passed, the one after "ab" brings the count to 0, and "cd" stays.
        count -= isInWord && isSpace;
        isInWord = !isSpace;
    }
    return isBinary ? valueOf(bytes) : VxOwnedValue(VxStringFromUTF16(text));
}

VxOwnedValue VxStreamReader::readCodepoints(uint32_t count)
{
    std::u16string text;
    for (char32_t codepoint; count > 0 && nextCodepoint(codepoint); --count)
        append(text, codepoint);
    return VxStringFromUTF16(text);
}

// Only the next code point can tell that a character is whole. The last character does not wait for one.
VxOwnedValue VxStreamReader::readCharacters(uint32_t count)
{
    if (count == 0)
        return VxRetained(kVxEmptyString);
    std::u16string text;
    size_t clusterStart = 0;
    // The count reaches 0 when the last character begins, and from then on only code points
    // already there are looked at. For one character of "e", U+0301, "x", the mark joins the "e"
    // and the "x" is put back.
    for (char32_t codepoint; nextCodepoint(codepoint, count > 0); append(text, codepoint)) {
        if (!text.empty() && continuesCluster(std::u16string_view(text).substr(clusterStart), codepoint))
            continue;
        if (count == 0) {
            putBackCodepoint();
            break;
        }
        --count;
        // Set before the loop appends the code point, so it is the index of the new character's
        // first unit.
        clusterStart = text.size();
    }
    return VxStringFromUTF16(text);
}

// False both when nothing has arrived and when something else follows; the latter goes back.
bool VxStreamReader::acceptLineFeed()
{
    char32_t codepoint;
    if (!nextCodepoint(codepoint, false))
        return false;
    if (codepoint != '\n')
        putBackCodepoint();
    return codepoint == '\n';
}

// In text, a carriage return stands for any sentinel that begins with a line feed.
VxOwnedValue VxStreamReader::readBytesUntil(std::string_view sentinel, uint32_t occurrences)
{
    const bool returnCounts = m_encoding != VxFileEncoding::Binary && sentinel.front() == '\n';
    VxByteBlock bytes;
    for (VxBytes more; occurrences > 0 && !(more = m_input.await()).empty();) {
        // Stops at each last byte of the sentinel, or at a carriage return that counts. Without
        // either, the whole window becomes the piece.
        const size_t found =
            VxFindEitherByte(more, uint8_t(sentinel.back()), returnCounts ? '\r' : uint8_t(sentinel.back()));
        const std::string_view piece = VxTextOf(more).substr(0, found + 1);
        m_input.take(piece.size());
        if (bytes.empty() && occurrences == 1 && piece.ends_with(sentinel))
            return valueOf(piece);

        // The piece points into the stream's window, so it is copied before acceptLineFeed() reads
        // on.
        if (!bytes.append(piece))
            return fail();
        const bool isReturn = returnCounts && bytes.back() == '\r';
        const bool endsLine = isReturn && sentinel.size() == 1;
        m_returnLookedPast = endsLine && !acceptLineFeed();
        // Sought by "\n", "ab\r\n" becomes "ab\n" here. If the line feed has not arrived, "ab\r"
        // stays as it is.
        if (endsLine && !m_returnLookedPast)
            bytes.back() = '\n';
        // Tests the end of all that was gathered, since a sentinel may be split between windows.
        // Matches may overlap: "aaa" holds "aa" twice.
        occurrences -= isReturn || bytes.view().ends_with(sentinel);
    }
    return valueOf(bytes);
}

VxOwnedValue VxStreamReader::readTextUntil(std::u16string_view sentinel, uint32_t occurrences)
{
    // No other character is normalised into these.
    const bool isDelimiter = sentinel == u"\n" || sentinel == u",";
    // The value is delivered from text, as it was decoded. The composed copy serves only for
    // comparing with the composed sentinel, and a lone delimiter does without it.
    std::u16string text, normal;
    for (char32_t codepoint; occurrences > 0 && nextCodepoint(codepoint);) {
        const bool endsLine = codepoint == '\r' && sentinel == u"\n";
        m_returnLookedPast = endsLine && !acceptLineFeed();
        if (endsLine && !m_returnLookedPast)
            codepoint = '\n';
        append(text, codepoint);
        if (!isDelimiter)
            appendComposed(normal, codepoint);
        occurrences -= (codepoint == '\r' && sentinel.front() == '\n') ||
                       (isDelimiter ? codepoint == sentinel.front() : normal.ends_with(sentinel));
    }
    return VxStringFromUTF16(text);
}
