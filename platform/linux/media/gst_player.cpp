/*
 * Plays movies and sound through a GStreamer playbin whose pictures go to an appsink, and tells
 * the host of frames, markers, time and the end. A load brings the pipeline to paused and reads
 * the duration, tracks and picture size; without a duration, seeks and starts do nothing.
 * GStreamer calls in on its own threads, so messages queue under m_busLock and the latest sample
 * waits under m_sampleLock until a function scheduled through the host picks them up. While
 * playing, a ticker thread schedules timePass in the same way. Callers count time in units of
 * m_timeScale to the second, the pipeline in nanoseconds.
 */
#include "platform/linux/media/gst_player.h"

#include "platform/media/movie_header.h"

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/video/video.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// A sound server of the session, or a playback device of the kernel.
bool hasSoundOutput()
{
    // A server named in the environment is taken at its word; the sockets and devices below are
    // looked for just when there is none.
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server)
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(std::string(runtime) + socket))
                return true;
    }
    // With the error code, a missing directory gives an empty loop instead of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        // The kernel's names end in p for playback and c for capture: pcmC0D0p counts, pcmC0D0c
        // does not.
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcm") && name.ends_with("p"))
            return true;
    }
    return false;
}

constexpr uint32_t kUnitsWithoutHeader = 600;
constexpr double kLongestWait = 60; // Seconds: a load or seek that takes longer has failed.
constexpr auto kTick = std::chrono::milliseconds(30);
constexpr VxRectangle kBoundsWithoutMovie{0, 0, 306, 244};

// By kind of track: playbin's switch, the property that chooses among the tracks, and the name of the kind.
constexpr guint kPlayFlags[] = {1 << 0, 1 << 1, 1 << 2};
// These lists and kPlayFlags are indexed by TrackKind, so the order in the enumeration and in all
// three has to stay the same.
constexpr const char* kCurrentTrack[] = {"current-video", "current-audio", "current-text"};
constexpr const char* kHandlers[] = {"vide", "soun", "text"};

// The type that comes with a property is not checked, so the value must point to exactly the type
// that the case for its id names. The same holds for deliver.
template<typename Type>
const Type& valueAs(const void* value)
{
    return *static_cast<const Type*>(value);
}

template<typename Type>
void deliver(void* out, Type value)
{
    *static_cast<Type*>(out) = value;
}

// Empty for a URL of another scheme, which makes readMovie go without the movie's header.
std::string pathOfFileUrl(const std::string& url)
{
    if (g_ascii_strncasecmp(url.c_str(), "file:", 5) != 0)
        return {};
    gchar* path = g_filename_from_uri(url.c_str(), nullptr, nullptr);
    std::string result = path ? path : "";
    g_free(path);
    return result;
}

} // namespace

// Scheduled functions hold m_self weakly. It dies with the player, so one that runs later finds
// nothing to lock and does nothing.
VxGstPlayer::VxGstPlayer(const VxMediaHost& host) : m_host(host), m_self(std::make_shared<VxGstPlayer*>(this)) {}

VxGstPlayer::~VxGstPlayer()
{
    // The order matters. The ticker thread uses this object, so it ends first. Without the handler
    // no more messages come in, and in the null state the streaming threads have stopped, so the
    // sample and the queue can then be released without their locks.
    stopTicker();
    if (m_pipeline) {
        gst_bus_set_sync_handler(m_bus, nullptr, nullptr, nullptr);
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_bus);
        gst_object_unref(m_pipeline);
    }
    if (m_sample)
        gst_sample_unref(m_sample);
    for (GstMessage* message : m_messages)
        gst_message_unref(message);
}

template<typename Function>
void VxGstPlayer::runOnMainThread(std::atomic<bool>& pending, Function function)
{
    // At most one call waits for each flag, however often this is asked. The function has to clear
    // the flag itself, as updateFrame and timePass do, or nothing is scheduled for it again.
    if (pending.exchange(true))
        return;
    m_host.schedule([weak = std::weak_ptr(m_self), function] {
        if (const std::shared_ptr<VxGstPlayer*> self = weak.lock())
            function(**self);
    });
}

// Loading

