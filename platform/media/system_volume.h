// The system's output volume, from 0 to 1: that of the sound server's default output, asked afresh each time, and 0
// while it is muted. Where no sound server answers, this program keeps a volume of its own, 1 at first, which scales
// the sounds it plays; it starts from the last volume that a server gave, so a server that goes makes no jump.
//
// Nothing is loaded or asked until a script first reads or sets the volume.

#pragma once

double VxSoundGetSystemVolume();
// Clamped to 0 ... 1. A server's output is also muted below a thousandth, and unmuted above.
void VxSoundSetSystemVolume(double volume);

// What the sounds that this program plays are scaled by: 1 while a server's volume serves, else its own volume.
double VxSoundGetOwnOutputScale();
