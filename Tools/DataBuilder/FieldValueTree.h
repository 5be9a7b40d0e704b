#pragma once
// The fields a source gives an object, as a tree of values shaped by the object's type tree, and the
// stored form they travel in: a tree holding only those fields and the bytes it describes. The object's
// checked read takes the fields it finds by name and keeps its own values for the others, so the builder
// changes fields without knowing any class, and a class whose binary data has bytes its tree does not
// describe (reserved bytes) is served as well as any other.
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

class TypeTree;
class TypeTreeCursor;

struct FieldValue {
    SInt32 node = 0;           // index of the field's node in the class's tree
    std::vector<UInt8> bytes;  // a scalar's bytes, in this machine's order; a packed array's elements
    // A record's fields, in the order of its nodes: all of them, or only those the source gives. An
    // array's elements, each complete.
    std::vector<FieldValue> children;
    // An array of one-byte scalars (a string's characters) whose elements are the bytes above, one each,
    // and no children: a text of megabytes is one value, not a value per character.
    bool packed = false;
};

// The value a field of that node has when it holds nothing: zero scalars, empty arrays, records complete
// with such values.
FieldValue MakeDefaultFieldValue(TypeTreeCursor node);
// The tree of exactly the fields the values hold (an array with its whole element layout), with byte
// sizes and alignment flags worked out for what it holds, and the bytes it describes (alignment gaps
// zero-filled). classTree is the tree the values' node indices point into.
void MakeStoredFields(const TypeTree& classTree, const FieldValue& root, TypeTree& storedTree,
                      std::vector<UInt8>& bytes);