bool VxGstPlayer::makePipeline()
{
    m_pipeline = gst_element_factory_make("playbin", nullptr);
    m_videoSink = gst_element_factory_make("appsink", nullptr);
    if (!m_pipeline || !m_videoSink) {
        if (m_pipeline)
            gst_object_unref(std::exchange(m_pipeline, nullptr));
        if (m_videoSink)
            gst_object_unref(std::exchange(m_videoSink, nullptr));
        return false;
    }
    // Four bytes to a pixel, in the order that lets updateFrame read each pixel as one 32-bit
    // word.
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    g_object_set(m_videoSink, "caps", caps, "sync", TRUE, "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = [](GstAppSink* sink, gpointer player) {
        return takeSample(GST_ELEMENT(sink), player, true);
    };
    callbacks.new_sample = [](GstAppSink* sink, gpointer player) {
        return takeSample(GST_ELEMENT(sink), player, false);
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(m_videoSink), &callbacks, this, nullptr);
    g_object_set(m_pipeline, "video-sink", m_videoSink, nullptr);
    g_signal_connect(m_pipeline, "element-setup", G_CALLBACK(watchElement), this);
    m_bus = gst_element_get_bus(m_pipeline);
    // Runs on whichever thread posts the message. Dropping it keeps the bus itself empty;
    // takeMessage has queued it, and the reference is given up once it has been handled.
    gst_bus_set_sync_handler(
        m_bus,
        [](GstBus*, GstMessage* message, gpointer player) {
            static_cast<VxGstPlayer*>(player)->takeMessage(message);
            return GST_BUS_DROP;
        },
        this, nullptr);
    return true;
}

// Without a sound server or device, sound goes to a clocked sink that drops it, so that timing holds and the sound
// libraries do not complain about devices that are not there. The sink comes with a volume of its own, as the output
// may have none: for such a sink playbin makes one at every play, and keeps a little of each. The choice is made
// again at each load, since a server may have come or gone.
void VxGstPlayer::chooseAudioSink()
{
    const bool soundOutput = hasSoundOutput();
    // The sink stays as long as the answer is the same, which spares making a new one at each
    // load.
    if (m_hasAudioSink && soundOutput == m_soundOutput)
        return;
    GstElement* sink = gst_parse_bin_from_description(
        soundOutput ? "volume ! autoaudiosink" : "volume ! fakesink sync=true", TRUE, nullptr);
    // Should the sink not be made, the pipeline keeps the one it has, and the next load tries
    // again.
    if (sink == nullptr)
        return;
    g_object_set(m_pipeline, "audio-sink", sink, nullptr);
    m_hasAudioSink = true;
    m_soundOutput = soundOutput;
}

void VxGstPlayer::unload()
{
    stopTicker();
    if (m_pipeline) {
        // Stopping the pipeline first means that no new messages follow the drain. An ASYNC_DONE
        // left over from the old movie would make the next load seem settled too early.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        drainBus();
        g_object_set(m_pipeline, "uri", nullptr, nullptr);
    }
    {
        const std::lock_guard lock(m_sampleLock);
        if (m_sample)
            gst_sample_unref(std::exchange(m_sample, nullptr));
    }
    m_pixels.clear();
    m_frameWidth = m_frameHeight = 0;
    m_timeScale = kUnitsWithoutHeader;
    m_duration = m_frameUnits = 0;
    m_naturalBounds = {};
    m_mediaTypes = 0;
    m_tracks.clear();
    m_selectionStart = m_selectionFinish = 0;
    m_loadedTime = m_lastKnownTime = 0;
    // Stands for no marker reached yet.
    m_lastMarker = UINT32_MAX;
    m_rate = 0;
    m_segmentRate = 1;
    m_finished = false;
}

// An empty source just unloads. The volume, the markers and the loop setting outlast a load, as
// unload leaves them alone.
void VxGstPlayer::load(const std::string& source, bool isUrl)
{
    unload();
    if (source.empty())
        return;
    const std::string path = isUrl ? pathOfFileUrl(source) : source;
    // A file that cannot be read fails here, without waiting for the pipeline; a URL is left for
    // the pipeline to judge.
    if ((!isUrl && access(path.c_str(), R_OK) != 0) || (!m_pipeline && !makePipeline())) {
        m_loadFailed = true;
        return;
    }
    chooseAudioSink();
    gchar* uri = isUrl ? g_strdup(source.c_str()) : gst_filename_to_uri(source.c_str(), nullptr);
    g_object_set(m_pipeline, "uri", uri, nullptr);
    g_free(uri);

    const GstStateChangeReturn change = gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    // A live source gives no first frame while paused and still counts as loaded. An asynchronous
    // change waits for ASYNC_DONE, an error or the time limit.
    const bool loaded = change == GST_STATE_CHANGE_SUCCESS || change == GST_STATE_CHANGE_NO_PREROLL ||
                        (change == GST_STATE_CHANGE_ASYNC && waitUntilSettled());
    if (!loaded) {
        unload();
        m_loadFailed = true;
        return;
    }
    m_loadFailed = false;
    m_isUrl = isUrl;
    readMovie(path);
    g_object_set(m_pipeline, "volume", m_volume / 100.0, nullptr);
    // Takes the first frame now, so that the picture is there when the load returns. The call
    // already scheduled for it then finds no sample and does nothing.
    if (m_framePending)
        updateFrame();
}

