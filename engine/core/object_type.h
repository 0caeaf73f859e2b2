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

// First to Tenth, which stand for a number.
constexpr bool VxChunkTypeIsNumberedOrdinal(VxChunkType type)
{
    return type >= VxChunkType::First && type <= VxChunkType::Tenth;
}

// The number, from 1, of a numbered ordinal.
constexpr uint32_t VxChunkTypeOrdinalNumber(VxChunkType type)
{
    return static_cast<uint32_t>(type) - static_cast<uint32_t>(VxChunkType::First) + 1;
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

constexpr bool VxChunkTypeIsClip(VxChunkType type)
{
    return type == VxChunkType::AudioClip || type == VxChunkType::VideoClip;
}

// "control" and the types of control, which a card or a background may come before.
constexpr bool VxChunkTypeNamesControls(VxChunkType type)
{
    return type >= VxChunkType::Control && type <= VxChunkType::Field;
}

constexpr bool VxChunkTypeIsText(VxChunkType type)
{
    return type >= VxChunkType::Line && type <= VxChunkType::Byte;
}

// The parts of a value, its text or its elements, rather than objects.
constexpr bool VxChunkTypeIsValuePart(VxChunkType type)
{
    return type >= VxChunkType::Line;
}
