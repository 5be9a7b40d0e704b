#pragma once
// How the JSON serializer maps one class: its shape and, for objects and structs, the fields with
// their offsets. Plans are made once per class, on first use, and kept for the life of the process.
#include <atomic>
#include <string>
#include <vector>

#include "Platform/Transil/Class.h"

namespace Transil::JsonPlan {

enum class Shape : uint8_t {
    Skip,         // not mapped: native pointers, delegates
    Unsupported,  // refused when met: arrays of rank above one, dictionaries with other keys
    Boolean,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    Enum,
    DateTime,
    TimeSpan,
    Struct,
    Object,
    Array,
    List,
    Collection,  // HashSet`1, Queue`1, Stack`1: a JSON array in enumeration order
    Dictionary,
    Dynamic,  // System.Object: by the value's own class
};

struct TypePlan;

struct FieldPlan {
    std::u16string name;
    int32_t offset;  // from the object start (a struct's from its box's start)
    const TypePlan* type;
};

struct TypePlan {
    Shape shape = Shape::Skip;
    Shape number = Shape::Skip;  // enums: the shape of the underlying integer
    Class* klass = nullptr;
    int32_t size = 0;                   // bytes one value takes in a field or an array element
    const TypePlan* element = nullptr;  // arrays and lists: the items; dictionaries: the values
    const TypePlan* key = nullptr;      // dictionaries
    Class* arrayClass = nullptr;        // arrays and lists: the array class of the items
    // Lists: where the item array and the count are.
    int32_t itemsOffset = 0;
    int32_t sizeOffset = 0;
    // Dictionaries and collections.
    const Method* getEnumerator = nullptr;
    const Method* setItem = nullptr;
    // Collections: what takes one item back (Add, Enqueue, Push), and whether the items go back last first
    // (a stack enumerates from the top, so pushing them in reverse rebuilds it as it was).
    const Method* add = nullptr;
    bool addReversed = false;
    // Objects and structs, complete once `ready`.
    std::atomic<bool> ready{false};
    std::vector<FieldPlan> fields;
    const Method* constructor = nullptr;  // parameterless, own or inherited
};

// The plan of a class, complete (fields included) for objects and structs.
const TypePlan* PlanOf(Class* klass);
// Completes the fields of an object or struct plan made as the type of another's field.
const TypePlan* Ready(const TypePlan* plan);
// The integer range of a number shape.
bool IsInteger(Shape shape);
int64_t MinimumOf(Shape shape);
uint64_t MaximumOf(Shape shape);

}  // namespace Transil::JsonPlan
