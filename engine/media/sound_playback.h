// The one sound that the engine is playing.

#pragma once

// When the sound has ended, forgets it and sends "playStopped". Whoever waits for long polls this.
void VxSoundCheckPlaybackFinished();
