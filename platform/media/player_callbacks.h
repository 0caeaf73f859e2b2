// How a platform player reports to the engine, on the main thread. Each finds the player control that owns the
// platform player, and does nothing when none does any more.

#pragma once

#include <cstdint>

class VxPlatformPlayer;

// A new frame is to be shown.
void VxPlatformCallbackSendPlayerFrameChanged(VxPlatformPlayer* player);
// Playback has passed the marker at this time.
void VxPlatformCallbackSendPlayerMarkerChanged(VxPlatformPlayer* player, uint32_t time);
void VxPlatformCallbackSendPlayerCurrentTimeChanged(VxPlatformPlayer* player);
// The movie has played to its end, and does not loop.
void VxPlatformCallbackSendPlayerFinished(VxPlatformPlayer* player);
// More of the movie has been loaded.
void VxPlatformCallbackSendPlayerBufferUpdated(VxPlatformPlayer* player);
