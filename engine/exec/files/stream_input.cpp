#include "engine/exec/files/stream_reader.h"

#include "engine/core/engine_state.h"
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
    // Each child is asked only where one may have ended since they were last asked.
    if (Vxsystem->mayHaveEndedProcesses())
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
