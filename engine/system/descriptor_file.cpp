#include "engine/system/descriptor_file.h"

#include "engine/system/process_table.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr size_t kBufferSize = 16 * 1024;
// A stream that is read on and on is read ahead in steps that double up to this size: each step is a call into the
// system whatever its size, and a file that is only glanced at keeps the small buffer. A pipe of our own whose writer
// keeps it full fills a step as a file does; a borrowed one, such as standard input, may be shared with other
// programs, which get what it is not read ahead.
constexpr size_t kLongestReadAhead = 128 * 1024;
constexpr int kNoWait = 0;
constexpr int kWaitForever = -1;

// The kind of file, or 0 when it cannot be told.
mode_t kindOf(int descriptor)
{
    struct stat status {};
    return descriptor >= 0 && fstat(descriptor, &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Only a pipe or a socket that the handle owns: the flags of a borrowed one are shared with whoever else holds it,
// and a terminal or a device may answer a read with nothing at all where it has nothing yet.
bool isOwnNonBlocking(int descriptor, mode_t kind, VxDescriptorOptions options)
{
    if (options.borrowed || !(S_ISFIFO(kind) || S_ISSOCK(kind)))
        return false;
    const int flags = fcntl(descriptor, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0;
}

bool isReady(int descriptor, short event, int timeout)
{
    pollfd request{descriptor, event, 0};
    return poll(&request, 1, timeout) > 0;
}

int whenceOf(VxSeekOrigin origin)
{
    if (origin == VxSeekOrigin::Current)
        return SEEK_CUR;
    return origin == VxSeekOrigin::Start ? SEEK_SET : SEEK_END;
}

} // namespace

VxDescriptorFileHandle::VxDescriptorFileHandle(int descriptor, VxFileMode mode, VxDescriptorOptions options)
    : m_descriptor(descriptor), m_mode(mode), m_options(options)
{
    const mode_t kind = options.isRegularFile ? S_IFREG : kindOf(descriptor);
    m_isRegularFile = S_ISREG(kind);
    m_isOwnNonBlocking = isOwnNonBlocking(descriptor, kind, options);
}

VxDescriptorFileHandle::~VxDescriptorFileHandle()
{
    VxDescriptorFileHandle::close();
}

bool VxDescriptorFileHandle::close()
{
    if (m_descriptor < 0)
        return !m_lostOutput;
    // What was read ahead is given back only where someone else goes on reading the descriptor.
    if (m_options.borrowed)
        sync();
    else
        flush();
    const int descriptor = std::exchange(m_descriptor, -1);
    if (!m_options.borrowed && ::close(descriptor) != 0 && errno != EINTR)
        m_lostOutput = true;
    return !m_lostOutput;
}

VxDescriptorFileHandle::Arrival VxDescriptorFileHandle::receive(uint8_t* destination, size_t capacity, size_t& count)
{
    count = 0;
    if (m_options.neverWaitToRead && !isReady(m_descriptor, POLLIN, kNoWait))
        return Arrival::NothingYet;
    const ssize_t received = TEMP_FAILURE_RETRY(::read(m_descriptor, destination, capacity));
    if (received < 0)
        return errno == EAGAIN ? Arrival::NothingYet : Arrival::Failure;
    count = static_cast<size_t>(received);
    return count == 0 ? Arrival::End : Arrival::Bytes;
}

VxDescriptorFileHandle::Arrival VxDescriptorFileHandle::fillInput()
{
    // The last step came back full: the stream goes on.
    const bool wasFull = m_inputEnd == m_input.size() && m_inputEnd > 0;
    const size_t size = m_input.size() < kBufferSize ? kBufferSize
                        : wasFull && (m_isRegularFile || !m_options.borrowed)
                            ? std::min(m_input.size() * 2, kLongestReadAhead)
                            : m_input.size();
    m_input.resize(size);
    m_inputStart = 0;
    return receive(m_input.data(), m_input.size(), m_inputEnd);
}

size_t VxDescriptorFileHandle::takeInput(uint8_t* destination, size_t length)
{
    const size_t count = std::min(length, getBufferedCount());
    std::copy_n(m_input.data() + m_inputStart, count, destination);
    m_inputStart += count;
    return count;
}

// Steps back over what was read ahead. A stream without positions keeps it for the next read.
void VxDescriptorFileHandle::returnInput()
{
    const auto ahead = static_cast<off_t>(getBufferedCount());
    if (ahead != 0 && lseek(m_descriptor, -ahead, SEEK_CUR) >= 0)
        m_inputStart = m_inputEnd = 0;
}

bool VxDescriptorFileHandle::read(void* buffer, size_t length, size_t& count)
{
    auto* destination = static_cast<uint8_t*>(buffer);
    m_eof = false;
    count = 0;
    if (!flush())
        return false;

    count = takeInput(destination, length);
    while (count < length) {
        size_t received = 0;
        Arrival arrival;
        if (length - count >= kBufferSize) {
            arrival = receive(destination + count, length - count, received);
        } else {
            arrival = fillInput();
            received = takeInput(destination + count, length - count);
        }
        count += received;
        if (arrival != Arrival::Bytes) {
            m_eof = arrival == Arrival::End;
            return arrival != Arrival::Failure;
        }
    }
    return true;
}

bool VxDescriptorFileHandle::peek(std::span<const uint8_t>& bytes)
{
    if (peekReadAhead(bytes))
        return true;
    if (m_descriptor < 0 || !flush())
        return false;
    const bool canFill =
        getBufferedCount() == 0 && (m_isRegularFile || m_isOwnNonBlocking || isReady(m_descriptor, POLLIN, kNoWait));
    const Arrival arrival = canFill ? fillInput() : Arrival::NothingYet;
    m_eof = arrival == Arrival::End;
    bytes = std::span(m_input).subspan(m_inputStart, getBufferedCount());
    return arrival != Arrival::Failure;
}

bool VxDescriptorFileHandle::send(const uint8_t* data, size_t length)
{
    while (length > 0) {
        const ssize_t sent = TEMP_FAILURE_RETRY(::write(m_descriptor, data, length));
        if (sent >= 0) {
            data += sent;
            length -= static_cast<size_t>(sent);
        } else if (errno == EAGAIN) {
            // A reader that takes nothing, such as a child that does not read its input, must not keep the engine
            // from quitting.
            pollfd writable{m_descriptor, POLLOUT, 0};
            if (!VxSystemPollWithWakeUps({&writable, 1}, kWaitForever)) {
                m_lostOutput = true;
                return false;
            }
        } else {
            m_lostOutput = true;
            return false;
        }
    }
    return true;
}

bool VxDescriptorFileHandle::write(const void* data, size_t length)
{
    if (m_mode == VxFileMode::Read) {
        errno = EBADF;
        return false;
    }
    returnInput();

    const auto* bytes = static_cast<const uint8_t*>(data);
    if (m_options.unbufferedWrites || length >= kBufferSize)
        return flush() && send(bytes, length);
    m_output.insert(m_output.end(), bytes, bytes + length);
    return m_output.size() < kBufferSize || flush();
}

bool VxDescriptorFileHandle::flush()
{
    if (m_output.empty())
        return true;
    const bool sent = send(m_output.data(), m_output.size());
    m_output.clear();
    return sent;
}

bool VxDescriptorFileHandle::sync()
{
    returnInput();
    return flush();
}

// Sizes and positions say nothing of pipes or of the files in /proc, so this tries to read.
bool VxDescriptorFileHandle::isAtEnd()
{
    if (m_mode == VxFileMode::Write || m_mode == VxFileMode::Append)
        return VxFileHandle::isAtEnd();
    if (getBufferedCount() > 0 || !flush() || !isReady(m_descriptor, POLLIN, kNoWait))
        return false;
    const Arrival arrival = fillInput();
    return arrival == Arrival::End || arrival == Arrival::Failure;
}

bool VxDescriptorFileHandle::seek(int64_t offset, VxSeekOrigin origin)
{
    return sync() && lseek(m_descriptor, offset, whenceOf(origin)) >= 0;
}

int64_t VxDescriptorFileHandle::tell()
{
    const off_t position = lseek(m_descriptor, 0, SEEK_CUR);
    if (position < 0)
        return -1;
    return position + static_cast<int64_t>(m_output.size()) - static_cast<int64_t>(getBufferedCount());
}

int64_t VxDescriptorFileHandle::getSize()
{
    struct stat status;
    return flush() && fstat(m_descriptor, &status) == 0 ? status.st_size : 0;
}

bool VxDescriptorFileHandle::truncate()
{
    return sync() && ftruncate(m_descriptor, tell()) == 0;
}

bool VxDescriptorFileHandle::putBack(uint8_t byte)
{
    if (!flush())
        return false;
    if (m_inputStart > 0) {
        m_input[--m_inputStart] = byte;
    } else {
        m_input.insert(m_input.begin(), byte);
        ++m_inputEnd;
    }
    return true;
}
