#include "engine/exec/files/stream_reader.h"

#include "engine/core/engine_state.h"
#include "engine/exec/files/byte_search.h"
#include "engine/media/sound_playback.h"
#include "engine/system/process_table.h"
#include "engine/system/system.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstring>
#include <ranges>

namespace {

constexpr double kRetryAfterEnd = 0.25;

} // namespace

void VxStreamInput::settle()
{
    m_file.skipPeeked(m_taken);
    m_earlierBytes += m_taken;
    m_taken = 0;
    m_window = {};
}

void VxStreamInput::putBack(VxBytes bytes)
{
    if (bytes.size() <= m_taken) {
        m_taken -= bytes.size();
        return;
    }
    settle();
    for (const uint8_t byte : std::views::reverse(bytes))
        std::ignore = m_file.putBack(byte);
}

std::string_view VxStreamPeekArrivedPiece(VxFileHandle& file, VxFileEncoding encoding, VxUnitWord unit)
{
    const bool isBinary = encoding == VxFileEncoding::Binary;
    VxBytes window;
    if ((!isBinary && encoding != VxFileEncoding::Native) || (unit != VxUnitWord::Line && unit != VxUnitWord::Item) ||
        Vxinterrupt || !file.peek(window) || window.empty())
        return {};
    // A carriage return stops the scan early, which only tells that this piece is not for here.
    const uint8_t delimiter = unit == VxUnitWord::Line ? '\n' : ',';
    const size_t found = VxFindEitherByte(window, delimiter, isBinary ? delimiter : '\r');
    if (found == window.size() || window[found] != delimiter || found >= kVxStringMaxLength)
        return {};
    return VxTextOf(window.first(found + 1));
}

VxOwnedValue VxStreamTakeArrivedPiece(VxFileHandle& file, VxFileEncoding encoding, VxUnitWord unit)
{
    const std::string_view bytes = VxStreamPeekArrivedPiece(file, encoding, unit);
    if (bytes.empty())
        return nullptr;
    VxOwnedValue piece;
    VxOwnedData data;
    if (encoding != VxFileEncoding::Binary)
        piece = VxStringFromNative(bytes);
    else if (VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()))
        piece = std::move(data);
    if (piece)
        file.skipPeeked(bytes.size());
    return piece;
}

VxBytes VxStreamInput::refill(bool mayWait)
{
    settle();
    if (m_earlierBytes > kVxStringMaxLength)
        status = VxReadStatus::Error;

    while (status == VxReadStatus::Normal) {
        // Asked first, so that nothing printed just before the end is missed.
        const bool processHasEnded = m_process != nullptr && m_process->id == 0;
        const bool isSound = !Vxinterrupt && m_file.peek(m_window);
        if (!m_window.empty() || !mayWait)
            break;
        if (!isSound)
            status = VxReadStatus::Error;
        else if (m_process != nullptr ? processHasEnded : m_file.isEof() && !m_isDevice)
            status = VxReadStatus::EndOfFile;
        else
            status = sleep(m_file.isEof() ? -1 : m_file.getDescriptor());
    }
    return m_window;
}

VxReadStatus VxStreamInput::sleep(int descriptor)
{
    Vxsystem->checkProcesses();
    if (m_process != nullptr && m_process->id == 0)
        return VxReadStatus::Normal;
    if (!(m_secondsLeft > 0))
        return VxReadStatus::TimedOut;

    // Nothing tells when a stream that has ended has more: it is asked again after a while.
    VxSoundCheckPlaybackFinished();
    const double start = VxSystemGetCurrentTime();
    if (!VxSystemWaitForInput(descriptor, descriptor < 0 ? std::min(m_secondsLeft, kRetryAfterEnd) : m_secondsLeft))
        return VxReadStatus::Aborted;
    m_secondsLeft -= VxSystemGetCurrentTime() - start;
    return VxReadStatus::Normal;
}
