// What scripts do with resources and with whole forks. Every change reads the fork, and replaces it whole or not at
// all.

#include "engine/core/defined_above/result.h"
#include "engine/core/secure_mode.h"
#include "engine/core/util/number_text.h"
#include "engine/system/files.h"
#include "engine/system/resources/resource_fork.h"
#include "engine/system/resources/resource_map.h"
#include "engine/system/services.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/string.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kCannotOpen = "can't open file";
constexpr const char* kCannotAdd = "can't add resource";
constexpr const char* kNotFound = "can't find the resource specified";

constexpr uint8_t kChanged = 0x02;
// The order here is the order in which letters are written: 0x24 gives "UR". Bits without a letter
// are not shown.
constexpr std::pair<char, uint8_t> kAttributeLetters[] = {{'S', 0x40}, {'U', 0x20}, {'L', 0x10},
                                                          {'P', 0x08}, {'R', 0x04}, {'C', kChanged}};

// Lower ids are the system's.
constexpr int16_t kFirstFreeId = 128;

// Letters may come in any order and case, and unknown ones are ignored: "rp" gives 0x0C.
uint8_t parseAttributes(VxStringRef letters)
{
    uint8_t attributes = 0;
    for (const auto& [letter, bit] : kAttributeLetters) {
        if (uint32_t offset; VxStringFirstIndexOfChar(letters, char32_t(letter), 0, VxStringOptions::Caseless, offset))
            attributes |= bit;
    }
    return attributes;
}

std::string formatAttributes(uint8_t attributes)
{
    std::string letters;
    for (const auto& [letter, bit] : kAttributeLetters) {
        if (attributes & bit)
            letters += letter;
    }
    return letters;
}

// Cuts or pads to exactly four bytes, as the map stores types without a length: "AB" gains two
// spaces, "STRING" becomes "STRI".
std::string typeCodeOf(VxStringRef type)
{
    std::string code = VxStringConvertToNative(type);
    code.resize(VxResource::kTypeLength, ' ');
    return code;
}

// Absent for empty text, for what is not a number and for numbers outside -32768 to 32767, so
// find() takes "40000" for a name.
std::optional<int16_t> parseId(VxStringRef text)
{
    int32_t id;
    if (VxStringIsEmpty(text) || !VxUtilStringToInt32(text, id) || !std::in_range<int16_t>(id))
        return std::nullopt;
    return static_cast<int16_t>(id);
}

bool findFile(VxStringRef path, VxOwnedString& resolved)
{
    // Secure mode is asked first, so a refused script learns nothing about whether the path
    // exists.
    return VxSecureModeCanAccessDisk() && VxSystemPathExists(path, true) && VxSystemResolvePath(path, resolved);
}

// Leaves the reason for any failure in the error that it was given.
class ResourceFile {
public:
    // Keeps a reference, so the error must outlive this object; two objects may share one. Success
    // leaves it as it was, and the caller has to pass it in empty.
    explicit ResourceFile(VxOwnedString& error) : m_error(error) {}

    // Has to succeed before anything else is used, since it sets the path and the list. A file
    // without a fork opens with an empty list, ready for its first resource.
    bool open(VxStringRef path)
    {
        std::vector<uint8_t> fork;
        if (!findFile(path, m_path))
            return fail(kCannotOpen);
        if (!VxResourceForkRead(m_path, fork))
            return fail("Can't open resource file");
        std::optional<VxResources> parsed = VxResourcesParse(fork);
        if (!parsed)
            return fail("Error opening resource file");
        resources = std::move(*parsed);
        return true;
    }

    // The disk is not touched before this, so a caller that returns early leaves the file as it
    // was.
    void save(const char* failure)
    {
        const std::optional<std::vector<uint8_t>> fork = VxResourcesFormat(resources);
        if (!fork || !VxResourceForkWrite(m_path, *fork))
            fail(failure);
    }

    // Returns false so that open() can report and leave in one statement.
    bool fail(const char* message)
    {
        m_error = VxStringFromNative(message);
        return false;
    }