void VxGstPlayer::readMovie(const std::string& path)
{
    gint videoCount = 0, audioCount = 0, textCount = 0;
    g_object_get(m_pipeline, "n-video", &videoCount, "n-audio", &audioCount, "n-text", &textCount, nullptr);
    m_mediaTypes = (videoCount > 0 ? VxPlatformPlayerMediaTypes::Video : 0) |
                   (audioCount > 0 ? VxPlatformPlayerMediaTypes::Audio : 0) |
                   (textCount > 0 ? VxPlatformPlayerMediaTypes::Text : 0);

    // The header's time scale and duration come before what the pipeline says, so that times match
    // the file's own units: a duration of 1800 at 600 units is 3 seconds.
    const std::optional<VxMovieHeader> header = path.empty() ? std::nullopt : VxMovieHeaderReadFile(path);
    std::vector<uint32_t> headerIds, headerDurations;
    gint64 nanoseconds = 0;
    const bool knowsDuration = gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &nanoseconds);
    if (header) {
        m_timeScale = header->timeScale;
        m_duration = static_cast<uint32_t>(std::min<uint64_t>(header->duration, UINT32_MAX));
        for (const VxMovieHeader::Track& track : header->tracks) {
            headerIds.push_back(track.id);
            headerDurations.push_back(static_cast<uint32_t>(std::min<uint64_t>(track.duration, UINT32_MAX)));
        }
    } else {
        // Sound alone counts in samples where the rate is known, so at 44100 a second is 44100
        // units.
        m_timeScale = videoCount == 0 && audioCount > 0 ? findAudioRate() : kUnitsWithoutHeader;
    }
    // Has to follow the time scale set above, since toUnits works with it.
    if ((!header || m_duration == 0) && knowsDuration)
        m_duration = toUnits(nanoseconds);

    GstPad* pad = nullptr;
    if (videoCount > 0)
        g_signal_emit_by_name(m_pipeline, "get-video-pad", 0, &pad);
    if (pad) {
        if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
            const GstStructure* structure = gst_caps_get_structure(caps, 0);
            gint width = 0, height = 0, numerator = 0, denominator = 0;
            gst_structure_get_int(structure, "width", &width);
            gst_structure_get_int(structure, "height", &height);
            m_naturalBounds = {0, 0, static_cast<uint16_t>(std::clamp(width, 0, UINT16_MAX)),
                               static_cast<uint16_t>(std::clamp(height, 0, UINT16_MAX))};
            // The length of one frame in units, rounded down: at 600 units, 30000/1001 frames a
            // second give 600 * 1001 / 30000, which is 20.
            if (gst_structure_get_fraction(structure, "framerate", &numerator, &denominator) && numerator > 0)
                m_frameUnits = static_cast<uint32_t>(uint64_t{m_timeScale} * denominator / numerator);
            gst_caps_unref(caps);
        }
        gst_object_unref(pad);
    }
    // Without a frame rate 30 frames a second are assumed, and at least 1 unit, or step would not
    // move in a movie of a coarse scale.
    if (m_frameUnits == 0)
        m_frameUnits = std::max<uint32_t>(1, m_timeScale / 30);

    m_tracks.clear();
    // Each track starts with the movie's duration and no id; findTracks fills in the id and, where
    // the header fits, the track's own duration.
    const auto add = [&](TrackKind kind, gint count) {
        for (gint i = 0; i < count; ++i)
            m_tracks.push_back({kind, i, 0, m_duration});
    };
    add(TrackKind::Video, videoCount);
    add(TrackKind::Audio, audioCount);
    add(TrackKind::Text, textCount);
    findTracks(headerIds, headerDurations);
}

// The header names the tracks in file order; where it names as many as were found, they keep its ids.
void VxGstPlayer::findTracks(const std::vector<uint32_t>& headerIds, const std::vector<uint32_t>& headerDurations)
{
    // When the counts differ there is no telling which id belongs to which track, so the tracks
    // are numbered from 1 instead.
    const bool fromHeader = headerIds.size() == m_tracks.size();
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        m_tracks[i].id = fromHeader ? headerIds[i] : static_cast<uint32_t>(i + 1);
        if (fromHeader)
            m_tracks[i].duration = headerDurations[i];
    }
}

uint32_t VxGstPlayer::findAudioRate()
{
    GstPad* pad = nullptr;
    g_signal_emit_by_name(m_pipeline, "get-audio-pad", 0, &pad);
    gint rate = 0;
    if (pad) {
        if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
            gst_structure_get_int(gst_caps_get_structure(caps, 0), "rate", &rate);
            gst_caps_unref(caps);
        }
        gst_object_unref(pad);
    }
    return rate > 0 ? static_cast<uint32_t>(rate) : kUnitsWithoutHeader;
}

// Time

