#pragma once
// Core classes of the core library image ("mscorlib") besides String, Array, the exceptions,
// delegates and collections, which have headers of their own.
#include "Platform/Transil/ClassRecord.h"

namespace Transil {

struct MethodInfo;
struct PropertyInfo;
struct FieldInfo;

// System.ValueType: base of value types; boxed values compare and hash by their bytes.
struct ValueType : Object {
    TRANSIL_CLASS(ValueType);
    bool EqualsImpl(Object* other);
    int32_t GetHashCodeImpl();
};

// System.Attribute: base of attribute classes.
struct Attribute : Object {
    TRANSIL_CLASS(Attribute);
};

// System.Enum: base of enums. ToString gives the value's name, "A, B" for a combination of a
// [Flags] enum, else the number.
struct Enum : ValueType {
    TRANSIL_CLASS(Enum);
    String* ToStringImpl();
    String* ToStringFormat(String* format);  // "G", "D", "X", "F" (any case)
    // Enum.Parse: names (comma-separated for flags) or a number; ArgumentException when a name is
    // not found.
    static Object* Parse(TypeObject* enumType, String* value, bool ignoreCase);
    static Object* ParseCaseSensitive(TypeObject* enumType, String* value) { return Parse(enumType, value, false); }
    static ArrayBase* GetNames(TypeObject* enumType);   // String[], by value
    static ArrayBase* GetValues(TypeObject* enumType);  // the enum's own array, by value
    static String* GetName(TypeObject* enumType, Object* value);
    static bool IsDefined(TypeObject* enumType, Object* value);
};

// System.FlagsAttribute: an enum whose values combine.
struct FlagsAttribute : Attribute {
    TRANSIL_CLASS(FlagsAttribute);
};

// The value of a boxed enum or integer, widened (unsigned kinds zero-extended).
int64_t EnumValueOf(Object* boxed);
// The text of an enum value in a format ("" is "G"); FormatException for other formats.
String* EnumToString(Class* enumClass, int64_t value, const char16_t* format, size_t formatLength);
// A boxed enum of the value (truncated to the enum's size).
Object* BoxEnum(Class* enumClass, int64_t value);
// The value named by `text` as Enum.Parse reads it; raises ArgumentException.
int64_t ParseEnum(Class* enumClass, const String* text, bool ignoreCase);

// System.Type: one per class, never collected (Class::TypeObject).
struct TypeObject : Object {
    TRANSIL_CLASS(TypeObject);
    Class* m_ClassRecord;  // 16: the class this object stands for

    String* get_Name();
    String* get_Namespace();
    String* get_FullName();
    String* get_AssemblyQualifiedName();
    bool get_IsEnum();
    bool get_IsValueType();
    bool get_IsInterface();
    bool get_IsAbstract();
    TypeObject* get_BaseType();
    bool IsAssignableFrom(TypeObject* other);
    bool IsSubclassOf(TypeObject* other);  // strictly derived (not equal), as Type.IsSubclassOf
    // By "Namespace.Name" or "Namespace.Name, Assembly"; null when not found.
    static TypeObject* GetType(String* name);

