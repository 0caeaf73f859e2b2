// Which class reads the record that a tag introduces. A class joins from its own file:
//
//     const VxObjectClass kButtonClass{VxRecordTag::Button, VxObjectClass::construct<VxButton>};
//
// Its save writes the tag and then the rest. Its load starts after the tag, with the owner already set.

#pragma once

#include "engine/system/streams/record_tags.h"

#include <memory>

class VxControl;
class VxObject;

struct VxObjectClass {
    using Constructor = std::unique_ptr<VxObject> (*)();

    template<typename Object>
    static std::unique_ptr<VxObject> construct()
    {
        return std::make_unique<Object>();
    }

    VxObjectClass(VxRecordTag tag, Constructor constructor);
};

bool VxRecordTagIsControl(VxRecordTag tag);

// Reads the record whose tag has just been read. Fails when the tag is of no class, or for the second form, of no
// class of control.
[[nodiscard]] VxIOStatus VxIoReadObject(VxFileHandle& file, VxRecordTag tag, VxObject* owner, uint32_t version,
                                        std::unique_ptr<VxObject>& object);
[[nodiscard]] VxIOStatus VxIoReadControl(VxFileHandle& file, VxRecordTag tag, VxObject* owner, uint32_t version,
                                         std::unique_ptr<VxControl>& control);
