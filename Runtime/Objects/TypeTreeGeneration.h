#pragma once
// The type tree of an object as its class's walk declares it today: the root "Base" of the class's name and
// every field flattened under it, with byte offsets inside the object (and inside the script instance for a
// script behaviour, marked with kSecondaryDataOffsetBit).
#include "Runtime/Serialization/SerializationTypes.h"

class Object;
class TypeTree;

// Flags: kTypeTreeForComparison when the tree only serves a comparison with a stored one,
// kSerializeForCopy before a serialized copy.
void GenerateTypeTreeForObject(Object& object, TypeTree& tree, UInt32 flags);