    // The pointer is into the list, and is good only until put() or remove() changes it.
    VxResource* findById(const std::string& type, int16_t id)
    {
        return findIf(type, [&](const VxResource& resource) { return resource.id == id; });
    }

    VxResource* findByName(const std::string& type, VxStringRef name)
    {
        return findIf(type, [&](const VxResource& resource) {
            // Resources without a name are passed over, so an empty name finds none of them.
            return !resource.name.empty() && VxStringIsEqualToCString(name, resource.name, VxStringOptions::Caseless);
        });
    }

    // A valid number is always taken as an id, even when some resource has that number as its
    // name.
    VxResource* find(VxStringRef type, VxStringRef idOrName)
    {
        const std::optional<int16_t> id = parseId(idOrName);
        return id ? findById(typeCodeOf(type), *id) : findByName(typeCodeOf(type), idOrName);
    }

    // A fork cannot hold enough resources to use up the ids.
    int16_t unusedId(const std::string& type)
    {
        int16_t id = kFirstFreeId;
        // The format takes at most 5461 resources, against 32640 ids from 128 up. The bound also
        // keeps the increment from overflowing.
        while (id < INT16_MAX && findById(type, id))
            ++id;
        return id;
    }

    // The pointer must come from this list, as its distance from the start gives the position.
    void remove(const VxResource* resource) { resources.erase(resources.begin() + (resource - resources.data())); }

    // In place of any that has its type and id.
    void put(VxResource resource)
    {
        // The new resource is held by value, so taking out the old one cannot disturb it. A
        // replaced resource moves to the end of the list.
        if (const VxResource* old = findById(resource.type, resource.id))
            remove(old);
        resources.push_back(std::move(resource));
    }

    VxResources resources;

private:
    VxResource* findIf(const std::string& type, auto matches)
    {
        const auto found = std::ranges::find_if(
            resources, [&](const VxResource& resource) { return resource.type == type && matches(resource); });
        return found == resources.end() ? nullptr : &*found;
    }

    VxOwnedString& m_error;
    VxOwnedString m_path;
};

} // namespace

void VxSystemSetResource(VxStringRef path, VxStringRef type, VxStringRef id, VxStringRef name, VxStringRef flags,
                         VxStringRef data, VxOwnedString& error)
{
    ResourceFile file(error);
    if (!file.open(path))
        return;
    // An id that is missing or unreadable becomes 0, which from here on means that none was given.
    VxResource resource{typeCodeOf(type), parseId(id).value_or(0), VxStringConvertToNative(name),
                        VxStringIsEmpty(flags) ? kChanged : parseAttributes(flags), VxStringConvertToNative(data)};
    // Measured after conversion to native text, because that is the length the fork records.
    if (resource.name.size() > VxResource::kLongestName) {
        file.fail(kCannotAdd);
        return;
    }

    // Without an id the name decides, and without either nothing is found and a new resource is
    // made.
    const VxResource* old =
        resource.id ? file.findById(resource.type, resource.id) : file.findByName(resource.type, name);
    if (old != nullptr) {
        // Taking over the id makes put() replace the old resource instead of adding a second one.
        resource.id = old->id;
        if (resource.name.empty())
            resource.name = old->name;
        // Without flags from the script, the old ones are kept and the change is marked: 0x20
        // becomes 0x22.
        if (VxStringIsEmpty(flags))
            resource.attributes |= old->attributes;
    } else if (resource.id == 0) {
        resource.id = file.unusedId(resource.type);
    }
    // This removes the entry that `old` points to, so everything wanted from it has been copied by
    // now.
    file.put(std::move(resource));
    file.save(kCannotAdd);
}

void VxSystemGetResource(VxStringRef path, VxStringRef type, VxStringRef resource, VxOwnedString& data,
                         VxOwnedString& error)
{
    ResourceFile file(error);
    if (!file.open(path))
        return;
    const VxResource* found = file.find(type, resource);
    if (found == nullptr)
        file.fail("can't find specified resource");
    else if (found->data.empty())
        file.fail("can't get resouce length.");
    else
        data = VxStringFromNative(found->data);
}

