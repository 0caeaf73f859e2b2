// Makes property rows from their accessors. Include this where rows are written:
//
//     constexpr VxPropertyInfo kRows[] = {
//         property<&VxButton::GetLabel, &VxButton::SetLabel>(VxPropertyId::Label),
//         property<&getTextAlign, &setTextAlign>(VxPropertyId::TextAlign, kTextAlignType).plain(),
//         property<&getEffectiveTextAlign>(VxPropertyId::TextAlign, kTextAlignType).effective(),
//         withdrawn(VxPropertyId::ToolTip),
//     };
//     const VxPropertyRegistration kRegistration(Vxbuttonproperties, kRows);
//
// An accessor is a member of the object's class or a free function. A setter's last parameter is the value; a getter
// returns the value (a returned reference is borrowed) or fills its last parameter (a reference there is given away).
// The other parameters are told apart by their types, come in any order, and may each be left out:
//
//     VxValueContext&       through whose status the accessor reports a failure; an accessor of the operations may
//                           ask for the VxExecutionContext instead, which is what runs every row
//                           (exec/properties/property_access.h)
//     VxButton&             the object, for a free function
//     uint32_t              the part: the id of the card on which the object is seen
//     VxNameRef             the key; the row then serves `the property[key]`
//     VxChunkRange          a range of the object's text; the row then serves text chunks
//
// The value's type chooses the conversion (see property_values.h), and a getter's may differ from its setter's.
// std::optional makes empty mean "none", and VxMixed lets a getter answer "mixed". Enumerations, sets, custom types
// and vectors other than of points name their type info (type_infos.h) after the id.

#pragma once

#include "engine/core/owned_state.h"
#include "engine/core/properties/property_info.h"
#include "engine/core/properties/property_values.h"

#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>

namespace VxPropertyGlue {

template<typename... Parameters>
struct List {};

// Parts a parameter list into the leading parameters and the last one.
template<typename Leading, typename... Rest>
struct SplitLast;
template<typename... Before, typename Final>
struct SplitLast<List<Before...>, Final> {
    using Leading = List<Before...>;
    using Last = Final;
};
template<typename... Before, typename Next, typename After, typename... Rest>
struct SplitLast<List<Before...>, Next, After, Rest...> : SplitLast<List<Before..., Next>, After, Rest...> {};

// A member function is described as a free function whose first parameter is the object.
template<typename Function>
struct Signature;
template<typename Returned, typename... Parameters>
struct Signature<Returned (*)(Parameters...)> {
    using Result = Returned;
    using All = List<Parameters...>;
    using Split = SplitLast<List<>, Parameters...>;
};
template<typename Returned, typename Class, typename... Parameters>
struct Signature<Returned (Class::*)(Parameters...)> : Signature<Returned (*)(Class&, Parameters...)> {};
template<typename Returned, typename Class, typename... Parameters>
struct Signature<Returned (Class::*)(Parameters...) const> : Signature<Returned (*)(Class&, Parameters...)> {};

template<auto Member, typename Object, typename... Arguments>
decltype(auto) callMember(Object& object, Arguments&&... arguments)
{
    return (object.*Member)(std::forward<Arguments>(arguments)...);
}

template<auto Function, typename... Arguments>
decltype(auto) call(Arguments&&... arguments)
{
    if constexpr (std::is_member_function_pointer_v<decltype(Function)>)
        return callMember<Function>(std::forward<Arguments>(arguments)...);
    else
        return Function(std::forward<Arguments>(arguments)...);
}

template<typename Parameter>
Parameter argumentFor(VxValueContext& context, const VxPropertyTarget& target)
{
    if constexpr (std::derived_from<std::remove_cvref_t<Parameter>, VxValueContext>)
        return static_cast<Parameter>(context); // The execution context that runs the row, or the value context.
    else if constexpr (std::same_as<Parameter, uint32_t>)
        return target.part;
    else if constexpr (std::same_as<Parameter, VxNameRef>)
        return target.key;
    else if constexpr (std::same_as<Parameter, VxChunkRange>)
        return target.range;
    else
        return static_cast<Parameter>(*target.object);
}

// What holds a value of the type while an accessor runs.
template<typename Type>
using Holder = std::conditional_t<ValueReference<std::remove_cvref_t<Type>>, VxOwned<std::remove_cvref_t<Type>>,
                                  std::remove_cvref_t<Type>>;

template<auto Function, typename Info, typename Last, typename Leading>
struct Accessor;
template<auto Function, typename Info, typename Last, typename... Leading>
struct Accessor<Function, Info, Last, List<Leading...>> {
    static constexpr bool kTakesKey = (std::same_as<Leading, VxNameRef> || ...);
    static constexpr bool kTakesRange = (std::same_as<Leading, VxChunkRange> || ...);

    static void get(VxValueContext& context, const void* type, const VxPropertyTarget& target, VxExecValue& result)
    {
        const auto deliver = [&](const auto& value) {
            if (!context.hasError())
                format(context, static_cast<const Info*>(type), value, result);
        };
        if constexpr (std::is_void_v<Last>) {
            deliver(call<Function>(argumentFor<Leading>(context, target)...));
        } else {
            Holder<Last> value{};
            if constexpr (ValueReference<std::remove_reference_t<Last>>)
                call<Function>(argumentFor<Leading>(context, target)..., value.out());
            else
                call<Function>(argumentFor<Leading>(context, target)..., value);
            deliver(value);
        }
    }

