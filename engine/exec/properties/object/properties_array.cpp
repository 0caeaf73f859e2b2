// "The properties" of an object: its standard properties as one array, to be read at once or set at once.

#include "engine/core/error_list.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/util/value_helpers.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/vocabulary.h"
#include "engine/exec/properties/object/standard_properties.h"
#include "engine/objects/object.h"
#include "foundation/array.h"
#include "foundation/string.h"

#include <algorithm>
#include <string_view>

namespace {

using Context = VxExecutionContext;
using enum VxPropertyId;

// Set in an image that shows a file instead of holding its picture.
constexpr uint32_t kImageHasFileName = 0x10000;

struct Entry {
    const char* key;
    VxPropertyId id;
};

// Other properties depend on these, or would be undone by them, so they are set first and in this order.
constexpr Entry kSetFirst[] = {
    {"lockLocation", LockLocation},
    {"lockLoc", LockLocation},
    {"rectangle", Rectangle},
    {"rect", Rectangle},
    {"width", Width},
    {"height", Height},
    {"style", Style},
    {"textSize", TextSize},
    {"fileName", Filename},
    {"listBehavior", ListBehavior},
    {"htmlText", HtmlText},
    {"text", Text},
    {"menuHistory", MenuHistory},
    {"forePattern", ForePattern},
    {"foregroundPattern", ForePattern},
    {"textPattern", ForePattern},
    {"thumbPattern", ForePattern},
    {"backPattern", BackPattern},
    {"backgroundPattern", BackPattern},
    {"fillPat", BrushPattern},
    {"hilitePattern", HilitePattern},
    {"markerPattern", HilitePattern},
    {"thirdPattern", HilitePattern},
    {"borderPattern", BorderPattern},
    {"topPattern", TopPattern},
    {"bottomPattern", BottomPattern},
    {"shadowPattern", ShadowPattern},
    {"focusPattern", FocusPattern},
    {"patterns", Patterns},
};

// The name is given so that it can be set again: bare, and empty for an object that has none.
bool getEntry(Context& context, VxObject& object, uint32_t part, VxPropertyId id, bool effective, VxOwnedValue& value)
{
    const bool isClip = object.getType() == VxObjectType::AudioClip || object.getType() == VxObjectType::VideoClip;
    if (id != Name || isClip)
        return object.getPropertyAs(context, part, id, effective, value);
    value = VxRetained(VxValueOf(VxNameGetString(object.getName())));
    return true;
}

template<bool effective>
void getProperties(Context& context, VxObject& object, uint32_t part, VxOwnedArray& array)
{
    if (!VxArrayCreateMutable(array.out()))
        return context.setError();

    const VxErrorLock lock;
    const VxObjectPin pin(object);
    for (const VxStandardProperty& property : VxStandardProperties(object.getType())) {
        VxOwnedName key;
        VxOwnedValue value;
        if (!getEntry(context, object, part, property.id, effective, value) ||
            !VxUtilNameCreateWithTextSpan(std::string_view(property.key), key) ||
            !VxArrayStoreValue(array, false, key, value))
            return context.setError();
    }
    VxOwnedArray finished;
    if (!VxArrayCopy(array, finished.out()))
        return context.setError();
    array = std::move(finished);
}

// An empty file name would take the picture from an image that holds its own.
bool wouldClearPicture(const VxObject& object, VxPropertyId id, VxValueRef value)
{
    return id == Filename && object.getType() == VxObjectType::Image && !object.getFlag(kImageHasFileName) &&
           VxUtilValueIsEmpty(value);
}

// A property that cannot be set does not stop the others.
void setProperties(Context& context, VxObject& object, uint32_t part, VxArrayRef array)
{
    const VxScreenLock screenLock;
    const VxErrorLock errorLock;
    const VxObjectPin pin(object);
    const auto set = [&](VxPropertyId id, VxValueRef value) {
        object.setProperty(context, part, id, nullptr, false, VxExecValue(VxRetained(value)));
        context.ignoreError();
    };

    for (const Entry& entry : kSetFirst) {
        const VxNameRef key = VxUtilNameLookupCString(entry.key);
        const VxValueRef value = key ? VxArrayFindValue(array, false, key) : nullptr;
        if (value && !wouldClearPicture(object, entry.id, value))
            set(entry.id, value);
    }
    for (const auto [key, value] : VxArrayEntries(array)) {
        const VxPropertyId id = VxPropertyNamedByText(VxNameGetString(key), false);
        if (id != None && id != Id && std::ranges::find(kSetFirst, id, &Entry::id) == std::end(kSetFirst))
            set(id, value);
    }
}

constexpr VxPropertyInfo kRows[] = {
    property<&getProperties<false>, &setProperties>(Properties).plain(),
    property<&getProperties<true>>(Properties).effective(),
};

const VxPropertyRegistration kRegistration(Vxobjectproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(PropertiesArray, kRows);
