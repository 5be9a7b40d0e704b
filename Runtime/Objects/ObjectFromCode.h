#pragma once
// Objects a class makes of itself in code, without the class registry: for a class's own .cpp.
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

// A new object of the class with a new instance ID, Reset and woken with awakeMode; null when no memory is left.
template <class ClassName>
ClassName* CreateObjectOfClassFromCode(int awakeMode, MemoryLabel label)
{
    Object* object = ProduceObjectOfClass<ClassName, false>(label, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    AssignNewInstanceID(object);
    ClassName* created = static_cast<ClassName*>(object);
    created->Reset();
    created->AwakeFromLoad(awakeMode);
    return created;
}
