// The volume of the sound server's default output, through the server's own client library. Every request runs the
// client's loop only until it is answered or a few seconds have passed, so a server that hangs cannot hang the
// engine; such a server counts as gone, and the next request connects afresh.

#include "platform/media/volume_library.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kLongestWait = std::chrono::seconds(3);
constexpr double kMutedBelow = 0.001;
constexpr const char* kClientName = "Norvane";
constexpr const char* kDefaultOutput = "@DEFAULT_SINK@";

struct VxOutputState {
    bool found = false;
    uint32_t index = PA_INVALID_INDEX;
    pa_cvolume volume{};
    bool muted = false;
};

void onOutput(pa_context* /* context */, const pa_sink_info* info, int last, void* data)
{
    auto& output = *static_cast<VxOutputState*>(data);
    if (last == 0 && info != nullptr) {
        output = {true, info->index, info->volume, info->mute != 0};
    }
}

void onSuccess(pa_context* /* context */, int success, void* data)
{
    *static_cast<bool*>(data) = success != 0;
}

class VxPulseVolume final : public VxVolumeLibrary {
public:
    VxPulseVolume() = default;
    VxPulseVolume(const VxPulseVolume&) = delete;
    VxPulseVolume& operator=(const VxPulseVolume&) = delete;
    ~VxPulseVolume() override
    {
        disconnect();
        if (m_loop != nullptr)
            pa_mainloop_free(m_loop);
    }

    bool getVolume(double& volume) override
    {
        VxOutputState output;
        if (!readOutput(output, Clock::now() + kLongestWait))
            return false;
        const double loudest = static_cast<double>(pa_cvolume_max(&output.volume)) / PA_VOLUME_NORM;
        volume = output.muted ? 0.0 : std::clamp(loudest, 0.0, 1.0);
        return true;
    }

    bool setVolume(double volume) override
    {
        const Clock::time_point deadline = Clock::now() + kLongestWait;
        VxOutputState output;
        if (!readOutput(output, deadline))
            return false;
        volume = std::clamp(volume, 0.0, 1.0);
        pa_cvolume_scale(&output.volume, static_cast<pa_volume_t>(std::lround(volume * PA_VOLUME_NORM)));
        bool changed = false;
        if (!await(pa_context_set_sink_volume_by_index(m_context, output.index, &output.volume, onSuccess, &changed),
                   deadline) ||
            !changed)
            return false;
        bool muted = false;
        return await(
                   pa_context_set_sink_mute_by_index(m_context, output.index, volume < kMutedBelow, onSuccess, &muted),
                   deadline) &&
               muted;
    }

private:
    bool readOutput(VxOutputState& output, Clock::time_point deadline)
    {
        return connect(deadline) &&
               await(pa_context_get_sink_info_by_name(m_context, kDefaultOutput, onOutput, &output), deadline) &&
               output.found;
    }

    bool connect(Clock::time_point deadline)
    {
        if (m_context != nullptr) {
            // Takes in a hang-up that came while nothing was asked.
            pa_mainloop_iterate(m_loop, 0, nullptr);
            if (pa_context_get_state(m_context) == PA_CONTEXT_READY)
                return true;
            disconnect();
        }
        if (m_loop == nullptr)
            m_loop = pa_mainloop_new();
        if (m_loop == nullptr)
            return false;
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), kClientName);
        // No server of our own is started: without one, the engine keeps the volume itself.
        if (m_context == nullptr || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            disconnect();
            return false;
        }
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY)
                return true;
            if (!PA_CONTEXT_IS_GOOD(state) || !iterate(deadline)) {
                disconnect();
                return false;
            }
        }
    }

    void disconnect()
    {
        if (m_context == nullptr)
            return;
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }

    // One pass of the client's loop, sleeping no later than the deadline.
    bool iterate(Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        return left > 0 && pa_mainloop_prepare(m_loop, static_cast<int>(left)) >= 0 && pa_mainloop_poll(m_loop) >= 0 &&
               pa_mainloop_dispatch(m_loop) >= 0;
    }

    // Runs the loop until the request is answered. A request that is not is cancelled, so that its callback, whose
    // data lie on the caller's stack, is never called, and the connection is dropped.
    bool await(pa_operation* operation, Clock::time_point deadline)
    {
        if (operation == nullptr) {
            disconnect();
            return false;
        }
        bool answered = true;
        while (answered && pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            answered = iterate(deadline);
        answered = answered && pa_operation_get_state(operation) == PA_OPERATION_DONE;
        if (!answered)
            pa_operation_cancel(operation);
        pa_operation_unref(operation);
        if (!answered)
            disconnect();
        return answered;
    }

    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
};

} // namespace

extern "C" [[gnu::visibility("default")]] VxVolumeLibrary* VxVolumeModuleCreate()
{
    static VxPulseVolume library;
    return &library;
}
