/*
 * Runs the file, stream, command-line and random functions of the system layer against the real
 * operating system. The file tests share a fixture with a temporary folder: they prepare files
 * through the layer or through plain helpers, then check the outcome from the other side. A
 * failing call returns false and leaves its reason as a pending error, which the fixture turns
 * into a message to compare. Some cases rely on Linux's /proc/version and /dev/full, so they need
 * that platform.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/foundation.h"
#include "foundation/stream.h"
#include "foundation/system/file.h"
#include "foundation/system/system.h"
#include "tests/support/files.h"

namespace {

class SystemFile : public testing::Test {
protected:
    // An empty name gives the folder itself, which is how entries() lists it. The view's length is
    // used, so a name may contain a zero character.
    VxOwnedString path(std::string_view name) const { return VxStringFromUTF8(folder / name); }

    // False means that either the data or the file could not be made; the reason is then left for
    // caughtMessage().
    bool setContents(std::string_view name, std::string_view bytes) const
    {
        VxOwnedData data;
        return VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()) && VxSFileSetContents(path(name), data);
    }

    // The names come back as one described list, such as ["secret"]. The tests compare it with at
    // most one entry present, so they don't depend on the order of the listing.
    std::string entries() const
    {
        VxOwnedProperList names;
        VxOwnedString text;
        EXPECT_TRUE(VxSFileGetDirectoryEntries(path(""), names.out()) && VxValueCopyDescription(names, text.out()));
        return VxStringConvertToUTF8(text);
    }

    // Yields an empty text when no error is pending, so a match with a real message also proves
    // that an error was raised.
    static std::string caughtMessage()
    {
        VxOwnedError error;
        return VxErrorCatch(error.out()) ? VxStringConvertToUTF8(VxErrorGetMessage(error)) : "";
    }

    TemporaryFolder folder;
};

} // namespace

TEST_F(SystemFile, ReadsFilesWhateverSizeTheyClaim)
{
    VxOwnedData data;
    ASSERT_TRUE(setContents("caf\u00E9", "0123456789") && VxSFileGetContents(path("caf\u00E9"), data.out()));
    EXPECT_EQ(VxDataGetView(data), "0123456789");
    // Files under /proc report a size of zero yet have content, so a reader that trusted the
    // reported size would return nothing here.
    ASSERT_TRUE(VxSFileGetContents(VxSTR("/proc/version"), data.out()));
    EXPECT_EQ(VxDataGetView(data), readFile("/proc/version"));

    // Stretches the file to 4294967296 bytes, one more than a 32-bit length can express. The added
    // part is a hole, so this takes hardly any disk space.
    ASSERT_EQ(truncate((folder / "caf\u00E9").c_str(), 0x100000000), 0);
    EXPECT_FALSE(VxSFileGetContents(path("caf\u00E9"), data.out()));
    EXPECT_THAT(caughtMessage(), testing::EndsWith("' is too large"));
}

TEST_F(SystemFile, ReplacingKeepsTheMode)
{
    struct stat status;
    writeFile(folder / "secret", "old");
    ASSERT_EQ(chmod((folder / "secret").c_str(), 0640), 0);
    // Setting contents goes through a temporary file that is renamed over the old one, so the old
    // mode survives only if it is carried over to the new file.
    ASSERT_TRUE(setContents("secret", "new"));
    ASSERT_EQ(stat((folder / "secret").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(readFile(folder / "secret"), "new");
    EXPECT_EQ(entries(), "[\"secret\"]");
}

TEST_F(SystemFile, AFailedReplacementLeavesNothingBehind)
{
    ASSERT_TRUE(VxSFileCreateDirectory(path("folder")));
    // A file cannot be renamed over a directory, so this fails at the last step, when the
    // temporary file already exists and has to be removed again.
    EXPECT_FALSE(setContents("folder", "bytes"));
    // In the pattern the escaped dot is literal and the six after it stand for the six characters
    // that make the temporary name unique.
    EXPECT_THAT(caughtMessage(),
                testing::MatchesRegex("Failed to rename file '.*/folder\\.......' to '.*/folder': .*"));
    EXPECT_EQ(entries(), "[\"folder\"]");
    EXPECT_TRUE(VxSFileDeleteDirectory(path("folder")));
    EXPECT_EQ(entries(), "[]");
}

TEST_F(SystemFile, ReportsWhyItFailed)
{
    EXPECT_FALSE(VxSFileDelete(path("absent")));
    EXPECT_EQ(caughtMessage(), "Failed to delete file " + folder / "absent" + ": No such file or directory");
    // The explicit length of 3 keeps the zero in the name. A native path would end there and
    // denote "a", a different file, so the name is refused.
    EXPECT_FALSE(VxSFileDelete(path(std::string_view("a\0b", 3))));
    EXPECT_THAT(caughtMessage(), testing::StartsWith("No valid native path"));
}

