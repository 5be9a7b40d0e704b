#pragma once
// Script objects: the 16-byte header every object starts with, allocation, boxing and the
// null-checking reference type that script-layer code holds objects through.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Transil {

class Class;
class Image;
struct Field;
struct Method;
struct Type;
struct String;
struct ArrayBase;
struct Exception;
struct TypeObject;
template <class T>
class ClassBuilder;

// System.Object. Every script object begins with this header; its fields follow from byte 16.
// Script classes are plain C++ structs deriving from it: no virtual functions (a vtable pointer
// would move the header), no C++ constructors (objects come zeroed from the collector).
struct Object {
    Class* m_Class;   // 0: the class record
    void* m_Monitor;  // 8: lock record, made on the first `lock`

    using TransilSelf = Object;
    static Class* StaticClass() noexcept;
    static void TransilDescribe(ClassBuilder<Object>& b);
    // System.Object's virtual members as this class implements them (identity and class name).
    // Script code calls ObjectEquals, ObjectGetHashCode and ObjectToString, which dispatch to
    // the object's class; a script class overrides by recording a method of the same name.
    bool EqualsImpl(Object* other);
    int32_t GetHashCodeImpl();
    String* ToStringImpl();
    TypeObject* GetType();
};
static_assert(sizeof(Object) == 16, "the object header is 16 bytes");

// The layout engine wrappers (VexilEngine.Object and below) begin with; the engine reads both
// fields at fixed offsets.
// A Ref<T> to such a wrapper counts as null once the engine object is destroyed.
// The hash is the instance ID the wrapper was last bound with: destruction clears m_InstanceID, but a destroyed
// wrapper must still be found (and removed) in the hashed collections that hold it, so its hash stays.
struct EngineObjectLayout : Object {
    int32_t m_InstanceID;  // 16
    int32_t m_HashCode;    // 20: the last non-zero m_InstanceID; in what would be padding
    void* m_CachedPtr;     // 24: the native object while it lives, null once destroyed

    // How the engine binds and clears a wrapper: a non-zero ID becomes the hash too.
    void SetInstanceID(int32_t instanceID) noexcept
    {
        m_InstanceID = instanceID;
        if (instanceID != 0)
            m_HashCode = instanceID;
    }
    int32_t StableHashCode() const noexcept { return m_InstanceID != 0 ? m_InstanceID : m_HashCode; }
    static bool IsNullRef(const EngineObjectLayout* object) noexcept
    {
        return object == nullptr || object->m_CachedPtr == nullptr;
    }
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // single inheritance without vtables: offsets are exact
static_assert(offsetof(EngineObjectLayout, m_InstanceID) == 16 && offsetof(EngineObjectLayout, m_HashCode) == 20 &&
                  offsetof(EngineObjectLayout, m_CachedPtr) == 24,
              "engine wrapper layout");
#pragma GCC diagnostic pop

// A new zero-filled object of a reference class. Runs the class's static initialiser first when it
// has not run; runs no constructor. Throws OutOfMemoryException (a script exception).
Object* NewObject(Class* klass);

// The class of an object, null for null.
Class* GetClass(const Object* object) noexcept;

// Boxing: a new object of the value class holding a copy of the value's bytes.
Object* Box(Class* valueClass, const void* value);
// The value inside a boxed object (at byte 16); no class test.
inline void* UnboxAddress(Object* boxed) noexcept { return reinterpret_cast<char*>(boxed) + sizeof(Object); }
// The value inside a boxed object; throws NullReferenceException for null and InvalidCastException
// unless the boxed class is valueClass or an enum over it (or valueClass an enum over the boxed one).
void* Unbox(Object* boxed, Class* valueClass);

// Raises System.NullReferenceException (empty message). Used wherever a null reference is used.
[[noreturn]] void ThrowNullReference();

// A script object reference for script-layer code: `->` on null raises NullReferenceException.
// Classes can make destroyed objects count as null by giving a static `IsNullRef(const T*)`.
// Same size as a pointer, so it can be a field of a script class.
template <class T>
class Ref {
public:
    using ElementType = T;
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept : m_Object(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : m_Object(other.Get())
    {
    }

    T* operator->() const
    {
        if (m_Object == nullptr)
            ThrowNullReference();
        return m_Object;
    }
    T& operator*() const { return *operator->(); }
    T* Get() const noexcept { return m_Object; }
    operator T*() const noexcept { return m_Object; }
    bool IsNull() const noexcept
    {
        if constexpr (requires(const T* p) { T::IsNullRef(p); })
            return T::IsNullRef(m_Object);
        else
            return m_Object == nullptr;
    }
    explicit operator bool() const noexcept { return !IsNull(); }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.IsNull(); }
    // Two references are equal as the class says when it gives a static `AreEqualRefs(const T*, const T*)`
    // (engine wrappers compare by instance ID), else when they hold the same object.
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) noexcept
    {
        if constexpr (requires(const T* p) { T::AreEqualRefs(p, p); })
            return T::AreEqualRefs(a.Get(), b.Get());
        else
            return static_cast<const void*>(a.Get()) == static_cast<const void*>(b.Get());
    }

private:
    T* m_Object = nullptr;
};

template <class T>
struct IsRefType : std::false_type {
};
template <class T>
struct IsRefType<Ref<T>> : std::true_type {
};

// Raises NullReferenceException when the pointer is null, else gives it back.
template <class T>
inline T* CheckNull(T* object)
{
    if (object == nullptr)
        ThrowNullReference();
    return object;
}

}  // namespace Transil
