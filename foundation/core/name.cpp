#include "foundation/name.h"

#include <charconv>
#include <cstring>
#include <optional>

#include "foundation/core/kinds.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/unicode/text_compare.h"

VxNameRef kVxEmptyName;
VxNameRef kVxTrueName;
VxNameRef kVxFalseName;

namespace {

// Every living name, chained by its caseless hash. The table holds no references.
class NameTable {
public:
    [[nodiscard]] bool open()
    {
        if (m_buckets == nullptr)
            resize(kFewestBuckets);
        return m_buckets != nullptr;
    }

    VxNameRef& bucket(uint32_t hash) const { return m_buckets[(hash ^ hash >> 16) & (m_bucketCount - 1)]; }

    void add(VxNameRef name)
    {
        if (++m_count > m_bucketCount)
            resize(m_bucketCount * 2);
        link(name);
    }

    void remove(VxNameRef name)
    {
        VxNameRef* place = &bucket(name->hash);
        while (*place != name)
            place = &(*place)->next;
        *place = name->next;
        if (--m_count < m_bucketCount / 16 && m_bucketCount > kFewestBuckets)
            resize(m_bucketCount / 2);
    }

private:
    static constexpr size_t kFewestBuckets = 2048;

    void link(VxNameRef name) { name->next = std::exchange(bucket(name->hash), name); }

    // The table works at any size, so running out of memory here is not an error.
    void resize(size_t bucketCount)
    {
        auto* const buckets = static_cast<VxNameRef*>(std::calloc(bucketCount, sizeof(VxNameRef)));
        if (buckets == nullptr)
            return;
        const VxOwnedBuffer<VxNameRef> oldBuckets(std::exchange(m_buckets, buckets));
        for (VxNameRef name : std::span(oldBuckets.get(), std::exchange(m_bucketCount, bucketCount))) {
            while (name != nullptr)
                link(std::exchange(name, name->next));
        }
    }

    VxNameRef* m_buckets = nullptr;
    size_t m_bucketCount = 0;
    size_t m_count = 0;
};

constinit NameTable table;

// Names of small indices are asked for over and over, and are kept once made.
constinit VxNameRef smallIndexNames[1024];

constexpr size_t kLongestIndex = sizeof "-2147483648" - 1;

class IndexText {
public:
    explicit IndexText(int32_t index) : m_length(std::to_chars(m_digits, std::end(m_digits), index).ptr - m_digits) {}
    std::string_view view() const { return {m_digits, m_length}; }

private:
    char m_digits[kLongestIndex];
    size_t m_length;
};

std::optional<int32_t> indexSpelledBy(VxTextView text)
{
    if (text.empty() || text.length() > kLongestIndex)
        return std::nullopt;
    const bool isNegative = text[0] == '-';
    const VxTextView digits = text.from(isNegative);
    if (digits.empty() || (digits[0] == '0' && text.length() > 1))
        return std::nullopt;

    int64_t index = 0;
    for (uint32_t position = 0; position < digits.length(); ++position) {
        if (digits[position] < '0' || digits[position] > '9')
            return std::nullopt;
        index = index * 10 + (digits[position] - '0');
    }
    if (isNegative)
        index = -index;
    return std::in_range<int32_t>(index) ? std::optional(static_cast<int32_t>(index)) : std::nullopt;
}

uint32_t caselessHash(VxTextView text)
{
    return VxUnicodeHash(text, VxStringOptions::CaselessNormalized);
}

bool isSpelled(VxNameRef name, VxTextView text)
{
    const VxTextView own = VxStringGetView(name->string);
    if (own.length() != text.length())
        return false;
    if (own.isNative() != text.isNative())
        return VxUnicodeCompare(own, text, VxStringOptions::Exact) == 0;
    return text.empty() || std::memcmp(own.storage(), text.storage(), text.byteCount()) == 0;
}

VxNameRef findExact(VxTextView text, uint32_t hash)
{
    VxNameRef name = table.bucket(hash);
    while (name != nullptr && !(name->hash == hash && isSpelled(name, text)))
        name = name->next;
    return name;
}

VxNameRef findGroup(VxStringRef text, uint32_t hash)
{
    for (VxNameRef name = table.bucket(hash); name != nullptr; name = name->next) {
        if (name->hash == hash && name->key == name &&
            VxStringIsEqualTo(name->string, text, VxStringOptions::CaselessNormalized))
            return name;
    }
    return nullptr;
}

bool makeName(VxOwnedString text, uint32_t hash, VxNameRef& result)
{
    VxNameRef name;
    if (!VxValueAllocate(VxValueTypeCode::Name, name))
        return false;
    const VxNameRef head = findGroup(text, hash);
    name->key = head != nullptr ? VxValueRetain(head) : name;
    name->hash = hash;
    if (const std::optional<int32_t> index = indexSpelledBy(VxStringGetView(text))) {
        name->flags |= __VxName::kIsIndex;
        name->index = *index;
    }
    name->string = text.take();
    table.add(name);
    result = name;
    return true;
}

// `source` is the string that the text lies in, if there is one.
bool findOrMakeName(VxTextView text, VxStringRef source, VxNameRef& name)
{
    const uint32_t hash = caselessHash(text);
    if (const VxNameRef existing = findExact(text, hash)) {
        name = VxValueRetain(existing);
        return true;
    }
    VxOwnedString string;
    if (!(source != nullptr ? VxStringCopy(source, string.out()) : VxStringCreateWithText(text, string.out())))
        return false;
    return makeName(std::move(string), hash, name);
}

} // namespace

