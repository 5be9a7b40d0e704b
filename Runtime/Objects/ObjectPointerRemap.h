#pragma once
// The reference-remap visit of a direct object pointer (a component's game object, a transform's parent
// and children): held as a pointer in memory, stored as a persistent reference. The functor sees the
// pointed object's instance ID (0 for null); with write-back, the pointer becomes the object the new ID
// resolves to.
#include "Runtime/Serialization/SerializationTypes.h"

class Object;
class PPtrRemapTransfer;

// The pointer after the visit; null when the new ID names no object of the class.
Object* RemapObjectPointer(PPtrRemapTransfer& transfer, Object* pointer, int classID, UInt32 metaFlags);

template <class T>
void RemapObjectPointer(PPtrRemapTransfer& transfer, T*& pointer, UInt32 metaFlags = 0)
{
    pointer =
        static_cast<T*>(RemapObjectPointer(transfer, static_cast<Object*>(pointer), T::GetClassIDStatic(), metaFlags));
}
