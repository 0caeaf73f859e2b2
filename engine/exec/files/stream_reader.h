// One "read" from a file, a driver, a process or standard input.
//
// It takes from the stream exactly the bytes of what it delivers. When none have arrived it sleeps on the stream until
// some do, the stream ends or its time is up.

#pragma once

#include "engine/core/keyword_ids.h"
#include "engine/system/file_io.h"
#include "foundation/bytes.h"
#include "foundation/string.h"

#include <optional>
#include <string>

class VxByteBlock;
struct VxProcess;

enum class VxReadStatus : uint8_t { Normal = 0, Error = 2, EndOfFile = 3, TimedOut = 4, Aborted };

// The bytes of a stream as they arrive.
class VxStreamInput {
public:
    // The output of a process ends when the process does. A device has no end: it is read again until its time is up.
    VxStreamInput(VxFileHandle& file, const VxProcess* process, double seconds, bool isDevice = false)
        : m_file(file), m_process(process), m_secondsLeft(seconds), m_isDevice(isDevice)
    {}
    VxStreamInput(const VxStreamInput&) = delete;
    ~VxStreamInput() { settle(); }

    // Some of the next bytes. Empty when the status says that the read is over.
    VxBytes await() { return m_taken < m_window.size() ? m_window.subspan(m_taken) : refill(true); }
    // Only what is there already. Leaves the status alone.
    VxBytes arrived() { return m_taken < m_window.size() ? m_window.subspan(m_taken) : refill(false); }
    void take(size_t count) { m_taken += count; }
    void putBack(VxBytes bytes);
    VxFileHandle& file() { return m_file; }

    VxReadStatus status = VxReadStatus::Normal;

private:
    void settle();
    VxBytes refill(bool mayWait);
    VxReadStatus sleep(int descriptor);

    VxFileHandle& m_file;
    const VxProcess* m_process;
    double m_secondsLeft;
    bool m_isDevice;
    VxBytes m_window;
    size_t m_taken = 0;
    size_t m_earlierBytes = 0;
};

class VxStreamReader {
public:
    VxStreamReader(VxFileHandle& file, VxFileEncoding encoding, const VxProcess* process, double seconds,
                   bool isDevice = false)
        : m_input(file, process, seconds, isDevice), m_encoding(encoding)
    {}

    // Each gives data for bytes of a binary stream, and otherwise text with its line endings as they came; or null.
    // Text that ends in a carriage return takes the line feed after it where that has arrived, so that the two make
    // one line end, as they do when a whole text is read at once.
    // Where the line feed had not arrived yet, the next read passes over it.
    VxOwnedValue readFor(uint32_t count, VxUnitWord unit)
    {
        passLineFeedAfterReturn(true);
        return withLineFeedAfterReturn(readUnits(count, unit));
    }
    // The sentinel is part of the value. An empty one asks for whatever has arrived.
    VxOwnedValue readUntil(VxStringRef sentinel, uint32_t occurrences = 1)
    {
        passLineFeedAfterReturn(!VxStringIsEmpty(sentinel));
        return withLineFeedAfterReturn(readToSentinel(sentinel, occurrences));
    }

    VxReadStatus status() const { return m_input.status; }

private:
    bool isSingleByte() const { return m_encoding == VxFileEncoding::Native || m_encoding == VxFileEncoding::Binary; }
    VxOwnedValue valueOf(std::string_view bytes) const;
    VxOwnedValue valueOf(VxByteBlock& bytes) const;
    VxOwnedValue fail();
    VxOwnedValue readUnits(uint32_t count, VxUnitWord unit);
    VxOwnedValue readToSentinel(VxStringRef sentinel, uint32_t occurrences);
    VxOwnedValue withLineFeedAfterReturn(VxOwnedValue value);
    void passLineFeedAfterReturn(bool mayWait);

    // So many bytes, fewer at the end of the stream. False when memory runs out.
    [[nodiscard]] bool readBytes(uint64_t count, VxByteBlock& bytes);
    VxOwnedValue readByteValue(uint64_t count);
    VxOwnedValue readArrived();
    VxOwnedValue readWords(uint32_t count);
    VxOwnedValue readCharacters(uint32_t count);
    VxOwnedValue readCodepoints(uint32_t count);
    VxOwnedValue readBytesUntil(std::string_view sentinel, uint32_t occurrences);
    VxOwnedValue readTextUntil(std::u16string_view sentinel, uint32_t occurrences);

    // Without waiting, a code point of which only a part has arrived stays in the stream.
    bool nextCodepoint(char32_t& codepoint, bool mayWait = true);
    void putBackCodepoint() { m_input.putBack(VxBytesOf(m_codepointBytes)); }
    std::optional<uint8_t> nextByte(bool mayWait);
    std::optional<char32_t> nextUnit(size_t size, bool mayWait);
    std::optional<char32_t> decodeUtf8(bool mayWait);
    std::optional<char32_t> decodeUtf16(bool mayWait);
    void putBackBytes(size_t count);
    bool acceptLineFeed();

    VxStreamInput m_input;
    const VxFileEncoding m_encoding;
    std::string m_codepointBytes; // Of the code point read last.
    // The carriage return that ended the last piece read was looked past already, and no line feed had arrived after
    // it: looking again at once would only ask the stream once more.
    bool m_returnLookedPast = false;
};

// Native for the encodings that are not Unicode.
VxStringEncoding VxFilesTextEncodingToStringEncoding(VxFileEncoding encoding);