bool VxNameCreate(VxStringRef text, VxNameRef& name)
{
    return findOrMakeName(VxStringGetView(text), text, name);
}

bool VxNameCreateAndRelease(VxStringRef text, VxNameRef& name)
{
    return VxValueReleaseIfCopied(VxNameCreate(text, name), text);
}

bool VxNameCreateWithNativeChars(const uint8_t* chars, uint32_t count, VxNameRef& name)
{
    return findOrMakeName({chars, count}, nullptr, name);
}

bool VxNameCreateWithNativeChars(const char* chars, uint32_t count, VxNameRef& name)
{
    return VxNameCreateWithNativeChars(reinterpret_cast<const uint8_t*>(chars), count, name);
}

bool VxNameCreateWithCString(const char* nativeText, VxNameRef& name)
{
    return findOrMakeName(VxTextView(std::string_view(nativeText)), nullptr, name);
}

bool VxNameCreateWithChars(const char16_t* chars, uint32_t count, VxNameRef& name)
{
    return findOrMakeName({chars, count}, nullptr, name);
}

bool VxNameCreateWithIndex(int32_t index, VxNameRef& name)
{
    if (index < 0 || index >= std::ssize(smallIndexNames))
        return findOrMakeName(VxTextView(IndexText(index).view()), nullptr, name);

    VxNameRef& kept = smallIndexNames[index];
    if (kept == nullptr && !findOrMakeName(VxTextView(IndexText(index).view()), nullptr, kept))
        return false;
    name = VxValueRetain(kept);
    return true;
}

VxNameRef VxNameInternLiteral(const char* text)
{
    VxNameRef name;
    return VxNameCreateWithCString(text, name) ? name : kVxEmptyName;
}

VxNameRef VxNameLookup(VxStringRef text)
{
    return findGroup(text, caselessHash(VxStringGetView(text)));
}

uint32_t VxNameHashIndex(int32_t index)
{
    return caselessHash(VxTextView(IndexText(index).view()));
}

bool VxNameIsEqualToWithSensitivity(VxNameRef left, VxNameRef right, bool caseSensitive, bool formSensitive)
{
    if (left == right)
        return true;
    if (caseSensitive && formSensitive)
        return false;
    if (!caseSensitive && !formSensitive)
        return VxNameIsEqualToCaseless(left, right);
    return VxStringIsEqualTo(left->string, right->string,
                             caseSensitive ? VxStringOptions::Normalized : VxStringOptions::Caseless);
}

void VxNameDestroy(VxNameRef name)
{
    table.remove(name);
    if (name->key != name)
        VxValueRelease(name->key);
    VxValueRelease(name->string);
}

bool VxNameModuleInitialize()
{
    return table.open() && VxNameCreate(kVxEmptyString, kVxEmptyName) && VxNameCreate(kVxTrueString, kVxTrueName) &&
           VxNameCreate(kVxFalseString, kVxFalseName);
}

// The table stays, for the names of literals and those that static handles still hold.
void VxNameModuleFinalize()
{
    for (VxNameRef& name : smallIndexNames)
        VxValueReleaseAndClear(name);
    VxValueReleaseAndClear(kVxFalseName);
    VxValueReleaseAndClear(kVxTrueName);
    VxValueReleaseAndClear(kVxEmptyName);
}
