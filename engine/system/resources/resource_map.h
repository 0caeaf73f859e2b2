// The resources in a fork, in the classic layout: a header, the data of each resource, and a map that lists them by
// type.

#pragma once

#include "foundation/bytes.h"

#include <optional>
#include <string>

struct VxResource {
    static constexpr size_t kTypeLength = 4;
    static constexpr size_t kLongestName = 255;

    std::string type; // Native text, like the name.
    int16_t id = 0;
    std::string name{};
    uint8_t attributes = 0;
    std::string data{};
};

using VxResources = std::vector<VxResource>;

// An empty fork has no resources. Absent when the fork is damaged.
std::optional<VxResources> VxResourcesParse(VxBytes fork);

// Types keep the order in which they first appear. Absent when the format's offsets cannot reach everything.
std::optional<std::vector<uint8_t>> VxResourcesFormat(const VxResources& resources);
