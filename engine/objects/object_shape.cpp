#include "engine/objects/object_shape.h"

#include "engine/objects/object.h"

void VxObject::getShape(VxObjectShape& shape)
{
    shape = {.kind = VxShapeKind::Drawn, .rect = m_rect};
}
