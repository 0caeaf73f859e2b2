// A platform player over GStreamer's playbin. Decoded frames come out of an app sink and are painted by the engine,
// so the player has no view of its own; sound goes to the default output, or to a clocked sink when there is none.
//
// Times cross in the movie's own units. GStreamer counts in nanoseconds, so the player takes the units from the
// movie header of an MP4 or QuickTime file, from the sample rate of plain sound, and otherwise counts 600 a second.
//
// GStreamer reports on threads of its own. Bus messages and frames are handed to the main thread through the host,
// at most one hand-over of each kind at a time; a ticker does the same for the time and marker pass while playing.

#pragma once

#include "platform/media/media_library.h"

#include <gst/gst.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class VxGstPlayer final : public VxPlatformPlayer {
public:
    explicit VxGstPlayer(const VxMediaHost& host);

    bool isPlaying() override;
    void start(double rate) override;
    void stop() override;
    void step(int32_t amount) override;
    bool lockBitmap(VxPlatformPlayerFrame& frame) override;
    void unlockBitmap(const VxPlatformPlayerFrame& frame) override;
    void setProperty(VxPlatformPlayerProperty id, VxPlatformPropertyType type, const void* value) override;
    void getProperty(VxPlatformPlayerProperty id, VxPlatformPropertyType type, void* value) override;
    void countTracks(uint32_t& count) override;
    bool findTrackWithId(uint32_t id, uint32_t& index) override;
    void setTrackProperty(uint32_t index, VxPlatformPlayerTrackProperty id, VxPlatformPropertyType type,
                          const void* value) override;
    void getTrackProperty(uint32_t index, VxPlatformPlayerTrackProperty id, VxPlatformPropertyType type,
                          void* value) override;
    void realize() override {}
    void unrealize() override {}

private:
    enum class TrackKind : uint8_t { Video, Audio, Text };
    struct Track {
        TrackKind kind;
        int32_t index; // Among the tracks of its kind.
        uint32_t id;
        uint32_t duration;
    };

    ~VxGstPlayer() override;

    // Loading
    void load(const std::string& source, bool isUrl);
    void unload();
    [[nodiscard]] bool makePipeline();
    void chooseAudioSink();
    void readMovie(const std::string& path);
    uint32_t findAudioRate();
    void findTracks(const std::vector<uint32_t>& headerIds, const std::vector<uint32_t>& headerDurations);

    // Time
    uint32_t toUnits(gint64 nanoseconds) const;
    gint64 toNanoseconds(uint32_t units) const;
    uint32_t getCurrentTime();
    uint32_t getDuration() const { return m_duration; }
    bool hasSelection() const { return m_selectionFinish > m_selectionStart; }
    // Waits until the pipeline has settled after a change of state or a seek. False on an error, or after a minute.
    bool waitUntilSettled();
    bool seekTo(uint32_t units, bool settle = true);
    // The rate and the end of the segment that playing covers.
    void applySegment(double rate);

    // What GStreamer reports. Bus messages are taken from the bus as they are posted, so none can be posted after
    // the drain that should have handled it.
    void takeMessage(GstMessage* message);
    GstMessage* nextMessage();
    void drainBus();
    void handleMessage(GstMessage* message, bool& settled, bool& failed);
    void handleEndOfMovie();
    static GstFlowReturn takeSample(GstElement* sink, void* player, bool preroll);
    static void watchElement(GstElement* pipeline, GstElement* element, void* player);
    static GstPadProbeReturn mendSegment(GstPad* pad, GstPadProbeInfo* info, void* player);
    void updateFrame();
    void timePass();
    void startTicker();
    void stopTicker();

    template<typename Function>
    void runOnMainThread(std::atomic<bool>& pending, Function function);

    const VxMediaHost& m_host;
    const std::shared_ptr<VxGstPlayer*> m_self; // Outlived by scheduled hand-overs, which find null once it is gone.
    GstElement* m_pipeline = nullptr;
    GstElement* m_videoSink = nullptr;
    GstBus* m_bus = nullptr;

    std::mutex m_busLock;
    std::condition_variable m_busSignal;
    std::deque<GstMessage*> m_messages; // Each holds a reference.
    bool m_busPending = false;          // A drain is on its way to the main thread.
    std::atomic<bool> m_passPending = false;
    std::atomic<gint64> m_seekStop = -1; // The end of the segment that the last seek asked for, -1 for none.
    std::atomic<bool> m_framePending = false;
    std::mutex m_sampleLock;
    GstSample* m_sample = nullptr; // The newest, not yet taken.

    std::vector<uint32_t> m_pixels;
    uint32_t m_frameWidth = 0, m_frameHeight = 0;

    uint32_t m_timeScale = 600;
    uint32_t m_duration = 0;
    uint32_t m_frameUnits = 0; // Of one video frame.
    VxRectangle m_naturalBounds{};
    uint32_t m_mediaTypes = 0;
    std::vector<Track> m_tracks;
    uint32_t m_selectionStart = 0, m_selectionFinish = 0;
    uint32_t m_loadedTime = 0;
    uint32_t m_lastKnownTime = 0;
    std::vector<uint32_t> m_markers; // In ascending order.
    uint32_t m_lastMarker = UINT32_MAX;
    VxRectangle m_rect{};
    double m_scaleFactor = 1;
    double m_rate = 0;        // What playing runs at; 0 while paused.
    double m_segmentRate = 1; // What the pipeline was last told.
    uint16_t m_volume = 100;
    bool m_hasAudioSink = false;
    bool m_soundOutput = false; // Whether the audio sink plays to a server or device.
    bool m_isUrl = false;
    bool m_visible = true;
    bool m_offscreen = false;
    bool m_playSelection = false;
    bool m_loop = false;
    bool m_mirrored = false;
    bool m_showSelection = false;
    bool m_finished = false;
    bool m_loadFailed = false;
    bool m_synchronizing = false;
    bool m_inPass = false;

    std::jthread m_ticker;
};
