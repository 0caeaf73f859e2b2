/*
 * Runs the engine's file calls on real files: text and binary loading and saving, aliases,
 * backups, listings, names that are not UTF-8, bundles and temporary names. The fixture makes a
 * new temporary folder the current one for each test, so relative names lie there. The tests set
 * up and inspect files with the standard library and small helpers, apart from the calls under
 * test, and read failure messages from the global Vxresult.
 */
#include "engine/system/files.h"

#include "engine/core/invocation.h"
#include "engine/core/secure_mode.h"
#include "engine/core/util/scoped_value.h"
#include "engine/core/util/value_helpers.h"
#include "engine/exec/variables/variable.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class Files : public testing::Test {
protected:
    Files() { fs::current_path(m_folder.path()); }
    // The destructor's body runs before the members are destroyed, so the process has left the
    // temporary folder by the time m_folder goes.
    ~Files() override { fs::current_path(m_outerFolder); }

    static std::string result()
    {
        VxOwnedString text;
        EXPECT_TRUE(VxUtilValueCopyAsString(Vxresult->getValueRef(), text));
        return VxStringConvertToUTF8(text);
    }

    // Passing true lists files and false lists folders; the entries come back one to a line.
    static std::string listing(bool files, bool detailed)
    {
        VxOwnedList list;
        VxOwnedString text;
        EXPECT_TRUE(VxSystemListFolder(files, detailed, list) && VxListCopyAsString(list, text.out()));
        return VxStringConvertToUTF8(text);
    }

private:
    // Initialised before the constructor's body changes the current folder, so it keeps the one to
    // return to.
    fs::path m_outerFolder = fs::current_path();
    TemporaryFolder m_folder;
};

TEST_F(Files, TextIsReadByItsMarkAndWrittenNatively)
{
    // Without a mark, bytes are native text, where 8E is é. The other rows carry UTF-8, UTF-16 and
    // UTF-32 marks. FF FE 00 00 also begins with the UTF-16 mark FF FE, so the longer mark has to
    // be tried first. CR LF and a lone CR both become one line feed.
    const std::pair<const char*, const char*> cases[] = {
        {"8E 0D 0A 41", "é\nA"},
        {"EF BB BF C3 A9", "é"},
        {"FF FE E9 00 0D 00", "é\n"},
        {"FE FF 00 E9", "é"},
        {"FF FE 00 00 E9 00 00 00", "é"},
        {"00 00 FE FF 00 00 00 E9", "é"},
        {"EF BB BF", ""},
        {"", ""},
    };
    for (const auto& [hex, expected] : cases) {
        writeFile("text", fromHex(hex));
        VxOwnedString text;
        ASSERT_TRUE(VxSystemLoadTextFile(VxSTR("text"), text));
        EXPECT_EQ(VxStringConvertToUTF8(text), expected) << hex;
    }

    // Saving goes the other way: é becomes the single byte 8E and the line feed a carriage return,
    // with no mark in front.
    ASSERT_TRUE(VxSystemSaveTextFile(VxSTR("text"), VxStringFromUTF8("é\n")));
    EXPECT_EQ(readFile("text"), "\x8E\r");
}

TEST_F(Files, AFileWithoutASizeIsReadToItsEnd)
{
    VxOwnedData data;
    // Files under /proc report a size of 0 although they have contents, so a loader that trusted
    // the size would return nothing.
    ASSERT_TRUE(VxSystemLoadBinaryFile(VxSTR("/proc/self/cmdline"), data));
    EXPECT_THAT(std::string(VxDataGetView(data)), testing::HasSubstr("engine_tests"));
}

TEST_F(Files, FailuresReachTheResult)
{
    // /dev/full can be opened but refuses each write for lack of space, which reaches the failure
    // after opening.
    EXPECT_FALSE(VxSystemSaveTextFile(VxSTR("/dev/full"), VxSTR("x")));
    EXPECT_EQ(result(), "error writing file");

    writeFile("a", "secret");
    VxOwnedData data;
    // The last name holds a zero byte. Handed on as a C string it would end there and open the
    // existing file "a".
    for (const std::string& path : {"."s, "missing"s, "a\0.txt"s}) {
        EXPECT_FALSE(VxSystemLoadBinaryFile(VxStringFromNative(path), data)) << path;
        EXPECT_EQ(result(), "can't open file");
    }

    // Locks all security categories until the end of the test, so that loading and saving must
    // both be refused and "a" keeps its contents.
    const VxScopedValue secure(Vxsecuremode, kVxAllSecurityCategories);
    EXPECT_FALSE(VxSystemLoadBinaryFile(VxSTR("a"), data));
    EXPECT_FALSE(VxSystemSaveTextFile(VxSTR("a"), VxSTR("x")));
    EXPECT_EQ(readFile("a"), "secret");
}

TEST_F(Files, DeletingAnAliasSparesItsTarget)
{
    writeFile("target", "kept");
    ASSERT_TRUE(VxSystemCreateAlias(VxSTR("target"), VxSTR("alias")));
    // "target" already exists, so an alias may not be made in its place.
    EXPECT_FALSE(VxSystemCreateAlias(VxSTR("alias"), VxSTR("target")));
    ASSERT_TRUE(VxSystemRenameFileOrFolder(VxSTR("alias"), VxSTR("renamed")));

    VxOwnedString target;
    ASSERT_TRUE(VxSystemResolveAlias(VxSTR("renamed"), target));
    EXPECT_EQ(VxStringConvertToUTF8(target), fs::canonical("target"));
    EXPECT_FALSE(VxSystemResolveAlias(VxSTR("target"), target));
    EXPECT_EQ(result(), "can't get alias");

    ASSERT_TRUE(VxSystemDeleteFile(VxSTR("renamed")));
    EXPECT_EQ(listing(true, false), "target");
    EXPECT_EQ(readFile("target"), "kept");
}

