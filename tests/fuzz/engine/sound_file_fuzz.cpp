// Reads any bytes as a sound file. What is accepted must make a picture to play that reads back the same way.

#include "engine/media/sound_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VxSoundSamples sound;
    if (!VxSoundFileRead({data, size}, sound))
        return 0;
    const std::vector<uint8_t> image = VxSoundImageCreate(sound);
    VxSoundSamples again;
    if (!VxSoundFileRead(image, again) || again.bytes != sound.bytes || again.rate != sound.rate ||
        again.channels != sound.channels)
        std::abort();
    (void)VxSoundSamplesGetDuration(again);
    return 0;
}
