// The global properties of sound, movies and recording.

#include "engine/exec/properties/global/setting_rows.h"
#include "engine/media/audio_clip.h"
#include "foundation/string.h"

#include <algorithm>
#include <array>

namespace {

using enum VxPropertyId;

enum class VxRecordFormat : uint8_t { Aiff = 13, Wave = 14, Ulaw = 15, Movie = 16 };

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

VxRecordFormat recordFormat = VxRecordFormat::Aiff;
std::array<char, 4> recordCompression{'r', 'a', 'w', ' '};
std::array<char, 4> recordInput{'d', 'f', 'l', 't'};
uint16_t recordSampleSize = 8;
uint16_t recordChannels = 1;
double recordRate = 22.05;
uint16_t qtIdleRate = 50;
bool dontUseQt = false;
bool dontUseQtEffects = false;

VxRecordFormat getRecordFormat()
{
    return recordFormat;
}

void setRecordFormat(VxRecordFormat format)
{
    recordFormat = format;
}

// Four characters; a shorter text is padded with zero bytes.
VxOwnedString codeText(const std::array<char, 4>& code)
{
    const size_t length = std::ranges::find(code, '\0') - code.begin();
    return VxStringFromUTF8(std::string(code.data(), length));
}

void setCode(std::array<char, 4>& code, VxStringRef text)
{
    const std::string native = VxStringConvertToNative(text);
    code.fill('\0');
    std::copy_n(native.begin(), std::min<size_t>(native.size(), 4), code.begin());
}

VxOwnedString getRecordCompression()
{
    return codeText(recordCompression);
}

void setRecordCompression(VxStringRef text)
{
    setCode(recordCompression, text);
}

VxOwnedString getRecordInput()
{
    return codeText(recordInput);
}

void setRecordInput(VxStringRef text)
{
    setCode(recordInput, text);
}

uint16_t getRecordSampleSize()
{
    return recordSampleSize;
}

void setRecordSampleSize(uint16_t size)
{
    recordSampleSize = size < 9 ? 8 : 16;
}

uint16_t getRecordChannels()
{
    return recordChannels;
}

void setRecordChannels(uint16_t channels)
{
    recordChannels = channels < 2 ? 1 : 2;
}

double getRecordRate()
{
    return recordRate;
}

// Snapped to a rate that recording offers.
void setRecordRate(double rate)
{
    constexpr std::pair<double, double> kRates[] = {
        {9.5125, 8}, {11.076, 11.025}, {16.5885, 12}, {22.1525, 22.05}, {27.1275, 24}, {38.05, 32}, {46.05, 44.1},
    };
    for (const auto& [limit, snapped] : kRates) {
        if (rate <= limit) {
            recordRate = snapped;
            return;
        }
    }
    recordRate = 48;
}

VxPlayDestination getPlayDestination()
{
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
    loudness = std::min<uint16_t>(loudness, 100);
    VxAudioClipSetSystemLoudness(loudness);
    if (Vxtemplateaudioclip)
        Vxtemplateaudioclip->SetPlayLoudness(static_cast<int16_t>(loudness));
}

uint16_t getQtIdleRate()
{
    return qtIdleRate;
}

void setQtIdleRate(uint16_t rate)
{
    qtIdleRate = std::max<uint16_t>(rate, 1);
}

// Nothing records, so there is never a recording to stop.
bool getRecording()
{
    return false;
}

void setRecording(bool) {}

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
    setting<&dontUseQt>(DontUseQt),
    setting<&dontUseQtEffects>(DontUseQtEffects),
    property<&getRecording, &setRecording>(Recording),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace
