// Names: the one value that stands for a text, so that texts compare by identity. Names that are
// equal but for case and normalisation form a group and share a key, the oldest name of the group.
#pragma once

#include "foundation/unicode/text_view.h"
#include "foundation/value.h"

#include <cstdint>
#include <optional>

struct __VxName : VxValueHeader {
    static constexpr uint32_t kIsIndex = 1 << 0;
    static constexpr uint32_t kIsKept = 1 << 1; // let go, and kept a while for whoever asks for it again

    VxNameRef key; // the head of the caseless group; owned unless it is this name
    VxStringRef string;
    uint32_t hash; // caseless and normalised
    int32_t index; // what the text spells, with kIsIndex
};

extern VxNameRef kVxEmptyName;
extern VxNameRef kVxTrueName;
extern VxNameRef kVxFalseName;

[[nodiscard]] bool VxNameCreate(VxStringRef text, VxNameRef& name);
// Consumes the text on success.
[[nodiscard]] bool VxNameCreateAndRelease(VxStringRef text, VxNameRef& name);
[[nodiscard]] bool VxNameCreateWithNativeChars(const uint8_t* chars, uint32_t count, VxNameRef& name);
[[nodiscard]] bool VxNameCreateWithNativeChars(const char* chars, uint32_t count, VxNameRef& name);
[[nodiscard]] bool VxNameCreateWithCString(const char* nativeText, VxNameRef& name);
[[nodiscard]] bool VxNameCreateWithChars(const char16_t* chars, uint32_t count, VxNameRef& name);
// The name of the integer's decimal text.
[[nodiscard]] bool VxNameCreateWithIndex(int32_t index, VxNameRef& name);

// The head of the text's caseless group, or null when no such name exists. Creates nothing.
VxNameRef VxNameLookup(VxStringRef text);

inline VxStringRef VxNameGetString(VxNameRef name)
{
    return name->string;
}

inline VxNameRef VxNameGetCaselessSearchKey(VxNameRef name)
{
    return name->key;
}

inline uint32_t VxNameGetHash(VxNameRef name)
{
    return name->hash;
}

// Whether the text is exactly what "%d" prints for some 32-bit integer: "-7", but not "07" or "+7".
inline bool VxNameIsIndex(VxNameRef name)
{
    return (name->flags & __VxName::kIsIndex) != 0;
}

// The integer that a name of this text would stand for, as VxNameIsIndex tells.
std::optional<int32_t> VxNameIndexSpelledBy(VxTextView text);

inline int32_t VxNameGetIndex(VxNameRef name)
{
    return name->index;
}

// The hash that the name of this index has, without making the name.
uint32_t VxNameHashIndex(int32_t index);

inline bool VxNameIsEmpty(VxNameRef name)
{
    return name == kVxEmptyName;
}

inline bool VxNameIsEqualToCaseless(VxNameRef left, VxNameRef right)
{
    return left->key == right->key;
}

bool VxNameIsEqualToWithSensitivity(VxNameRef left, VxNameRef right, bool caseSensitive, bool formSensitive);
