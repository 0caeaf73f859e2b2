// The values that cross the browser library: lists of typed cells by index and dictionaries of them by caseless key,
// so that nested page data keeps its shape, and the hooks through which an embedder supplies the library's memory.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "browser/browser.h"

// Carries nested data between an embedder and the library in cells that pair a type tag with a
// union. A caller creates a list or a dictionary, fills its cells by index or by key, and on the
// other side asks a cell for its type before choosing the matching getter. Containers are
// reference counted and a cell keeps a reference to the one it holds, so a tree stays alive
// through its root. The memory helpers and the three exported hook setters stand beside this and
// decide where blocks come from.
enum VxBrowserValueType : uint32_t {
    kVxBrowserValueTypeNone = 0,
    kVxBrowserValueTypeBoolean = 1,
    kVxBrowserValueTypeInteger = 2,
    kVxBrowserValueTypeDouble = 3,
    kVxBrowserValueTypeUTF8String = 4,
    kVxBrowserValueTypeList = 5,
    kVxBrowserValueTypeDictionary = 6,
};

using VxBrowserAllocator = bool (*)(size_t size, void*& block);
using VxBrowserReallocator = bool (*)(void* block, size_t size, void*& resized);
using VxBrowserDeallocator = void (*)(void* block);

// Through the hooks.
[[nodiscard]] bool VxBrowserMemoryAllocate(size_t size, void*& block);
// The new address comes back in its own argument, so the caller must look at the result before it
// replaces the old pointer with the new one.
[[nodiscard]] bool VxBrowserMemoryReallocate(void* block, size_t size, void*& resized);
void VxBrowserMemoryDeallocate(void* block);

// A copy with the foundation's allocator, or null.
char* VxBrowserCopyString(const char* text);

// One cell. A zeroed cell holds nothing. The cell owns its string and one reference to its container.
struct VxBrowserValue {
    // Tells which union member may be read. The tag and the member have to change together, since
    // in C++ reading a pointer from a cell that was last given a number is undefined.
    VxBrowserValueType type;
    union {
        bool boolean;
        int32_t integer;
        double real;
        // Since the cell owns this string, a plain copy of the struct would leave two cells owning
        // the same one. Move a cell's bytes only if the old place is then forgotten.
        char* string;
        VxBrowserList* list;
        VxBrowserDictionary* dictionary;
    };

    // The struct has no destructor, so nothing lets go of the string or the container reference
    // when the memory of a cell is given back. Code that drops a cell has to clear it first.
    void clear();
    void setBoolean(bool value);
    void setInteger(int32_t value);
    void setDouble(double value);
    // Reports failure, unlike the other setters, which store a plain value or a pointer and need
    // no memory for text.
    [[nodiscard]] bool setString(const char* value);
    void setList(VxBrowserList* value);
    void setDictionary(VxBrowserDictionary* value);
};

// The cells lie in one block that may move when it grows, so a pointer from at() must not be kept
// across append(). With three cells, at(2) gives the last one and at(3) gives null.
class VxBrowserList final : public VxBrowserRefCounted {
public:
    ~VxBrowserList() override;

    [[nodiscard]] static bool create(uint32_t size, VxBrowserList*& list);

    uint32_t size() const { return m_count; }
    // Null past the end.
    VxBrowserValue* at(uint32_t index) { return index < m_count ? &m_cells[index] : nullptr; }
    // The new last cell, holding nothing; null when the cells cannot grow.
    VxBrowserValue* append();

private:
    VxBrowserValue* m_cells = nullptr;
    uint32_t m_count = 0;
    // Room in m_cells, counted in cells. Cells from m_count upwards are out of reach of at(), even
    // where there is room for them.
    uint32_t m_capacity = 0;
};

// A key's position is the same number in m_keys and in m_index, whose text is in lower case.
// Looking for "Title" or "TITLE" therefore goes by "title" and reaches the same cell.
class VxBrowserDictionary final : public VxBrowserRefCounted {
public:
    ~VxBrowserDictionary() override;

    [[nodiscard]] static bool create(uint32_t capacity, VxBrowserDictionary*& dictionary);

    uint32_t size() const { return m_count; }
    // This is the array itself and not a copy. It has size() entries, and adding a key may move
    // it, so it must be fetched again after findOrAdd().
    char** keys() const { return m_keys; }
    const char* keyAt(uint32_t index) const { return index < m_count ? m_keys[index] : nullptr; }
    // Keys are compared ignoring ASCII case.
    VxBrowserValue* find(const char* key);
    // The cell of the key, added holding nothing when the key is new; null when there is no room.
    VxBrowserValue* findOrAdd(const char* key);

private:
    // Keys and cells are two blocks under one capacity. Both must have the room before m_capacity
    // may rise, or a later key would be written past the end of the smaller block.
    [[nodiscard]] bool reserve(uint32_t capacity);

    VxBrowserValue* m_cells = nullptr;
    char** m_keys = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    // Holds positions and not pointers, so its entries stay right when the two arrays move. The
    // class declares no way to take out a single key, so a position once given need not shift.
    std::unordered_map<std::string, uint32_t> m_index; // By the key in lower case.
};

// The three hooks belong together: a block has to go back through the deallocator that matches its
// allocator. Set them before the library hands out memory, and do not change them while blocks are
// in use.
VX_BROWSER_EXPORT void VxBrowserLibrarySetAllocator(VxBrowserAllocator allocator);
VX_BROWSER_EXPORT void VxBrowserLibrarySetReallocator(VxBrowserReallocator reallocator);
VX_BROWSER_EXPORT void VxBrowserLibrarySetDeallocator(VxBrowserDeallocator deallocator);

