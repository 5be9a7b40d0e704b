#pragma once
// Delegates and events. Every delegate class derives from System.MulticastDelegate; a combined
// delegate keeps its single delegates in an invocation list and calls them earlier-first.
//
//   struct OnScore : Transil::Delegate<void(int32_t)> { TRANSIL_CLASS(OnScore); };
//   // .cpp: TRANSIL_DEFINE_CLASS(OnScore, "Game", "OnScore", "Game", Transil::MulticastDelegate) {
//   //           TRANSIL_METHOD(Invoke); }
//   OnScore* d = Transil::NewDelegate<OnScore, &Player::AddScore>(player);
//   d = Transil::Combine(d, Transil::NewDelegateFromLambda<OnScore>([](int32_t s) { ... }));
//   d->Invoke(10);
#include <type_traits>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Invoke.h"

namespace Transil {

// System.Delegate.
struct DelegateBase : Object {
    TRANSIL_CLASS(DelegateBase);
};

// System.MulticastDelegate, the base of every delegate class.
struct MulticastDelegate : DelegateBase {
    TRANSIL_CLASS(MulticastDelegate);
    Object* m_Target;             // 16: receiver of an instance method, or the closure of a lambda
    const Method* m_Method;       // 24: record of the method called, null for lambdas
    void* m_Invoker;              // 32: calls this single delegate: R(*)(MulticastDelegate*, A...)
    void* m_Function;             // 40: what the invoker calls (function, direct entry or invoker)
    ArrayBase* m_InvocationList;  // 48: the single delegates, earlier first; null for a single one

    Object* get_Target() { return m_Target; }
    int32_t InvocationCount() const noexcept { return m_InvocationList ? m_InvocationList->Length() : 1; }
    MulticastDelegate* InvocationAt(int32_t index);
    bool EqualsImpl(Object* other);
    int32_t GetHashCodeImpl();
    // Calls the delegate's Invoke through its record with boxed arguments (reflection).
    Object* DynamicInvoke(Array<Object*>* arguments);

    // Delegate.Combine and Delegate.Remove (the last occurrence of value's list is removed).
    // Mixed delegate classes raise ArgumentException.
    static MulticastDelegate* Combine(MulticastDelegate* a, MulticastDelegate* b);
    static MulticastDelegate* Remove(MulticastDelegate* source, MulticastDelegate* value);
    static bool SameSingle(const MulticastDelegate* a, const MulticastDelegate* b) noexcept;
};

// The closure object of a lambda delegate: the lambda's bytes follow the header.
struct Closure : Object {
    TRANSIL_CLASS(Closure);
};

// Type-erased helpers (Delegate.cpp).
MulticastDelegate* NewDelegateObject(Class* delegateClass, Object* target, const Method* method, void* invoker,
                                     void* function);
Object* NewClosure(size_t size);
// True when the record's parameter and return classes are exactly the given ones.
bool MethodMatches(const Method* method, const std::vector<const Type*>& parameters, const Type* returnType) noexcept;
void CheckDelegateTarget(const Method* method, Object* target);

template <class A>
void* ArgumentPointer(A& value)
{
    using U = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (kIsObjectPointer<U>)
        return const_cast<void*>(static_cast<const void*>(value));
    else if constexpr (IsRefType<U>::value)
        return value.Get();
    else
        return const_cast<void*>(static_cast<const void*>(&value));
}

template <class Signature>
struct Delegate;

template <class R, class... A>
struct Delegate<R(A...)> : MulticastDelegate {
    using Invoker = R (*)(MulticastDelegate*, A...);

    R Invoke(A... args)
    {
        if (m_InvocationList == nullptr)
            return reinterpret_cast<Invoker>(m_Invoker)(this, args...);
        int32_t count = m_InvocationList->Length();
        auto** singles = static_cast<MulticastDelegate**>(m_InvocationList->Data());
        for (int32_t i = 0; i + 1 < count; ++i)
            reinterpret_cast<Invoker>(singles[i]->m_Invoker)(singles[i], args...);
        return reinterpret_cast<Invoker>(singles[count - 1]->m_Invoker)(singles[count - 1], args...);
    }

