// What a chunk expression names: ordinals, kinds of object and units of text share one numbering.
//
// The order matters: objects run from the outermost to the controls, text units from the largest to the smallest.

#pragma once

#include <cstdint>

enum class VxChunkType : uint8_t {
    None = 0,
    Recent = 9,
    This = 10,
    First = 11,
    Second = 12,
    Third = 13,
    Fourth = 14,
    Fifth = 15,
    Sixth = 16,
    Seventh = 17,
    Eighth = 18,
    Ninth = 19,
    Tenth = 20,
    Last = 21,
    Next = 22,
    Previous = 23,
    Middle = 24,
    Any = 25,
    ById = 27,
    ByExpression = 28,
    Range = 29,
    Url = 30,
    UrlHeader = 31,
    Alias = 32,
    Document = 33,
    Stack = 41,
    AudioClip = 42,
    VideoClip = 43,
    Background = 44,
    Card = 45,
    Marked = 46, // The marked cards.
    Group = 47,
    Control = 48, // A control of any type.
    Button = 49,
    Menu = 50,
    Scrollbar = 51,
    Player = 52,
    Image = 53,
    Graphic = 54,
    Eps = 55,
    Magnifier = 56,
    ColorPalette = 57,
    Widget = 58,
    Field = 59,
    Line = 60,
    Paragraph = 61,
    Sentence = 62,
    Item = 63,
    Word = 64,
    TrueWord = 65,
    Token = 66,
    Character = 67,
    Codepoint = 68,
    Codeunit = 69,
    Byte = 70,
    Element = 71,
    Key = 73,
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
