// The movie player and the sound recorder as the engine sees them, whatever plays or records underneath.
//
// Both are counted by hand: a new one has one reference. Their settings cross as (id, value type, pointer) triples,
// where the pointer points at a value of the type named; an id that an implementation does not know is ignored on
// set and leaves the output alone on get. Everything belongs to the main thread.
//
// A platform player never calls into the engine directly. It reports through the VxPlatformCallback... functions of
// player_callbacks.h, and only from the main thread.

#pragma once

#include "engine/core/util/geometry.h"

#include <cstdint>
#include <string>

class VxPlatformWindow;

enum class VxPlatformPlayerProperty : uint8_t {
    Url = 0,           // string, set
    FilePath = 1,      // string, set
    LoadFailed = 2,    // bool, get
    Offscreen = 3,     // bool; kept and reported, frames are always drawn by the engine
    MovieRect = 4,     // rectangle in window coordinates
    NaturalBounds = 5, // rectangle, get
    Visible = 6,       // bool, set
    MediaTypes = 7,    // media-type set, get
    Duration = 8,      // uint32, get
    TimeScale = 9,     // uint32, get: movie units in a second
    CurrentTime = 10,  // uint32
    StartTime = 11,    // uint32: the selection's start
    FinishTime = 12,   // uint32: the selection's end
    Rate = 13,         // double, set
    Volume = 14,       // uint16, 0 to 100
    Markers = 15,      // uint32 array, set
    LoadedTime = 16,   // uint32, get
    ShowSelection = 17,
    PlaySelection = 18,
    Loop = 19,
    Mirrored = 20,
    ScaleFactor = 21, // double, set
    QTVRNode = 22,    // uint16
    Pan = 23,         // double
    Tilt = 24,        // double
    Zoom = 25,        // double
    QTVRConstraints = 26,
};

enum class VxPlatformPropertyType : uint8_t {
    Bool = 1,   // bool
    UInt16 = 2, // uint16_t
    UInt32 = 4, // uint32_t
    Double = 6, // double
    Rectangle = 7,
    String = 9,      // std::string, UTF-8
    MediaTypes = 18, // uint32_t of VxPlatformPlayerMediaTypes bits
    QTVRConstraints = 19,
    UInt32Array = 21, // VxPlatformUInt32Array
};

namespace VxPlatformPlayerMediaTypes {
constexpr uint32_t Video = 1 << 0;
constexpr uint32_t Audio = 1 << 1;
constexpr uint32_t Text = 1 << 2;
constexpr uint32_t QTVR = 1 << 3;
constexpr uint32_t Sprite = 1 << 4;
} // namespace VxPlatformPlayerMediaTypes

struct VxPlatformUInt32Array {
    const uint32_t* values = nullptr;
    uint32_t count = 0;
};

// Pan, tilt and zoom limits of a panorama.
struct VxPlatformQTVRConstraints {
    float minPan = 0, maxPan = 0, minTilt = 0, maxTilt = 0, minZoom = 0, maxZoom = 0;
};

enum class VxPlatformPlayerTrackProperty : uint8_t {
    Id = 0,       // uint32
    Name = 1,     // string
    Offset = 2,   // uint32
    Duration = 3, // uint32
    Enabled = 4,  // bool
};

// The frame now shown, borrowed until it is unlocked: opaque native words 0xFFRRGGBB, rows `stride` bytes apart.
struct VxPlatformPlayerFrame {
    uint32_t width = 0, height = 0;
    uint32_t stride = 0;
    const uint32_t* pixels = nullptr;
};

class VxPlatformPlayer {
public:
    VxPlatformPlayer() = default;
    VxPlatformPlayer(const VxPlatformPlayer&) = delete;
    VxPlatformPlayer& operator=(const VxPlatformPlayer&) = delete;

    virtual bool isPlaying() = 0;
    virtual void start(double rate) = 0;
    virtual void stop() = 0;
    // The sign gives the direction; 0 does nothing.
    virtual void step(int32_t amount) = 0;
    // False when there is no frame to show.
    virtual bool lockBitmap(VxPlatformPlayerFrame& frame) = 0;
    virtual void unlockBitmap(const VxPlatformPlayerFrame& frame) = 0;
    virtual void setProperty(VxPlatformPlayerProperty id, VxPlatformPropertyType type, const void* value) = 0;
    virtual void getProperty(VxPlatformPlayerProperty id, VxPlatformPropertyType type, void* value) = 0;
    virtual void countTracks(uint32_t& count) = 0;
    virtual bool findTrackWithId(uint32_t id, uint32_t& index) = 0;
    virtual void setTrackProperty(uint32_t index, VxPlatformPlayerTrackProperty id, VxPlatformPropertyType type,
                                  const void* value) = 0;
    virtual void getTrackProperty(uint32_t index, VxPlatformPlayerTrackProperty id, VxPlatformPropertyType type,
                                  void* value) = 0;
    // The window has a native window to show the movie in, or no longer has one.
    virtual void realize() = 0;
    virtual void unrealize() = 0;

protected:
    // Only the last VxPlatformReleasePlayer deletes.
    virtual ~VxPlatformPlayer() = default;

private:
    friend void VxPlatformRetainPlayer(VxPlatformPlayer*);
    friend void VxPlatformReleasePlayer(VxPlatformPlayer*);
    friend void VxPlatformAttachPlayer(VxPlatformPlayer*, VxPlatformWindow*);
    friend void VxPlatformDetachPlayer(VxPlatformPlayer*);

