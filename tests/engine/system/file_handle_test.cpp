/*
 * Tests the file handle over memory and the one over a descriptor, largely by playing one against
 * the other. The memory handle is first checked alone; then random runs with fixed seeds apply the
 * same operations to it and to a real file, comparing the position after each step and the whole
 * contents at the end. The last tests use pipes and a pseudo-terminal, where finding no bytes must
 * be told apart from reaching the end.
 */
#include "engine/system/descriptor_file.h"
#include "engine/system/file_io.h"
#include "engine/system/files.h"
#include "engine/system/memory_file.h"
#include "foundation/data.h"
#include "foundation/string.h"
#include "foundation/system/descriptor.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <random>
#include <termios.h>

namespace {

// The last argument of read brings back the count really read, so a read that meets the end gives
// a shorter text. Such a read must still return true.
std::string readText(VxFileHandle& file, size_t length)
{
    std::string text(length, '\0');
    EXPECT_TRUE(file.read(text.data(), length, length));
    return text.substr(0, length);
}

TEST(MemoryFile, StaysInsideABorrowedBlock)
{
    VxMemoryFileHandle file("abcd", 4);
    EXPECT_FALSE(file.putBack('x'));
    EXPECT_EQ(readText(file, 4), "abcd");
    // The end flag goes up only when a read asks for more than is left: taking four of four bytes
    // leaves it down, and the next read, which gets nothing, raises it.
    EXPECT_FALSE(file.isEof());
    EXPECT_EQ(readText(file, 1), "");
    EXPECT_TRUE(file.isEof());

    // Offset 4, just behind the last byte, is still a valid place; 5 is not. (1 << 32) + 1 would
    // turn into a valid 1 if it were cut to 32 bits.
    for (const int64_t offset : {int64_t{5}, int64_t{-1}, (int64_t{1} << 32) + 1, INT64_MIN})
        EXPECT_FALSE(file.seek(offset, VxSeekOrigin::Start)) << offset;
    // Adding the size, 4, to this offset would overflow a signed 64-bit number, so the range has
    // to be checked without a plain sum.
    EXPECT_FALSE(file.seek(INT64_MAX, VxSeekOrigin::End));
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.truncate());
    // None of the refused calls may have moved the position from where the reads left it.
    EXPECT_EQ(file.tell(), 4);
}

TEST(MemoryFile, HandsOverWhatWasWritten)
{
    VxMemoryFileHandle file;
    VxOwnedData data;
    ASSERT_TRUE(file.write("hello", 5));
    // Writing at offset 0 replaces the "h" but must leave the position at 5, or the "!" that
    // follows would land on the "e".
    ASSERT_EQ(VxSystemWriteFileAt("J", 1, 0, file), VxIOStatus::Normal);
    ASSERT_TRUE(file.write("!", 1) && file.takeBuffer(data));
    EXPECT_EQ(VxDataGetView(data), "Jello!");
    // Taking the buffer empties the handle, so a second take succeeds with no bytes rather than
    // giving the old ones again.
    ASSERT_TRUE(file.takeBuffer(data));
    EXPECT_EQ(VxDataGetView(data), "");
}

TEST(DescriptorFile, AgreesWithMemoryWhateverTheOrderOfOperations)
{
    const TemporaryFolder folder;
    const VxOwnedFile file = VxSystemOpenFile(VxStringFromUTF8(folder / "mixed"), VxFileMode::Update);
    ASSERT_TRUE(file);
    VxMemoryFileHandle model;
    std::mt19937 random(1);
    for (int step = 0; step < 3000; ++step) {
        // About one length in eight is drawn from below 40000 and the others from below 50, which
        // mixes large transfers with runs of tiny ones.
        const size_t length = random() % (random() % 8 == 0 ? 40000 : 50);
        const unsigned operation = random() % 20;
        if (operation < 7) {
            const std::string bytes(length, static_cast<char>(step));
            ASSERT_TRUE(file->write(bytes.data(), length) && model.write(bytes.data(), length));
        } else if (operation < 14) {
            const std::string bytes = readText(model, length);
            ASSERT_EQ(readText(*file, length), bytes);
            ASSERT_EQ(file->isEof(), model.isEof());
            // The byte put back is the one just read, so the contents stay the same and only the
            // position steps back. After an empty read there is no such byte.
            if (operation == 7 && !bytes.empty()) {
                ASSERT_TRUE(file->putBack(bytes.back()) && model.putBack(bytes.back()));
            }
        } else if (operation < 18) {
            // Picks a target from 0 to the size inclusive and turns it into a distance from the
            // current position, so the seek must succeed. With 100 bytes, position 40 and target
            // 10, the offset is -30.
            const int64_t offset = static_cast<int64_t>(random() % (model.bytes().size() + 1)) - model.tell();
            ASSERT_TRUE(file->seek(offset, VxSeekOrigin::Current) && model.seek(offset, VxSeekOrigin::Current));
        } else if (operation == 18) {
            ASSERT_EQ(file->isAtEnd(), model.isAtEnd());
            ASSERT_EQ(file->getSize(), model.getSize());
        } else {
            ASSERT_TRUE(file->truncate() && model.truncate());
        }
        ASSERT_EQ(file->tell(), model.tell()) << step;
    }
    // The file is read back by its path, so whatever the handle still holds has to reach it first.
    ASSERT_TRUE(file->close());
    EXPECT_EQ(readFile(folder / "mixed"), std::string(model.bytes().begin(), model.bytes().end()));
}

