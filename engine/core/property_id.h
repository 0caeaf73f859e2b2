// The built-in properties, declared by the rows of engine/core/vocabulary/properties.def. Synonyms share an id; the
// first eight are the adjectives that may stand before a property.

#pragma once

#include <cstdint>

enum class VxPropertyId : uint16_t {
    None = 0,
#define VX_PROPERTY(Name, id, ...) Name = id,
#include "engine/core/vocabulary/properties.def"
};

// The rows stand in the order of their ids, each id once.
static_assert([] {
    uint32_t last = 0;
    bool inOrder = true;
#define VX_PROPERTY(Name, id, ...) inOrder = inOrder && id > last, last = id;
#include "engine/core/vocabulary/properties.def"
    return inOrder;
}());

// One more than the last id.
constexpr uint16_t kVxPropertyIdLimit = [] {
    uint16_t limit = 0;
#define VX_PROPERTY(Name, id, ...) limit = static_cast<uint16_t>(id + 1);
#include "engine/core/vocabulary/properties.def"
    return limit;
}();

// What may follow a property's word in an expression.
enum class VxPropertyUsage : uint8_t {
    Object,        // "of" and an object, or a key and then "of".
    Engine,        // Nothing: the engine's own.
    Either,        // An object's when "of" follows, else the engine's.
    KeyedEngine,   // The engine's, with an optional key.
    Adjective,     // A word before a function or a property ("the long name").
    SpecialFolder, // A word before "folder" ("the engine folder").
};

// Where a property's accessors are; see the rows.
enum class VxPropertyHome : uint8_t {
#define VX_PROPERTY_HOME(Name, file) Name,
#include "engine/core/vocabulary/properties.def"
};

constexpr VxPropertyUsage VxPropertyUsageOf(VxPropertyId id)
{
    // clang-format off
    // NOLINTBEGIN(bugprone-branch-clone): one case per row, and rows of one kind stand together.
    switch (id) {
    case VxPropertyId::None: return VxPropertyUsage::Object;
#define VX_PROPERTY(Name, id, usage, ...) case VxPropertyId::Name: return VxPropertyUsage::usage;
#include "engine/core/vocabulary/properties.def"
    }
    // NOLINTEND(bugprone-branch-clone)
    // clang-format on
    return VxPropertyUsage::Object; // A number that no row declares.
}

constexpr VxPropertyHome VxPropertyHomeOf(VxPropertyId id)
{
    // clang-format off
    // NOLINTBEGIN(bugprone-branch-clone): one case per row, and rows of one kind stand together.
    switch (id) {
    case VxPropertyId::None: return VxPropertyHome::None;
#define VX_PROPERTY(Name, id, usage, home, ...) case VxPropertyId::Name: return VxPropertyHome::home;
#include "engine/core/vocabulary/properties.def"
    }
    // NOLINTEND(bugprone-branch-clone)
    // clang-format on
    return VxPropertyHome::None;
}