    // Invokers, one per way of binding.
    static R CallStatic(MulticastDelegate* d, A... a) { return reinterpret_cast<R (*)(A...)>(d->m_Function)(a...); }
    static R CallDirect(MulticastDelegate* d, A... a)
    {
        return reinterpret_cast<R (*)(Object*, A...)>(d->m_Function)(CheckNull(d->m_Target), a...);
    }
    template <class L>
    static R CallLambda(MulticastDelegate* d, A... a)
    {
        return (*reinterpret_cast<L*>(reinterpret_cast<char*>(d->m_Target) + sizeof(Object)))(a...);
    }
    static R CallReflected(MulticastDelegate* d, A... a)
    {
        void* args[sizeof...(A) + 1] = {ArgumentPointer(a)...};
        if constexpr (std::is_void_v<R>) {
            InvokeOrThrow(d->m_Method, d->m_Target, args);
        } else if constexpr (kIsObjectPointer<R>) {
            return static_cast<R>(InvokeOrThrow(d->m_Method, d->m_Target, args));
        } else {
            R result{};
            InvokeOrThrow(d->m_Method, d->m_Target, args, kInvokePointers, &result);
            return result;
        }
    }
    static std::vector<const Type*> ParameterTypes() { return {TypeOf<A>()...}; }
};

// A delegate of class D bound to the C++ function F (a recorded method when it has a record:
// virtual methods bind to the target's override). Instance methods need a target.
template <class D, auto F>
D* NewDelegate(Object* target = nullptr)
{
    using Traits = FunctionTraits<decltype(F)>;
    Class* klass = ClassOf<D>();
    if constexpr (Traits::kStatic) {
        return static_cast<D*>(NewDelegateObject(klass, nullptr, MethodRecordOf<F>::s_Method.load(),
                                                 reinterpret_cast<void*>(&D::CallStatic), reinterpret_cast<void*>(F)));
    } else {
        if (target == nullptr)
            ThrowArgument("Delegate to an instance method cannot have null 'this'.", "target");
        ClassOf<typename Traits::Self>()->EnsureSetup();
        const Method* method = MethodRecordOf<F>::s_Method.load(std::memory_order_acquire);
        if (method != nullptr)
            method = target->m_Class->ResolveVirtual(method);
        void* direct = method ? method->m_Direct : reinterpret_cast<void*>(&Traits::template Direct<F>);
        return static_cast<D*>(
            NewDelegateObject(klass, target, method, reinterpret_cast<void*>(&D::CallDirect), direct));
    }
}

// A delegate of class D calling a lambda. Captures are copied into a closure on the collected
// heap, so captured script references stay alive; they must be trivially destructible.
template <class D, class L>
D* NewDelegateFromLambda(L lambda)
{
    static_assert(std::is_trivially_destructible_v<L>, "lambda captures must be plain data and references");
    Object* closure = NewClosure(sizeof(L));
    new (reinterpret_cast<char*>(closure) + sizeof(Object)) L(lambda);
    return static_cast<D*>(NewDelegateObject(ClassOf<D>(), closure, nullptr,
                                             reinterpret_cast<void*>(&D::template CallLambda<L>),
                                             reinterpret_cast<void*>(&D::template CallLambda<L>)));
}

// A delegate of class D built from a target and a method record (invoke-by-name, serialized
// events). A record whose types match D exactly is called directly, any other through its thunk.
// A parameter count that differs from D's raises ArgumentException.
template <class D>
D* NewDelegateFromMethod(Object* target, const Method* method)
{
    if (method == nullptr)
        ThrowArgumentNull("method");
    CheckDelegateTarget(method, target);
    if (method->IsInstance())
        method = target->m_Class->ResolveVirtual(method);
    Class* klass = ClassOf<D>();
    std::vector<const Type*> parameters = D::ParameterTypes();
    if (method->ParameterCount() != static_cast<int32_t>(parameters.size()))
        ThrowArgument("Method arguments are incompatible.", "method");
    Method* invoke = klass->FindMethod("Invoke");
    bool direct =
        invoke != nullptr && method->m_Direct != nullptr && MethodMatches(method, parameters, invoke->m_ReturnType);
    if (direct)
        return static_cast<D*>(NewDelegateObject(
            klass, target, method, reinterpret_cast<void*>(method->IsStatic() ? &D::CallStatic : &D::CallDirect),
            method->m_Direct));
    return static_cast<D*>(NewDelegateObject(klass, target, method, reinterpret_cast<void*>(&D::CallReflected),
                                             reinterpret_cast<void*>(&D::CallReflected)));
}

template <class D>
D* Combine(D* a, D* b)
{
    return static_cast<D*>(MulticastDelegate::Combine(a, b));
}
template <class D>
D* Remove(D* source, D* value)
{
    return static_cast<D*>(MulticastDelegate::Remove(source, value));
}

// An event field: `+=` and `-=` are Add and Remove (safe against concurrent changes).
template <class D>
struct Event {
    D* m_Delegate;

