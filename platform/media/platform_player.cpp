#include "platform/media/platform_player.h"

#include "engine/exec/context.h"
#include "platform/loadable_module.h"
#include "platform/media/media_library.h"
#include "platform/media/player_callbacks.h"
#include "platform/wait.h"

#include "platform/windows/handles.h"
#include "platform/windows/platform_window.h"
#include <utility>

namespace {

const VxMediaHost kHost{
    .schedule = [](std::function<void()> function) { VxPlatformScheduleCallback(std::move(function)); },
    .playerFrameChanged = VxPlatformCallbackSendPlayerFrameChanged,
    .playerMarkerChanged = VxPlatformCallbackSendPlayerMarkerChanged,
    .playerCurrentTimeChanged = VxPlatformCallbackSendPlayerCurrentTimeChanged,
    .playerFinished = VxPlatformCallbackSendPlayerFinished,
    .playerBufferUpdated = VxPlatformCallbackSendPlayerBufferUpdated,
};

} // namespace

VxMediaLibrary* VxMediaLibraryGet()
{
    // A failed load is tried again, in case the framework was installed since.
    static VxMediaLibrary* library = nullptr;
    if (library == nullptr) {
        std::string reason;
        if (auto* create = VxLoadableModuleOpen<VxMediaLibraryFactory>("media", "VxMediaModuleCreate", reason))
            library = create(&kHost);
    }
    return library;
}

// Players

VxPlatformPlayer* VxPlatformCreatePlayer(bool /* preferNewer */)
{
    // One back end serves both choices.
    VxMediaLibrary* library = VxMediaLibraryGet();
    return library ? library->createPlayer() : nullptr;
}

void VxPlatformRetainPlayer(VxPlatformPlayer* player)
{
    ++player->m_references;
}

void VxPlatformReleasePlayer(VxPlatformPlayer* player)
{
    if (player == nullptr || --player->m_references != 0)
        return;
    VxPlatformDetachPlayer(player);
    delete player;
}

void VxPlatformAttachPlayer(VxPlatformPlayer* player, VxPlatformWindow* window)
{
    if (player->m_window == window)
        return;
    VxPlatformDetachPlayer(player);
    if (window == nullptr)
        return;
    player->m_window = VxPlatformRetainWindow(window);
    window->attachObject(player, [player](bool isAttached) {
        if (isAttached)
            player->realize();
        else
            player->unrealize();
    });
}

void VxPlatformDetachPlayer(VxPlatformPlayer* player)
{
    if (player->m_window == nullptr)
        return;
    // Unrealizes the player when the window has a native window.
    VxPlatformWindow* window = std::exchange(player->m_window, nullptr);
    window->detachObject(player);
    VxPlatformReleaseWindow(window);
}

bool VxPlatformPlayerIsPlaying(VxPlatformPlayer* player)
{
    return player->isPlaying();
}

void VxPlatformStartPlayer(VxPlatformPlayer* player, double rate)
{
    player->start(rate);
}

void VxPlatformStopPlayer(VxPlatformPlayer* player)
{
    player->stop();
}

void VxPlatformStepPlayer(VxPlatformPlayer* player, int32_t amount)
{
    player->step(amount);
}

bool VxPlatformLockPlayerBitmap(VxPlatformPlayer* player, VxPlatformPlayerFrame& frame)
{
    return player->lockBitmap(frame);
}

void VxPlatformUnlockPlayerBitmap(VxPlatformPlayer* player, const VxPlatformPlayerFrame& frame)
{
    player->unlockBitmap(frame);
}

void VxPlatformSetPlayerProperty(VxPlatformPlayer* player, VxPlatformPlayerProperty id, VxPlatformPropertyType type,
                                 const void* value)
{
    player->setProperty(id, type, value);
}

void VxPlatformGetPlayerProperty(VxPlatformPlayer* player, VxPlatformPlayerProperty id, VxPlatformPropertyType type,
                                 void* value)
{
    player->getProperty(id, type, value);
}

void VxPlatformCountPlayerTracks(VxPlatformPlayer* player, uint32_t& count)
{
    player->countTracks(count);
}

bool VxPlatformFindPlayerTrackWithId(VxPlatformPlayer* player, uint32_t id, uint32_t& index)
{
    return player->findTrackWithId(id, index);
}

void VxPlatformSetPlayerTrackProperty(VxPlatformPlayer* player, uint32_t index, VxPlatformPlayerTrackProperty id,
                                      VxPlatformPropertyType type, const void* value)
{
    player->setTrackProperty(index, id, type, value);
}

void VxPlatformGetPlayerTrackProperty(VxPlatformPlayer* player, uint32_t index, VxPlatformPlayerTrackProperty id,
                                      VxPlatformPropertyType type, void* value)
{
    player->getTrackProperty(index, id, type, value);
}

// The sound recorder

VxPlatformSoundRecorder* VxPlatformCreateSoundRecorder()
{
    // TODO(#15): the recording settings of the engine, and the recorder of the module.
    VxMediaLibrary* library = VxMediaLibraryGet();
    VxPlatformSoundRecorder* recorder = library ? library->createSoundRecorder(22.05, 8, 1) : nullptr;
    if (recorder == nullptr)
        VxExecutionContext::setTheResultToCString("could not initialize quicktime");
    return recorder;
}

void VxPlatformRetainSoundRecorder(VxPlatformSoundRecorder* recorder)
{
    ++recorder->m_references;
}

void VxPlatformReleaseSoundRecorder(VxPlatformSoundRecorder* recorder)
{
    if (recorder != nullptr && --recorder->m_references == 0)
        delete recorder;
}
