#include "Platform/Transil/CoreClasses.h"

#include <cstring>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace Transil {

// ---- System.Object ----

TRANSIL_DEFINE_RECORD(Object, "System", "Object", "mscorlib", nullptr, Reference, kClassPublic | kClassSerializable)
{
    b.Method<&Object::EqualsImpl>("Equals").Virtual();
    b.Method<&Object::GetHashCodeImpl>("GetHashCode").Virtual();
    b.Method<&Object::ToStringImpl>("ToString").Virtual();
    b.Method<&Object::GetType>("GetType");
}

bool Object::EqualsImpl(Object* other) { return this == other; }
int32_t Object::GetHashCodeImpl()
{
    // Objects never move, so the address is a stable identity.
    uintptr_t address = reinterpret_cast<uintptr_t>(this);
    return static_cast<int32_t>((address >> 4) ^ (address >> 36));
}
String* Object::ToStringImpl() { return String::New(m_Class->FullName().c_str()); }
TypeObject* Object::GetType() { return static_cast<TypeObject*>(m_Class->TypeObject()); }

bool ObjectEquals(Object* a, Object* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return CallVirtual<&Object::EqualsImpl>(a, b);
}
int32_t ObjectGetHashCode(Object* object)
{
    if (object == nullptr)
        ThrowNullReference();
    return CallVirtual<&Object::GetHashCodeImpl>(object);
}
String* ObjectToString(Object* object)
{
    if (object == nullptr)
        return nullptr;
    return CallVirtual<&Object::ToStringImpl>(object);
}

// ---- value types ----

TRANSIL_DEFINE_RECORD(ValueType, "System", "ValueType", "mscorlib", &ParentClassOf<Object>, Reference,
                      kClassPublic | kClassAbstract | kClassSerializable)
{
    b.Method<&ValueType::EqualsImpl>("Equals");
    b.Method<&ValueType::GetHashCodeImpl>("GetHashCode");
}

bool ValueType::EqualsImpl(Object* other)
{
    if (other == nullptr || other->m_Class != m_Class)
        return false;
    return std::memcmp(UnboxAddress(this), UnboxAddress(other), static_cast<size_t>(m_Class->ValueSize())) == 0;
}
int32_t ValueType::GetHashCodeImpl()
{
    const auto* bytes = static_cast<const unsigned char*>(UnboxAddress(this));
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < m_Class->ValueSize(); ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return static_cast<int32_t>(hash);
}

TRANSIL_DEFINE_RECORD(Enum, "System", "Enum", "mscorlib", &ParentClassOf<ValueType>, Reference,
                      kClassPublic | kClassAbstract | kClassSerializable)
{
}

namespace {

template <class T>
struct Primitive {
    T m_value;
};
template <class T>
void DescribePrimitive(ClassBuilderBase& base)
{
    ClassBuilder<Primitive<T>> b(base);
    if constexpr (!std::is_void_v<T>) {
        Field* field = b.AddField("m_value", base.GetClass()->GetType(), static_cast<int32_t>(sizeof(Object)), nullptr,
                                  kFieldPrivate);
        (void)field;
    }
}

template <class T>
Class* RegisterPrimitive(const char* name)
{
    int32_t size = 0;
    if constexpr (!std::is_void_v<T>)
        size = static_cast<int32_t>(sizeof(T));
    return Class::Register(ClassDesc{"System", name, "mscorlib", nullptr, size,
                                     kClassPublic | kClassSealed | kClassSerializable | kClassPointerFree,
                                     ClassDesc::Kind::Value, &DescribePrimitive<T>});
}

}  // namespace

#define TRANSIL_PRIMITIVE(T, NAME)                          \
    Class* ClassTraits<T>::Get() noexcept                   \
    {                                                       \
        static Class* s_Class = RegisterPrimitive<T>(NAME); \
        return s_Class;                                     \
    }                                                       \
    static const ClassRegistrar TRANSIL_CONCAT(s_Primitive, __LINE__){&ClassTraits<T>::Get};
TRANSIL_PRIMITIVE(void, "Void")
TRANSIL_PRIMITIVE(bool, "Boolean")
TRANSIL_PRIMITIVE(char16_t, "Char")
TRANSIL_PRIMITIVE(int8_t, "SByte")
TRANSIL_PRIMITIVE(uint8_t, "Byte")
TRANSIL_PRIMITIVE(int16_t, "Int16")
TRANSIL_PRIMITIVE(uint16_t, "UInt16")
TRANSIL_PRIMITIVE(int32_t, "Int32")
TRANSIL_PRIMITIVE(uint32_t, "UInt32")
TRANSIL_PRIMITIVE(int64_t, "Int64")
TRANSIL_PRIMITIVE(uint64_t, "UInt64")
TRANSIL_PRIMITIVE(float, "Single")
TRANSIL_PRIMITIVE(double, "Double")
TRANSIL_PRIMITIVE(void*, "IntPtr")
#undef TRANSIL_PRIMITIVE

