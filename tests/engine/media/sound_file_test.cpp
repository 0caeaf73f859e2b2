/*
 * Builds small sound files in memory, byte by byte, and checks what the reader makes of them and
 * how the result is turned into a playable .snd image. The builders append fields in the byte
 * order of their format: big-endian for .snd and AIFF, little-endian for WAV. Tests then either
 * compare a one-line description of the samples read, or patch single bytes of a good file to make
 * it malformed. Those patches depend on the exact layout the builders write, so a change to a
 * builder moves their indexes.
 */
#include "engine/media/sound_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The highest byte goes first: 28 is appended as 0, 0, 0, 28, so a small value sits in the fourth
// byte of its field.
void big32(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}
void big16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}
// The lowest byte goes first, so 16 is appended as 16, 0, 0, 0.
void little32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}
void little16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}
// Copies four characters without a terminator; the text must have at least four, which is why "fmt
// " carries its space.
void tag(Bytes& bytes, const char* text)
{
    bytes.insert(bytes.end(), text, text + 4);
}

Bytes sunFile(uint32_t encoding, uint32_t rate, uint32_t channels, const Bytes& samples, uint32_t offset = 28)
{
    Bytes file;
    tag(file, ".snd");
    big32(file, offset);
    big32(file, static_cast<uint32_t>(samples.size()));
    big32(file, encoding);
    big32(file, rate);
    big32(file, channels);
    // Six fields of four bytes make a header of 24. The default offset of 28 leaves four zero
    // bytes before the samples, so a reader that ignores the offset would be caught.
    file.resize(offset < 24 ? 24 : offset, 0);
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

// A WAV file with a chunk of odd size before "fmt ", so its pad byte must be skipped.
Bytes waveFile(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples, uint32_t dataSize = 0)
{
    Bytes file;
    tag(file, "RIFF");
    little32(file, 0);
    tag(file, "WAVE");
    tag(file, "LIST");
    little32(file, 3);
    file.insert(file.end(), {'a', 'b', 'c', 0});
    tag(file, "fmt ");
    little32(file, 16);
    little16(file, 1);
    little16(file, channels);
    little32(file, rate);
    little32(file, rate * channels * bits / 8);
    little16(file, static_cast<uint16_t>(channels * bits / 8));
    little16(file, bits);
    tag(file, "data");
    // A size of 0 stands for the true one; another value makes the header disagree with the
    // samples that follow.
    little32(file, dataSize != 0 ? dataSize : static_cast<uint32_t>(samples.size()));
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

// Without "COMM" the channels and bits are not written to the file at all. With it, bits must be
// at least 8 and channels not 0, because both divide the sample size.
Bytes aiffFile(bool withCommon, uint16_t channels, uint16_t bits, const Bytes& samples)
{
    Bytes file;
    tag(file, "FORM");
    big32(file, 0);
    tag(file, "AIFF");
    if (withCommon) {
        tag(file, "COMM");
        big32(file, 18);
        big16(file, channels);
        // This counts frames, not bytes: 8 bytes in 2 channels of 16 bits are 8 / 2 / 2 = 2
        // frames.
        big32(file, static_cast<uint32_t>(samples.size() / channels / (bits / 8)));
        big16(file, bits);
        // 44100 as an 80-bit extended number.
        file.insert(file.end(), {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0});
    }
    tag(file, "SSND");
    // The chunk's size includes the two 4-byte fields that stand before the samples.
    big32(file, static_cast<uint32_t>(samples.size() + 8));
    big32(file, 0);
    big32(file, 0);
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

std::string describe(const VxSoundSamples& sound)
{
    return std::to_string(static_cast<int>(sound.format)) + " " + std::to_string(sound.channels) + "ch " +
           std::to_string(sound.sampleSize) + "B " + std::to_string(sound.rate) + "Hz " +
           std::to_string(sound.bytes.size()) + " bytes";
}

std::string imported(const Bytes& file)
{
    VxSoundSamples sound;
    return VxSoundFileRead(file, sound) ? describe(sound) : "refused";
}

TEST(SoundFile, ReadsEachKindAtEachSampleWidth)
{
    const Bytes six{1, 2, 3, 4, 5, 6};
    // The expected text gives the format's number, channels, bytes per sample, rate and size of
    // the data. WAV samples keep a format of their own, 2, until an image is made of them. A rate
    // of 96000 becomes 96000 - 65536 = 30464. Bytes with no known header are taken as raw samples
    // at 11000 Hz.
    const std::pair<Bytes, const char*> cases[] = {
        {sunFile(3, 22050, 2, {1, 2, 3, 4, 5, 6, 7, 8}), "0 2ch 2B 22050Hz 8 bytes"},
        {sunFile(1, 8000, 1, six), "1 1ch 1B 8000Hz 6 bytes"},
        {sunFile(2, 8000, 1, six), "0 1ch 1B 8000Hz 6 bytes"},
        {sunFile(4, 48000, 1, six), "0 1ch 3B 48000Hz 6 bytes"},
        {sunFile(5, 48000, 1, Bytes(8, 0)), "0 1ch 4B 48000Hz 8 bytes"},
        {waveFile(2, 44100, 16, Bytes(8, 0)), "2 2ch 2B 44100Hz 8 bytes"},
        {waveFile(1, 11025, 8, six), "2 1ch 1B 11025Hz 6 bytes"},
        {waveFile(1, 48000, 24, six), "2 1ch 3B 48000Hz 6 bytes"},
        {waveFile(1, 48000, 32, Bytes(8, 0)), "2 1ch 4B 48000Hz 8 bytes"},
        {waveFile(1, 96000, 16, Bytes(4, 0)), "2 1ch 2B 30464Hz 4 bytes"}, // The rate keeps its low 16 bits.
        {aiffFile(true, 2, 16, Bytes(8, 0)), "0 2ch 2B 44100Hz 8 bytes"},
        {aiffFile(true, 1, 8, six), "0 1ch 1B 44100Hz 6 bytes"},
        {aiffFile(false, 1, 8, six), "0 1ch 1B 8000Hz 6 bytes"}, // Without "COMM" the defaults stay.
        {Bytes{'h', 'e', 'l', 'l', 'o'}, "0 1ch 1B 11000Hz 5 bytes"},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(imported(file), expected) << expected;
}

TEST(SoundFile, RefusesCutAndMalformedFiles)
{
    const Bytes samples(8, 0);
    Bytes cutWave = waveFile(1, 8000, 16, samples);
    cutWave.resize(cutWave.size() - 1);
    Bytes shortFormat = waveFile(1, 8000, 16, samples);
    // The RIFF header takes 12 bytes and the "LIST" chunk 8 + 4, so "fmt " starts at 24 and the
    // low byte of its size is at 28.
    shortFormat[28] = 4; // "fmt " says it holds 4 bytes only.
    Bytes noSound = aiffFile(true, 1, 16, samples);
    // Keeps the 12 bytes of the form's header and the whole "COMM" chunk, 8 + 18 bytes, and
    // nothing after them.
    noSound.resize(12 + 26);
    Bytes shortSound = aiffFile(false, 1, 16, {});
    // With no "COMM" the "SSND" tag is at 12 and its big-endian size at 16 to 19, so this turns 8
    // into 4.
    shortSound[19] = 4; // "SSND" under 8 bytes.
    Bytes shortHeader = sunFile(3, 8000, 1, {});
    shortHeader.resize(20);
    const std::pair<Bytes, const char*> cases[] = {
        {{}, "empty"},
        {cutWave, "data beyond the end"},
        {waveFile(1, 8000, 16, samples, 0xFFFFFFF8), "a size that wraps 32 bits"},
        {shortFormat, "short fmt"},
        {noSound, "no SSND"},
        {shortSound, "short SSND"},
        {shortHeader, "a .snd header under 24 bytes"},
    };
    for (const auto& [file, what] : cases)
        EXPECT_EQ(imported(file), "refused") << what;

    Bytes farOffset = sunFile(3, 8000, 1, samples);
    // Byte 7 is the low end of the offset field; the file has only 28 + 8 = 36 bytes.
    farOffset[7] = 200; // The data would start past the end.
    EXPECT_EQ(imported(farOffset), "refused");
}

TEST(SoundFile, PlaysAsASunFileOfLinearSamples)
{
    // 16- and 24-bit WAV samples are reversed whole; a last part-sample stays.
    VxSoundSamples wide;
    ASSERT_TRUE(VxSoundFileRead(waveFile(1, 8000, 24, {1, 2, 3, 4, 5, 6, 7}), wide));
    Bytes image = VxSoundImageCreate(wide);
    EXPECT_EQ(Bytes(image.begin() + 24, image.end()), (Bytes{3, 2, 1, 6, 5, 4, 7}));
    EXPECT_EQ(wide.format, VxAudioClipSampleFormat::Linear);
    // The encoding is the fourth big-endian field, bytes 12 to 15, so its value shows in byte 15.
    EXPECT_EQ(image[15], 4); // Encoding: 24-bit linear.

    VxSoundSamples narrow;
    ASSERT_TRUE(VxSoundFileRead(waveFile(1, 8000, 8, {0, 128, 255}), narrow));
    image = VxSoundImageCreate(narrow);
    // WAV keeps 8-bit samples unsigned and .snd keeps them signed, so each moves by 128: 0 becomes
    // 128, the middle 128 becomes 0 and 255 becomes 127.
    EXPECT_EQ(Bytes(image.begin() + 24, image.end()), (Bytes{128, 0, 127}));
    EXPECT_EQ(image[15], 2);

    // What is read back from the picture is what was played.
    VxSoundSamples again;
    ASSERT_TRUE(VxSoundFileRead(image, again));
    EXPECT_EQ(describe(again), "0 1ch 1B 8000Hz 3 bytes");

    VxSoundSamples wider;
    ASSERT_TRUE(VxSoundFileRead(sunFile(5, 8000, 2, Bytes(16, 0)), wider));
    EXPECT_EQ(VxSoundImageCreate(wider)[15], 5); // 32-bit stays 32-bit.
    EXPECT_DOUBLE_EQ(VxSoundSamplesGetDuration(wider), 16.0 / (8000 * 2 * 4));
    // A rate of 0 must give a duration of 0, not a division by zero.
    wider.rate = 0;
    EXPECT_EQ(VxSoundSamplesGetDuration(wider), 0);
}

} // namespace
