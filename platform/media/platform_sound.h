// A sound played from the image of a sound file in memory, over the media module's player.

#pragma once

#include <cstdint>
#include <span>

class VxPlatformPlayer;
class VxPlatformSound;

// Null when the data is no sound that can be played, or nothing can play sound here.
VxPlatformSound* VxPlatformSoundCreateWithData(std::span<const uint8_t> bytes);
void VxPlatformSoundRelease(VxPlatformSound* sound);
bool VxPlatformSoundIsPlaying(VxPlatformSound* sound);
void VxPlatformSoundPlay(VxPlatformSound* sound);
void VxPlatformSoundStop(VxPlatformSound* sound);
// From 0 to 1.
void VxPlatformSoundSetVolume(VxPlatformSound* sound, double volume);
void VxPlatformSoundSetLooping(VxPlatformSound* sound, bool looping);
// Whether the player is the one that plays a sound, whose end is then the sound's.
bool VxPlatformSoundOwnsPlayer(const VxPlatformPlayer* player);

// Gives every sound its volume again, after the scale of this program's own sounds has changed
// (`VxSoundGetOwnOutputScale`).
void VxPlatformSoundsApplyVolume();

// Reported to the engine, on the main thread, when a sound has played to its end.
void VxPlatformCallbackSendSoundFinished();
