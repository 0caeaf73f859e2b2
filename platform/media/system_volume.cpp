/*
 * Reads and sets the system volume through a loadable module, and remembers the last volume along
 * with whether a server answered. When either changes the scale of this program's own sounds, they
 * are given their volume again.
 */
#include "platform/media/system_volume.h"

#include "platform/loadable_module.h"
#include "platform/media/platform_sound.h"
#include "platform/media/volume_library.h"

#include <algorithm>
#include <cmath>

namespace {

double ownVolume = 1;
bool serverServes = false;

// Loaded on the first call; a module that cannot be had is tried once only, since nothing installs it meanwhile.
VxVolumeLibrary* volumeLibrary()
{
    static VxVolumeLibrary* const library = [] {
        std::string reason;
        auto* create = VxLoadableModuleOpen<VxVolumeLibraryFactory>("volume", "VxVolumeModuleCreate", reason);
        return create ? create() : nullptr;
    }();
    return library;
}

void noteServer(bool serves)
{
    // While no server answers, a read leaves the stored volume alone, so the scale can change only
    // when this flag does. If a server last gave 0.3 and then goes, the scale drops from 1 to 0.3.
    if (serves == serverServes)
        return;
    serverServes = serves;
    VxPlatformSoundsApplyVolume();
}

} // namespace

double VxSoundGetSystemVolume()
{
    double volume = 0;
    VxVolumeLibrary* library = volumeLibrary();
    const bool serves = library && library->getVolume(volume);
    if (serves)
        ownVolume = volume;
    noteServer(serves);
    return ownVolume;
}

void VxSoundSetSystemVolume(double volume)
{
    // Clamping would let a NaN through, so it is turned into 0 first.
    volume = std::isnan(volume) ? 0 : std::clamp(volume, 0.0, 1.0);
    VxVolumeLibrary* library = volumeLibrary();
    const bool serves = library && library->setVolume(volume);
    // Both values are stored before the sounds are updated, because the scale is worked out from
    // them.
    ownVolume = volume;
    serverServes = serves;
    VxPlatformSoundsApplyVolume();
}

double VxSoundGetOwnOutputScale()
{
    return serverServes ? 1 : ownVolume;
}
