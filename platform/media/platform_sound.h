// A sound played from the image of a sound file in memory, over the media module's player, and the output volume of
// the sounds and movies that this program plays.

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

// From 0 to 1. There is no volume of the whole system to reach here, so it is this program's own.
double VxPlatformGetOutputVolume();
void VxPlatformSetOutputVolume(double volume);

// Reported to the engine, on the main thread, when a sound has played to its end.
void VxPlatformCallbackSendSoundFinished();
