/*
 * Gives tests temporary folders, whole-file reading and writing, shell commands and hex
 * conversion. runTool passes its input and output through files in a temporary folder of its own,
 * which goes even when it throws.
 */
#include "tests/support/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TemporaryFolder::TemporaryFolder()
    : m_path(std::filesystem::canonical(std::filesystem::temp_directory_path()) / "norvane-test-XXXXXX")
{
    // mkdtemp replaces the six X's in m_path itself, so the member then holds the real name.
    if (mkdtemp(m_path.data()) == nullptr)
        throw std::runtime_error("cannot create " + m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code remove_all reports failure without throwing, as a destructor must not
    // throw.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string runTool(const std::string& command, std::string_view input)
{
    const TemporaryFolder folder;
    writeFile(folder / "in", input);
    // The parentheses make the redirections apply to the whole command, even a pipeline or a
    // sequence.
    if (std::system(("(" + command + ") <'" + folder / "in" + "' >'" + folder / "out" + "'").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    return readFile(folder / "out");
}

std::string fromHex(std::string_view hex)
{
    std::string bytes;
    // Spaces are skipped before each pair, so "1F8B" and "1F 8B" both give two bytes.
    for (size_t index = 0; (index = hex.find_first_not_of(' ', index)) != hex.npos; index += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(index, 2)), nullptr, 16));
    return bytes;
}

std::string toHex(std::string_view bytes)
{
    std::string hex;
    // Unsigned, so that byte 0xFF prints as "FF" and is not sign-extended.
    for (const unsigned char byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, hex.empty() ? "%02X" : " %02X", byte);
        hex += digits;
    }
    return hex;
}
