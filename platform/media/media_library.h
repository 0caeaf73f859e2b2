// The loadable module that plays movies and sound and records sound, over GStreamer. Only a run that uses media
// loads it, on first use, and it stays loaded.
//
// The module sees no engine object. It reaches the engine only through the host below, which it is given when it is
// made: it hands work to the main thread, and on the main thread reports what its players do.

#pragma once

#include "platform/media/platform_player.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct VxMediaHost {
    // Any thread: runs the function on the main thread at the start of the next wait, and wakes that wait.
    void (*schedule)(std::function<void()> function);

    // Main thread only, as the player callbacks.
    void (*playerFrameChanged)(VxPlatformPlayer* player);
    void (*playerMarkerChanged)(VxPlatformPlayer* player, uint32_t time);
    void (*playerCurrentTimeChanged)(VxPlatformPlayer* player);
    void (*playerFinished)(VxPlatformPlayer* player);
    void (*playerBufferUpdated)(VxPlatformPlayer* player);

    // Main thread only: puts the text into the result of the handler that runs.
    void (*setResult)(const std::string& text);
    // Main thread only: shows the recording settings with the compressors offered (code and name) and waits until
    // the user has closed it. Accepted settings are written into the configuration.
    VxPlatformDialogResult (*chooseRecordSettings)(VxPlatformSoundRecorderConfiguration& configuration,
                                                   const std::vector<std::pair<uint32_t, std::string>>& compressors);
};

class VxMediaLibrary {
public:
    virtual ~VxMediaLibrary() = default;

    // Null when the media framework cannot make one.
    virtual VxPlatformPlayer* createPlayer() = 0;
    virtual VxPlatformSoundRecorder* createSoundRecorder(double sampleRate, uint32_t sampleSize,
                                                         uint32_t channelCount) = 0;
    // The media framework's version, as three numbers joined by periods.
    virtual std::string getVersion() const = 0;
};

// The module's one export, "VxMediaModuleCreate". Null when the media framework does not start.
using VxMediaLibraryFactory = VxMediaLibrary*(const VxMediaHost* host);

// The module, loaded on the first call; null when it, or GStreamer, cannot be loaded.
VxMediaLibrary* VxMediaLibraryGet();
