// The global properties of sound, movies and recording.

#include "engine/core/settings/media.h"
#include "engine/exec/multimedia.h"
#include "engine/exec/properties/global/setting_rows.h"
#include "engine/media/audio_clip.h"
#include "foundation/string.h"

#include <algorithm>
#include <array>

namespace {

using enum VxPropertyId;

// Connects the recording and playback properties to the multimedia globals, the template audio
// clip and the system's loudness. The setters bring a value into the supported range instead of
// raising an error, so a script may read back something other than what it set. Playback
// properties reach the template audio clip only if there is one. The table at the end joins each
// getter to its setter and is registered with the global properties.
constexpr VxExecEnumElement kRecordFormats[] = {
    {"aiff", VxRecordFormat::Aiff},
    {"wave", VxRecordFormat::Wave},
    {"ulaw", VxRecordFormat::Ulaw},
    {"movie", VxRecordFormat::Movie},
};
constexpr VxExecEnumTypeInfo kRecordFormatType{kRecordFormats};

constexpr VxExecEnumElement kDestinations[] = {
    {"external", VxPlayDestination::External},
    {"internal", VxPlayDestination::Internal},
};
constexpr VxExecEnumTypeInfo kDestinationType{kDestinations};

VxRecordFormat getRecordFormat()
{
    return Vxrecordformat;
}

void setRecordFormat(VxRecordFormat format)
{
    Vxrecordformat = format;
}

// Four characters; a shorter text is padded with zero bytes.
VxOwnedString codeText(const std::array<char, 4>& code)
{
    // If there is no zero byte, find returns the end and the length is 4. The length is passed on
    // explicitly because a full code has no terminator.
    const size_t length = std::ranges::find(code, '\0') - code.begin();
    return VxStringFromUTF8(std::string(code.data(), length));
}

void setCode(std::array<char, 4>& code, VxStringRef text)
{
    const std::string native = VxStringConvertToNative(text);
    // Clearing first keeps old characters from surviving a shorter text: "ab" over "wxyz" leaves
    // a, b and two zero bytes. A text of more than four bytes is cut to its first four.
    code.fill('\0');
    std::copy_n(native.begin(), std::min<size_t>(native.size(), 4), code.begin());
}

VxOwnedString getRecordCompression()
{
    return codeText(Vxrecordcompression);
}

void setRecordCompression(VxStringRef text)
{
    setCode(Vxrecordcompression, text);
}

VxOwnedString getRecordInput()
{
    return codeText(Vxrecordinput);
}

void setRecordInput(VxStringRef text)
{
    setCode(Vxrecordinput, text);
}

uint16_t getRecordSampleSize()
{
    return Vxrecordsamplesize;
}

void setRecordSampleSize(uint16_t size)
{
    // Only two sizes are stored: 0 to 8 become 8, and everything from 9 up, such as 12 or 24,
    // becomes 16.
    Vxrecordsamplesize = size < 9 ? 8 : 16;
}

uint16_t getRecordChannels()
{
    return Vxrecordchannels;
}

void setRecordChannels(uint16_t channels)
{
    // Zero counts as mono, and anything above two as stereo.
    Vxrecordchannels = channels < 2 ? 1 : 2;
}

double getRecordRate()
{
    return Vxrecordrate;
}

// Snapped to a rate that recording offers.
void setRecordRate(double rate)
{
    // Each pair holds an upper limit and the rate stored for it. The first limit that is not
    // exceeded wins, so the pairs must stay in ascending order. A rate of 20 passes 16.5885 but
    // not 22.1525 and becomes 22.05; zero or a negative rate becomes 8.
    constexpr std::pair<double, double> kRates[] = {
        {9.5125, 8}, {11.076, 11.025}, {16.5885, 12}, {22.1525, 22.05}, {27.1275, 24}, {38.05, 32}, {46.05, 44.1},
    };
    for (const auto& [limit, snapped] : kRates) {
        if (rate <= limit) {
            Vxrecordrate = snapped;
            return;
        }
    }
    // Reached by rates above 46.05, and by NaN, which fails every comparison.
    Vxrecordrate = 48;
}

VxPlayDestination getPlayDestination()
{
    // Without a template audio clip the answer is internal, and the setter below has no effect.
    return Vxtemplateaudioclip ? Vxtemplateaudioclip->GetPlayDestination() : VxPlayDestination::Internal;
}

void setPlayDestination(VxPlayDestination destination)
{
    if (Vxtemplateaudioclip)
        Vxtemplateaudioclip->SetPlayDestination(destination);
}

uint16_t getPlayLoudness()
{
    return VxAudioClipGetSystemLoudness();
}

void setPlayLoudness(uint16_t loudness)
{
    // The limit of 100 comes first, so the system and the template clip get the same value and the
    // cast to a signed type cannot overflow.
    loudness = std::min<uint16_t>(loudness, 100);
    VxAudioClipSetSystemLoudness(loudness);
    if (Vxtemplateaudioclip)
        Vxtemplateaudioclip->SetPlayLoudness(static_cast<int16_t>(loudness));
}

uint16_t getQtIdleRate()
{
    return static_cast<uint16_t>(Vxqtidlerate);
}

void setQtIdleRate(uint16_t rate)
{
    // A rate of 0 is stored as 1.
    Vxqtidlerate = std::max<uint16_t>(rate, 1);
}

bool getRecording()
{
    return VxMultimediaIsRecording();
}

// Only stops: a recording needs a file to go into.
void setRecording(bool recording)
{
    if (!recording)
        VxMultimediaStopRecorder();
}

// The format and destination rows carry an enum type, which turns the script's words into values
// and back.
constexpr VxPropertyInfo kRows[] = {
    property<&getRecordFormat, &setRecordFormat>(RecordFormat, kRecordFormatType),
    property<&getRecordCompression, &setRecordCompression>(RecordCompression),
    property<&getRecordInput, &setRecordInput>(RecordInput),
    property<&getRecordSampleSize, &setRecordSampleSize>(RecordSampleSize),
    property<&getRecordChannels, &setRecordChannels>(RecordChannels),
    property<&getRecordRate, &setRecordRate>(RecordRate),
    property<&getPlayDestination, &setPlayDestination>(PlayDestination, kDestinationType),
    property<&getPlayLoudness, &setPlayLoudness>(PlayLoudness),
    property<&getQtIdleRate, &setQtIdleRate>(QtIdleRate),
    setting<&VxMediaSettings::dontUseQt>(DontUseQt),
    setting<&VxMediaSettings::dontUseQtEffects>(DontUseQtEffects),
    property<&getRecording, &setRecording>(Recording),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Multimedia, kRows);