uint32_t VxGstPlayer::toUnits(gint64 nanoseconds) const
{
    if (nanoseconds <= 0)
        return 0;
    // Half the divisor is added so that both conversions round to the nearest, and a unit survives
    // the way there and back: at 600 units, 1 becomes 1666667 nanoseconds and then 1 again. Cut
    // off at 1666666, it would come back as 0.
    const unsigned __int128 units =
        (static_cast<unsigned __int128>(nanoseconds) * m_timeScale + GST_SECOND / 2) / GST_SECOND;
    return static_cast<uint32_t>(std::min<unsigned __int128>(units, UINT32_MAX));
}

gint64 VxGstPlayer::toNanoseconds(uint32_t units) const
{
    if (m_timeScale == 0)
        return 0;
    return static_cast<gint64>((static_cast<unsigned __int128>(units) * GST_SECOND + m_timeScale / 2) / m_timeScale);
}

// When the pipeline cannot tell its position, the last one known stands in. The time is held to
// the duration, unless that is 0 and so unknown.
uint32_t VxGstPlayer::getCurrentTime()
{
    gint64 position = 0;
    if (m_pipeline && gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position))
        m_lastKnownTime = m_duration != 0 ? std::min(toUnits(position), m_duration) : toUnits(position);
    return m_lastKnownTime;
}

// Blocks the caller and handles messages itself, since a drain scheduled for the same thread could
// not run meanwhile. Messages of other kinds are handled on the way. The deadline is one for the
// whole wait, so a stream of messages does not prolong it.
bool VxGstPlayer::waitUntilSettled()
{
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kLongestWait));
    for (;;) {
        GstMessage* message;
        {
            std::unique_lock lock(m_busLock);
            if (!m_busSignal.wait_until(lock, deadline, [this] { return !m_messages.empty(); }))
                return false;
            message = m_messages.front();
            m_messages.pop_front();
        }
        bool settled = false, failed = false;
        // Handled after the lock is released, because handling may take the lock again or make the
        // pipeline post more.
        handleMessage(message, settled, failed);
        gst_message_unref(message);
        if (failed)
            return false;
        if (settled)
            return true;
    }
}

bool VxGstPlayer::seekTo(uint32_t units, bool settle)
{
    if (!m_pipeline || m_duration == 0)
        return false;
    // Clears out what came before, so that an old ASYNC_DONE is not taken for the end of this
    // seek.
    drainBus();
    const gint64 position = toNanoseconds(std::min(units, m_duration));
    const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    const bool forwards = m_segmentRate > 0;
    const bool stopsAtSelection = m_playSelection && hasSelection();
    // Without a selection the segment runs to the end of the movie: the end is always given, so that no end that a
    // backward segment set is kept.
    const gint64 end = stopsAtSelection ? toNanoseconds(m_selectionFinish) : gint64{-1};
    // Set before the seek, because mendSegment reads it on a streaming thread as soon as the new
    // segment comes through.
    m_seekStop = forwards ? end : position;
    // A segment runs from its lower to its upper end, and a negative rate plays it from the upper
    // one down. Going backward from 300 at 600 units it therefore spans 0 to 0.5 seconds, with the
    // position as its end.
    const bool sought =
        forwards
            ? gst_element_seek(m_pipeline, m_segmentRate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, position,
                               GST_SEEK_TYPE_SET, end)
            : gst_element_seek(m_pipeline, m_segmentRate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                               stopsAtSelection ? toNanoseconds(m_selectionStart) : 0, GST_SEEK_TYPE_SET, position);
    if (!sought)
        return false;
    m_lastKnownTime = std::min(units, m_duration);
    m_finished = false;
    // Shows the frame at the new place before returning, without waiting for its scheduled call. A
    // caller that does not settle gets it later.
    if (settle && waitUntilSettled() && m_framePending)
        updateFrame();
    return true;
}

// Seeks where the rate or the end of the segment must change, so that the pipeline plays at the rate and, when
// playing the selection, stops at its end.
void VxGstPlayer::applySegment(double rate)
{
    // Has to be set first, as seekTo takes the direction and the rate from it.
    m_segmentRate = rate;
    seekTo(getCurrentTime());
}

bool VxGstPlayer::isPlaying()
{
    return m_rate != 0;
}

void VxGstPlayer::start(double rate)
{
    if (!m_pipeline || m_duration == 0 || rate == 0) {
        if (rate == 0)
            stop();
        return;
    }
    const uint32_t now = getCurrentTime();
    if (m_playSelection && hasSelection()) {
        // From outside the selection, or from either edge of it, playing begins at its start; from
        // within it goes on from where it is.
        if (now >= m_selectionFinish || now <= m_selectionStart)
            seekTo(m_selectionStart);
    } else if (m_finished || (m_playSelection && now >= m_duration)) {
        // A movie that played to its end starts again from the beginning.
        seekTo(0);
    }
    m_finished = false;
    m_rate = rate;
    applySegment(rate);
    gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    startTicker();
}