// The new list comes back through the reference, and the result tells whether there is one. Its
// reference is given up with VxBrowserListRelease.
VX_BROWSER_EXPORT bool VxBrowserListCreate(VxBrowserList*& list, uint32_t size);
VX_BROWSER_EXPORT VxBrowserList* VxBrowserListRetain(VxBrowserList* list);
VX_BROWSER_EXPORT void VxBrowserListRelease(VxBrowserList* list);
VX_BROWSER_EXPORT bool VxBrowserListGetSize(VxBrowserList* list, uint32_t& count);
VX_BROWSER_EXPORT bool VxBrowserListGetType(VxBrowserList* list, uint32_t index, VxBrowserValueType& type);
// The Set functions work on a cell that is there already. An index at or past the size has no
// cell, so a list is made longer with the Append functions.
VX_BROWSER_EXPORT bool VxBrowserListSetBoolean(VxBrowserList* list, uint32_t index, bool value);
VX_BROWSER_EXPORT bool VxBrowserListSetInteger(VxBrowserList* list, uint32_t index, int32_t value);
VX_BROWSER_EXPORT bool VxBrowserListSetDouble(VxBrowserList* list, uint32_t index, double value);
VX_BROWSER_EXPORT bool VxBrowserListSetUTF8String(VxBrowserList* list, uint32_t index, const char* value);
// A container must not come to hold itself, not even through others. A cell keeps a reference to
// its container, so in such a ring no count would come down to zero.
VX_BROWSER_EXPORT bool VxBrowserListSetList(VxBrowserList* list, uint32_t index, VxBrowserList* value);
VX_BROWSER_EXPORT bool VxBrowserListSetDictionary(VxBrowserList* list, uint32_t index, VxBrowserDictionary* value);
VX_BROWSER_EXPORT bool VxBrowserListAppendBoolean(VxBrowserList* list, bool value);
VX_BROWSER_EXPORT bool VxBrowserListAppendInteger(VxBrowserList* list, int32_t value);
VX_BROWSER_EXPORT bool VxBrowserListAppendDouble(VxBrowserList* list, double value);
VX_BROWSER_EXPORT bool VxBrowserListAppendUTF8String(VxBrowserList* list, const char* value);
VX_BROWSER_EXPORT bool VxBrowserListAppendList(VxBrowserList* list, VxBrowserList* value);
VX_BROWSER_EXPORT bool VxBrowserListAppendDictionary(VxBrowserList* list, VxBrowserDictionary* value);
VX_BROWSER_EXPORT bool VxBrowserListGetBoolean(VxBrowserList* list, uint32_t index, bool& value);
VX_BROWSER_EXPORT bool VxBrowserListGetInteger(VxBrowserList* list, uint32_t index, int32_t& value);
VX_BROWSER_EXPORT bool VxBrowserListGetDouble(VxBrowserList* list, uint32_t index, double& value);
VX_BROWSER_EXPORT bool VxBrowserListGetUTF8String(VxBrowserList* list, uint32_t index, char*& value);
VX_BROWSER_EXPORT bool VxBrowserListGetList(VxBrowserList* list, uint32_t index, VxBrowserList*& value);
VX_BROWSER_EXPORT bool VxBrowserListGetDictionary(VxBrowserList* list, uint32_t index, VxBrowserDictionary*& value);

VX_BROWSER_EXPORT bool VxBrowserDictionaryCreate(VxBrowserDictionary*& dictionary, uint32_t capacity);
VX_BROWSER_EXPORT VxBrowserDictionary* VxBrowserDictionaryRetain(VxBrowserDictionary* dictionary);
VX_BROWSER_EXPORT void VxBrowserDictionaryRelease(VxBrowserDictionary* dictionary);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetKeys(VxBrowserDictionary* dictionary, char**& keys, uint32_t& count);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetKeyCount(VxBrowserDictionary* dictionary, uint32_t& count);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetKey(VxBrowserDictionary* dictionary, uint32_t index, char*& key);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetType(VxBrowserDictionary* dictionary, const char* key,
                                                  VxBrowserValueType& type);
// Keys are caseless here too: setting "url" and then "URL" changes one cell and does not add a
// second.
VX_BROWSER_EXPORT bool VxBrowserDictionarySetBoolean(VxBrowserDictionary* dictionary, const char* key, bool value);
VX_BROWSER_EXPORT bool VxBrowserDictionarySetInteger(VxBrowserDictionary* dictionary, const char* key, int32_t value);
VX_BROWSER_EXPORT bool VxBrowserDictionarySetDouble(VxBrowserDictionary* dictionary, const char* key, double value);
VX_BROWSER_EXPORT bool VxBrowserDictionarySetUTF8String(VxBrowserDictionary* dictionary, const char* key,
                                                        const char* value);
VX_BROWSER_EXPORT bool VxBrowserDictionarySetList(VxBrowserDictionary* dictionary, const char* key,
                                                  VxBrowserList* value);
VX_BROWSER_EXPORT bool VxBrowserDictionarySetDictionary(VxBrowserDictionary* dictionary, const char* key,
                                                        VxBrowserDictionary* value);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetBoolean(VxBrowserDictionary* dictionary, const char* key, bool& value);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetInteger(VxBrowserDictionary* dictionary, const char* key, int32_t& value);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetDouble(VxBrowserDictionary* dictionary, const char* key, double& value);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetUTF8String(VxBrowserDictionary* dictionary, const char* key, char*& value);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetList(VxBrowserDictionary* dictionary, const char* key,
                                                  VxBrowserList*& value);
VX_BROWSER_EXPORT bool VxBrowserDictionaryGetDictionary(VxBrowserDictionary* dictionary, const char* key,
                                                        VxBrowserDictionary*& value);
