/*
 * Plays sounds handed over as the bytes of a sound file, by writing them to a temporary file and
 * pointing a media player at it. One object ties the player to the file: creating it takes the
 * spare player or a new one, and releasing it hands the player back and removes the file. The
 * living objects stand in one static list, which tells whether a player belongs to a sound and
 * lets a changed output scale reach them all.
 */
#include "platform/media/platform_sound.h"

#include "engine/core/services.h"
#include "engine/system/files.h"
#include "platform/media/platform_player.h"
#include "platform/media/system_volume.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// The player of a sound that has gone is kept for the next: loading a file into a player costs less than making one,
// and the media libraries keep a little of every player made.
VxPlatformPlayer* sparePlayer = nullptr;

// After the sounds, which stop with the objects and leave their players here.
const VxShutdownStep kDropSparePlayer{VxShutdownStage::Variables,
                                      [] { VxPlatformReleasePlayer(std::exchange(sparePlayer, nullptr)); }};

VxPlatformPlayer* takePlayer()
{
    if (VxPlatformPlayer* player = std::exchange(sparePlayer, nullptr)) {
        // A spare player may still loop from its last sound. Its old volume needs no reset here,
        // since creation sets the volume once the file has loaded.
        const bool once = false;
        VxPlatformSetPlayerProperty(player, VxPlatformPlayerProperty::Loop, VxPlatformPropertyType::Bool, &once);
        return player;
    }
    return VxPlatformCreatePlayer(false);
}

// There is room for one spare. When two sounds are released in turn with the place empty, the
// first player is kept and the second is released.
void keepPlayer(VxPlatformPlayer* player)
{
    const std::string none;
    VxPlatformStopPlayer(player);
    VxPlatformSetPlayerProperty(player, VxPlatformPlayerProperty::FilePath, VxPlatformPropertyType::String, &none);
    if (sparePlayer == nullptr)
        sparePlayer = player;
    else
        VxPlatformReleasePlayer(player);
}

} // namespace

// The sound goes to a file of its own, which the player reads like any other and which goes with the sound.
class VxPlatformSound {
public:
    VxPlatformSound(VxPlatformPlayer* player, std::string path) : m_player(player), m_path(std::move(path))
    {
        s_sounds.push_back(this);
    }
    ~VxPlatformSound()
    {
        // Off the list first, so that a player waiting as the spare no longer counts as owned by a
        // sound.
        std::erase(s_sounds, this);
        // This stops the player and clears its path, so it comes before the file is removed.
        keepPlayer(m_player);
        std::remove(m_path.c_str());
    }
    VxPlatformSound(const VxPlatformSound&) = delete;
    VxPlatformSound& operator=(const VxPlatformSound&) = delete;

    VxPlatformPlayer* player() const { return m_player; }
    double volume = 1;

    static bool owns(const VxPlatformPlayer* player)
    {
        return std::ranges::any_of(s_sounds, [&](const VxPlatformSound* sound) { return sound->m_player == player; });
    }
    static const std::vector<VxPlatformSound*>& all() { return s_sounds; }

private:
    VxPlatformPlayer* m_player;
    std::string m_path;
    static inline std::vector<VxPlatformSound*> s_sounds;
};

namespace {

void applyVolume(VxPlatformSound& sound)
{
    // The player takes whole hundredths: a volume of 0.5 at a scale of 0.25 gives 12.5, which
    // rounds to 13.
    const auto loudness =
        static_cast<uint16_t>(std::lround(std::clamp(sound.volume * VxSoundGetOwnOutputScale(), 0.0, 1.0) * 100));
    VxPlatformSetPlayerProperty(sound.player(), VxPlatformPlayerProperty::Volume, VxPlatformPropertyType::UInt16,
                                &loudness);
}

} // namespace

VxPlatformSound* VxPlatformSoundCreateWithData(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return nullptr;
    VxPlatformPlayer* player = takePlayer();
    if (player == nullptr)
        return nullptr;
    std::string path;
    if (VxSystemWriteTemporaryFile(bytes, path) != VxTemporaryFileStatus::Written) {
        // No sound object exists yet to hand the player back, so it is done here.
        keepPlayer(player);
        return nullptr;
    }
    // Made before the load is checked, so that deleting it on failure returns the player and
    // removes the file together.
    auto* sound = new VxPlatformSound(player, path);
    VxPlatformSetPlayerProperty(player, VxPlatformPlayerProperty::FilePath, VxPlatformPropertyType::String, &path);
    // Starts as true, so a query that leaves it untouched counts as a failed load.
    bool failed = true;
    VxPlatformGetPlayerProperty(player, VxPlatformPlayerProperty::LoadFailed, VxPlatformPropertyType::Bool, &failed);
    if (failed) {
        delete sound;
        return nullptr;
    }
    applyVolume(*sound);
    return sound;
}

void VxPlatformSoundRelease(VxPlatformSound* sound)
{
    delete sound;
}

bool VxPlatformSoundIsPlaying(VxPlatformSound* sound)
{
    return sound && VxPlatformPlayerIsPlaying(sound->player());
}

void VxPlatformSoundPlay(VxPlatformSound* sound)
{
    if (sound)
        VxPlatformStartPlayer(sound->player(), 1);
}

void VxPlatformSoundStop(VxPlatformSound* sound)
{
    if (sound)
        VxPlatformStopPlayer(sound->player());
}

void VxPlatformSoundSetVolume(VxPlatformSound* sound, double volume)
{
    if (!sound)
        return;
    // The volume is stored without the output scale, so that it can be scaled afresh whenever the
    // scale changes.
    sound->volume = std::clamp(volume, 0.0, 1.0);
    applyVolume(*sound);
}

void VxPlatformSoundSetLooping(VxPlatformSound* sound, bool looping)
{
    if (sound)
        VxPlatformSetPlayerProperty(sound->player(), VxPlatformPlayerProperty::Loop, VxPlatformPropertyType::Bool,
                                    &looping);
}

bool VxPlatformSoundOwnsPlayer(const VxPlatformPlayer* player)
{
    return VxPlatformSound::owns(player);
}

void VxPlatformSoundsApplyVolume()
{
    for (VxPlatformSound* sound : VxPlatformSound::all())
        applyVolume(*sound);
}
