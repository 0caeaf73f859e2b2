// Whatever goes wrong with a save, the old file survives.

#include "engine/objects/dispatcher.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/files.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// As good as a disk with room for so many bytes in each file.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. An unprivileged process could not raise the hard limit
    // again, and the destructor could then not restore m_former. The limit holds for every file
    // the process writes while the object lives.
    explicit FileSizeLimit(rlim_t size)
    {
        getrlimit(RLIMIT_FSIZE, &m_former);
        const rlimit limit{size, m_former.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_former); }

private:
    rlimit m_former{};
};

// The parameter tells whether the stack is script-only.
class StackSaving : public testing::TestWithParam<bool> {
protected:
    StackSaving() { m_stack->setScriptOnly(GetParam()); }

    bool save(const std::string& path, uint32_t version = 7000)
    {
        return Vxdispatcher->saveStack(*m_stack, VxStringFromUTF8(path), version);
    }

    bool saveWithRoomFor(size_t size, const std::string& path)
    {
        const FileSizeLimit limit(size);
        return save(path);
    }

    // Counts entries of every kind, so a temporary file or a backup that a save leaves behind
    // shows up.
    ptrdiff_t countFiles() const { return std::distance(fs::directory_iterator(m_folder.path()), {}); }

    const TemporaryFolder m_folder;
    const std::string m_path = m_folder / "doc.vx";
    // The script's 103 characters make the file longer than the 50 bytes that the dying process
    // below may write.
    const TestStack m_stack{"-- " + std::string(100, 'x'), "Doc"};
};

INSTANTIATE_TEST_SUITE_P(BinaryAndScriptOnly, StackSaving, testing::Bool());

TEST_P(StackSaving, AFullDiskAtAnyByteLeavesTheOldFile)
{
    ASSERT_TRUE(save(m_folder / "first.vx"));
    const size_t size = fs::file_size(m_folder / "first.vx");
    writeFile(m_path, "old");
    // Stops one byte short of the full size. The save with room for exactly size bytes further
    // down succeeds, so no failing length is left out. The two files counted are first.vx and the
    // old doc.vx; new.vx must not remain.
    for (size_t room = 0; room < size; ++room) {
        EXPECT_FALSE(saveWithRoomFor(room, m_path));
        EXPECT_EQ(resultText(), GetParam() ? "error writing stack script file" : "Error writing stack (disk full?)");
        EXPECT_FALSE(saveWithRoomFor(room, m_folder / "new.vx"));
        ASSERT_EQ(readFile(m_path), "old");
        ASSERT_EQ(countFiles(), 2);
    }
    // A failed save must not give the stack the new path either.
    EXPECT_EQ(VxStringConvertToUTF8(m_stack->getFileName()), m_folder / "first.vx");
    EXPECT_TRUE(saveWithRoomFor(size, m_path));
    EXPECT_EQ(countFiles(), 2);
}

TEST_P(StackSaving, AProcessThatDiesHalfWayLeavesTheOldFileOrItsBackup)
{
    writeFile(m_path, "old");
    const pid_t child = fork();
    if (child == 0) {
        // The default action ends the process in the write that passes the limit. A handler of ours would not do under
        // the thread sanitizer, which runs it only once the process next calls into the C library.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, SIG_DFL);
        // _exit skips the destructors and the test framework's cleanup, which belong to the
        // parent. If the save returns at all, the child exits normally and WIFSIGNALED is false.
        _exit(saveWithRoomFor(50, m_path));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    // The binary save has by then put the old file aside as doc.vx~; the script-only one has not
    // touched doc.vx.
    EXPECT_EQ(readFile(GetParam() ? m_path : m_path + '~'), "old");
}

TEST_P(StackSaving, PermissionsAndLinksAreKept)
{
    ASSERT_TRUE(save(m_path));
    // A file made the ordinary way shows which permissions a new file gets under the current
    // umask.
    writeFile(m_folder / "plain", "");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::status(m_folder / "plain").permissions());

    const std::string contents = readFile(m_path);
    writeFile(m_path, "old");
    fs::permissions(m_path, fs::perms{0640});
    fs::create_symlink(m_path, m_folder / "link");
    // If the save replaced the link instead of writing to its target, m_path would still hold
    // "old".
    ASSERT_TRUE(save(m_folder / "link"));
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms{0640});
    EXPECT_TRUE(readFile(m_path) == contents);
}

TEST_P(StackSaving, AStackThatTheFormatCannotHoldLeavesTheFileAlone)
{
    writeFile(m_path, "old");
    m_stack->setName(makeName(std::string(70000, '"')));
    EXPECT_FALSE(save(m_path, 5500));
    EXPECT_EQ(readFile(m_path), "old");
}

TEST_P(StackSaving, AFolderIsNotSavedOver)
{
    fs::create_directory(m_path);
    EXPECT_FALSE(save(m_path));
    EXPECT_EQ(resultText(), GetParam() ? "can't open stack script file" : "can't open stack file");
    EXPECT_TRUE(fs::is_directory(m_path));
}

TEST_P(StackSaving, RevertingReloadsTheFileAndNeedsOne)
{
    VxStack& stack = Vxdispatcher->addMainStack(std::make_unique<VxStack>());
    stack.setName(VxNAME("Edited"));
    stack.setScriptOnly(GetParam());
    setScript(stack, "-- saved\n");
    stack.open();
    // Item 1 of the caught error goes to the log: 512 while the stack has no file to reload,
    // nothing once reverting succeeds.
    const VxStringRef revert = VxSTR("global gLog\ntry\nrevert\ncatch e\nput item 1 of e into gLog\nend try");
    m_stack->runScriptFragment(revert);
    ASSERT_EQ(takeLog(), "512");

    ASSERT_TRUE(stack.saveToFile(VxStringFromUTF8(m_path), 7000));
    setScript(stack, "-- changed");
    m_stack->runScriptFragment(revert);
    EXPECT_EQ(takeLog(), "");
    // Looked up by name again, since the reference held above may not outlive the reload.
    const LoadedStack reverted(Vxdispatcher->findStackByName(VxNAME("Edited")));
    ASSERT_TRUE(reverted);
    EXPECT_EQ(VxStringConvertToUTF8(reverted->getScript()), "-- saved\n");
    EXPECT_TRUE(reverted->isOpen());
}

} // namespace