// A file read on and on is read ahead in growing steps; what a reader sees, and where it stands, must not change.
TEST(DescriptorFile, ReadsALongFileAsMemoryWouldInShortReadsPeeksAndSeeks)
{
    const TemporaryFolder folder;
    const VxOwnedFile file = VxSystemOpenFile(VxStringFromUTF8(folder / "long"), VxFileMode::Update);
    ASSERT_TRUE(file);
    VxMemoryFileHandle model;
    std::string bytes(700000, '\0');
    // index * 7 alone repeats every 256 bytes; the slow second term shifts the pattern, so bytes
    // taken from a wrong block show up. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1 modulo
    // 256.
    for (size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(index * 7 + index / 251);
    ASSERT_TRUE(file->write(bytes.data(), bytes.size()) && model.write(bytes.data(), bytes.size()));
    ASSERT_TRUE(file->seek(0, VxSeekOrigin::Start) && model.seek(0, VxSeekOrigin::Start));
    std::mt19937 random(2);
    for (int step = 0; step < 20000; ++step) {
        // Of 1000 draws, 850 read, 135 peek, 10 seek and 5 write, so long forward stretches form
        // between the operations that break them.
        const unsigned operation = random() % 1000;
        if (operation < 850) {
            const size_t length = random() % 3000;
            ASSERT_EQ(readText(*file, length), readText(model, length)) << step;
            ASSERT_EQ(file->isEof(), model.isEof()) << step;
        } else if (operation < 985) {
            // What a line read takes without copying: the buffered bytes, then a part of them passed over.
            std::span<const uint8_t> window;
            ASSERT_TRUE(file->peek(window));
            const size_t taken = std::min<size_t>(window.size(), random() % 3000);
            // The span only points at bytes it does not own, so they are compared before the
            // handle moves on. The model reads the same count, which keeps both positions equal.
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(window.data()), taken), readText(model, taken)) << step;
            file->skipPeeked(taken);
        } else if (operation < 995) {
            const int64_t offset = static_cast<int64_t>(random() % (model.bytes().size() + 1)) - model.tell();
            ASSERT_TRUE(file->seek(offset, VxSeekOrigin::Current) && model.seek(offset, VxSeekOrigin::Current));
        } else {
            const std::string written(random() % 100, static_cast<char>(step));
            ASSERT_TRUE(file->write(written.data(), written.size()) && model.write(written.data(), written.size()));
        }
        ASSERT_EQ(file->tell(), model.tell()) << step;
    }
    ASSERT_TRUE(file->close());
    EXPECT_EQ(readFile(folder / "long"), std::string(model.bytes().begin(), model.bytes().end()));
}

TEST(DescriptorFile, TellsAQuietPipeFromAClosedOne)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Both ends of this pipe are blocking, so without the option the first read below would wait
    // for bytes that are written only after it.
    VxDescriptorFileHandle reader(ends[0], VxFileMode::Read, {.neverWaitToRead = true});
    VxDescriptor writer(ends[1]);

    EXPECT_EQ(readText(reader, 4), "");
    EXPECT_FALSE(reader.isEof() || reader.isAtEnd());
    ASSERT_EQ(write(writer.get(), "abc", 3), 3);
    writer.close();
    // Detecting the encoding looks at the first bytes but must not use them up: the next read
    // still starts at "a".
    EXPECT_EQ(VxSystemDetectTextEncoding(reader), VxFileEncoding::Native);
    EXPECT_EQ(readText(reader, 1), "a");
    EXPECT_FALSE(reader.isAtEnd());
    EXPECT_EQ(readText(reader, 2), "bc");
    // With the writer closed, isAtEnd is true as soon as the last byte is taken, with no further
    // read needed.
    EXPECT_TRUE(reader.isAtEnd());
}

// Our end of a child's pipe never blocks, and is read without asking first; a terminal that never blocks either, set to
// answer a read at once, answers one that finds nothing with nothing, which must not pass for its end.
TEST(DescriptorFile, PeeksAtAQuietPipeOrTerminalThatNeverBlocksWithoutEndingIt)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
    VxDescriptorFileHandle pipeReader(ends[0], VxFileMode::Read);
    VxDescriptor pipeWriter(ends[1]);

    const int controller = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(controller, 0);
    VxDescriptor terminalWriter(controller);
    // The other side of a pseudo-terminal can be opened only after it has been granted and
    // unlocked.
    ASSERT_EQ(grantpt(controller), 0);
    ASSERT_EQ(unlockpt(controller), 0);
    const int terminal = open(ptsname(controller), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(terminal, 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(terminal, &settings), 0);
    // In the usual line mode the terminal would hold "abc" back until a line end came; raw mode
    // passes the bytes on at once.
    cfmakeraw(&settings);
    // With both values at zero, a read without input returns 0, the same count that a file gives
    // at its end.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &settings), 0);
    VxDescriptorFileHandle terminalReader(terminal, VxFileMode::Read);

    for (auto [reader, writer] : {std::pair{&pipeReader, &pipeWriter}, std::pair{&terminalReader, &terminalWriter}}) {
        std::span<const uint8_t> bytes;
        ASSERT_TRUE(reader->peek(bytes));
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(reader->isEof());
        ASSERT_EQ(write(writer->get(), "abc", 3), 3);
        // What is written to one side of a terminal may reach the other a little later, so this
        // waits up to ten seconds instead of peeking too early.
        pollfd arrival{reader->getDescriptor(), POLLIN, 0};
        ASSERT_EQ(poll(&arrival, 1, 10'000), 1);
        ASSERT_TRUE(reader->peek(bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
    }
    // The three bytes were only peeked at and are still in the handle. Once they are skipped, the
    // next peek has to ask the closed pipe, and now the end flag must go up.
    pipeWriter.close();
    pipeReader.skipPeeked(3);
    std::span<const uint8_t> bytes;
    ASSERT_TRUE(pipeReader.peek(bytes));
    EXPECT_TRUE(bytes.empty() && pipeReader.isEof());
}

} // namespace