// Keeps the position, so that a later start goes on from here. The rate goes to 0 first, after
// which an end or error still in the queue no longer counts as the end of play.
void VxGstPlayer::stop()
{
    m_rate = 0;
    stopTicker();
    if (m_pipeline)
        gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
}

// Goes one frame by the sign of the amount, whatever its size, and stays within the movie: with 20
// units to a frame, forward from 90 gives 110, and back from 15 gives 0.
void VxGstPlayer::step(int32_t amount)
{
    if (amount == 0 || !m_pipeline)
        return;
    const uint32_t now = getCurrentTime();
    const uint32_t target = amount > 0 ? std::min<uint64_t>(uint64_t{now} + m_frameUnits, m_duration)
                                       : (now > m_frameUnits ? now - m_frameUnits : 0);
    seekTo(target);
}

// What GStreamer reports

// Any thread. A message that the handler takes from the bus is its own.
void VxGstPlayer::takeMessage(GstMessage* message)
{
    bool schedule;
    {
        const std::lock_guard lock(m_busLock);
        m_messages.push_back(message);
        // Set under the lock that nextMessage clears it under, so a message either is found by the
        // drain already pending or schedules a new one. None is left lying in between.
        schedule = !std::exchange(m_busPending, true);
    }
    // Wakes waitUntilSettled, whose thread may be the one on which the scheduled drain would have
    // to run.
    m_busSignal.notify_all();
    if (schedule)
        m_host.schedule([weak = std::weak_ptr(m_self)] {
            if (const std::shared_ptr<VxGstPlayer*> self = weak.lock())
                (*self)->drainBus();
        });
}

// Null, and no drain pending, once the queue is empty.
GstMessage* VxGstPlayer::nextMessage()
{
    const std::lock_guard lock(m_busLock);
    if (m_messages.empty()) {
        m_busPending = false;
        return nullptr;
    }
    GstMessage* message = m_messages.front();
    m_messages.pop_front();
    return message;
}

void VxGstPlayer::drainBus()
{
    // The lock is held just inside nextMessage, since handling a message may seek, which drains
    // the queue in turn. What settled or failed matters to waitUntilSettled alone and is let go
    // here.
    while (GstMessage* message = nextMessage()) {
        bool settled = false, failed = false;
        handleMessage(message, settled, failed);
        gst_message_unref(message);
    }
}

void VxGstPlayer::handleMessage(GstMessage* message, bool& settled, bool& failed)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ASYNC_DONE: settled = true; break;
    case GST_MESSAGE_ERROR:
        failed = true;
        // A movie that breaks off while playing ends there.
        if (m_rate != 0) {
            // Turned off so that handleEndOfMovie stops rather than seeks back into a movie that
            // has just failed. It stays off until the property is set again.
            m_loop = false;
            handleEndOfMovie();
        }
        break;
    case GST_MESSAGE_EOS: handleEndOfMovie(); break;
    case GST_MESSAGE_BUFFERING:
        if (m_isUrl) {
            gint percent = 0;
            gst_message_parse_buffering(message, &percent);
            // As a share of the duration in units: 50 percent of 1800 is 900. The product is made
            // in 64 bits, as it could overflow 32.
            m_loadedTime = static_cast<uint32_t>(uint64_t{m_duration} * std::clamp(percent, 0, 100) / 100);
            m_host.playerBufferUpdated(this);
        }
        break;
    default: break;
    }
}

void VxGstPlayer::handleEndOfMovie()
{
    // A movie that is stopped cannot end, so a late end-of-stream message does not tell the host
    // twice.
    if (m_rate == 0)
        return;
    m_finished = true;
    if (!m_loop) {
        // The player is fully stopped before the host hears of the end, so that the host may start
        // or load again from within the call, and nothing after it undoes that.
        m_rate = 0;
        stopTicker();
        gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
        m_host.playerFinished(this);
        return;
    }
    // Does not wait for the seek: this runs while a message is being handled, perhaps inside a
    // wait, and playing goes on by itself.
    seekTo(m_playSelection && hasSelection() ? m_selectionStart : 0, false);
    m_finished = false;
}

GstFlowReturn VxGstPlayer::takeSample(GstElement* sink, void* opaque, bool preroll)
{
    auto& player = *static_cast<VxGstPlayer*>(opaque);
    // Comes on a streaming thread. The sample is the player's from here on and replaces one not
    // yet shown, so a slow main thread skips frames instead of piling them up.
    GstSample* sample =
        preroll ? gst_app_sink_pull_preroll(GST_APP_SINK(sink)) : gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (sample == nullptr)
        return GST_FLOW_OK;
    {
        const std::lock_guard lock(player.m_sampleLock);
        if (player.m_sample)
            gst_sample_unref(player.m_sample);
        player.m_sample = sample;
    }
    player.runOnMainThread(player.m_framePending, [](VxGstPlayer& self) { self.updateFrame(); });
    return GST_FLOW_OK;
}

