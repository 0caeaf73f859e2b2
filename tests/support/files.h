// Files, bytes and outside programs, for tests.

#pragma once

#include <string>
#include <string_view>

// A fresh folder that is removed, with all that it holds, when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::string& path() const { return m_path; }
    std::string operator/(std::string_view name) const { return m_path + '/' + std::string(name); }

private:
    std::string m_path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view bytes);

// The standard output of a shell command that is given the input. Throws, failing the test, when the command fails.
std::string runTool(const std::string& command, std::string_view input = {});

// "1F 8B 08" as three bytes, and back. Spaces are optional.
std::string fromHex(std::string_view hex);
std::string toHex(std::string_view bytes);
