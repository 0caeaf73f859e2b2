/*
 * Connects the engine's player and recorder functions to the objects that the media module makes.
 * The first request for either loads the module and hands it a table of callbacks, through which
 * it reports back. After that most functions here just forward to a virtual method. What this code
 * manages itself is lifetime: it counts references, ties a player to at most one window, and
 * undoes that tie before the player is deleted.
 */
#include "platform/media/platform_player.h"

#include "engine/core/defined_above/result.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/defined_above/wait.h"
#include "engine/core/settings/media.h"
#include "platform/loadable_module.h"
#include "platform/media/media_library.h"
#include "platform/media/player_callbacks.h"

#include "platform/windows/handles.h"
#include "platform/windows/platform_window.h"
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The record settings as a dialog of menus. Only what the user accepts comes back.
VxPlatformDialogResult chooseRecordSettings(VxPlatformSoundRecorderConfiguration& configuration,
                                            const std::vector<std::pair<uint32_t, std::string>>& compressors)
{
    // In kHz, like the configuration. The menu lists the rates in this order, so the chosen index
    // leads straight back to a rate.
    constexpr double kRates[] = {8, 11.025, 12, 22.05, 24, 32, 44.1, 48};
    std::vector<VxOptionsDialogField> fields(4);
    fields[0].label = "Compression:";
    for (const auto& [code, name] : compressors) {
        // The size before the push is the index that this compressor is about to get.
        if (code == configuration.compressionType)
            fields[0].chosen = static_cast<uint32_t>(fields[0].choices.size());
        fields[0].choices.push_back(name);
    }
    fields[1].label = "Rate:";
    for (double rate : kRates) {
        // Compares with a tolerance, since a rate such as 22.05 has no exact binary form and may
        // have come out of a calculation.
        if (std::abs(rate - configuration.sampleRate) < 0.001)
            fields[1].chosen = static_cast<uint32_t>(fields[1].choices.size());
        char text[32];
        snprintf(text, sizeof text, "%g kHz", rate);
        fields[1].choices.emplace_back(text);
    }
    // A sample size above 8 preselects "16 bits", and more than one channel preselects "Stereo".
    fields[2] = {"Sample size:", {"8 bits", "16 bits"}, configuration.sampleSize > 8 ? 1u : 0u};
    fields[3] = {"Channels:", {"Mono", "Stereo"}, configuration.channelCount > 1 ? 1u : 0u};

    bool accepted = false;
    // Up to here only the fields were filled, so a failed or cancelled dialog leaves the
    // configuration as it was.
    if (!Vxscreen || !Vxscreen->showOptionsDialog("Sound Settings", fields, accepted))
        return VxPlatformDialogResult::Failed;
    if (!accepted)
        return VxPlatformDialogResult::Cancelled;
    // With no compressors offered the test fails for index 0 too, and the compression type stays
    // unchanged.
    if (fields[0].chosen < compressors.size())
        configuration.compressionType = compressors[fields[0].chosen].first;
    // An index past the end is held to the last rate, 48.
    configuration.sampleRate = kRates[std::min<size_t>(fields[1].chosen, std::size(kRates) - 1)];
    configuration.sampleSize = fields[2].chosen ? 16 : 8;
    configuration.channelCount = fields[3].chosen ? 2 : 1;
    return VxPlatformDialogResult::Done;
}

// The module receives a pointer to this table, so it has to outlive the call; at namespace scope
// it does. The lambdas capture nothing, which lets them become plain function pointers.
const VxMediaHost kHost{
    .schedule = [](std::function<void()> function) { VxPlatformScheduleCallback(std::move(function)); },
    .playerFrameChanged = VxPlatformCallbackSendPlayerFrameChanged,
    .playerMarkerChanged = VxPlatformCallbackSendPlayerMarkerChanged,
    .playerCurrentTimeChanged = VxPlatformCallbackSendPlayerCurrentTimeChanged,
    .playerFinished = VxPlatformCallbackSendPlayerFinished,
    .playerBufferUpdated = VxPlatformCallbackSendPlayerBufferUpdated,
    .setResult = [](const std::string& text) { VxResultSetToCString(text.c_str()); },
    .chooseRecordSettings = chooseRecordSettings,
};

} // namespace

VxMediaLibrary* VxMediaLibraryGet()
{
    // A failed load is tried again, in case the framework was installed since.
    static VxMediaLibrary* library = nullptr;
    if (library == nullptr) {
        // The reason is not passed on: callers learn of a failure only from the null result.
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
    // Null is accepted here, but not by VxPlatformRetainPlayer.
    if (player == nullptr || --player->m_references != 0)
        return;
    // The window holds a callback with a bare pointer to the player, so it has to be removed while
    // the player still exists.
    VxPlatformDetachPlayer(player);
    delete player;
}

void VxPlatformAttachPlayer(VxPlatformPlayer* player, VxPlatformWindow* window)
{
    // Attaching to the same window again must not register the player twice or retain the window
    // once more.
    if (player->m_window == window)
        return;
    // Leaves the old window first, so a null window amounts to a plain detach.
    VxPlatformDetachPlayer(player);
    if (window == nullptr)
        return;
    player->m_window = VxPlatformRetainWindow(window);
    // The callback does not count as a reference to the player. It follows the native window:
    // realize when there is one, unrealize when it goes.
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
    // m_window is already null, so a detach that re-enters from here returns at once. The window
    // is released last because this call still needs it.
    window->detachObject(player);
    VxPlatformReleaseWindow(window);
}

// This and the forwarding functions below need a player that is not null.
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

// Nothing here checks that the type fits the pointer. Volume, for example, is a UInt16, so its
// value must point at a uint16_t.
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

// Takes the track's index, not its id; VxPlatformFindPlayerTrackWithId turns an id into an index.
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
    VxMediaLibrary* library = VxMediaLibraryGet();
    // The engine's recording settings are read at this moment, as the new recorder's starting
    // values.
    VxPlatformSoundRecorder* recorder =
        library ? library->createSoundRecorder(Vxrecordrate, Vxrecordsamplesize, Vxrecordchannels) : nullptr;
    // Covers both a library that did not load and one that could not make a recorder.
    if (recorder == nullptr)
        VxResultSetToCString("could not initialize quicktime");
    return recorder;
}

void VxPlatformRetainSoundRecorder(VxPlatformSoundRecorder* recorder)
{
    ++recorder->m_references;
}

void VxPlatformReleaseSoundRecorder(VxPlatformSoundRecorder* recorder)
{
    // Unlike a player, a recorder has no window to leave before it is deleted.
    if (recorder != nullptr && --recorder->m_references == 0)
        delete recorder;
}