    static void set(VxValueContext& context, const void* type, const VxPropertyTarget& target, VxExecValue& given)
    {
        Holder<Last> value{};
        if (parse(context, static_cast<const Info*>(type), given, value))
            call<Function>(argumentFor<Leading>(context, target)..., static_cast<Last&&>(value));
    }
};

// For a function whose last parameter is the value.
template<auto Function, typename Info, typename Split = typename Signature<decltype(Function)>::Split>
using ByParameter = Accessor<Function, Info, typename Split::Last, typename Split::Leading>;

template<typename Glue>
constexpr void describe(VxPropertyInfo& row)
{
    row.keyed = Glue::kTakesKey;
    row.scope = Glue::kTakesRange ? VxPropertyScope::Characters : VxPropertyScope::Whole;
}

template<auto Getter, auto Setter, typename Info>
constexpr VxPropertyInfo makeRow(VxPropertyId id, const Info* type)
{
    VxPropertyInfo row{.id = id, .typeInfo = type};
    if constexpr (!std::is_null_pointer_v<decltype(Setter)>) {
        row.setter = &ByParameter<Setter, Info>::set;
        describe<ByParameter<Setter, Info>>(row);
    }
    if constexpr (!std::is_null_pointer_v<decltype(Getter)>) {
        using Shape = Signature<decltype(Getter)>;
        if constexpr (std::is_void_v<typename Shape::Result>) {
            row.getter = &ByParameter<Getter, Info>::get;
            describe<ByParameter<Getter, Info>>(row);
        } else {
            row.getter = &Accessor<Getter, Info, void, typename Shape::All>::get;
            describe<Accessor<Getter, Info, void, typename Shape::All>>(row);
        }
    }
    return row;
}

// A variable is a place of core/owned_state.h: a pointer to it, or to its field of the object that owns it.
template<auto Variable>
const auto& read()
{
    return VxPlaceOf<Variable>();
}

template<auto Variable>
void write(VxPlaceType<Variable> value)
{
    static_assert(!std::is_pointer_v<decltype(value)>, "A setting keeps its value in a VxOwned");
    VxPlaceOf<Variable>() = std::move(value);
}

} // namespace VxPropertyGlue

template<auto Getter, auto Setter = nullptr>
constexpr VxPropertyInfo property(VxPropertyId id)
{
    return VxPropertyGlue::makeRow<Getter, Setter, VxNoTypeInfo>(id, nullptr);
}

template<auto Getter, auto Setter = nullptr, typename Info>
constexpr VxPropertyInfo property(VxPropertyId id, const Info& type)
{
    return VxPropertyGlue::makeRow<Getter, Setter>(id, &type);
}

// An engine-wide property that is nothing but a variable.
template<auto Variable, typename... Info>
constexpr VxPropertyInfo setting(VxPropertyId id, const Info&... type)
{
    return property<&VxPropertyGlue::read<Variable>, &VxPropertyGlue::write<Variable>>(id, type...);
}

// Hides the row that the class would inherit: the property can be neither read nor set.
constexpr VxPropertyInfo withdrawn(VxPropertyId id)
{
    return {.id = id};
}

namespace VxPropertyGlue {

// The first property of the home that has none of the rows, or None. Only ids are compared: a build with sanitizers
// cannot compare an accessor's address with null while it compiles.
consteval VxPropertyId firstWithoutAccessor(VxPropertyHome home,
                                            std::initializer_list<std::span<const VxPropertyInfo>> tables)
{
    constexpr VxPropertyId kIds[] = {
#define VX_PROPERTY(Name, ...) VxPropertyId::Name,
#include "engine/core/vocabulary/properties.def"
    };
    for (const VxPropertyId id : kIds) {
        if (VxPropertyHomeOf(id) != home)
            continue;
        bool isServed = false;
        for (const std::span<const VxPropertyInfo> rows : tables)
            for (const VxPropertyInfo& row : rows)
                isServed = isServed || row.id == id;
        if (!isServed)
            return id;
    }
    return VxPropertyId::None;
}

// Complete only for None, so that the compiler names the property that lacks its accessor.
template<VxPropertyId withoutAccessor>
struct PropertyOfThisHomeWithoutAccessor;
template<>
struct PropertyOfThisHomeWithoutAccessor<VxPropertyId::None> {
    static constexpr bool kNone = true;
};

} // namespace VxPropertyGlue

// Says that these rows are a home of properties.def. The build refuses the file while a property of that home has no
// row here, and refuses the program while a home has no file that says so. After the rows, outside
// any namespace:
//
//     VX_PROPERTY_HOME_ROWS(Button, kRows);
#define VX_PROPERTY_HOME_ROWS(Home, ...)                                                                               \
    static_assert(VxPropertyGlue::PropertyOfThisHomeWithoutAccessor<VxPropertyGlue::firstWithoutAccessor(              \
                      VxPropertyHome::Home, {__VA_ARGS__})>::kNone);                                                   \
    extern const VxPropertyHome kVxPropertyHome##Home;                                                                 \
    const VxPropertyHome kVxPropertyHome##Home = VxPropertyHome::Home
