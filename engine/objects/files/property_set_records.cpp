#include "engine/objects/files/property_set_records.h"

#include "engine/core/util/value_helpers.h"
#include "engine/objects/files/array_persistence.h"
#include "engine/objects/object.h"
#include "engine/objects/property_set.h"
#include "engine/system/streams/record_tags.h"
#include "foundation/array.h"

#include <algorithm>

namespace {

using Sets = VxObject::PropertySets;

constexpr uint32_t kDefaultSetNumber = 1;
constexpr uint32_t kEndOfNumbers = 0;
// A number makes that many sets before the file has shown that it names them.
constexpr uint32_t kLargestSetNumber = UINT16_MAX;

bool isDefault(const std::unique_ptr<VxObjectPropertySet>& set)
{
    return VxNameIsEmpty(set->getName());
}

// The new sets are unnamed. The first of all is the default set; the others get their names later.
VxIOStatus growTo(Sets& sets, size_t count)
{
    while (sets.size() < count) {
        std::unique_ptr<VxObjectPropertySet> set = VxObjectPropertySet::create(kVxEmptyName);
        VX_IO_TRY(VxIOStatusOf(set != nullptr));
        sets.push_back(std::move(set));
    }
    return VxIOStatus::Normal;
}

VxIOStatus loadSets(Sets& sets, VxFileHandle& file)
{
    VX_IO_TRY(VxIoReadRecords(file, VxRecordTag::PropertySet, [&] {
        VxOwnedName name;
        VxOwnedValue properties;
        VX_IO_TRY(VxIoReadNameValue(file, name, true));
        VX_IO_TRY(VxIoReadTypedValue(file, properties));
        VX_IO_TRY(VxIOStatusOf(VxUtilValueIsArray(properties)));
        VX_IO_TRY(growTo(sets, sets.size() + 1));
        sets.back()->setName(name);
        return VxIOStatusOf(sets.back()->setProperties(static_cast<VxArrayRef>(properties.get())));
    }));
    const bool lacksDefault = !sets.empty() && std::ranges::none_of(sets, isDefault);
    return growTo(sets, sets.size() + lacksDefault);
}

VxIOStatus loadLegacySets(Sets& sets, VxFileHandle& file)
{
    size_t number = kDefaultSetNumber;
    VX_IO_TRY(VxIoReadRecords(file, VxRecordTag::PropertySet, [&] {
        VxOwnedName name;
        VX_IO_TRY(VxIoReadNameValue(file, name, false));
        VX_IO_TRY(growTo(sets, ++number));
        sets[number - 1]->setName(name);
        return VxUtilArrayLoadLegacy(sets[number - 1]->getProperties(), file);
    }));
    return VxIOStatusOf(sets.size() <= number);
}

} // namespace

VxIOStatus VxObject::saveCustomPropertySets(VxFileHandle& file, uint32_t version)
{
    const bool unicode = VxFormatIsUnicode(version);
    for (const auto& set : m_propertySets) {
        if (!unicode && isDefault(set))
            continue;
        VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::PropertySet));
        VX_IO_TRY(VxIoWriteNameValue(file, set->getName(), unicode));
        VX_IO_TRY(unicode ? VxIoWriteTypedValue(file, set->getProperties())
                          : VxUtilArraySaveLegacy(set->getProperties(), file));
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxObject::loadCustomPropertySets(VxFileHandle& file, uint32_t version)
{
    return VxFormatIsUnicode(version) ? loadSets(m_propertySets, file) : loadLegacySets(m_propertySets, file);
}

VxIOStatus VxObjectSaveLegacyDefaultCustomProperties(VxObject& object, VxFileHandle& file)
{
    const VxObjectPropertySet* set = object.findCustomPropertySet(kVxEmptyName, false);
    return VxUtilArraySaveLegacy(set ? set->getProperties() : kVxEmptyArray, file);
}

VxIOStatus VxObjectLoadLegacyDefaultCustomProperties(VxObject& object, VxFileHandle& file)
{
    Sets& sets = object.customPropertySets();
    VX_IO_TRY(growTo(sets, kDefaultSetNumber));
    return VxUtilArrayLoadLegacy(sets.front()->getProperties(), file);
}

bool VxObjectHasNestedCustomProperties(VxObject& object)
{
    return std::ranges::any_of(object.customPropertySets(),
                               [](const auto& set) { return VxUtilArrayHasNestedArrays(set->getProperties()); });
}

// The numbers must rise, so the default set comes first wherever it stands in the list.
VxIOStatus VxObjectSaveNestedCustomProperties(VxObject& object, VxObjectOutputStream& stream)
{
    const auto write = [&](const VxObjectPropertySet* set, uint32_t number) {
        if (set == nullptr || !VxUtilArrayHasNestedArrays(set->getProperties()))
            return VxIOStatus::Normal;
        VX_IO_TRY(number <= kLargestSetNumber ? stream.writeUInt32(number) : VxIOStatus::Error);
        return VxUtilArraySave(set->getProperties(), true, stream);
    };
    uint32_t number = kDefaultSetNumber;
    VX_IO_TRY(write(object.findCustomPropertySet(kVxEmptyName, false), number));
    for (const auto& set : object.customPropertySets()) {
        if (!isDefault(set))
            VX_IO_TRY(write(set.get(), ++number));
    }
    return stream.writeUInt32(kEndOfNumbers);
}

VxIOStatus VxObjectLoadNestedCustomProperties(VxObject& object, VxObjectInputStream& stream)
{
    Sets& sets = object.customPropertySets();
    for (;;) {
        uint32_t number;
        VX_IO_TRY(stream.readUInt32(number));
        if (number == kEndOfNumbers)
            return VxIOStatus::Normal;
        VX_IO_TRY(number <= kLargestSetNumber ? growTo(sets, number) : VxIOStatus::Error);
        VX_IO_TRY(VxUtilArrayLoad(sets[number - 1]->getProperties(), stream));
    }
}
