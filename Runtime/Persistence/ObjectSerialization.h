#pragma once
// Moving one object through memory with its own transfers: into a byte buffer, back out of one, from one
// object into another of its class, and the set of objects it references strongly.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <set>

class Object;

// The object's binary serialization replaces the buffer's contents; logs "Error while writing serialized
// data." when the written length and the buffer disagree.
void WriteObjectToMemory(Object& object, dynamic_array<UInt8>& buffer, UInt32 transferFlags);
// Logs "Error while reading serialized data." when the object reads past the buffer's end.
void ReadObjectFromMemory(Object& object, const dynamic_array<UInt8>& buffer, UInt32 transferFlags);
// Same class (and, for per-instance layouts, the same type tree) or nothing is copied; then the destination
// is awoken as a clone.
void CopySerializedState(Object& source, Object& destination);
// Adds every object reachable from object through strong references (loading them when needed).
void CollectStrongReferences(Object& object, std::set<SInt32>& instanceIDs);