TEST_F(SystemFile, TellsLinksFromTheirTargets)
{
    VxSFileType type;
    // The target is relative to the folder that holds the link, so following it leads to that
    // folder and gives Directory.
    ASSERT_EQ(symlink(".", (folder / "link").c_str()), 0);
    EXPECT_TRUE(VxSFileGetType(path("link"), false, type) && type == VxSFileType::Link);
    EXPECT_TRUE(VxSFileGetType(path("link"), true, type) && type == VxSFileType::Directory);
}

TEST_F(SystemFile, StreamsAppendAndReadAllOrNothing)
{
    VxOwnedStream stream;
    writeFile(folder / "log", "ab");
    EXPECT_FALSE(VxSFileCreateStream(path("log"), kVxSFileOpenWrite | kVxSFileOpenExclusive, stream.out()));
    // Asks for neither reading nor writing. The error of the exclusive open above was not fetched,
    // so the check below also shows that the later error replaces the earlier one.
    EXPECT_FALSE(VxSFileCreateStream(path("log"), 0, stream.out()));
    EXPECT_THAT(caughtMessage(), testing::EndsWith("Invalid argument"));

    char buffer[] = "..........";
    ASSERT_TRUE(VxSFileCreateStream(path("log"), kVxSFileOpenRead | kVxSFileOpenWrite, stream.out()));
    // The write lands after the existing "ab" and makes "abcd"; going to 0 and skipping 1 then
    // lets the next read start at "b".
    ASSERT_TRUE(VxStreamWrite(stream, "cd", 2) && VxStreamSeek(stream, 0) && VxStreamSkip(stream, 1));
    ASSERT_TRUE(VxStreamRead(stream, buffer, 2));
    // Just "d" is left, fewer than the 10 bytes wanted, so the read fails and the buffer keeps its
    // earlier content instead of receiving a part.
    EXPECT_FALSE(VxStreamRead(stream, buffer, 10));
    EXPECT_STREQ(buffer, "bc........");
    EXPECT_EQ(caughtMessage(), "Reached end of file while reading from stream");
}

TEST_F(SystemFile, AStreamReportsAFullDisk)
{
    VxOwnedStream stream;
    // This device opens normally but refuses every write for lack of space, so the error must come
    // from the write itself and not from a later close.
    ASSERT_TRUE(VxSFileCreateStream(VxSTR("/dev/full"), kVxSFileOpenWrite, stream.out()));
    EXPECT_FALSE(VxStreamWrite(stream, "x", 1));
    EXPECT_EQ(caughtMessage(), "Failed to write to stream: No space left on device");
}

TEST(SystemLayer, CapturesTheCommandLine)
{
    const char* const texts[] = {"tool", "caf\u00E9", ""};
    VxOwnedString name, description;
    VxOwnedProperList arguments;
    // The first text becomes the name and the rest the arguments; the empty one is kept as an
    // argument. The array has no closing null, so the count alone bounds it.
    ASSERT_TRUE(VxSCommandLineCapture(3, texts) && VxSCommandLineGetName(name.out()));
    ASSERT_TRUE(VxSCommandLineGetArguments(arguments.out()) && VxValueCopyDescription(arguments, description.out()));
    EXPECT_EQ(VxStringConvertToUTF8(name), "tool");
    EXPECT_EQ(VxStringConvertToUTF8(description), "[\"caf\u00E9\", \"\"]");
}

TEST(SystemLayer, RandomValuesVary)
{
    VxOwnedData first, second;
    ASSERT_TRUE(VxSRandomData(32, first.out()) && VxSRandomData(32, second.out()));
    EXPECT_EQ(VxDataGetLength(first), 32u);
    // Two honest draws of 32 bytes coincide with a chance of 1 in 2^256, so equality means the
    // source repeats itself.
    EXPECT_FALSE(VxDataIsEqualTo(first, second));

    std::vector<double> reals(200);
    std::generate(reals.begin(), reals.end(), VxSRandomReal);
    EXPECT_THAT(reals, testing::Each(testing::AllOf(testing::Ge(0), testing::Lt(1))));
    // With 200 even draws, the chance that all fall on one side of 0.5 is about 2^-199, so this
    // doesn't fail by bad luck.
    EXPECT_THAT(reals, testing::AllOf(testing::Contains(testing::Lt(0.5)), testing::Contains(testing::Gt(0.5))));
}
