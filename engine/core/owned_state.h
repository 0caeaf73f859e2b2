// The engine keeps its state in a few objects, one for each area (the settings of core/settings/, the engine's and the
// run's state, the debugger's, the object model's), and its names of the single values are references into them.
//
// A template that is handed a place to read or store, as the rows of engine-wide properties are, takes either a pointer
// to a variable or a pointer to a field of such an object (`&VxPaintSettings::gridSize`): a pointer into an object is
// not a template argument that every compiler takes. Each object says that it owns its type by specialising
// VxOwnedState beside its definition.

#pragma once

#include <type_traits>

template<typename State>
State& VxOwnedState();

namespace VxOwnedStateDetail {

template<typename Member>
struct ClassOf;

template<typename Type, typename Class>
struct ClassOf<Type Class::*> {
    using Result = Class;
};

} // namespace VxOwnedStateDetail

// The variable, or the field of its owned object, that a place names.
template<auto Place>
[[gnu::always_inline]] inline auto& VxPlaceOf()
{
    if constexpr (std::is_member_object_pointer_v<decltype(Place)>)
        return VxOwnedState<typename VxOwnedStateDetail::ClassOf<decltype(Place)>::Result>().*Place;
    else
        return *Place;
}

template<auto Place>
using VxPlaceType = std::remove_reference_t<decltype(VxPlaceOf<Place>())>;

// Beside the object that owns a type of state.
#define VX_OWNS_STATE(Type, object)                                                                                    \
    template<>                                                                                                         \
    [[gnu::always_inline]] inline Type& VxOwnedState<Type>()                                                           \
    {                                                                                                                  \
        return object;                                                                                                 \
    }