TEST_F(Files, ABackupKeepsPermissionsAndComesBack)
{
    // Includes the right to execute, which a newly created file does not normally get, so the
    // check below shows that the mode was carried over.
    constexpr fs::perms kMode = fs::perms::owner_all;
    writeFile("stack", "old");
    fs::permissions("stack", kMode);
    ASSERT_TRUE(VxSystemBackupFile(VxSTR("stack"), VxSTR("stack~")));
    // A backup moves the contents away and leaves an empty file under the old name, with the old
    // permissions.
    EXPECT_EQ(readFile("stack"), "");
    EXPECT_EQ(fs::status("stack").permissions(), kMode);

    ASSERT_TRUE(VxSystemUnbackupFile(VxSTR("stack~"), VxSTR("stack")));
    EXPECT_EQ(readFile("stack"), "old");
    EXPECT_FALSE(fs::exists("stack~"));
}

TEST_F(Files, FoldersAreListed)
{
    writeFile("b é", "12345");
    fs::permissions("b é", fs::perms::owner_read);
    // The second path passes through z, so z has to be made first.
    ASSERT_TRUE(VxSystemCreateFolder(VxSTR("z")) && VxSystemCreateFolder(VxSTR("z/../a")));
    EXPECT_EQ(listing(false, false), "..\na\nz");
    // In the detailed form the name is URL-encoded from its native bytes: the space becomes + and
    // é becomes %8E. The 5 is the size in bytes, and 400 is the owner's read permission in octal.
    EXPECT_THAT(listing(true, true), testing::MatchesRegex(R"(b\+%8E,5,0,([0-9]+,){3}0,[0-9]+,[0-9]+,400,.*)"));
}

// Names are bytes. What a listing gives finds the same file again, also when it is not UTF-8.
TEST_F(Files, NamesThatAreNotTextStillNameTheirFiles)
{
    // Each way of not being UTF-8: a byte that never occurs, a sequence cut short, an overlong
    // form, a surrogate and a value above U+10FFFF; the last name is valid. The first letters keep
    // the listing in the order of this table.
    const std::string names[] = {"a\xFF", "b\xC3", "c\xC0\xAF", "d\xED\xB2\x80", "e\xF4\x90\x80\x80", "f\xC3\xA9"};
    for (const std::string& name : names)
        writeFile(name, name);
    VxOwnedList list;
    VxOwnedString text;
    ASSERT_TRUE(VxSystemListFolder(true, false, list) && VxListCopyAsString(list, text.out()));
    const std::u16string listed = VxStringConvertToUnicode(text);
    std::u16string_view rest = listed;
    for (const std::string& expected : names) {
        // After the last name there is no line feed and find returns npos; the minimum turns that
        // into the rest's length. The same clamp below keeps remove_prefix within the text.
        const size_t end = std::min(rest.find(u'\n'), rest.size());
        VxOwnedString name, absolute;
        ASSERT_TRUE(VxStringCreateWithText(VxTextView(rest.substr(0, end)), name.out()));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        VxOwnedData contents;
        ASSERT_TRUE(VxSystemLoadBinaryFile(name, contents)) << expected;
        EXPECT_EQ(std::string(VxDataGetBytes(contents).begin(), VxDataGetBytes(contents).end()), expected);
        // The absolute form of the name must lead to the same bytes too; the file is then renamed
        // back through the listed name.
        ASSERT_TRUE(VxSystemResolvePath(name, absolute) && VxSystemRenameFileOrFolder(absolute, VxSTR("renamed")));
        EXPECT_EQ(readFile("renamed"), expected);
        ASSERT_TRUE(VxSystemRenameFileOrFolder(VxSTR("renamed"), name));
        EXPECT_TRUE(fs::exists(expected));
    }
    // The valid name is listed as the character é, not as two separate bytes.
    EXPECT_TRUE(listed.ends_with(u"f\u00E9"));

    fs::create_directory("\xFE");
    fs::current_path("\xFE");
    VxOwnedString folder;
    VxSystemGetCurrentFolder(folder);
    fs::current_path("..");
    ASSERT_TRUE(VxSystemSetCurrentFolder(folder));
    EXPECT_EQ(fs::current_path().filename(), "\xFE");
}

TEST_F(Files, ABundleKeepsItsFilesAmongItsResources)
{
    fs::create_directories("Contents/MacOS");
    fs::create_directories("Contents/Resources/_MacOS");
    writeFile("Contents/Resources/_MacOS/notes", "found");
    fs::current_path("Contents/MacOS");
    // Places the engine's program in Contents/MacOS, as in a bundle. That folder has no "notes",
    // so loading and listing must both turn to Contents/Resources/_MacOS.
    const VxScopedValue bundled(Vxcommandpath, VxStringFromUTF8((fs::current_path() / "app").string()));

    VxOwnedData data;
    ASSERT_TRUE(VxSystemLoadBinaryFile(VxSTR("notes"), data));
    EXPECT_EQ(VxDataGetView(data), "found");
    EXPECT_EQ(listing(true, false), "notes");
}

TEST_F(Files, TemporaryNamesLieInAPrivateFolder)
{
    VxOwnedString name;
    ASSERT_TRUE(VxSystemGetTemporaryFileName(name));
    const fs::path path = VxStringConvertToUTF8(name);
    // Only a name is handed out; the file itself is not created.
    EXPECT_FALSE(fs::exists(path));
    // symlink_status does not follow links, so the folder itself must have these permissions, not
    // one that a link points to.
    EXPECT_EQ(fs::symlink_status(path.parent_path()).permissions(), fs::perms::owner_all);
}

} // namespace
