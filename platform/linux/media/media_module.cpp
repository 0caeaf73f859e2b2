// The module's one export.

#include "platform/linux/media/gst_player.h"
#include "platform/linux/media/gst_recorder.h"

#include <string>

namespace {

class VxGstLibrary final : public VxMediaLibrary {
public:
    // Keeps a reference, so the host must outlive the library and the players and recorders made
    // from it.
    explicit VxGstLibrary(const VxMediaHost& host) : m_host(host) {}

    VxPlatformPlayer* createPlayer() override { return new VxGstPlayer(m_host); }
    VxPlatformSoundRecorder* createSoundRecorder(double sampleRate, uint32_t sampleSize, uint32_t channelCount) override
    {
        return new VxGstRecorder(m_host, sampleRate, sampleSize, channelCount);
    }
    std::string getVersion() const override
    {
        // The fourth number is fetched because the call provides it, but it is left out of the
        // text.
        guint major = 0, minor = 0, micro = 0, nano = 0;
        gst_version(&major, &minor, &micro, &nano);
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(micro);
    }

private:
    const VxMediaHost& m_host;
};

} // namespace

extern "C" [[gnu::visibility("default")]] VxMediaLibrary* VxMediaModuleCreate(const VxMediaHost* host)
{
    if (!gst_init_check(nullptr, nullptr, nullptr))
        return nullptr;
    // Built on the first successful call and kept from then on: later calls return the same
    // object, still bound to the first host. The caller must not delete it.
    static VxGstLibrary library(*host);
    return &library;
}
