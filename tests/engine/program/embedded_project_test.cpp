// Applications: copies of the real program with a project packed into them, or beside them.

#include "engine/core/invocation.h"
#include "engine/program/project/capsule_reader.h"
#include "engine/system/memory_file.h"
#include "foundation/data.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/files.h"
#include "tests/support/test_objects.h"
#include "vm/building/module_writer.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <filesystem>
#include <fstream>

namespace {

using namespace std::string_literals;

// The numbers that mark the kind of a packed section. They follow from the position in this list
// and have to agree with those the program reads, so a new entry in the middle would shift every
// one after it.
enum : uint32_t {
    Epilogue,
    Prologue,
    Digest,
    MainStack,
    External,
    Module,
    Auxiliary,
    Redirect,
    Script,
    Fonts,
    Mapping
};

// Copies raw bytes into the record, so Record must be a trivially copyable type laid out as in the
// file. Bytes that can't be read stay zero, and the stream then remains in its failed state for
// later reads.
template<typename Record>
Record readAt(std::istream& file, uint64_t offset)
{
    Record record{};
    file.seekg(static_cast<std::streamoff>(offset)).read(reinterpret_cast<char*>(&record), sizeof record);
    return record;
}

// Walks the section headers of the 64-bit ELF file and returns the file offset of the section
// named ".project", which is where a project is written.
uint64_t findProjectArea(std::istream& program)
{
    const auto header = readAt<Elf64_Ehdr>(program, 0);
    const auto section = [&](size_t n) { return readAt<Elf64_Shdr>(program, header.e_shoff + n * sizeof(Elf64_Shdr)); };
    for (size_t index = 0; index < header.e_shnum; ++index) {
        // A section header holds only an offset into the string table, and e_shstrndx says which
        // section that table is.
        const uint64_t name = section(header.e_shstrndx).sh_offset + section(index).sh_name;
        // Nine characters, because to_array keeps the closing zero of the literal. The comparison
        // thus covers the end of the name, and a longer name with the same beginning doesn't
        // match.
        if (readAt<std::array<char, 9>>(program, name) == std::to_array(".project"))
            return section(index).sh_offset;
    }
    throw std::runtime_error("The program has no project area.");
}

std::string stackWith(const char* name, const char* script)
{
    return stackToBytes(*TestStack(script, name));
}

// A library whose one handler answers its argument.
std::string libraryModule()
{
    VxScriptModuleWriter module(VxScriptModuleKind::Library, "com.example.carried", {});
    module.handler("echo", {{"p", "optional any"}}, "optional any",
                   [](VxScriptCodeWriter& code) { code.returnValue(code["p"]); });
    VxOwnedData file;
    if (!module.finish(file))
        return {};
    return std::string(VxDataGetView(file));
}

// Gives each test its own copy of the program in a temporary folder, since running a project means
// writing into the executable. The folder is declared before the path built from it, as members
// are initialized in that order.
class EmbeddedProject : public testing::Test {
protected:
    EmbeddedProject() { std::filesystem::copy_file(VxStringConvertToUTF8(VxEngineCopyFolder()) + "/norvane", m_app); }

    // Writes the length and the payload over the start of the project area, then runs the program
    // and returns its output and exit code. Opening for both reading and writing keeps the rest of
    // the executable intact.
    std::string run(int32_t length, const std::string& payload)
    {
        std::fstream program(m_app, std::ios::in | std::ios::out | std::ios::binary);
        program.seekp(static_cast<std::streamoff>(findProjectArea(program)));
        program.write(reinterpret_cast<const char*>(&length), sizeof length) << payload;
        // Closing flushes the data, and Linux refuses to execute a file that is still open for
        // writing.
        program.close();
        return runTool("{ " + m_app + " -u; echo exit $?; } 2>&1");
    }

    std::string run(const std::vector<ProjectSection>& sections)
    {
        const std::string payload = packProject(joinSections(sections));
        // The stored length includes its own four bytes.
        return run(static_cast<int32_t>(payload.size() + 4), payload);
    }

    static std::string failure(const std::string& message) { return "Startup error - " + message + "\nexit 255\n"; }

