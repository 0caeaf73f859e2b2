// Owning pointers for the objects of GLib and the libraries over it, shared by the loadable modules: each is released
// with the function that its library gives for it, by default the object reference count.

#pragma once

#include <glib-object.h>
#include <memory>

template<auto Free>
struct VxFreeWith {
    template<typename Object>
    void operator()(Object* object) const
    {
        Free(object);
    }
};

template<typename Object, auto Free = g_object_unref>
using VxGtkOwned = std::unique_ptr<Object, VxFreeWith<Free>>;
