#pragma once
// Reflection as script code uses it: System.Reflection.MethodInfo, PropertyInfo and FieldInfo made from
// class records, the lookups of System.Type that give them (by name, by parameter types, with binding
// flags; bases searched after the class), custom attributes (declared only, or with the bases),
// and Activator.CreateInstance.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"

namespace Transil {

// System.Reflection.BindingFlags (the bits the lookups honour).
enum class BindingFlags : int32_t {
    Default = 0,
    IgnoreCase = 1,
    DeclaredOnly = 2,
    Instance = 4,
    Static = 8,
    Public = 16,
    NonPublic = 32,
};

// System.Reflection.MethodInfo over one method record.
struct MethodInfo : Object {
    TRANSIL_CLASS(MethodInfo);
    const Method* m_Method;  // 16

    static MethodInfo* New(const Method* method);  // null for null
    String* get_Name();
    TypeObject* get_DeclaringType();
    TypeObject* get_ReturnType();
    bool get_IsStatic() { return m_Method->IsStatic(); }
    bool get_IsPublic() { return (m_Method->m_Flags & 0x7) == kMethodPublic; }
    bool get_IsVirtual() { return m_Method->IsVirtual(); }
    int32_t ParameterCount() { return m_Method->ParameterCount(); }
    Array<TypeObject*>* GetParameterTypes();
    // Calls the method with boxed arguments (null: none). TargetException for an instance method
    // without a target, TargetParameterCountException for a wrong count, ArgumentException for an
    // argument that does not convert; an exception of the method comes wrapped in
    // TargetInvocationException.
    Object* Invoke(Object* target, Array<Object*>* arguments);
    Array<Object*>* GetCustomAttributes(bool inherit);
    bool EqualsImpl(Object* other);
    int32_t GetHashCodeImpl();
    String* ToStringImpl();
};

// System.Reflection.PropertyInfo: the get_/set_ methods of a name, found in the class or a base.
struct PropertyInfo : Object {
    TRANSIL_CLASS(PropertyInfo);
    String* m_Name;          // 16
    Class* m_Owner;          // 24: the class the property was looked up on
    const Method* m_Getter;  // 32: null when write-only
    const Method* m_Setter;  // 40: null when read-only

    String* get_Name() { return m_Name; }
    TypeObject* get_PropertyType();
    TypeObject* get_DeclaringType();
    bool get_CanRead() { return m_Getter != nullptr; }
    bool get_CanWrite() { return m_Setter != nullptr; }
    MethodInfo* GetGetMethod() { return MethodInfo::New(m_Getter); }
    MethodInfo* GetSetMethod() { return MethodInfo::New(m_Setter); }
    // The index arguments must be null or empty (no indexed properties). ArgumentException when the
    // property cannot be read or written.
    Object* GetValue(Object* target, Array<Object*>* index);
    void SetValue(Object* target, Object* value, Array<Object*>* index);
};

// System.Reflection.FieldInfo over one field record. GetValue boxes a value field (a constant of an enum
// gives its value); SetValue takes null (a value field becomes zero), an object of the field's class, or a
// boxed value of its value class (an enum and its integer count as one). TargetException for an instance field
// without a target, ArgumentException for a target or value of another class and for a constant.
struct FieldInfo : Object {
    TRANSIL_CLASS(FieldInfo);
    const Field* m_Field;  // 16

    static FieldInfo* New(const Field* field);  // null for null
    String* get_Name();
    TypeObject* get_FieldType();
    TypeObject* get_DeclaringType();
    bool get_IsStatic() { return m_Field->IsStatic(); }
    bool get_IsPublic() { return (m_Field->m_Flags & kFieldAccessMask) == kFieldPublic; }
    bool get_IsNotSerialized() { return (m_Field->m_Flags & kFieldNotSerialized) != 0; }
    bool get_IsLiteral() { return (m_Field->m_Flags & kFieldLiteral) != 0; }
    Object* GetValue(Object* target);
    void SetValue(Object* target, Object* value);
    // The field's attribute objects (fields have no bases: `inherit` changes nothing).
    Array<Object*>* GetCustomAttributes(bool inherit);
    Array<Object*>* GetCustomAttributesOfType(TypeObject* attributeType, bool inherit);
    bool IsDefined(TypeObject* attributeType, bool inherit);
    bool EqualsImpl(Object* other);
    int32_t GetHashCodeImpl();
    String* ToStringImpl();

private:
    void* Address(Object* target);
};

// System.Activator.
struct Activator : Object {
    TRANSIL_CLASS(Activator);
    // A new object of the type with its parameterless constructor run (value types: zero, boxed).
    // An exception of the constructor comes wrapped in TargetInvocationException.
    static Object* CreateInstance(TypeObject* type);
};

// C++ lookups behind the Type members. Public members only unless flags say otherwise.
const Method* FindMethodForReflection(Class* klass, const char* name, const std::vector<Class*>* parameters,
                                      BindingFlags flags);
PropertyInfo* FindProperty(Class* klass, const char* name, BindingFlags flags);
// Public fields (instance and static) unless flags say otherwise; the class first, then its bases.
const Field* FindFieldForReflection(Class* klass, const char* name, BindingFlags flags);
std::vector<const Field*> FieldsForReflection(Class* klass, BindingFlags flags);
// Attribute objects of a class, declared only or with those of the bases, of the given attribute
// class (null: all).
Array<Object*>* CustomAttributesOf(Class* klass, Class* attributeClass, bool inherit);

}  // namespace Transil