    const TemporaryFolder m_folder;
    const std::string m_app = m_folder / "app";
    // Each line that the script prints depends on a different part of the project: the global set
    // by the Script section, the two auxiliary stacks, and the library's handler. Then come the
    // refusal to save and an exit code that is not the usual zero.
    const ProjectSection m_main{MainStack, stackWith("Main", "on startUp\nglobal g\nput g\n"
                                                             "put there is a stack \"Dialogs\"\n"
                                                             "put the script of stack \"Library\"\n"
                                                             "put echo(\"carried\")\n"
                                                             "save me\nput the result\nquit 3\nend startUp")};
};

TEST_F(EmbeddedProject, StartsFromTheExecutableOrTheFileBesideIt)
{
    // The Digest section is given no data, and the project is still accepted; cases further down
    // supply a wrong or short digest instead.
    const std::vector<ProjectSection> sections{
        {Prologue, std::string(8, '\0')},
        {Mapping, "db:lib/db.so\0"s},
        {Redirect, "x\0"s},
        {Fonts, "fonts"},
        {MainStack, m_main.data, true},
        {Auxiliary, stackWith("Dialogs", "")},
        {Auxiliary, "script \"Library\"\n-- a script-only stack"},
        {Module, libraryModule()},
        {Script, "global g\nput the short name of me into g"}, // It lacks its zero byte.
        {Digest},
        {Epilogue},
    };
    const std::string output = "Main\ntrue\n-- a script-only stack\ncarried\ncan't save into standalone\nexit 3\n";
    EXPECT_EQ(run(sections), output);

    // A length of -1 says that the executable carries no project, although the bytes of the
    // previous run still follow it. This must run before the .dat file is written, while there is
    // nothing beside the program to fall back on.
    EXPECT_TRUE(run(-1, "").ends_with("exit 255\n"));
    // The file beside the program holds the packed project alone, with no length in front.
    writeFile(m_app + ".dat", packProject(joinSections(sections)));
    EXPECT_EQ(run(-1, ""), output);
}

TEST_F(EmbeddedProject, ABadProjectSaysWhy)
{
    // Sections are handled in order, so a good main stack in front lets the fault after it be the
    // one reported. The Script case shows the reverse: its main stack comes later, and the program
    // still says that there is none.
    const std::pair<std::vector<ProjectSection>, const char*> cases[] = {
        {{m_main, {Digest, std::string(16, 'x')}}, "standalone checksum mismatch"},
        {{m_main, {Digest, "short"}}, "failed to read standalone checksum"},
        {{{Prologue, "1234"}}, "failed to read standalone prologue"},
        {{m_main, {Epilogue}, {Epilogue}}, "unexpected data encountered"},
        {{m_main, {128 + MainStack, "", true}}, "unrecognized section encountered"},
        {{{MainStack, m_main.data.substr(0, m_main.data.size() - 1)}}, "failed to read standalone stack"},
        {{m_main, {Auxiliary, "AMBR7000"}}, "failed to read auxiliary stack"},
        {{m_main, {External, "no-such-library\0"s}}, "failed to load external"},
        {{m_main, {Module, "junk"}}, "failed to load module"},
        {{{Script, "put 1\0"s}, m_main}, "standalone has no main stack"},
        {{{Digest, std::string(16, '\0')}}, "standalone has no main stack"},
    };
    for (const auto& [sections, message] : cases)
        EXPECT_EQ(run(sections), failure(message));
    // Lengths 1 and 3 are too small even for the four bytes of the length itself, and 0x30001 is
    // too large.
    for (const int32_t length : {1, 3, 0x30001})
        EXPECT_EQ(run(length, ""), failure("standalone has a bad project length"));
}

// Runs the reader over a payload and returns false if the reader fails or a stored digest differs
// from the computed one. For other sections the callback reads nothing and just accepts them, so
// the reader itself must get past their data.
bool readsCleanly(const std::string& payload)
{
    VxMemoryFileHandle file(payload.data(), payload.size());
    return VxCapsuleReaderProcess(file, [](const VxCapsuleSection& section) {
        VxMD5Context::Digest stored;
        size_t count;
        return section.type != VxCapsuleSectionType::Digest ||
               (section.stream.read(stored.data(), stored.size(), count) && stored == section.digest);
    });
}

TEST(CapsuleReader, DigestsWhatNobodyReadsAndRefusesEveryTruncation)
{
    std::string numbers;
    // The squares of 0 to 20000 give about 165,000 varied digits, a long section that the callback
    // leaves unread and that the digest must nevertheless cover. The largest, 400,000,000, fits
    // into 32 bits.
    for (uint32_t index = 0; index < 20001; ++index)
        numbers += std::to_string(index * index);
    EXPECT_TRUE(readsCleanly(packProject(joinSections({{Fonts, numbers}, {Fonts, "x"}, {Digest}}))));

    const std::string content = joinSections({{Fonts, "abcde", true}});
    const std::string payload = packProject(content);
    // Cuts the packed bytes at each possible length, including none at all.
    for (size_t length = 0; length < payload.size(); ++length)
        EXPECT_FALSE(readsCleanly(payload.substr(0, length))) << length;
    // Here the content is cut before packing, so the packed data is complete and only the sections
    // inside it end early. Both kinds of truncation have to be noticed.
    for (size_t length = 1; length < content.size(); ++length)
        EXPECT_FALSE(readsCleanly(packProject(content.substr(0, length)))) << length;
    EXPECT_FALSE(readsCleanly(packProject(fromHex("89 FFFFFF 000000 FF"))));
}

} // namespace
