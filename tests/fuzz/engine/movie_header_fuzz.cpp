// Reads any bytes as the header of a movie file. Whatever is found must describe a time scale.

#include "platform/media/movie_header.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<VxMovieHeader> header = VxMovieHeaderRead(std::span(data, size));
    if (header && header->timeScale == 0)
        std::abort();
    return 0;
}