// The Sun audio parser gives every segment after a seek in a file of samples wider than a byte an end of 0, before
// its start, so that the sinks drop all that follows and the movie ends at once. Its segments get the end that the
// seek asked for.
void VxGstPlayer::watchElement(GstElement*, GstElement* element, void* player)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory || std::strcmp(GST_OBJECT_NAME(factory), "auparse") != 0)
        return;
    if (GstPad* pad = gst_element_get_static_pad(element, "src")) {
        // The probe sees the events that leave the parser, which is where its segments can still
        // be changed before the sinks get them.
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, mendSegment, player, nullptr);
        gst_object_unref(pad);
    }
}

GstPadProbeReturn VxGstPlayer::mendSegment(GstPad*, GstPadProbeInfo* info, void* opaque)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_SEGMENT)
        return GST_PAD_PROBE_OK;
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    // Segments in time whose end lies after their start are sound, as are those without an end,
    // and pass unchanged.
    if (segment->format != GST_FORMAT_TIME || !GST_CLOCK_TIME_IS_VALID(segment->stop) || segment->stop > segment->start)
        return GST_PAD_PROBE_OK;
    GstSegment mended = *segment;
    const gint64 stop = static_cast<VxGstPlayer*>(opaque)->m_seekStop;
    // A negative stop is the open end that seekTo asked for.
    mended.stop = stop >= 0 ? static_cast<guint64>(stop) : GST_CLOCK_TIME_NONE;
    GstEvent* replacement = gst_event_new_segment(&mended);
    // The sequence number ties the segment to the seek that caused it, so the replacement keeps
    // it. The probe then owns the old event and has to release it, while the new one's reference
    // passes to the pipeline.
    gst_event_set_seqnum(replacement, gst_event_get_seqnum(event));
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = replacement;
    return GST_PAD_PROBE_OK;
}

void VxGstPlayer::updateFrame()
{
    // Cleared before the sample is taken: one that comes in between schedules another call, which
    // at worst finds nothing. Cleared afterwards, it could leave a new sample with no call to show
    // it.
    m_framePending = false;
    GstSample* sample;
    {
        // Held just for the exchange, so that a streaming thread does not wait while the pixels
        // are copied.
        const std::lock_guard lock(m_sampleLock);
        sample = std::exchange(m_sample, nullptr);
    }
    if (sample == nullptr)
        return;
    GstVideoInfo info;
    GstVideoFrame frame;
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        m_frameWidth = GST_VIDEO_FRAME_WIDTH(&frame);
        m_frameHeight = GST_VIDEO_FRAME_HEIGHT(&frame);
        m_pixels.resize(size_t{m_frameWidth} * m_frameHeight);
        const auto* plane = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        // A row in memory may be longer than its pixels, so rows are found by the stride, while
        // m_pixels is packed without gaps.
        const size_t stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        for (uint32_t y = 0; y < m_frameHeight; ++y) {
            const auto* source = reinterpret_cast<const uint32_t*>(plane + y * stride);
            // The fourth byte of the format has no meaning, so it is set to opaque. Mirrored, a
            // row of 4 takes pixel 0 to place 3.
            uint32_t* row = m_pixels.data() + size_t{y} * m_frameWidth;
            for (uint32_t x = 0; x < m_frameWidth; ++x)
                row[m_mirrored ? m_frameWidth - 1 - x : x] = source[x] | 0xFF000000;
        }
        gst_video_frame_unmap(&frame);
    }
    gst_sample_unref(sample);
    m_host.playerFrameChanged(this);
    // A new frame counts as a tick, so markers and time keep up with the picture between two
    // ticks.
    if (isPlaying())
        timePass();
}

