#include "browser/browser_values.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "foundation/memory.h"

namespace {

bool defaultAllocate(size_t size, void*& block)
{
    block = std::malloc(size);
    return block != nullptr;
}

bool defaultReallocate(void* block, size_t size, void*& resized)
{
    void* moved = std::realloc(block, size);
    if (moved == nullptr)
        return false;
    resized = moved;
    return true;
}

VxBrowserAllocator allocator = defaultAllocate;
VxBrowserReallocator reallocator = defaultReallocate;
VxBrowserDeallocator deallocator = std::free;

std::string lowered(const char* key)
{
    std::string text(key);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Grows an array of the hooks' memory to `count` elements, zeroing what is added.
template<typename Element>
bool growArray(Element*& array, uint32_t from, uint32_t count)
{
    void* block;
    if (!VxBrowserMemoryReallocate(array, size_t{count} * sizeof(Element), block))
        return false;
    array = static_cast<Element*>(block);
    std::memset(static_cast<void*>(array + from), 0, size_t{count - from} * sizeof(Element));
    return true;
}

} // namespace

bool VxBrowserMemoryAllocate(size_t size, void*& block)
{
    return allocator(size, block);
}

bool VxBrowserMemoryReallocate(void* block, size_t size, void*& resized)
{
    return reallocator(block, size, resized);
}

void VxBrowserMemoryDeallocate(void* block)
{
    deallocator(block);
}

char* VxBrowserCopyString(const char* text)
{
    void* block;
    if (text == nullptr || !VxMemoryAllocateCopy(text, std::strlen(text) + 1, block))
        return nullptr;
    return static_cast<char*>(block);
}

// Cells

void VxBrowserValue::clear()
{
    switch (std::exchange(type, kVxBrowserValueTypeNone)) {
    case kVxBrowserValueTypeUTF8String: VxMemoryDeallocate(string); break;
    case kVxBrowserValueTypeList:
        if (list)
            list->release();
        break;
    case kVxBrowserValueTypeDictionary:
        if (dictionary)
            dictionary->release();
        break;
    default: break;
    }
    real = 0;
}

void VxBrowserValue::setBoolean(bool value)
{
    clear();
    type = kVxBrowserValueTypeBoolean;
    boolean = value;
}

void VxBrowserValue::setInteger(int32_t value)
{
    clear();
    type = kVxBrowserValueTypeInteger;
    integer = value;
}

void VxBrowserValue::setDouble(double value)
{
    clear();
    type = kVxBrowserValueTypeDouble;
    real = value;
}

bool VxBrowserValue::setString(const char* value)
{
    char* const copy = value != nullptr ? VxBrowserCopyString(value) : nullptr;
    if (value != nullptr && copy == nullptr)
        return false;
    clear();
    type = kVxBrowserValueTypeUTF8String;
    string = copy;
    return true;
}

void VxBrowserValue::setList(VxBrowserList* value)
{
    if (value)
        value->retain();
    clear();
    type = kVxBrowserValueTypeList;
    list = value;
}

void VxBrowserValue::setDictionary(VxBrowserDictionary* value)
{
    if (value)
        value->retain();
    clear();
    type = kVxBrowserValueTypeDictionary;
    dictionary = value;
}

// Lists

VxBrowserList::~VxBrowserList()
{
    for (uint32_t index = 0; index < m_count; ++index)
        m_cells[index].clear();
    if (m_cells)
        VxBrowserMemoryDeallocate(m_cells);
}

bool VxBrowserList::create(uint32_t size, VxBrowserList*& list)
{
    // Nobody else holds it before it is handed out.
    std::unique_ptr<VxBrowserList> made(new VxBrowserList);
    if (size != 0 && !growArray(made->m_cells, 0, size))
        return false;
    made->m_count = made->m_capacity = size;
    list = made.release();
    return true;
}

VxBrowserValue* VxBrowserList::append()
{
    if (m_count == m_capacity) {
        const uint32_t capacity = VxMemoryGrownCapacity(m_capacity, m_count + 1);
        if (capacity <= m_count || !growArray(m_cells, m_capacity, capacity))
            return nullptr;
        m_capacity = capacity;
    }
    return &m_cells[m_count++];
}

// Dictionaries

VxBrowserDictionary::~VxBrowserDictionary()
{
    for (uint32_t index = 0; index < m_count; ++index) {
        m_cells[index].clear();
        VxMemoryDeallocate(m_keys[index]);
    }
    if (m_cells)
        VxBrowserMemoryDeallocate(m_cells);
    if (m_keys)
        VxBrowserMemoryDeallocate(m_keys);
}

bool VxBrowserDictionary::create(uint32_t capacity, VxBrowserDictionary*& dictionary)
{
    std::unique_ptr<VxBrowserDictionary> made(new VxBrowserDictionary);
    if (capacity != 0 && !made->reserve(capacity))
        return false;
    dictionary = made.release();
    return true;
}

bool VxBrowserDictionary::reserve(uint32_t capacity)
{
    if (!growArray(m_cells, m_capacity, capacity))
        return false;
    // The cells have room already; a failure here leaves them larger, which harms nothing.
    if (!growArray(m_keys, m_capacity, capacity))
        return false;
    m_capacity = capacity;
    return true;
}

VxBrowserValue* VxBrowserDictionary::find(const char* key)
{
    const auto found = m_index.find(lowered(key));
    return found != m_index.end() ? &m_cells[found->second] : nullptr;
}

VxBrowserValue* VxBrowserDictionary::findOrAdd(const char* key)
{
    std::string folded = lowered(key);
    if (const auto found = m_index.find(folded); found != m_index.end())
        return &m_cells[found->second];
    if (m_count == m_capacity) {
        const uint32_t capacity = VxMemoryGrownCapacity(m_capacity, m_count + 1);
        if (capacity <= m_count || !reserve(capacity))
            return nullptr;
    }
    char* copy = VxBrowserCopyString(key);
    if (copy == nullptr)
        return nullptr;
    m_keys[m_count] = copy;
    m_index.emplace(std::move(folded), m_count);
    return &m_cells[m_count++];
}

// The exported functions

namespace {

template<typename Set>
bool setInList(VxBrowserList* list, uint32_t index, Set set)
{
    VxBrowserValue* cell = list ? list->at(index) : nullptr;
    return cell != nullptr && set(*cell);
}

template<typename Set>
bool appendToList(VxBrowserList* list, Set set)
{
    VxBrowserValue* cell = list ? list->append() : nullptr;
    return cell != nullptr && set(*cell);
}

template<typename Set>
bool setInDictionary(VxBrowserDictionary* dictionary, const char* key, Set set)
{
    VxBrowserValue* cell = dictionary && key ? dictionary->findOrAdd(key) : nullptr;
    return cell != nullptr && set(*cell);
}

// The cell of a list or a dictionary, when it holds that type.
VxBrowserValue* cellOf(VxBrowserList* list, uint32_t index, VxBrowserValueType type)
{
    VxBrowserValue* cell = list ? list->at(index) : nullptr;
    return cell && cell->type == type ? cell : nullptr;
}

VxBrowserValue* cellOf(VxBrowserDictionary* dictionary, const char* key, VxBrowserValueType type)
{
    VxBrowserValue* cell = dictionary && key ? dictionary->find(key) : nullptr;
    return cell && cell->type == type ? cell : nullptr;
}

template<typename Container, typename Locator, typename Value>
bool getFrom(Container* container, Locator where, VxBrowserValueType type, Value VxBrowserValue::*member, Value& value)
{
    VxBrowserValue* cell = cellOf(container, where, type);
    if (cell == nullptr)
        return false;
    value = cell->*member;
    return true;
}

template<typename Container, typename Locator>
bool getStringFrom(Container* container, Locator where, char*& value)
{
    VxBrowserValue* cell = cellOf(container, where, kVxBrowserValueTypeUTF8String);
    if (cell == nullptr)
        return false;
    char* copy = cell->string ? VxBrowserCopyString(cell->string) : nullptr;
    if (cell->string && copy == nullptr)
        return false;
    value = copy;
    return true;
}

auto setsBoolean(bool value)
{
    return [value](VxBrowserValue& cell) { return cell.setBoolean(value), true; };
}
auto setsInteger(int32_t value)
{
    return [value](VxBrowserValue& cell) { return cell.setInteger(value), true; };
}
auto setsDouble(double value)
{
    return [value](VxBrowserValue& cell) { return cell.setDouble(value), true; };
}
auto setsString(const char* value)
{
    return [value](VxBrowserValue& cell) { return cell.setString(value); };
}
auto setsList(VxBrowserList* value)
{
    return [value](VxBrowserValue& cell) { return cell.setList(value), true; };
}
auto setsDictionary(VxBrowserDictionary* value)
{
    return [value](VxBrowserValue& cell) { return cell.setDictionary(value), true; };
}

} // namespace

VX_BROWSER_EXPORT void VxBrowserLibrarySetAllocator(VxBrowserAllocator hook)
{
    allocator = hook ? hook : defaultAllocate;
}

VX_BROWSER_EXPORT void VxBrowserLibrarySetReallocator(VxBrowserReallocator hook)
{
    reallocator = hook ? hook : defaultReallocate;
}

VX_BROWSER_EXPORT void VxBrowserLibrarySetDeallocator(VxBrowserDeallocator hook)
{
    deallocator = hook ? hook : std::free;
}

VX_BROWSER_EXPORT bool VxBrowserListCreate(VxBrowserList*& list, uint32_t size)
{
    return VxBrowserList::create(size, list);
}

VX_BROWSER_EXPORT VxBrowserList* VxBrowserListRetain(VxBrowserList* list)
{
    if (list)
        list->retain();
    return list;
}

VX_BROWSER_EXPORT void VxBrowserListRelease(VxBrowserList* list)
{
    if (list)
        list->release();
}

VX_BROWSER_EXPORT bool VxBrowserListGetSize(VxBrowserList* list, uint32_t& count)
{
    if (list == nullptr)
        return false;
    count = list->size();
    return true;
}

VX_BROWSER_EXPORT bool VxBrowserListGetType(VxBrowserList* list, uint32_t index, VxBrowserValueType& type)
{
    const VxBrowserValue* cell = list ? list->at(index) : nullptr;
    if (cell == nullptr)
        return false;
    type = cell->type;
    return true;
}

VX_BROWSER_EXPORT bool VxBrowserListSetBoolean(VxBrowserList* list, uint32_t index, bool value)
{
    return setInList(list, index, setsBoolean(value));
}

VX_BROWSER_EXPORT bool VxBrowserListSetInteger(VxBrowserList* list, uint32_t index, int32_t value)
{
    return setInList(list, index, setsInteger(value));
}

VX_BROWSER_EXPORT bool VxBrowserListSetDouble(VxBrowserList* list, uint32_t index, double value)
{
    return setInList(list, index, setsDouble(value));
}

VX_BROWSER_EXPORT bool VxBrowserListSetUTF8String(VxBrowserList* list, uint32_t index, const char* value)
{
    return setInList(list, index, setsString(value));
}

VX_BROWSER_EXPORT bool VxBrowserListSetList(VxBrowserList* list, uint32_t index, VxBrowserList* value)
{
    return setInList(list, index, setsList(value));
}

VX_BROWSER_EXPORT bool VxBrowserListSetDictionary(VxBrowserList* list, uint32_t index, VxBrowserDictionary* value)
{
    return setInList(list, index, setsDictionary(value));
}

VX_BROWSER_EXPORT bool VxBrowserListAppendBoolean(VxBrowserList* list, bool value)
{
    return appendToList(list, setsBoolean(value));
}

VX_BROWSER_EXPORT bool VxBrowserListAppendInteger(VxBrowserList* list, int32_t value)
{
    return appendToList(list, setsInteger(value));
}

VX_BROWSER_EXPORT bool VxBrowserListAppendDouble(VxBrowserList* list, double value)
{
    return appendToList(list, setsDouble(value));
}

VX_BROWSER_EXPORT bool VxBrowserListAppendUTF8String(VxBrowserList* list, const char* value)
{
    return appendToList(list, setsString(value));
}

VX_BROWSER_EXPORT bool VxBrowserListAppendList(VxBrowserList* list, VxBrowserList* value)
{
    return appendToList(list, setsList(value));
}

VX_BROWSER_EXPORT bool VxBrowserListAppendDictionary(VxBrowserList* list, VxBrowserDictionary* value)
{
    return appendToList(list, setsDictionary(value));
}

VX_BROWSER_EXPORT bool VxBrowserListGetBoolean(VxBrowserList* list, uint32_t index, bool& value)
{
    return getFrom(list, index, kVxBrowserValueTypeBoolean, &VxBrowserValue::boolean, value);
}

VX_BROWSER_EXPORT bool VxBrowserListGetInteger(VxBrowserList* list, uint32_t index, int32_t& value)
{
    return getFrom(list, index, kVxBrowserValueTypeInteger, &VxBrowserValue::integer, value);
}

VX_BROWSER_EXPORT bool VxBrowserListGetDouble(VxBrowserList* list, uint32_t index, double& value)
{
    return getFrom(list, index, kVxBrowserValueTypeDouble, &VxBrowserValue::real, value);
}

VX_BROWSER_EXPORT bool VxBrowserListGetUTF8String(VxBrowserList* list, uint32_t index, char*& value)
{
    return getStringFrom(list, index, value);
}

VX_BROWSER_EXPORT bool VxBrowserListGetList(VxBrowserList* list, uint32_t index, VxBrowserList*& value)
{
    return getFrom(list, index, kVxBrowserValueTypeList, &VxBrowserValue::list, value);
}

VX_BROWSER_EXPORT bool VxBrowserListGetDictionary(VxBrowserList* list, uint32_t index, VxBrowserDictionary*& value)
{
    return getFrom(list, index, kVxBrowserValueTypeDictionary, &VxBrowserValue::dictionary, value);
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryCreate(VxBrowserDictionary*& dictionary, uint32_t capacity)
{
    return VxBrowserDictionary::create(capacity, dictionary);
}

VX_BROWSER_EXPORT VxBrowserDictionary* VxBrowserDictionaryRetain(VxBrowserDictionary* dictionary)
{
    if (dictionary)
        dictionary->retain();
    return dictionary;
}

VX_BROWSER_EXPORT void VxBrowserDictionaryRelease(VxBrowserDictionary* dictionary)
{
    if (dictionary)
        dictionary->release();
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetKeys(VxBrowserDictionary* dictionary, char**& keys, uint32_t& count)
{
    if (dictionary == nullptr)
        return false;
    keys = dictionary->keys();
    count = dictionary->size();
    return true;
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetKeyCount(VxBrowserDictionary* dictionary, uint32_t& count)
{
    if (dictionary == nullptr)
        return false;
    count = dictionary->size();
    return true;
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetKey(VxBrowserDictionary* dictionary, uint32_t index, char*& key)
{
    const char* stored = dictionary ? dictionary->keyAt(index) : nullptr;
    char* copy = stored ? VxBrowserCopyString(stored) : nullptr;
    if (copy == nullptr)
        return false;
    key = copy;
    return true;
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetType(VxBrowserDictionary* dictionary, const char* key,
                                                  VxBrowserValueType& type)
{
    const VxBrowserValue* cell = dictionary && key ? dictionary->find(key) : nullptr;
    if (cell == nullptr)
        return false;
    type = cell->type;
    return true;
}

VX_BROWSER_EXPORT bool VxBrowserDictionarySetBoolean(VxBrowserDictionary* dictionary, const char* key, bool value)
{
    return setInDictionary(dictionary, key, setsBoolean(value));
}

VX_BROWSER_EXPORT bool VxBrowserDictionarySetInteger(VxBrowserDictionary* dictionary, const char* key, int32_t value)
{
    return setInDictionary(dictionary, key, setsInteger(value));
}

VX_BROWSER_EXPORT bool VxBrowserDictionarySetDouble(VxBrowserDictionary* dictionary, const char* key, double value)
{
    return setInDictionary(dictionary, key, setsDouble(value));
}

VX_BROWSER_EXPORT bool VxBrowserDictionarySetUTF8String(VxBrowserDictionary* dictionary, const char* key,
                                                        const char* value)
{
    return setInDictionary(dictionary, key, setsString(value));
}

VX_BROWSER_EXPORT bool VxBrowserDictionarySetList(VxBrowserDictionary* dictionary, const char* key,
                                                  VxBrowserList* value)
{
    return setInDictionary(dictionary, key, setsList(value));
}

VX_BROWSER_EXPORT bool VxBrowserDictionarySetDictionary(VxBrowserDictionary* dictionary, const char* key,
                                                        VxBrowserDictionary* value)
{
    return setInDictionary(dictionary, key, setsDictionary(value));
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetBoolean(VxBrowserDictionary* dictionary, const char* key, bool& value)
{
    return getFrom(dictionary, key, kVxBrowserValueTypeBoolean, &VxBrowserValue::boolean, value);
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetInteger(VxBrowserDictionary* dictionary, const char* key, int32_t& value)
{
    return getFrom(dictionary, key, kVxBrowserValueTypeInteger, &VxBrowserValue::integer, value);
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetDouble(VxBrowserDictionary* dictionary, const char* key, double& value)
{
    return getFrom(dictionary, key, kVxBrowserValueTypeDouble, &VxBrowserValue::real, value);
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetUTF8String(VxBrowserDictionary* dictionary, const char* key, char*& value)
{
    return getStringFrom(dictionary, key, value);
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetList(VxBrowserDictionary* dictionary, const char* key,
                                                  VxBrowserList*& value)
{
    return getFrom(dictionary, key, kVxBrowserValueTypeList, &VxBrowserValue::list, value);
}

VX_BROWSER_EXPORT bool VxBrowserDictionaryGetDictionary(VxBrowserDictionary* dictionary, const char* key,
                                                        VxBrowserDictionary*& value)
{
    return getFrom(dictionary, key, kVxBrowserValueTypeDictionary, &VxBrowserValue::dictionary, value);
}