// ---- System.Type ----

TRANSIL_DEFINE_CLASS(TypeObject, "System", "Type", "mscorlib", Object)
{
    TRANSIL_FIELD(m_ClassRecord).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_METHOD(get_Name);
    TRANSIL_METHOD(get_Namespace);
    TRANSIL_METHOD(get_FullName);
    TRANSIL_METHOD(get_AssemblyQualifiedName);
    TRANSIL_METHOD(get_IsEnum);
    TRANSIL_METHOD(get_IsValueType);
    TRANSIL_METHOD(get_IsInterface);
    TRANSIL_METHOD(get_IsAbstract);
    TRANSIL_METHOD(get_BaseType);
    TRANSIL_METHOD(IsAssignableFrom);
    TRANSIL_METHOD(IsSubclassOf);
    TRANSIL_METHOD(GetType);
}

String* TypeObject::get_Name() { return String::New(m_ClassRecord->Name()); }
String* TypeObject::get_Namespace() { return String::New(m_ClassRecord->Namespace()); }
String* TypeObject::get_FullName() { return String::New(m_ClassRecord->FullName().c_str()); }
String* TypeObject::get_AssemblyQualifiedName()
{
    std::string name = m_ClassRecord->FullName() + ", " + m_ClassRecord->GetImage()->Name();
    return String::New(name.c_str());
}
bool TypeObject::get_IsEnum() { return m_ClassRecord->IsEnum(); }
bool TypeObject::get_IsValueType() { return m_ClassRecord->IsValueType(); }
bool TypeObject::get_IsInterface() { return m_ClassRecord->IsInterface(); }
bool TypeObject::get_IsAbstract() { return m_ClassRecord->IsAbstract(); }
TypeObject* TypeObject::get_BaseType()
{
    Class* parent = m_ClassRecord->Parent();
    return parent ? static_cast<TypeObject*>(parent->TypeObject()) : nullptr;
}
bool TypeObject::IsAssignableFrom(TypeObject* other)
{
    return other && m_ClassRecord->IsAssignableFrom(other->m_ClassRecord);
}
bool TypeObject::IsSubclassOf(TypeObject* other)
{
    if (other == nullptr)
        ThrowArgumentNull("c");
    return m_ClassRecord != other->m_ClassRecord && !other->m_ClassRecord->IsInterface() &&
           m_ClassRecord->IsSubclassOf(other->m_ClassRecord);
}
TypeObject* TypeObject::GetType(String* name)
{
    if (name == nullptr)
        ThrowArgumentNull("typeName");
    Class* klass = FindClassByFullName(String::ToUtf8(name).c_str());
    return klass ? static_cast<TypeObject*>(klass->TypeObject()) : nullptr;
}

// ---- attributes and interfaces ----

TRANSIL_DEFINE_RECORD(Attribute, "System", "Attribute", "mscorlib", &ParentClassOf<Object>, Reference,
                      kClassPublic | kClassAbstract | kClassSerializable)
{
}

TRANSIL_DEFINE_INTERFACE(IEnumerator, "System.Collections", "IEnumerator", "mscorlib")
{
    b.Declaration("MoveNext", {}, TypeOf<bool>(), kMethodPublic);
    b.Declaration("get_Current", {}, TypeOf<Object*>(), kMethodPublic);
    b.Declaration("Reset", {}, TypeOf<void>(), kMethodPublic);
}

TRANSIL_DEFINE_INTERFACE(IEnumerable, "System.Collections", "IEnumerable", "mscorlib")
{
    b.Declaration("GetEnumerator", {}, TypeOf<IEnumerator*>(), kMethodPublic);
}

TRANSIL_DEFINE_INTERFACE(IComparable, "System", "IComparable", "mscorlib")
{
    b.Declaration("CompareTo", {TypeOf<Object*>()}, TypeOf<int32_t>(), kMethodPublic);
}

TRANSIL_DEFINE_INTERFACE(IComparer, "System.Collections", "IComparer", "mscorlib")
{
    b.Declaration("Compare", {TypeOf<Object*>(), TypeOf<Object*>()}, TypeOf<int32_t>(), kMethodPublic);
}