void VxGstPlayer::timePass()
{
    m_passPending = false;
    // A host that seeks from within one of the calls below may bring a frame and so another pass;
    // that one is left out.
    if (!m_pipeline || m_inPass)
        return;
    const uint32_t now = getCurrentTime();
    // Going forward a marker is reached once the time has come up to it, going backward once it has come down to
    // it; the time seen on the far side of the last one reached forgets it, so that it is reached again.
    const bool backward = m_rate < 0;
    // With 100 as the last marker going forward, a time of 80 after a seek back forgets it, and it
    // is told again when the time gets there.
    if (m_lastMarker != UINT32_MAX && (backward ? now > m_lastMarker : now < m_lastMarker))
        m_lastMarker = UINT32_MAX;
    if (now > m_duration)
        return;
    std::optional<uint32_t> reached;
    // The nearest marker behind the time, seen in the direction of play: with markers at 100 and
    // 200 and the time at 150, that is 100 going forward and 200 going backward. Where several
    // were passed since the last look, just the nearest is told.
    if (backward) {
        if (const auto next = std::ranges::lower_bound(m_markers, now); next != m_markers.end())
            reached = *next;
    } else if (const auto passed = std::ranges::upper_bound(m_markers, now); passed != m_markers.begin()) {
        reached = passed[-1];
    }
    m_inPass = true;
    if (reached && *reached != m_lastMarker) {
        m_lastMarker = *reached;
        m_host.playerMarkerChanged(this, m_lastMarker);
        // A pass that tells of a marker does not tell of the time as well. While setProperty runs
        // the flag is set for the same purpose.
        m_synchronizing = true;
    }
    if (!m_synchronizing && isPlaying())
        m_host.playerCurrentTimeChanged(this);
    m_synchronizing = false;
    m_inPass = false;
}

void VxGstPlayer::startTicker()
{
    if (m_ticker.joinable())
        return;
    // The condition is never true, so a wait ends after a tick or at once when a stop is asked
    // for. The thread touches nothing of the player but the pending flag, m_self and the host; the
    // work itself is scheduled.
    m_ticker = std::jthread([this](const std::stop_token& stop) {
        std::mutex mutex;
        std::condition_variable_any sleeper;
        std::unique_lock lock(mutex);
        while (!sleeper.wait_for(lock, stop, kTick, [] { return false; }) && !stop.stop_requested())
            runOnMainThread(m_passPending, [](VxGstPlayer& player) { player.timePass(); });
    });
}

void VxGstPlayer::stopTicker()
{
    // Assigning an empty thread asks the old one to stop and joins it, so no tick is scheduled
    // after this returns. One already scheduled may still run.
    m_ticker = {};
}

// The frame

bool VxGstPlayer::lockBitmap(VxPlatformPlayerFrame& frame)
{
    if (m_pixels.empty())
        return false;
    // The frame points into m_pixels, so it holds until the next updateFrame or unload. A row is
    // its width times 4 bytes.
    frame = {m_frameWidth, m_frameHeight, m_frameWidth * 4, m_pixels.data()};
    return true;
}

void VxGstPlayer::unlockBitmap(const VxPlatformPlayerFrame&) {}

// Properties

void VxGstPlayer::setProperty(VxPlatformPlayerProperty id, VxPlatformPropertyType, const void* value)
{
    using enum VxPlatformPlayerProperty;
    // Keeps a pass made during the set from telling the caller of a time that it has just changed
    // itself.
    m_synchronizing = true;
    switch (id) {
    case Url:
    case FilePath: load(valueAs<std::string>(value), id == Url); break;
    case Offscreen: m_offscreen = valueAs<bool>(value); break;
    case MovieRect: m_rect = valueAs<VxRectangle>(value); break;
    case Visible: m_visible = valueAs<bool>(value); break;
    case CurrentTime: seekTo(valueAs<uint32_t>(value)); break;
    // The two ends hold each other in order, and both are 0 after a load. So the finish has to be
    // set first: a start of 100 against a finish of 0 becomes 0.
    case StartTime: m_selectionStart = std::min(valueAs<uint32_t>(value), m_selectionFinish); break;
    case FinishTime: m_selectionFinish = std::max(valueAs<uint32_t>(value), m_selectionStart); break;
    case Rate:
        if (valueAs<double>(value) == 0)
            stop();
        else if (m_pipeline && m_duration != 0) {
            // Unlike start, this goes on from the current time, without a jump to the selection or
            // back to the beginning.
            m_rate = valueAs<double>(value);
            applySegment(m_rate);
            gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
            startTicker();
        }
        break;
    case Volume:
        m_volume = std::min<uint16_t>(valueAs<uint16_t>(value), 100);
        if (m_pipeline)
            g_object_set(m_pipeline, "volume", m_volume / 100.0, nullptr);
        break;
    case Markers: {
        const auto& markers = valueAs<VxPlatformUInt32Array>(value);
        // Copied, so the caller's array need not last. The searches in timePass rely on the order
        // made here.
        m_markers.assign(markers.values, markers.values + markers.count);
        // Callbacks may come in any order; equal times stay together.
        std::ranges::stable_sort(m_markers);
        m_lastMarker = UINT32_MAX;
        break;
    }
    case ShowSelection: m_showSelection = valueAs<bool>(value); break;
    case PlaySelection:
        if (std::exchange(m_playSelection, valueAs<bool>(value)) != m_playSelection && m_rate != 0)
            applySegment(m_rate);
        break;
    case Loop: m_loop = valueAs<bool>(value); break;
    case Mirrored: m_mirrored = valueAs<bool>(value); break;
    case ScaleFactor: m_scaleFactor = valueAs<double>(value); break;
    default: break;
    }
    m_synchronizing = false;
}

