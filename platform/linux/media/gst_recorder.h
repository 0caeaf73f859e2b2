// The sound recorder over GStreamer. An input's samples, as 16-bit linear PCM at the configured rate and channel
// count, go into a temporary file while recording; stopping writes that recording into the requested file as AIFF,
// WAVE or Sun mu-law (written here), or as a QuickTime movie (through GStreamer's muxer and the chosen encoder).
//
// The input is the one that the configuration names, else the default input. For runs without a sound card, the
// environment variable NORVANE_RECORD_SOURCE may give a GStreamer description of the source to record instead.

#pragma once

#include "platform/media/media_library.h"

#include <gst/gst.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

class VxGstRecorder final : public VxPlatformSoundRecorder {
public:
    VxGstRecorder(const VxMediaHost& host, double sampleRate, uint32_t sampleSize, uint32_t channelCount);

    void beginDialog() override;
    VxPlatformDialogResult endDialog() override { return m_dialogResult; }
    bool startRecording(const std::string& file) override;
    void stopRecording() override;
    void pauseRecording() override;
    void resumeRecording() override;
    double getLoudness() override;
    bool listInputs(ListCallback callback, void* context) override;
    bool listCompressors(ListCallback callback, void* context) override;

private:
    ~VxGstRecorder() override;

    // The source, the conversion to the capture format, and the sink that takes the samples.
    [[nodiscard]] bool makePipeline(int32_t& error);
    void dropPipeline();
    GstElement* makeSource() const;
    static GstFlowReturn takeSamples(GstElement* sink, void* recorder);
    // Writes the recording into the target; 0, or the error that stopped it.
    int32_t exportRecording();

    const VxMediaHost& m_host;
    const std::shared_ptr<VxGstRecorder*> m_self; // Outlived by scheduled hand-overs, which find null once it is gone.
    VxPlatformDialogResult m_dialogResult = VxPlatformDialogResult::Running;
    GstElement* m_pipeline = nullptr;
    GstBus* m_bus = nullptr;
    std::string m_temporaryPath;
    FILE* m_temporary = nullptr; // Written by the streaming thread while the pipeline runs.
    uint32_t m_captureRate = 0;
    uint32_t m_captureChannels = 1;
    std::atomic<bool> m_writeFailed = false;
    std::atomic<double> m_loudness = 0;       // 0 to 100, of the first channel.
    std::atomic<int32_t> m_pipelineError = 0; // The code of the first error that the pipeline posted.
};