    uint32_t m_references = 1;
    VxPlatformWindow* m_window = nullptr; // Retained.
};

// Null when no movie back end can be loaded. The flag chooses between back ends where there is more than one; it is
// the player control's dontUseQT.
VxPlatformPlayer* VxPlatformCreatePlayer(bool preferNewer);
void VxPlatformRetainPlayer(VxPlatformPlayer* player);
// The last release detaches the player from its window first.
void VxPlatformReleasePlayer(VxPlatformPlayer* player);
void VxPlatformAttachPlayer(VxPlatformPlayer* player, VxPlatformWindow* window);
void VxPlatformDetachPlayer(VxPlatformPlayer* player);

bool VxPlatformPlayerIsPlaying(VxPlatformPlayer* player);
void VxPlatformStartPlayer(VxPlatformPlayer* player, double rate);
void VxPlatformStopPlayer(VxPlatformPlayer* player);
void VxPlatformStepPlayer(VxPlatformPlayer* player, int32_t amount);
bool VxPlatformLockPlayerBitmap(VxPlatformPlayer* player, VxPlatformPlayerFrame& frame);
void VxPlatformUnlockPlayerBitmap(VxPlatformPlayer* player, const VxPlatformPlayerFrame& frame);
void VxPlatformSetPlayerProperty(VxPlatformPlayer* player, VxPlatformPlayerProperty id, VxPlatformPropertyType type,
                                 const void* value);
void VxPlatformGetPlayerProperty(VxPlatformPlayer* player, VxPlatformPlayerProperty id, VxPlatformPropertyType type,
                                 void* value);
void VxPlatformCountPlayerTracks(VxPlatformPlayer* player, uint32_t& count);
bool VxPlatformFindPlayerTrackWithId(VxPlatformPlayer* player, uint32_t id, uint32_t& index);
void VxPlatformSetPlayerTrackProperty(VxPlatformPlayer* player, uint32_t index, VxPlatformPlayerTrackProperty id,
                                      VxPlatformPropertyType type, const void* value);
void VxPlatformGetPlayerTrackProperty(VxPlatformPlayer* player, uint32_t index, VxPlatformPlayerTrackProperty id,
                                      VxPlatformPropertyType type, void* value);

// The sound recorder

// Sample rate in kHz, sample size in bits. The compression type is a four-character code; 0 is linear PCM.
struct VxPlatformSoundRecorderConfiguration {
    uint32_t input = 0;
    double sampleRate = 0;
    uint32_t sampleSize = 0;
    uint32_t channelCount = 0;
    uint32_t compressionType = 0;
    std::string extraData;
    // The kind of file that stopping writes: 'AIFF', 'WAVE', 'ULAW' (Sun mu-law) or 'MooV'.
    uint32_t fileType = 0;
};

enum class VxPlatformSoundRecorderProperty : uint8_t {
    Input = 0,           // uint32
    SampleRate = 1,      // double
    SampleSize = 2,      // uint32
    ChannelCount = 3,    // uint32
    CompressionType = 4, // uint32
};

// What a dialog of the recorder has come to.
enum class VxPlatformDialogResult : uint8_t { Running = 0, Failed = 1, Done = 2, Cancelled = 3 };

class VxPlatformSoundRecorder {
public:
    // Gives the input's id and its name; false stops the listing.
    using ListCallback = bool (*)(void* context, uint32_t id, const char* name);

    // The engine's factory gives the rate, the sample size and the channel count of its recording settings.
    VxPlatformSoundRecorder(double sampleRate, uint32_t sampleSize, uint32_t channelCount)
    {
        m_configuration.sampleRate = sampleRate;
        m_configuration.sampleSize = sampleSize;
        m_configuration.channelCount = channelCount;
    }
    VxPlatformSoundRecorder(const VxPlatformSoundRecorder&) = delete;
    VxPlatformSoundRecorder& operator=(const VxPlatformSoundRecorder&) = delete;

