#pragma once
// The fixed class IDs of the engine's classes as data: ID, base, name and whether the class is abstract.
// Serialized files store objects by these IDs, so they never change. Each class registers itself when its
// subsystem exists; the table is what those registrations must agree with.
#include "Runtime/Serialization/SerializationTypes.h"

struct BuiltinClassInfo {
    SInt16 classID;
    SInt16 baseClassID;  // -1 for Object
    const char* name;
    bool isAbstract;
};

constexpr int kBuiltinClassCount = 135;
extern const BuiltinClassInfo kBuiltinClasses[kBuiltinClassCount];

// The entry of a class ID, or null.
const BuiltinClassInfo* FindBuiltinClassInfo(int classID);