    static Class* StaticClass() noexcept { return ClassOf<D>(); }
    void Add(D* handler)
    {
        D* seen = __atomic_load_n(&m_Delegate, __ATOMIC_ACQUIRE);
        while (!__atomic_compare_exchange_n(&m_Delegate, &seen, Combine(seen, handler), false, __ATOMIC_ACQ_REL,
                                            __ATOMIC_ACQUIRE)) {}
    }
    void Remove(D* handler)
    {
        D* seen = __atomic_load_n(&m_Delegate, __ATOMIC_ACQUIRE);
        while (!__atomic_compare_exchange_n(&m_Delegate, &seen, Transil::Remove(seen, handler), false, __ATOMIC_ACQ_REL,
                                            __ATOMIC_ACQUIRE)) {}
    }
    Event& operator+=(D* handler)
    {
        Add(handler);
        return *this;
    }
    Event& operator-=(D* handler)
    {
        Remove(handler);
        return *this;
    }
    D* Get() const noexcept { return __atomic_load_n(&m_Delegate, __ATOMIC_ACQUIRE); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    // Raises the event when it has handlers.
    template <class... Args>
    void Raise(Args&&... args)
    {
        if (D* handlers = Get())
            handlers->Invoke(std::forward<Args>(args)...);
    }
};

// Core delegates: System.Action, the generic definitions Action`1..`4 and Func`1..`5 (arity 0:
// System.Action itself).
Class* ActionDefinition(int arity) noexcept;
Class* FuncDefinition(int arity) noexcept;

template <class... A>
struct Action : Delegate<void(A...)> {
    static Class* StaticClass() noexcept
    {
        if constexpr (sizeof...(A) == 0) {  // System.Action is not generic
            static Class* s_Plain = Class::Register(ClassDesc{
                "System", "Action", "mscorlib", &ParentClassOf<MulticastDelegate>, static_cast<int32_t>(sizeof(Action)),
                kClassPublic | kClassSealed, ClassDesc::Kind::Reference, &DescribeThunk<Action>});
            return s_Plain;
        }
        static Class* s_Class = Class::RegisterGenericInstance(
            ActionDefinition(sizeof...(A)), {ClassOf<A>()...},
            ClassDesc{"System", ActionDefinition(sizeof...(A))->Name(), "mscorlib", &ParentClassOf<MulticastDelegate>,
                      static_cast<int32_t>(sizeof(Action)), kClassPublic | kClassSealed, ClassDesc::Kind::Reference,
                      &DescribeThunk<Action>});
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<Action>& b) { b.template Method<&Action::Invoke>("Invoke"); }
};

template <class R, class... A>
struct Func : Delegate<R(A...)> {
    static Class* StaticClass() noexcept
    {
        static Class* s_Class = Class::RegisterGenericInstance(
            FuncDefinition(sizeof...(A) + 1), {ClassOf<A>()..., ClassOf<R>()},
            ClassDesc{"System", FuncDefinition(sizeof...(A) + 1)->Name(), "mscorlib", &ParentClassOf<MulticastDelegate>,
                      static_cast<int32_t>(sizeof(Func)), kClassPublic | kClassSealed, ClassDesc::Kind::Reference,
                      &DescribeThunk<Func>});
        return s_Class;
    }
    static void TransilDescribe(ClassBuilder<Func>& b) { b.template Method<&Func::Invoke>("Invoke"); }
};

}  // namespace Transil
