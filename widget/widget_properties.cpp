// The properties of a widget control. The engine's shared object properties are the control's own; every other
// property, and every custom property of the default set, is the module's when the module exports one of that name.

#include "engine/core/properties/property_table.h"
#include "engine/core/values/module_values.h"
#include "engine/exec/context.h"
#include "engine/script/keywords.h"
#include "foundation/foundation.h"
#include "widget/widget.h"

namespace {

// Decides for each property request whether the control or its module answers. getProperty and
// setProperty ask staysWithObject first; an id that it does not claim is turned into a name and
// sent on as a custom property of the empty set. The custom property methods ask the module behind
// m_root, and fall back to VxControl when the widget is unbound, the set has a name, or the module
// lacks the property. Values are converted between script and module types on the way, and module
// errors are rethrown into the script context.
constinit VxPropertyTable Vxwidgetproperties(&Vxcontrolproperties);

VxNameRef kindOf(const VxWidget& widget)
{
    // m_kind is null until the control has been given a kind; scripts then read the empty name.
    return widget.getKind() ? widget.getKind() : kVxEmptyName;
}

constexpr VxPropertyInfo kRows[] = {
    property<&kindOf>(VxPropertyId::Kind),
};
// This runs during static initialisation. The table is constinit, so it is already built, whatever
// order the files are initialised in.
const VxPropertyRegistration kRegistration(Vxwidgetproperties, kRows);

struct IdRange {
    uint16_t first, last;
};

// The ids that stay with the object whether or not the module has a property of the same name.
constexpr IdRange kObjectProperties[] = {
    {215, 224}, {226, 260}, {262, 263}, {267, 272}, {274, 274}, {276, 276}, {287, 287}, {290, 290},
    {296, 296}, {298, 298}, {314, 314}, {317, 317}, {355, 358}, {361, 365}, {454, 454}, {456, 456},
    {515, 515}, {616, 616}, {620, 620}, {647, 648}, {657, 657}, {729, 729}, {736, 736},
};
constexpr uint16_t kReadOnlyObjectProperties[] = {610, 649};

// The ranges include both ends and hold for reading and storing. The read-only ids count for
// reading alone: reading 610 stays with the object, while storing 610 is offered to the module.
bool staysWithObject(VxPropertyId property, bool storing)
{
    const auto id = static_cast<uint16_t>(property);
    for (const IdRange range : kObjectProperties) {
        if (id >= range.first && id <= range.last)
            return true;
    }
    return !storing && std::ranges::find(kReadOnlyObjectProperties, id) != std::end(kReadOnlyObjectProperties);
}

// The keyword of the property, or null.
VxOwnedName nameOf(VxPropertyId property)
{
    const char* spelling = VxKeywordSpelling(VxKeyword(property));
    // Url needs its spelling given here when the keyword table has none for it; otherwise it could
    // not be looked up in the module.
    if (spelling == nullptr && property == VxPropertyId::Url)
        spelling = "url";
    VxOwnedName name;
    if (spelling == nullptr || !VxNameCreate(VxStringFromNative(spelling), name.out()))
        return nullptr;
    return name;
}

} // namespace

VX_PROPERTY_HOME_ROWS(Widget, kRows);

const VxPropertyTable& VxWidget::getPropertyTable() const
{
    return Vxwidgetproperties;
}

bool VxWidget::getProperty(VxExecutionContext& context, uint32_t part, VxPropertyId property, VxNameRef key,
                           bool effective, VxExecValue& value)
{
    if (!staysWithObject(property, false)) {
        // An id without a spelling cannot name a module property, so it drops through to the
        // control. The part, key and effective arguments are not passed on to the module path.
        if (const VxOwnedName name = nameOf(property))
            return getCustomProperty(context, kVxEmptyName, name, value);
    }
    return VxControl::getProperty(context, part, property, key, effective, value);
}

bool VxWidget::setProperty(VxExecutionContext& context, uint32_t part, VxPropertyId property, VxNameRef key,
                           bool effective, VxExecValue value)
{
    if (!staysWithObject(property, true)) {
        if (const VxOwnedName name = nameOf(property))
            return setCustomProperty(context, kVxEmptyName, name, value);
    }
    return VxControl::setProperty(context, part, property, key, effective, std::move(value));
}

