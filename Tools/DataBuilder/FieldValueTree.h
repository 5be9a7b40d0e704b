#pragma once
// An object's serialized data as a tree of values shaped by its type tree: one value per field, the bytes
// of each scalar as written, the elements of each array. The data builder reads an object's written bytes
// into it, changes fields by name and writes the bytes back, so it needs to know no class.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

class TypeTree;
class TypeTreeCursor;

struct FieldValue {
    SInt32 node = 0;                   // index of the field's node in the tree
    std::vector<UInt8> bytes;          // a scalar's bytes, in this machine's order
    std::vector<FieldValue> children;  // a record's fields in node order, or an array's elements
};

// Reads natively written bytes along the tree. False (the error text says where) when the tree does not
// describe the bytes exactly: a walk that runs past them, stops short of them, or meets a variable-size
// scalar or an impossible count.
bool ReadFieldValues(const TypeTree& tree, const std::vector<UInt8>& bytes, FieldValue& root, std::string& error);
// The bytes the tree's walk would write for the values, alignment gaps zero-filled.
void WriteFieldValues(const TypeTree& tree, const FieldValue& root, std::vector<UInt8>& bytes);
// The value a field of that node has when it holds nothing: zero scalars, empty arrays, records of those.
FieldValue MakeDefaultFieldValue(TypeTreeCursor node);