// Each line holds type, id, name, size of the data and attribute letters, as in
// "ICON,128,Title,5,UR".
void VxSystemGetResources(VxStringRef path, VxStringRef typeOrNull, VxOwnedList& resources, VxOwnedString& error)
{
    ResourceFile file(error);
    if (!file.open(path) || !VxListCreateMutable('\n', resources.out()))
        return;
    for (const VxResource& resource : file.resources) {
        // The given type is padded in the same way as stored ones, so "STR" matches "STR ".
        if (typeOrNull != nullptr && resource.type != typeCodeOf(typeOrNull))
            continue;
        const std::string line = resource.type + ',' + std::to_string(resource.id) + ',' + resource.name + ',' +
                                 std::to_string(resource.data.size()) + ',' + formatAttributes(resource.attributes);
        // A list that could not be completed is dropped, so the script does not take a part for
        // the whole.
        if (!VxListAppend(resources, VxStringFromNative(line + '\n')))
            return resources.reset();
    }
}

void VxSystemCopyResource(VxStringRef sourcePath, VxStringRef destinationPath, VxStringRef type, VxStringRef resource,
                          VxStringRef newIdOrNull, VxOwnedString& error)
{
    // Each has a list of its own even when both paths name one file, so a resource can be copied
    // within a file under a new id.
    ResourceFile source(error), destination(error);
    if (!source.open(sourcePath) || !destination.open(destinationPath))
        return;
    // A type that is not four characters long, such as an empty one, asks for all resources.
    if (VxStringGetLength(type) != VxResource::kTypeLength) {
        // Moving from the source's list is harmless, as that list is neither used again nor saved.
        for (VxResource& each : source.resources)
            destination.put(std::move(each));
    } else if (VxResource* found = source.find(type, resource); found && !found->data.empty()) {
        // Without a readable new id the resource keeps its own, and replaces one of that type and
        // id in the destination.
        found->id = parseId(newIdOrNull).value_or(found->id);
        destination.put(std::move(*found));
    } else {
        source.fail(kNotFound);
        return;
    }
    destination.save(kCannotAdd);
}

void VxSystemDeleteResource(VxStringRef path, VxStringRef type, VxStringRef resource, VxOwnedString& error)
{
    ResourceFile file(error);
    if (!file.open(path))
        return;
    if (const VxResource* found = file.find(type, resource)) {
        file.remove(found);
        // Removing the last resource still writes a fork, of 256 bytes and a map of 30, so the
        // companion stays.
        file.save("can't remove the resource specified");
    } else {
        file.fail(kNotFound);
    }
}

// Hands over the bytes without parsing them, so a fork whose map is damaged can still be loaded. A
// file without a fork gives empty text and no error.
void VxSystemLoadResourceFork(VxStringRef path, VxOwnedString& fork)
{
    VxOwnedString file;
    std::vector<uint8_t> bytes;
    if (!findFile(path, file))
        return VxResultSetToCString(kCannotOpen);
    if (!VxResourceForkRead(file, bytes))
        return VxResultSetToCString("can't open resource fork");
    fork = VxStringFromNative(VxTextOf(bytes));
    VxResultSetToEmpty();
}

void VxSystemCopyResourceFork(VxStringRef sourcePath, VxStringRef destinationPath)
{
    VxOwnedString source, destination;
    std::vector<uint8_t> fork;
    // An empty source fork leaves the destination's own fork in place.
    if (findFile(sourcePath, source) && findFile(destinationPath, destination) && VxResourceForkRead(source, fork) &&
        !fork.empty())
        static_cast<void>(VxResourceForkWrite(destination, fork));
}

void VxSystemWriteResourceFork(VxStringRef path, VxDataRef fork)
{
    VxOwnedString file;
    if (!findFile(path, file))
        VxResultSetToCString(kCannotOpen);
    else if (!VxResourceForkWrite(file, VxDataGetBytes(fork)))
        VxResultSetToCString("error writing file");
    else
        VxResultSetToEmpty();
}
