// Stacks to and from bytes, and projects packed as an application carries them.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class VxStack;

// Empty when the stack cannot be written.
std::string stackToBytes(VxStack& stack, uint32_t version = 7000);

struct MainStackDestroyer {
    void operator()(VxStack* stack) const;
};
using LoadedStack = std::unique_ptr<VxStack, MainStackDestroyer>;

// Null on failure, and when a stack of that name is loaded already.
LoadedStack stackFromBytes(std::string_view bytes);

std::string resultText();

struct ProjectSection {
    static constexpr uint32_t kDigest = 2; // Without data, it gets the right digest.

    uint32_t type;
    std::string data{};
    bool hasLongHeader = false;
};

std::string joinSections(const std::vector<ProjectSection>& sections);
std::string packProject(std::string_view content);
