/*
 * Reads records from hexadecimal bytes and writes them out again, so that one comparison of text
 * covers both directions. Most tests go through a record holding a single value, while the sample
 * record has a field of every kind. Malformed input must be refused with an error raised, and the
 * helper reports a refusal without one as a different text.
 */
#include <gtest/gtest.h>

#include "foundation/foundation.h"
#include "tests/support/files.h"
#include "tests/support/sample_pickle.h"

namespace {

// The bytes that come out after reading these, or "refused".
template<typename Record>
std::string repickled(const std::string& hex)
{
    const std::string bytes = fromHex(hex);
    VxOwnedStream input, output;
    EXPECT_TRUE(VxMemoryInputStreamCreate(bytes.data(), bytes.size(), input.out()));
    EXPECT_TRUE(VxMemoryOutputStreamCreate(output.out()));

    Record record;
    VxOwnedError error;
    // Catching the error also keeps it from staying pending for the next record.
    if (!VxPickleRead(input, record))
        return VxErrorCatch(error.out()) ? "refused" : "refused without an error";
    if (!VxPickleWrite(output, record))
        return "unwritable";
    const std::vector<uint8_t> written = VxMemoryOutputStreamFinish(output);
    return toHex(std::string(written.begin(), written.end()));
}

std::string repickledValue(const std::string& hex)
{
    return repickled<SamplePickle::Constant>(hex);
}

std::string repeated(const std::string& text, size_t count)
{
    std::string all;
    while (count-- > 0)
        all += text;
    return all;
}

// Counts and integers are stored seven bits at a time, lowest first, with the high bit set on all
// but the last byte: AC 02 is 44 + 2 * 128 = 300, and FF FF FF FF 0F is UINT32_MAX. Strings, bytes
// and lists begin with their count.
const std::string kSample = "07 01 02 C3 A9 02 FE FF 02 AC 02 FF FF FF FF 0F 02 01 07 AC 02 AC 02 01 78 13 12 01 54";

} // namespace

TEST(Pickle, ReadsEveryKindOfField)
{
    const std::string bytes = fromHex(kSample);
    VxOwnedStream input;
    SamplePickle sample;
    ASSERT_TRUE(VxMemoryInputStreamCreate(bytes.data(), bytes.size(), input.out()) && VxPickleRead(input, sample));
    EXPECT_EQ(sample.version, 7);
    EXPECT_EQ(sample.colour, SamplePickle::Colour::Green);
    EXPECT_EQ(VxStringConvertToUTF8(sample.title), "\u00E9");
    EXPECT_EQ(sample.code, (std::vector<uint8_t>{0xFE, 0xFF}));
    EXPECT_EQ(sample.addresses, (std::vector<uint32_t>{300, UINT32_MAX}));
    const VxValueRef constant = std::get<SamplePickle::Constant>(sample.definitions.at(0)).value;
    EXPECT_EQ(VxNumberFetchAsInteger(static_cast<VxNumberRef>(constant)), -300);
    EXPECT_TRUE(VxTypeInfoIsOptional(std::get<SamplePickle::Variable>(sample.definitions.at(1)).type));
    // Writing back must give the same bytes, which also covers the fields not looked at one by
    // one.
    EXPECT_EQ(repickled<SamplePickle>(kSample), kSample);
}

TEST(Pickle, ValuesComeBackAsTheyWent)
{
    for (const char* hex :
         {"00", "01", "02", "03", "04", "05", "06 02", "07 80 80 80 80 08", "0B 40 04 00 00 00 00 00 00", "0C 01 6E",
          "0D 00", "0E 02 00 FF", "0F 01 01 6B 10 02 01 04", "11 01 41 12 01 54", "1E 01 02 12 01 54 12 01 55"})
        EXPECT_EQ(repickledValue(hex), hex);
    // From here on the bytes change on the way, because several forms stand for one value. A
    // magnitude that does not fit a 32-bit integer becomes a double: 06 with 2^31 gives
    // 2147483648.0, and 07 with 2^31 + 1 gives -2147483649.0. INT32_MIN above still fits and keeps
    // its form.
    EXPECT_EQ(repickledValue("09"), "04");
    EXPECT_EQ(repickledValue("06 80 80 80 80 08"), "0B 41 E0 00 00 00 00 00 00");
    EXPECT_EQ(repickledValue("07 81 80 80 80 08"), "0B C1 E0 00 00 00 20 00 00");
    EXPECT_EQ(repickledValue("0B 3F F0 00 00 00 00 00 00"), "09");
    // Whatever 19 is rewritten as, a second pass must leave it alone.
    EXPECT_EQ(repickledValue(repickledValue("19")), repickledValue("19"));
}

TEST(Pickle, RefusesMalformedBytes)
{
    // Among these are counts near 2^32 with a single byte behind them, which must fail without
    // room being made for them, and nesting 100,000 deep, which is refused for its depth although
    // each level is well formed.
    for (const std::string& hex : std::vector<std::string>{
             "20", "1D", "1F", "13 1D", "11 01 41 1F", "06 80 80 80 80 80 00", "1E 01 03 14 14", "0E FF FF FF FF 0F 00",
             "10 FF FF FF FF 0F 00", repeated("10 01 ", 100000) + "00", repeated("13 ", 100000) + "14"})
        EXPECT_EQ(repickledValue(hex), "refused") << hex.substr(0, 40);

    EXPECT_EQ(repickled<SamplePickle>("00 02 00 00 00 00"), "refused") << "no such colour";
    EXPECT_EQ(repickled<SamplePickle>("00 00 00 00 00 01 02 00"), "refused") << "no such case";
    // A byte takes three characters of the text, so each cut falls between bytes, from no bytes at
    // all to all but the last.
    for (size_t size = 0; size < kSample.size(); size += 3)
        EXPECT_EQ(repickled<SamplePickle>(kSample.substr(0, size)), "refused") << size;
}