void VxGstPlayer::getProperty(VxPlatformPlayerProperty id, VxPlatformPropertyType, void* value)
{
    using enum VxPlatformPlayerProperty;
    // A pipeline outlives its movie, so a duration is needed as well before there is a time to
    // tell.
    const bool hasMovie = m_pipeline && m_duration != 0;
    switch (id) {
    case LoadFailed: deliver(value, m_loadFailed); break;
    case Offscreen: deliver(value, m_offscreen); break;
    case MovieRect: deliver(value, m_rect); break;
    case NaturalBounds:
        // Before the first load has made a pipeline there is a default size. Later, without a
        // movie, the bounds are empty, and asking for them marks the load as failed.
        if (!m_pipeline) {
            deliver(value, kBoundsWithoutMovie);
            break;
        }
        // A movie with neither picture nor sound has not loaded.
        if (m_naturalBounds.isEmpty() && !(m_mediaTypes & VxPlatformPlayerMediaTypes::Audio))
            m_loadFailed = true;
        deliver(value, m_naturalBounds);
        break;
    case Visible: deliver(value, m_visible); break;
    case MediaTypes: deliver(value, m_mediaTypes); break;
    case Duration: deliver(value, m_duration); break;
    case TimeScale: deliver(value, hasMovie ? m_timeScale : 0u); break;
    case CurrentTime: deliver(value, hasMovie ? getCurrentTime() : 0u); break;
    case StartTime: deliver(value, m_selectionStart); break;
    case FinishTime: deliver(value, m_selectionFinish); break;
    case Rate: deliver(value, m_rate); break;
    case Volume: deliver(value, m_volume); break;
    case LoadedTime: deliver(value, m_loadedTime); break;
    case PlaySelection: deliver(value, m_playSelection); break;
    case Loop: deliver(value, m_loop); break;
    case Mirrored: deliver(value, m_mirrored); break;
    case ScaleFactor: deliver(value, m_scaleFactor); break;
    default: break;
    }
}

// Tracks

void VxGstPlayer::countTracks(uint32_t& count)
{
    count = static_cast<uint32_t>(m_tracks.size());
}

bool VxGstPlayer::findTrackWithId(uint32_t id, uint32_t& index)
{
    // The index is the place in m_tracks, with video first, then audio, then text, and is what the
    // property calls take.
    const auto found = std::ranges::find(m_tracks, id, &Track::id);
    if (found == m_tracks.end())
        return false;
    index = static_cast<uint32_t>(found - m_tracks.begin());
    return true;
}

void VxGstPlayer::setTrackProperty(uint32_t index, VxPlatformPlayerTrackProperty id, VxPlatformPropertyType,
                                   const void* value)
{
    if (index >= m_tracks.size() || id != VxPlatformPlayerTrackProperty::Enabled || !m_pipeline)
        return;
    const Track& track = m_tracks[index];
    const auto kind = static_cast<size_t>(track.kind);
    guint flags = 0;
    gint current = -1;
    g_object_get(m_pipeline, "flags", &flags, kCurrentTrack[kind], &current, nullptr);
    // The pipeline plays one track of a kind at a time, so enabling one also chooses it over its
    // siblings. Disabling one that is not the current track changes nothing, or it would silence
    // the sibling that plays.
    if (valueAs<bool>(value))
        g_object_set(m_pipeline, "flags", flags | kPlayFlags[kind], kCurrentTrack[kind], track.index, nullptr);
    else if (current == track.index)
        g_object_set(m_pipeline, "flags", flags & ~kPlayFlags[kind], nullptr);
}

void VxGstPlayer::getTrackProperty(uint32_t index, VxPlatformPlayerTrackProperty id, VxPlatformPropertyType,
                                   void* value)
{
    if (index >= m_tracks.size())
        return;
    const Track& track = m_tracks[index];
    using enum VxPlatformPlayerTrackProperty;
    switch (id) {
    case Id: deliver(value, track.id); break;
    case Name: *static_cast<std::string*>(value) = kHandlers[static_cast<size_t>(track.kind)]; break;
    case Offset: deliver(value, 0u); break;
    case Duration: deliver(value, track.duration); break;
    case Enabled: {
        const auto kind = static_cast<size_t>(track.kind);
        guint flags = 0;
        // Matches no track, so without a pipeline each track reads as disabled.
        gint current = -1;
        if (m_pipeline)
            g_object_get(m_pipeline, "flags", &flags, kCurrentTrack[kind], &current, nullptr);
        deliver(value, (flags & kPlayFlags[kind]) != 0 && current == track.index);
        break;
    }
    }
}
