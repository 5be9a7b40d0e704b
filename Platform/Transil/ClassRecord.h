#pragma once
// Declaring class records next to C++ script classes, one line per member, and the invoke thunks
// generated from them. See README.md for a worked example.
//
//   // Player.h
//   struct Player : Transil::Object {
//       TRANSIL_CLASS(Player);
//       TRANSIL_DECLARE_FIELD(int32_t, m_Health);  // the member and its record line
//       int32_t Add(int32_t a, int32_t b);
//   };
//   // Player.cpp
//   TRANSIL_DEFINE_CLASS(Player, "Game", "Player", "Game", Transil::Object) {
//       TRANSIL_METHOD(Add);
//   }
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Transil/Class.h"
#include "Platform/Transil/Object.h"
#include "Platform/Transil/StackFrames.h"

namespace Transil {

// ---- C++ type -> class ----
// Classes of C++ types without a StaticClass() member: primitives here, enums through
// TRANSIL_DECLARE_ENUM.
template <class T>
struct ClassTraits;

#define TRANSIL_PRIMITIVE_TRAITS(T)   \
    template <>                       \
    struct ClassTraits<T> {           \
        static Class* Get() noexcept; \
    }
TRANSIL_PRIMITIVE_TRAITS(void);
TRANSIL_PRIMITIVE_TRAITS(bool);
TRANSIL_PRIMITIVE_TRAITS(char16_t);
TRANSIL_PRIMITIVE_TRAITS(int8_t);
TRANSIL_PRIMITIVE_TRAITS(uint8_t);
TRANSIL_PRIMITIVE_TRAITS(int16_t);
TRANSIL_PRIMITIVE_TRAITS(uint16_t);
TRANSIL_PRIMITIVE_TRAITS(int32_t);
TRANSIL_PRIMITIVE_TRAITS(uint32_t);
TRANSIL_PRIMITIVE_TRAITS(int64_t);
TRANSIL_PRIMITIVE_TRAITS(uint64_t);
TRANSIL_PRIMITIVE_TRAITS(float);
TRANSIL_PRIMITIVE_TRAITS(double);
TRANSIL_PRIMITIVE_TRAITS(void*);  // System.IntPtr
#undef TRANSIL_PRIMITIVE_TRAITS

template <class T>
inline constexpr bool kIsObjectPointer =
    std::is_pointer_v<T>&& std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

// The class of a C++ type: script class pointers and Ref<T> give the class of T.
template <class T>
Class* ClassOf() noexcept
{
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (kIsObjectPointer<U>)
        return ClassOf<std::remove_cv_t<std::remove_pointer_t<U>>>();
    else if constexpr (IsRefType<U>::value)
        return ClassOf<typename U::ElementType>();
    else if constexpr (std::is_pointer_v<U>)
        return ClassTraits<void*>::Get();  // native pointers are System.IntPtr
    else if constexpr (requires { U::StaticClass(); })
        return U::StaticClass();
    else
        return ClassTraits<U>::Get();
}

// The type of a field, parameter or result; a non-const lvalue reference is a ref parameter.
template <class T>
const Type* TypeOf() noexcept
{
    if constexpr (std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>)
        return ClassOf<std::remove_reference_t<T>>()->GetByRefType();
    else
        return ClassOf<T>()->GetType();
}

template <class T>
Class* ParentClassOf() noexcept
{
    return ClassOf<T>();
}

// ---- member function traits ----
template <size_t I, class... A>
struct PackElement;
template <class A0, class... A>
struct PackElement<0, A0, A...> {
    using Type = A0;
};
template <size_t I, class A0, class... A>
struct PackElement<I, A0, A...> {
    using Type = typename PackElement<I - 1, A...>::Type;
};

template <class C>
inline C* SelfFrom(Object* self) noexcept
{
    if constexpr (std::is_base_of_v<Object, C>)
        return static_cast<C*>(self);
    else  // a value type's method receives the boxed value
        return reinterpret_cast<C*>(reinterpret_cast<char*>(self) + sizeof(Object));
}

template <bool Static, class R, class C, class... A>
struct FunctionTraitsBase {
    using Return = R;
    using Self = C;
    static constexpr bool kStatic = Static;
    static constexpr size_t kArity = sizeof...(A);
    template <size_t I>
    using Arg = typename PackElement<I, A...>::Type;
    static std::vector<const Type*> ParameterTypes() { return {TypeOf<A>()...}; }
    template <auto F>
    static R Direct(Object* self, A... a)
    {
        return (SelfFrom<C>(self)->*F)(static_cast<A&&>(a)...);
    }
};

template <class F>
struct FunctionTraits;
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)> : FunctionTraitsBase<false, R, C, A...> {
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraitsBase<false, R, C, A...> {
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraitsBase<false, R, C, A...> {
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraitsBase<false, R, C, A...> {
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> : FunctionTraitsBase<true, R, void, A...> {
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraitsBase<true, R, void, A...> {
};

// ---- argument and result marshalling (type-erased helpers in Invoke.cpp) ----
// Unboxes a boxed argument into a parameter of `parameterClass` (exact, enum and widening
// conversions; null gives zero). Throws ArgumentException when it does not convert.
void UnboxArgument(Object* boxed, Class* parameterClass, void* out, size_t size);
// Throws ArgumentException unless the object is null or an instance of the class.
void CheckArgumentClass(Object* argument, Class* parameterClass);
[[noreturn]] void ThrowMissingArgument();

template <class A>
decltype(auto) ArgumentFrom(void* argument, bool boxed)
{
    using U = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) {
        if (argument == nullptr)
            ThrowMissingArgument();
        return *static_cast<U*>(argument);  // ref and out parameters: a pointer to the caller's slot
    } else if constexpr (kIsObjectPointer<U> || IsRefType<U>::value) {
        Object* object = static_cast<Object*>(argument);
        if (object != nullptr && object->m_Class != ClassOf<U>())
            CheckArgumentClass(object, ClassOf<U>());
        if constexpr (IsRefType<U>::value)
            return U(static_cast<typename U::ElementType*>(object));
        else
            return static_cast<U>(object);
    } else if constexpr (requires { U::FromArgument(argument); }) {
        return U::FromArgument(argument);
    } else {
        if (boxed) {
            U value{};
            UnboxArgument(static_cast<Object*>(argument), ClassOf<U>(), &value, sizeof(U));
            return value;
        }
        if (argument == nullptr)
            ThrowMissingArgument();
        return U(*static_cast<const U*>(argument));
    }
}

template <class U>
__attribute__((noinline)) Object* BoxResult(U value)
{
    return Box(ClassOf<U>(), &value);
}

template <class R>
Object* ResultTo(R&& value, void* result)
{
    using U = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (kIsObjectPointer<U>)
        return const_cast<Object*>(static_cast<const Object*>(value));
    else if constexpr (IsRefType<U>::value)
        return value.Get();
    else if constexpr (requires { value.TransilToObject(); })
        return value.TransilToObject();
    else {
        if (result != nullptr) {
            std::memcpy(result, &value, sizeof(U));
            return nullptr;
        }
        return BoxResult<U>(value);
    }
}

template <auto F, bool boxed, class Traits, size_t... I>
Object* CallWithArguments(Object* self, void** args, void* result, std::index_sequence<I...>)
{
    using R = typename Traits::Return;
    if constexpr (Traits::kStatic) {
        if constexpr (std::is_void_v<R>) {
            F(ArgumentFrom<typename Traits::template Arg<I>>(args[I], boxed)...);
            return nullptr;
        } else {
            return ResultTo<R>(F(ArgumentFrom<typename Traits::template Arg<I>>(args[I], boxed)...), result);
        }
    } else {
        if (self == nullptr)
            ThrowNullReference();
        auto* target = SelfFrom<typename Traits::Self>(self);
        if constexpr (std::is_void_v<R>) {
            (target->*F)(ArgumentFrom<typename Traits::template Arg<I>>(args[I], boxed)...);
            return nullptr;
        } else {
            return ResultTo<R>((target->*F)(ArgumentFrom<typename Traits::template Arg<I>>(args[I], boxed)...), result);
        }
    }
}

template <auto F, bool boxed>
__attribute__((noinline)) Object* MethodThunkOf(const Method* method, Object* self, void** args, void* result,
                                                Object** exception) noexcept
{
    using Traits = FunctionTraits<decltype(F)>;
    FrameScope frame(method);
    try {
        if constexpr (Traits::kArity > 0)
            if (args == nullptr)
                ThrowMissingArgument();
        return CallWithArguments<F, boxed, Traits>(self, args, result, std::make_index_sequence<Traits::kArity>{});
    } catch (...) {
        *exception = ExceptionObjectFromCurrent(frame.Depth());
        return nullptr;
    }
}

// The invoke thunk of one C++ function: pushes its frame and turns every exception into a
// returned exception object. Boxed arguments take a separate instance, keeping the common
// pointer path short.
template <auto F>
Object* MethodThunk(const Method* method, Object* self, void** args, uint32_t mode, void* result,
                    Object** exception) noexcept
{
    if (__builtin_expect(mode & kInvokeBoxed, 0))
        return MethodThunkOf<F, true>(method, self, args, result, exception);
    return MethodThunkOf<F, false>(method, self, args, result, exception);
}

// The record of a C++ method once its class is set up (CallVirtual looks overrides up from it).
template <auto F>
struct MethodRecordOf {
    static inline std::atomic<const Method*> s_Method{nullptr};
};

// ---- builders ----
AttributeArgument MakeAttributeArgument(int value);
AttributeArgument MakeAttributeArgument(int64_t value);
AttributeArgument MakeAttributeArgument(double value);
AttributeArgument MakeAttributeArgument(bool value);
AttributeArgument MakeAttributeArgument(const char* value);
AttributeArgument MakeAttributeArgument(Class* value);

class MemberBuilder {
public:
    explicit MemberBuilder(std::vector<AttributeRecord>* attributes) : m_Attributes(attributes) {}
    template <class A, class... Args>
    MemberBuilder& Attribute(Args... args)
    {
        m_Attributes->push_back(AttributeRecord{ClassOf<A>(), {MakeAttributeArgument(args)...}});
        return *this;
    }

protected:
    std::vector<AttributeRecord>* m_Attributes;
};

class FieldBuilder : public MemberBuilder {
public:
    explicit FieldBuilder(Field* field) : MemberBuilder(&field->m_Attributes), m_Field(field) {}
    template <class A, class... Args>
    FieldBuilder& Attribute(Args... args)
    {
        MemberBuilder::Attribute<A>(args...);
        return *this;
    }
    FieldBuilder& Flags(uint32_t flags)
    {
        m_Field->m_Flags = (m_Field->m_Flags & kFieldStatic) | flags;
        return *this;
    }

private:
    Field* m_Field;
};

class MethodBuilder : public MemberBuilder {
public:
    explicit MethodBuilder(Method* method) : MemberBuilder(&method->m_Attributes), m_Method(method) {}
    template <class A, class... Args>
    MethodBuilder& Attribute(Args... args)
    {
        MemberBuilder::Attribute<A>(args...);
        return *this;
    }
    // A virtual method: derived classes override it by declaring the same name and parameters.
    MethodBuilder& Virtual()
    {
        m_Method->m_Flags |= kMethodVirtual;
        return *this;
    }
    MethodBuilder& Flags(uint32_t flags)
    {
        m_Method->m_Flags |= flags;
        return *this;
    }

private:
    Method* m_Method;
};

// ---- fields of a class that is only declared ----
// A field may point to a script class its header only declares (`struct Tile;`), or hold a collection of
// such pointers: the field's type is taken, when the holder's class is set up, from where the type is complete.
// A class's record definition (TRANSIL_DEFINE_CLASS, in its .cpp) publishes the type of a pointer to it; a
// collection of them is published where its element is complete, by TRANSIL_PUBLISH_TYPE. The field gets the
// type the complete class would give it.
template <class T>
struct PublishedType {
    static inline const Type* (*s_TypeOf)() noexcept = nullptr;
};
// Pointers to a class are published by its record; a collection, by TRANSIL_PUBLISH_TYPE where its element is
// complete and TRANSIL_PUBLISHED_TYPE beside the declaration that names it, so a field of one nobody publishes
// fails to compile.
template <class T>
struct IsPublished : std::false_type {
};
template <class T>
struct TypePublisher {
    TypePublisher() noexcept { PublishedType<T>::s_TypeOf = &TypeOf<T>; }
};

template <class T>
consteval bool NamesDeclaredClass();
template <class T>
consteval bool ArgumentsNameDeclaredClass()
{
    return false;
}
template <template <class...> class G, class... A>
consteval bool ArgumentsNameDeclaredClassOf(G<A...>*)
{
    return (NamesDeclaredClass<A>() || ...);
}
// Whether T is a pointer to a class that is only declared here, or to a generic collection of such pointers.
template <class T>
consteval bool NamesDeclaredClass()
{
    if constexpr (!std::is_pointer_v<T>) {
        return false;
    } else {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (!std::is_class_v<P>)
            return false;
        else if constexpr (!requires { sizeof(P); })
            return true;
        else if constexpr (requires { ArgumentsNameDeclaredClassOf(static_cast<P*>(nullptr)); })
            return ArgumentsNameDeclaredClassOf(static_cast<P*>(nullptr));
        else
            return false;
    }
}

// The type published for a field of a declared class; one never published (its class's record not linked in, or
// set up before the program's start-up) is a fault of the program, reported with the field's name before it stops.
const Type* ForwardDeclaredType(const Type* (*typeOf)() noexcept, const char* fieldName) noexcept;

// Type-erased half of the builder (Class.cpp).
class ClassBuilderBase {
public:
    explicit ClassBuilderBase(Class* klass) : m_Class(klass) {}
    Class* GetClass() const noexcept { return m_Class; }
    Field* AddField(const char* name, const Type* type, int32_t offset, void* staticAddress, uint32_t flags);
    Method* AddMethod(const char* name, std::vector<const Type*> parameters, const Type* returnType, uint32_t flags,
                      InvokeThunk thunk, void* direct);
    void AddInterface(Class* interfaceClass);
    void AddAttribute(AttributeRecord record);
    void AddFlags(uint32_t flags);
    void SetFinalizer(void (*finalizer)(Object*));
    void SetStaticConstructor(void (*constructor)());
    void AddEnumValue(const char* name, int64_t value);
    void AddNativeRange(int32_t offset, int32_t size, int32_t align);

protected:
    Class* m_Class;
};

template <class T>
class ClassBuilder : public ClassBuilderBase {
public:
    explicit ClassBuilder(ClassBuilderBase& base) : ClassBuilderBase(base.GetClass()) {}

    // An instance field (pointer to member) or a static one (pointer to the variable).
    template <auto Member>
    FieldBuilder Field(const char* name, uint32_t flags = kFieldPublic)
    {
        using M = decltype(Member);
        if constexpr (std::is_member_object_pointer_v<M>) {
            using FieldType = std::remove_reference_t<decltype(std::declval<T&>().*Member)>;
            // Data member pointers are byte offsets on this ABI; a base member's offset holds in
            // the derived class because script classes use single inheritance without vtables.
            static_assert(sizeof(M) == sizeof(ptrdiff_t), "data member pointers are offsets");
            ptrdiff_t offset;
            M member = Member;
            std::memcpy(&offset, &member, sizeof(offset));
            if constexpr (!std::is_base_of_v<Object, T>)
                offset += sizeof(Object);  // value types: header counted
            const Type* type;
            using Declared = std::remove_cv_t<FieldType>;
            if constexpr (NamesDeclaredClass<Declared>()) {
                static_assert(
                    !requires { sizeof(std::remove_pointer_t<Declared>); } || IsPublished<Declared>::value,
                    "a collection of a class this file only declares: include the class's header here, or "
                    "publish the collection (TRANSIL_PUBLISH_TYPE, TRANSIL_PUBLISHED_TYPE)");
                type = ForwardDeclaredType(PublishedType<Declared>::s_TypeOf, name);
            } else
                type = TypeOf<FieldType>();
            return FieldBuilder(AddField(name, type, static_cast<int32_t>(offset), nullptr, flags));
        } else {
            static_assert(std::is_pointer_v<M>, "a field is a pointer to member or to a static variable");
            using FieldType = std::remove_pointer_t<M>;
            return FieldBuilder(
                AddField(name, TypeOf<FieldType>(), -1, reinterpret_cast<void*>(Member), flags | kFieldStatic));
        }
    }

    // A member only C++ code uses: no field record, but the layout check counts its bytes.
    template <auto Member>
    ClassBuilder& Native()
    {
        using M = decltype(Member);
        static_assert(std::is_member_object_pointer_v<M>, "a native member is a data member");
        using FieldType = std::remove_reference_t<decltype(std::declval<T&>().*Member)>;
        ptrdiff_t offset;
        M member = Member;
        std::memcpy(&offset, &member, sizeof(offset));
        if constexpr (!std::is_base_of_v<Object, T>)
            offset += sizeof(Object);
        AddNativeRange(static_cast<int32_t>(offset), static_cast<int32_t>(sizeof(FieldType)),
                       static_cast<int32_t>(alignof(FieldType)));
        return *this;
    }

    // A method: member functions are instance methods, free and static member functions static.
    template <auto F>
    MethodBuilder Method(const char* name, uint32_t flags = kMethodPublic)
    {
        using Traits = FunctionTraits<decltype(F)>;
        void* direct;
        if constexpr (Traits::kStatic) {
            direct = reinterpret_cast<void*>(F);
            flags |= kMethodStatic;
        } else {
            direct = reinterpret_cast<void*>(&Traits::template Direct<F>);
        }
        Transil::Method* method = AddMethod(name, Traits::ParameterTypes(), TypeOf<typename Traits::Return>(), flags,
                                            &MethodThunk<F>, direct);
        MethodRecordOf<F>::s_Method.store(method, std::memory_order_release);
        return MethodBuilder(method);
    }
    template <auto F>
    MethodBuilder Constructor()
    {
        return Method<F>(".ctor", kMethodPublic | kMethodSpecialName);
    }
    // A method known to reflection only (abstract or an open generic definition): never invoked.
    MethodBuilder Declaration(const char* name, std::vector<const Type*> parameters, const Type* returnType,
                              uint32_t flags)
    {
        return MethodBuilder(AddMethod(name, std::move(parameters), returnType, flags, nullptr, nullptr));
    }

    template <class I>
    ClassBuilder& Interface()
    {
        AddInterface(ClassOf<I>());
        return *this;
    }
    template <class A, class... Args>
    ClassBuilder& Attribute(Args... args)
    {
        AddAttribute(AttributeRecord{ClassOf<A>(), {MakeAttributeArgument(args)...}});
        return *this;
    }
    ClassBuilder& Flags(uint32_t flags)
    {
        AddFlags(flags);
        return *this;
    }
    // A member function `void F()` run on the main thread once the object is unreachable.
    template <auto F>
    ClassBuilder& Finalizer()
    {
        SetFinalizer([](Object* object) { (static_cast<T*>(object)->*F)(); });
        return *this;
    }
    ClassBuilder& StaticConstructor(void (*constructor)())
    {
        SetStaticConstructor(constructor);
        return *this;
    }
    ClassBuilder& Value(const char* name, int64_t value)
    {
        AddEnumValue(name, value);
        return *this;
    }
};

// ---- fields declared with their record (TRANSIL_DECLARE_FIELD) ----
// Each declared field adds an overload of T::TransilDeclaredField for its slot, its line number
// (the same in every translation unit, unlike a counter); the describe thunk calls every slot from
// the class's TRANSIL_CLASS line on, in declaration order, before the record's body.
template <int N>
struct DeclaredFieldSlot {
};
constexpr int kMaxDeclaredFieldSlots =
    128;  // lines after TRANSIL_CLASS that may declare fields (compile time grows with it)

template <class T, int N>
void RecordDeclaredField(ClassBuilder<T>& b)
{
    if constexpr (requires { T::TransilDeclaredField(DeclaredFieldSlot<N>{}, std::type_identity<T>{}, b); })
        T::TransilDeclaredField(DeclaredFieldSlot<N>{}, std::type_identity<T>{}, b);
}

template <class T>
void RecordDeclaredFields(ClassBuilder<T>& b)
{
    if constexpr (requires { T::kTransilFieldBase; }) {
        if constexpr (std::is_same_v<typename T::TransilSelf, T>)
            [&]<int... I>(std::integer_sequence<int, I...>)
            {
                (RecordDeclaredField<T, T::kTransilFieldBase + 1 + I>(b), ...);
            }
        (std::make_integer_sequence<int, kMaxDeclaredFieldSlots>{});
    }
}

template <class T>
void DescribeThunk(ClassBuilderBase& base)
{
    ClassBuilder<T> builder(base);
    RecordDeclaredFields<T>(builder);
    T::TransilDescribe(builder);
}

template <class E>
void DescribeEnumThunk(ClassBuilderBase& base)
{
    ClassBuilder<E> builder(base);
    ClassTraits<E>::TransilDescribe(builder);
}

// Names every recorded class at start-up so that lookups by name find it before first use.
struct ClassRegistrar {
    explicit ClassRegistrar(Class* (*staticClass)() noexcept) { staticClass(); }
};

// A recorded class's registrar, which also publishes the type of a pointer to it to fields that only declare it.
template <class T>
struct RecordRegistrar : ClassRegistrar {
    RecordRegistrar() : ClassRegistrar(&T::StaticClass) { PublishedType<T*>::s_TypeOf = &TypeOf<T*>; }
};

// Calls the override of a virtual method F for the object's class, directly (no boxing).
[[noreturn]] void ThrowMissingMethod(const char* what);
template <auto F, class... A>
decltype(auto) CallVirtual(Object* self, A&&... args)
{
    using Traits = FunctionTraits<decltype(F)>;
    static_assert(!Traits::kStatic, "static methods are not virtual");
    if (self == nullptr)
        ThrowNullReference();
    const Method* declared = MethodRecordOf<F>::s_Method.load(std::memory_order_acquire);
    if (declared == nullptr) {
        ClassOf<typename Traits::Self>()->EnsureSetup();
        declared = MethodRecordOf<F>::s_Method.load(std::memory_order_acquire);
        if (declared == nullptr)
            ThrowMissingMethod("the virtual method has no record");
    }
    // One remembered class and its override per call target and thread: most calls of a method meet the class
    // they met last (classes live as long as the process).
    thread_local const Class* s_LastClass = nullptr;
    thread_local const Method* s_LastTarget = nullptr;
    const Method* target;
    if (self->m_Class == s_LastClass) {
        target = s_LastTarget;
    } else {
        target = self->m_Class->ResolveVirtualInline(declared);
        s_LastClass = self->m_Class;
        s_LastTarget = target;
    }
    return [&]<size_t... I>(std::index_sequence<I...>)->decltype(auto)
    {
        using Entry = typename Traits::Return (*)(Object*, typename Traits::template Arg<I>...);
        return reinterpret_cast<Entry>(target->m_Direct)(self, std::forward<A>(args)...);
    }
    (std::make_index_sequence<Traits::kArity>{});
}

}  // namespace Transil

#define TRANSIL_CONCAT2(a, b) a##b
#define TRANSIL_CONCAT(a, b) TRANSIL_CONCAT2(a, b)

// Inside the C++ class: declares the record's two functions.
#define TRANSIL_CLASS(T)                                                \
public:                                                                 \
    using TransilSelf = T;                                              \
    [[maybe_unused]] static constexpr int kTransilFieldBase = __LINE__; \
    static ::Transil::Class* StaticClass() noexcept;                    \
    static void TransilDescribe(::Transil::ClassBuilder<T>& b)

// Inside the C++ class, after TRANSIL_CLASS: a field and its record line in one declaration.
// The rest of the arguments go on the record line (`.Flags(...)`, `.Attribute<A>(...)`). Declared
// fields are recorded in declaration order, before the lines of the record's body. A type with a
// comma needs an alias first (`using Scores = Dictionary<String*, int32_t>*;`). One field per
// line, within 128 lines of TRANSIL_CLASS (a static_assert says so). The record line is compiled
// with the class's record (TRANSIL_DEFINE_CLASS), so a field of a script class pointer needs only
// a declaration of that class in the header (`struct Tile;`, see PublishedType).
//   TRANSIL_DECLARE_FIELD(int32_t, m_Score);
//   TRANSIL_DECLARE_FIELD(Transil::String*, m_Name, .Attribute<FormerlySerializedAs>("playerName"));
#define TRANSIL_DECLARE_FIELD(Type, name, ...) TRANSIL_DECLARE_FIELD_AS(Type, name, #name __VA_OPT__(, ) __VA_ARGS__)
// The same, recorded under another name than the member's (a class library field such as System.Decimal's "lo"):
//   TRANSIL_DECLARE_FIELD_AS(uint32_t, m_Lo, "lo", .Flags(Transil::kFieldPrivate));
#define TRANSIL_DECLARE_FIELD_AS(Type, name, recordName, ...)                                                 \
    Type name;                                                                                                \
    static_assert(__LINE__ - kTransilFieldBase <= ::Transil::kMaxDeclaredFieldSlots,                          \
                  "declared fields must come within 128 lines of TRANSIL_CLASS");                             \
    template <class TransilBuilder>                                                                           \
    static void TransilDeclaredField(::Transil::DeclaredFieldSlot<__LINE__>, std::type_identity<TransilSelf>, \
                                     TransilBuilder& b)                                                       \
    {                                                                                                         \
        ::Transil::FieldBuilder(b.template Field<&TransilSelf::name>(recordName)) __VA_ARGS__;                \
    }

#define TRANSIL_DEFINE_RECORD(T, NS, NAME, IMAGE, PARENT_FN, KIND, FLAGS)                                         \
    ::Transil::Class* T::StaticClass() noexcept                                                                   \
    {                                                                                                             \
        static ::Transil::Class* s_Class = ::Transil::Class::Register(::Transil::ClassDesc{                       \
            NS, NAME, IMAGE, PARENT_FN, static_cast<int32_t>(sizeof(T)), FLAGS, ::Transil::ClassDesc::Kind::KIND, \
            &::Transil::DescribeThunk<T>, nullptr, static_cast<int32_t>(alignof(T))});                            \
        return s_Class;                                                                                           \
    }                                                                                                             \
    static const ::Transil::RecordRegistrar<T> TRANSIL_CONCAT(s_TransilRecord, __COUNTER__);                      \
    void T::TransilDescribe([[maybe_unused]] ::Transil::ClassBuilder<T>& b)

// In the .cpp, followed by the record's body: one line per member.
#define TRANSIL_DEFINE_CLASS(T, NS, NAME, IMAGE, PARENT) \
    TRANSIL_DEFINE_RECORD(T, NS, NAME, IMAGE, &::Transil::ParentClassOf<PARENT>, Reference, ::Transil::kClassPublic)
#define TRANSIL_DEFINE_STRUCT(T, NS, NAME, IMAGE) \
    TRANSIL_DEFINE_RECORD(T, NS, NAME, IMAGE, nullptr, Value, ::Transil::kClassPublic | ::Transil::kClassSealed)
#define TRANSIL_DEFINE_INTERFACE(T, NS, NAME, IMAGE)              \
    TRANSIL_DEFINE_RECORD(T, NS, NAME, IMAGE, nullptr, Interface, \
                          ::Transil::kClassPublic | ::Transil::kClassInterface | ::Transil::kClassAbstract)

// At namespace scope in a .cpp where the element is complete: publishes a collection's type to the fields of
// headers that only declare its element (`TRANSIL_PUBLISH_TYPE(Transil::List<TutorialBase*>*);`).
#define TRANSIL_PUBLISH_TYPE(...) \
    static const ::Transil::TypePublisher<__VA_ARGS__> TRANSIL_CONCAT(s_TransilPublished, __COUNTER__)

// At global scope in the header that names such a collection: says it is published, for the records that record a
// field of it without its element's definition (`TRANSIL_PUBLISHED_TYPE(Transil::List<Game::TutorialBase*>*);`).
#define TRANSIL_PUBLISHED_TYPE(...)                             \
    template <>                                                 \
    struct Transil::IsPublished<__VA_ARGS__> : std::true_type { \
    }

// Enums cannot carry members: declare at global scope in the header, define in the .cpp.
#define TRANSIL_DECLARE_ENUM(E)                                     \
    template <>                                                     \
    struct Transil::ClassTraits<E> {                                \
        static ::Transil::Class* Get() noexcept;                    \
        static void TransilDescribe(::Transil::ClassBuilder<E>& b); \
    }
#define TRANSIL_DEFINE_ENUM(E, NS, NAME, IMAGE)                                                          \
    ::Transil::Class* Transil::ClassTraits<E>::Get() noexcept                                            \
    {                                                                                                    \
        static_assert(std::is_enum_v<E>);                                                                \
        static ::Transil::Class* s_Class = ::Transil::Class::Register(::Transil::ClassDesc{              \
            NS, NAME, IMAGE, nullptr, static_cast<int32_t>(sizeof(E)),                                   \
            ::Transil::kClassPublic | ::Transil::kClassSealed, ::Transil::ClassDesc::Kind::Enum,         \
            &::Transil::DescribeEnumThunk<E>, &::Transil::ParentClassOf<std::underlying_type_t<E>>,      \
            static_cast<int32_t>(alignof(E))});                                                          \
        return s_Class;                                                                                  \
    }                                                                                                    \
    static const ::Transil::ClassRegistrar TRANSIL_CONCAT(s_TransilRecord,                               \
                                                          __COUNTER__){&::Transil::ClassTraits<E>::Get}; \
    void Transil::ClassTraits<E>::TransilDescribe([[maybe_unused]] ::Transil::ClassBuilder<E>& b)

// Record lines.
#define TRANSIL_FIELD(name) b.Field<&TransilSelf::name>(#name)
#define TRANSIL_STATIC_FIELD(name) b.Field<&TransilSelf::name>(#name)
#define TRANSIL_METHOD(name) b.Method<&TransilSelf::name>(#name)
#define TRANSIL_METHOD_AS(name, scriptName) b.Method<&TransilSelf::name>(scriptName)
#define TRANSIL_OVERLOAD(name, signature) b.Method<static_cast<signature>(&TransilSelf::name)>(#name)
#define TRANSIL_CONSTRUCTOR(name) b.Constructor<&TransilSelf::name>()
// One constructor of several overloads of Ctor (New<T>(...) picks among them by its arguments).
#define TRANSIL_CONSTRUCTOR_OVERLOAD(signature) b.Constructor<static_cast<signature>(&TransilSelf::Ctor)>()
