// The templates: one object of each class, in no stack, that new objects are copies of. A class joins from its own
// file:
//
//     std::unique_ptr<VxButton> Vxtemplatebutton;
//     const VxObjectTemplate kTemplate{VxObjectType::Button, Vxtemplatebutton};
//
// The variable is then filled at start-up and emptied at shut-down, and scripts can name, reset and create from it.

#pragma once

#include "engine/core/object_type.h"

#include <memory>
#include <utility>

class VxObject;

class VxObjectTemplate {
public:
    template<typename Object>
    VxObjectTemplate(VxObjectType type, std::unique_ptr<Object>& variable)
        : m_variable(&variable), m_get(get<Object>), m_replace(replace<Object>)
    {
        join(type);
    }

    // Null for a type that has no template.
    static VxObject* find(VxObjectType type);
    // Puts a new object in the template's place.
    static void reset(VxObjectType type);

    static void makeAll();
    static void destroyAll();

private:
    template<typename Object>
    static VxObject* get(void* variable)
    {
        return static_cast<std::unique_ptr<Object>*>(variable)->get();
    }

    template<typename Object>
    static std::unique_ptr<VxObject> replace(void* variable, bool withNew)
    {
        return std::exchange(*static_cast<std::unique_ptr<Object>*>(variable),
                             withNew ? std::make_unique<Object>() : nullptr);
    }

    void join(VxObjectType type) const;

    void* m_variable;
    VxObject* (*m_get)(void*);
    std::unique_ptr<VxObject> (*m_replace)(void*, bool);
};