TRANSIL_DEFINE_INTERFACE(IDisposable, "System", "IDisposable", "mscorlib")
{
    b.Declaration("Dispose", {}, TypeOf<void>(), kMethodPublic);
}

const Method* InterfaceTarget(Object* self, Class* interfaceClass, const char* name)
{
    if (self == nullptr)
        ThrowNullReference();
    Method* declared = interfaceClass->FindMethod(name);
    const Method* target = self->m_Class->ResolveVirtual(declared);
    if (target == nullptr || target->m_Direct == nullptr) {
        std::string message =
            self->m_Class->FullName() + " does not implement " + interfaceClass->FullName() + "." + name;
        ThrowMissingMethod(message.c_str());
    }
    return target;
}

bool IEnumerator::MoveNext()
{
    static Class* klass = StaticClass();
    return reinterpret_cast<bool (*)(Object*)>(InterfaceTarget(this, klass, "MoveNext")->m_Direct)(this);
}
Object* IEnumerator::get_Current()
{
    static Class* klass = StaticClass();
    return reinterpret_cast<Object* (*)(Object*)>(InterfaceTarget(this, klass, "get_Current")->m_Direct)(this);
}
void IEnumerator::Reset()
{
    static Class* klass = StaticClass();
    reinterpret_cast<void (*)(Object*)>(InterfaceTarget(this, klass, "Reset")->m_Direct)(this);
}
IEnumerator* IEnumerable::GetEnumerator()
{
    static Class* klass = StaticClass();
    return reinterpret_cast<IEnumerator* (*)(Object*)>(InterfaceTarget(this, klass, "GetEnumerator")->m_Direct)(this);
}
int32_t IComparable::CompareTo(Object* other)
{
    static Class* klass = StaticClass();
    return reinterpret_cast<int32_t (*)(Object*, Object*)>(InterfaceTarget(this, klass, "CompareTo")->m_Direct)(this,
                                                                                                                other);
}
int32_t IComparer::Compare(Object* a, Object* b)
{
    static Class* klass = StaticClass();
    return reinterpret_cast<int32_t (*)(Object*, Object*, Object*)>(InterfaceTarget(this, klass, "Compare")->m_Direct)(
        this, a, b);
}

namespace {

template <class T>
int32_t CompareValues(const void* a, const void* b)
{
    T x = *static_cast<const T*>(a), y = *static_cast<const T*>(b);
    if constexpr (std::is_floating_point_v<T>) {
        if (x != x || y != y)  // NaN sorts first, as the class library orders it
            return (x != x) ? ((y != y) ? 0 : -1) : 1;
    }
    return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

int32_t ObjectCompare(Object* a, Object* b)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    Class* ka = a->m_Class;
    if (ka == b->m_Class && ka->IsValueType()) {
        const void* x = UnboxAddress(a);
        const void* y = UnboxAddress(b);
        Class* underlying = ka->IsEnum() ? ka->ElementClass() : ka;
        switch (underlying->GetType()->m_Kind) {
        case TypeKind::Boolean:
        case TypeKind::Byte:
            return CompareValues<uint8_t>(x, y);
        case TypeKind::SByte:
            return CompareValues<int8_t>(x, y);
        case TypeKind::Char:
        case TypeKind::UInt16:
            return CompareValues<uint16_t>(x, y);
        case TypeKind::Int16:
            return CompareValues<int16_t>(x, y);
        case TypeKind::Int32:
            return CompareValues<int32_t>(x, y);
        case TypeKind::UInt32:
            return CompareValues<uint32_t>(x, y);
        case TypeKind::Int64:
            return CompareValues<int64_t>(x, y);
        case TypeKind::UInt64:
            return CompareValues<uint64_t>(x, y);
        case TypeKind::Single:
            return CompareValues<float>(x, y);
        case TypeKind::Double:
            return CompareValues<double>(x, y);
        default:
            break;
        }
    }
    if (ka->IsString() && b->m_Class->IsString())
        return String::CompareOrdinal(static_cast<String*>(a), static_cast<String*>(b));
    if (ka->IsSubclassOf(IComparable::StaticClass()))
        return static_cast<IComparable*>(a)->CompareTo(b);
    ThrowArgument("At least one object must implement IComparable.");
}

void IDisposable::Dispose()
{
    static Class* klass = StaticClass();
    reinterpret_cast<void (*)(Object*)>(InterfaceTarget(this, klass, "Dispose")->m_Direct)(this);
}

}  // namespace Transil
