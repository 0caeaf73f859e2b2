/*
 * Hands the reports of the platform player to the player that owns it, found by pointer in the
 * list of players. Reports that change the picture, end playback or extend the buffer also break
 * the engine's wait, so that a waiting script gets to see them.
 */
#include "platform/media/player_callbacks.h"

#include "engine/core/defined_above/wait.h"
#include "engine/media/player.h"
#include "platform/media/platform_sound.h"

// Each looks the player up again, since a destroyed one leaves the list and its late reports are dropped.

void VxPlatformCallbackSendPlayerFrameChanged(VxPlatformPlayer* platformPlayer)
{
    if (VxPlayer* player = VxPlayer::findByPlatformPlayer(platformPlayer)) {
        player->layerRedrawAll();
        VxPlatformBreakWait();
    }
}

void VxPlatformCallbackSendPlayerMarkerChanged(VxPlatformPlayer* platformPlayer, uint32_t time)
{
    if (VxPlayer* player = VxPlayer::findByPlatformPlayer(platformPlayer))
        player->handleMarkerReached(time);
}

void VxPlatformCallbackSendPlayerCurrentTimeChanged(VxPlatformPlayer* platformPlayer)
{
    if (VxPlayer* player = VxPlayer::findByPlatformPlayer(platformPlayer))
        player->handleCurrentTimeChanged();
}

void VxPlatformCallbackSendPlayerFinished(VxPlatformPlayer* platformPlayer)
{
    // A platform player that belongs to no player may be the one that plays the current sound, and
    // then the sound is reported as finished.
    if (VxPlayer* player = VxPlayer::findByPlatformPlayer(platformPlayer)) {
        VxPlatformBreakWait();
        player->layerRedrawAll();
        // Comes last, because a clip's player may discard itself when it finishes.
        player->handlePlayFinished();
    } else if (VxPlatformSoundOwnsPlayer(platformPlayer)) {
        VxPlatformBreakWait();
        VxPlatformCallbackSendSoundFinished();
    }
}

void VxPlatformCallbackSendPlayerBufferUpdated(VxPlatformPlayer* platformPlayer)
{
    if (VxPlayer* player = VxPlayer::findByPlatformPlayer(platformPlayer)) {
        VxPlatformBreakWait();
        player->redrawController();
        player->layerRedrawAll();
    }
}