bool VxWidget::getCustomProperty(VxExecutionContext& context, VxNameRef setName, VxNameRef property, VxExecValue& value)
{
    VxTypeInfoRef getter = nullptr, setter = nullptr;
    if (!m_root || !VxNameIsEmpty(setName) || !VxWidgetQueryProperty(m_root, property, getter, setter))
        return VxControl::getCustomProperty(context, setName, property, value);
    const VxObjectPin pin(*this);
    VxOwnedValue read;
    if (!VxWidgetGetProperty(m_root, property, read) || !VxModuleConvertToScriptValue(read))
        return VxModuleRethrowErrorAsScriptError(context);
    // A module value of null reaches the script as the empty string.
    value.setValueRef(read ? read.get() : kVxEmptyString);
    return true;
}

bool VxWidget::setCustomProperty(VxExecutionContext& context, VxNameRef setName, VxNameRef property,
                                 const VxExecValue& value)
{
    VxTypeInfoRef getter = nullptr, setter = nullptr;
    if (!m_root || !VxNameIsEmpty(setName) || !VxWidgetQueryProperty(m_root, property, getter, setter))
        return VxControl::setCustomProperty(context, setName, property, value);
    const VxObjectPin pin(*this);
    VxOwnedValue written;
    // A failure here goes back as plain false, whereas the module calls below first have their
    // pending error turned into a script error.
    if (!context.convertExecValue(value, written))
        return false;
    // With no setter type there is nothing to convert to, and the value is passed on as the script
    // gave it.
    if (setter != nullptr && !VxModuleConvertFromScriptValue(context, setter, written))
        return VxModuleRethrowErrorAsScriptError(context);
    if (!VxWidgetSetProperty(m_root, property, written))
        return VxModuleRethrowErrorAsScriptError(context);
    return true;
}

// A keyed property is the module's when it has the element handler.
std::optional<bool> VxWidget::accessModuleElement(VxExecutionContext& context, VxNameRef name, VxNameRef key,
                                                  bool storing, VxExecValue& value)
{
    VxOwnedName handler;
    VxTypeInfoRef keyType = nullptr, elementType = nullptr;
    // nullopt means that the module has no handler for this direction, which differs from false, a
    // handler that was found but failed.
    if (!m_root || !VxWidgetQueryElementHandler(m_root, name, storing, handler, keyType, elementType))
        return std::nullopt;
    const VxObjectPin pin(*this);
    // The handler runs module code that may change the control, so the call uses its own reference
    // to the root instead of m_root.
    const VxOwned<VxWidgetRef> root = m_root;
    // The key starts as a string and is converted when the handler declares a key type.
    VxOwnedValue argument = VxRetained(VxValueOf(VxNameGetString(key)));
    if (keyType != nullptr && !VxModuleConvertFromScriptValue(context, keyType, argument))
        return VxModuleRethrowErrorAsScriptError(context);
    if (!storing) {
        VxValueRef arguments[] = {argument};
        VxOwnedValue read;
        if (!VxWidgetCallElementHandler(root, handler, arguments, read) || !VxModuleConvertToScriptValue(read))
            return VxModuleRethrowErrorAsScriptError(context);
        value.setValueRef(read ? read.get() : kVxEmptyString);
        return true;
    }
    VxOwnedValue written;
    if (!context.convertExecValue(value, written))
        return false;
    if (elementType != nullptr && !VxModuleConvertFromScriptValue(context, elementType, written))
        return VxModuleRethrowErrorAsScriptError(context);
    // The order is key, then value, matching the parameter types that VxWidgetQueryElementHandler
    // read from positions 0 and 1.
    VxValueRef arguments[] = {argument, written};
    VxOwnedValue ignored;
    if (!VxWidgetCallElementHandler(root, handler, arguments, ignored))
        return VxModuleRethrowErrorAsScriptError(context);
    return true;
}