    // Reflection (Reflection.h): public members by name, by name and parameter types, or with
    // binding flags; the class first, then its bases. Null when none.
    MethodInfo* GetMethod(String* name);
    MethodInfo* GetMethodWithTypes(String* name, ArrayBase* types);
    MethodInfo* GetMethodWithFlags(String* name, int32_t bindingFlags);
    PropertyInfo* GetProperty(String* name);
    PropertyInfo* GetPropertyWithFlags(String* name, int32_t bindingFlags);
    FieldInfo* GetField(String* name);
    FieldInfo* GetFieldWithFlags(String* name, int32_t bindingFlags);
    ArrayBase* GetFields();  // FieldInfo[] in declaration order, the class's before its bases'
    ArrayBase* GetFieldsWithFlags(int32_t bindingFlags);
    ArrayBase* GetInterfaces();  // Type[] of every interface, the bases' included
    // Attribute objects: declared on this class only, or with those of the bases when `inherit`.
    ArrayBase* GetCustomAttributes(bool inherit);
    ArrayBase* GetCustomAttributesOfType(TypeObject* attributeType, bool inherit);
    bool IsDefined(TypeObject* attributeType, bool inherit);
    bool IsInstanceOfType(Object* object);
    bool get_IsClass();
    String* ToStringImpl() { return get_FullName(); }
};

// System.Collections.IEnumerator (interface). The C++ members dispatch to the object's class.
struct IEnumerator : Object {
    TRANSIL_CLASS(IEnumerator);
    bool MoveNext();
    Object* get_Current();
    void Reset();
};

// System.Collections.IEnumerable (interface): what `foreach` walks.
struct IEnumerable : Object {
    TRANSIL_CLASS(IEnumerable);
    IEnumerator* GetEnumerator();
};

// System.IComparable (interface): CompareTo(object), negative, zero or positive.
struct IComparable : Object {
    TRANSIL_CLASS(IComparable);
    int32_t CompareTo(Object* other);
};

// System.Collections.IComparer (interface): Compare(object, object).
struct IComparer : Object {
    TRANSIL_CLASS(IComparer);
    int32_t Compare(Object* a, Object* b);
};

// System.IDisposable (interface).
struct IDisposable : Object {
    TRANSIL_CLASS(IDisposable);
    void Dispose();
};

// Virtual System.Object members, dispatched to the object's class. Default Equals is identity;
// strings compare by text, boxed values by bytes.
bool ObjectEquals(Object* a, Object* b);
int32_t ObjectGetHashCode(Object* object);
String* ObjectToString(Object* object);  // null gives null
// The default order of two objects, as Comparer.Default: null first, boxed primitives by value,
// strings by ordinal, anything else through IComparable (ArgumentException when neither is).
int32_t ObjectCompare(Object* a, Object* b);

// The method an object's class implements for an interface method (by name, no overloads);
// raises MissingMethodException when it has none.
const Method* InterfaceTarget(Object* self, Class* interfaceClass, const char* name);

// Type object of a C++ type (`typeof`).
template <class T>
TypeObject* TypeObjectOf()
{
    return static_cast<TypeObject*>(ClassOf<T>()->TypeObject());
}

// The object as an instance of T (`as`): null when it is not one.
template <class T>
T* As(Object* object) noexcept
{
    return object != nullptr && object->m_Class->IsSubclassOf(ClassOf<T>()) ? static_cast<T*>(object) : nullptr;
}
// The object as an instance of T (a cast): InvalidCastException when it is not one; null stays null.
[[noreturn]] void ThrowInvalidCast(const Class* from, const Class* to);
template <class T>
T* Cast(Object* object)
{
    if (object == nullptr || object->m_Class == ClassOf<T>() || object->m_Class->IsSubclassOf(ClassOf<T>()))
        return static_cast<T*>(object);
    ThrowInvalidCast(object->m_Class, ClassOf<T>());
}

// A new object of script class T with its constructor (a `Ctor` member) run when it has one or
// when arguments are given.
template <class T, class... A>
T* New(A&&... arguments)
{
    T* object = static_cast<T*>(NewObject(ClassOf<T>()));
    if constexpr (sizeof...(A) > 0 || requires(T * p) { p->Ctor(); })
        object->Ctor(std::forward<A>(arguments)...);
    return object;
}

// Boxing and unboxing of a C++ value of a recorded value type.
template <class T>
Object* BoxValue(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>, "boxed values are plain data");
    return Box(ClassOf<T>(), &value);
}
template <class T>
T UnboxValue(Object* boxed)
{
    return *static_cast<T*>(Unbox(boxed, ClassOf<T>()));
}

}  // namespace Transil