    bool isRecording() const { return m_recording; }
    // The rate is a double, the others are uint32_t; the type is not looked at.
    void setProperty(VxPlatformSoundRecorderProperty id, const void* value)
    {
        using enum VxPlatformSoundRecorderProperty;
        if (id == SampleRate)
            m_configuration.sampleRate = *static_cast<const double*>(value);
        else if (uint32_t* field = integerField(id))
            *field = *static_cast<const uint32_t*>(value);
    }
    void getProperty(VxPlatformSoundRecorderProperty id, void* value) const
    {
        using enum VxPlatformSoundRecorderProperty;
        if (id == SampleRate)
            *static_cast<double*>(value) = m_configuration.sampleRate;
        else if (const uint32_t* field = const_cast<VxPlatformSoundRecorder*>(this)->integerField(id))
            *static_cast<uint32_t*>(value) = *field;
    }
    // A copy, extra data and all.
    VxPlatformSoundRecorderConfiguration getConfiguration() const { return m_configuration; }
    void setConfiguration(const VxPlatformSoundRecorderConfiguration& configuration)
    {
        m_configuration = configuration;
    }

    virtual void beginDialog() = 0;
    virtual VxPlatformDialogResult endDialog() = 0;
    // The path is UTF-8.
    virtual bool startRecording(const std::string& file) = 0;
    // Stops, then finishes and writes the file.
    virtual void stopRecording() = 0;
    virtual void pauseRecording() = 0;
    virtual void resumeRecording() = 0;
    // The input level, 0 to 100.
    virtual double getLoudness() = 0;
    virtual bool listInputs(ListCallback callback, void* context) = 0;
    // Gives four-character codes for ids.
    virtual bool listCompressors(ListCallback callback, void* context) = 0;

protected:
    virtual ~VxPlatformSoundRecorder() = default;

    bool m_recording = false;
    std::string m_file;
    VxPlatformSoundRecorderConfiguration m_configuration;

private:
    friend void VxPlatformRetainSoundRecorder(VxPlatformSoundRecorder*);
    friend void VxPlatformReleaseSoundRecorder(VxPlatformSoundRecorder*);

    uint32_t* integerField(VxPlatformSoundRecorderProperty id)
    {
        switch (id) {
        case VxPlatformSoundRecorderProperty::Input: return &m_configuration.input;
        case VxPlatformSoundRecorderProperty::SampleSize: return &m_configuration.sampleSize;
        case VxPlatformSoundRecorderProperty::ChannelCount: return &m_configuration.channelCount;
        case VxPlatformSoundRecorderProperty::CompressionType: return &m_configuration.compressionType;
        default: return nullptr;
        }
    }

    uint32_t m_references = 1;
};

// Null, with "could not initialize quicktime" in the result, when no recorder can be made.
VxPlatformSoundRecorder* VxPlatformCreateSoundRecorder();
void VxPlatformRetainSoundRecorder(VxPlatformSoundRecorder* recorder);
void VxPlatformReleaseSoundRecorder(VxPlatformSoundRecorder* recorder);

inline bool VxPlatformSoundRecorderIsRecording(const VxPlatformSoundRecorder* recorder)
{
    return recorder->isRecording();
}
inline VxPlatformSoundRecorderConfiguration
VxPlatformGetSoundRecorderConfiguration(const VxPlatformSoundRecorder* recorder)
{
    return recorder->getConfiguration();
}
inline void VxPlatformSetSoundRecorderConfiguration(VxPlatformSoundRecorder* recorder,
                                                    const VxPlatformSoundRecorderConfiguration& configuration)
{
    recorder->setConfiguration(configuration);
}
inline void VxPlatformBeginSoundRecorderDialog(VxPlatformSoundRecorder* recorder)
{
    recorder->beginDialog();
}
inline VxPlatformDialogResult VxPlatformEndSoundRecorderDialog(VxPlatformSoundRecorder* recorder)
{
    return recorder->endDialog();
}
inline bool VxPlatformStartSoundRecording(VxPlatformSoundRecorder* recorder, const std::string& file)
{
    return recorder->startRecording(file);
}
inline void VxPlatformStopSoundRecording(VxPlatformSoundRecorder* recorder)
{
    recorder->stopRecording();
}
inline void VxPlatformPauseSoundRecording(VxPlatformSoundRecorder* recorder)
{
    recorder->pauseRecording();
}
inline void VxPlatformResumeSoundRecording(VxPlatformSoundRecorder* recorder)
{
    recorder->resumeRecording();
}
inline double VxPlatformGetSoundRecorderLoudness(VxPlatformSoundRecorder* recorder)
{
    return recorder->getLoudness();
}
inline bool VxPlatformListSoundRecorderInputs(VxPlatformSoundRecorder* recorder,
                                              VxPlatformSoundRecorder::ListCallback callback, void* context)
{
    return recorder->listInputs(callback, context);
}
inline bool VxPlatformListSoundRecorderCompressors(VxPlatformSoundRecorder* recorder,
                                                   VxPlatformSoundRecorder::ListCallback callback, void* context)
{
    return recorder->listCompressors(callback, context);
}
