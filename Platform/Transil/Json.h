#pragma once
// JSON text to script objects and back, mapped through the class records: an object's public
// instance fields are its keys (base class fields first, in declaration order), with
//   - numbers for integers, floats and enums (NaN and the infinities as "NaN", "Infinity", "-Infinity"),
//   - true and false, strings and one-character strings for chars,
//   - ISO 8601 text for DateTime (the "o" form: "Z" for UTC, the offset for local times) and "c" text
//     for TimeSpan,
//   - arrays for T[] and List`1, and for HashSet`1, Queue`1 and Stack`1 in the order they enumerate
//     (a stack from the top; reading pushes the items back so that the stack is the one written, and a
//     set keeps the first of equal items), objects for Dictionary`2 with string, integer or enum keys
//     (integers and enums as decimal text), objects for script classes and value structs, null for null.
// Reading makes each object with its parameterless constructor and then sets the keys the text has:
// a key the class does not have is ignored, an absent one keeps the constructor's value. Text that is
// no JSON, a value that does not fit its field and nesting deeper than 128 raise JsonException naming
// the place: where the value starts (line, column) and the path from the root ("$.quests[3].name").
// Thread-safe.
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <string_view>

namespace Transil {

// System.Text.Json.JsonException.
struct JsonException : Exception {
    TRANSIL_CLASS(JsonException);
    String* m_Path;        // 72: "$.field[2]", null when not known
    int32_t m_LineNumber;  // 80: 1-based, 0 when not known
    int32_t m_Column;      // 84: 1-based, in UTF-16 units
    String* get_Path() { return m_Path; }
    int32_t get_LineNumber() { return m_LineNumber; }
    int32_t get_Column() { return m_Column; }
};

struct JsonSerializer : Object {
    TRANSIL_CLASS(JsonSerializer);
    static constexpr int32_t kMaxDepth = 128;

    // The value by its own class (a boxed value by its value class); null gives "null". Compact text.
    static String* Serialize(Object* value);
    // A new value of the type from the text: an object, a boxed value, or null for "null".
    static Object* Deserialize(String* json, TypeObject* returnType);
    static Object* Deserialize(String* json, Class* type);
    template <class T>
    static T Deserialize(String* json)
    {
        if constexpr (kIsObjectPointer<T>)
            return static_cast<T>(Deserialize(json, ClassOf<T>()));
        else
            return UnboxValue<T>(Deserialize(json, ClassOf<T>()));
    }
    // The same from UTF-8 text (a file's or an asset's bytes; a zero byte ends it), read without making a string
    // of it: invalid sequences read as U+FFFD, as in String::New, and places count UTF-16 units.
    static Object* DeserializeUtf8(std::string_view utf8, Class* type);
    template <class T>
    static T DeserializeUtf8(std::string_view utf8)
    {
        if constexpr (kIsObjectPointer<T>)
            return static_cast<T>(DeserializeUtf8(utf8, ClassOf<T>()));
        else
            return UnboxValue<T>(DeserializeUtf8(utf8, ClassOf<T>()));
    }
    template <class T>
    static String* SerializeValue(const T& value)
    {
        return Serialize(BoxValue(value));
    }
};

}  // namespace Transil
