// What a chunk expression names: ordinals, kinds of object and units of text share one numbering, which
// engine/core/vocabulary/chunk_types.def and foundation/text_chunk_types.def declare.
//
// The order matters: objects run from the outermost to the controls, text units from the largest to the smallest.

#pragma once

#include <cstdint>

enum class VxChunkType : uint8_t {
    None = 0,
#define VX_CHUNK_TYPE(name, id, ...) name = id,
#define VX_CHUNK_UNIT(name, id, ...) name = id,
#include "engine/core/vocabulary/chunk_types.def"
#define VX_TEXT_CHUNK(name, kind, word, ...) name = word,
#include "foundation/text_chunk_types.def"
};

// An object's type is the chunk word that names it, from Stack to Field.
using VxObjectType = VxChunkType;

constexpr bool VxChunkTypeIsOrdinal(VxChunkType type)
{
    return type >= VxChunkType::Recent && type <= VxChunkType::Any;
}

constexpr bool VxChunkTypeIsObject(VxChunkType type)
{
    return type >= VxChunkType::Stack && type <= VxChunkType::Field;
}

// Groups count as controls.
constexpr bool VxChunkTypeIsControl(VxChunkType type)
{
    return type >= VxChunkType::Group && type <= VxChunkType::Field;
}

constexpr bool VxChunkTypeIsText(VxChunkType type)
{
    return type >= VxChunkType::Line && type <= VxChunkType::Byte;
}
