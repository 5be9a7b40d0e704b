#pragma once
// Serializable script events (VexilEngine.Events): a list of listeners that a script object owns as a field
// and invokes. Persistent listeners are data (target, method name, how the argument is supplied, a cached
// argument) and become callable entries lazily, at the first invocation after construction or
// deserialization; runtime listeners are added and removed by scripts. Persistent entries run first, in their
// stored order, then runtime ones in the order added.
//
// Each invocation calls a snapshot of the list taken when it starts: a listener added meanwhile first runs at
// the next invocation, one removed meanwhile still runs in this one. An invocation of the same event from inside
// one of its listeners takes its own snapshot and its own argument array, so the outer invocation neither reruns
// the listeners it already called nor stops early, and its remaining listeners still see its own arguments.
//
// The typed forms (VexilEvent<T...>, InvokableCall<T...>, CachedInvokableCall<T>, VexilAction<T...>) are
// templates over the type-erased machinery of Events.cpp; the argument-less forms are their zero-argument
// instances. Main thread only.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Reflection.h"
#include "Platform/Transil/String.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include <cstdint>

namespace VexilEngine::Events {

enum class PersistentListenerMode : int32_t {
    EventDefined = 0,
    Void = 1,
    Object = 2,
    Int = 3,
    Float = 4,
    String = 5,
    Bool = 6
};
enum class VexilEventCallState : int32_t { Off = 0, EditorAndRuntime = 1, RuntimeOnly = 2 };

// The argument a persistent listener stores; a new cache has every field zero or null.
struct ArgumentCache : Transil::Object {
    TRANSIL_CLASS(ArgumentCache);
    TRANSIL_DECLARE_FIELD(VexilEngine::Object*, m_ObjectArgument,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("objectArgument"));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_ObjectArgumentAssemblyTypeName,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("objectArgumentAssemblyTypeName"));
    TRANSIL_DECLARE_FIELD(int32_t, m_IntArgument,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("intArgument"));
    TRANSIL_DECLARE_FIELD(float, m_FloatArgument,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("floatArgument"));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_StringArgument,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("stringArgument"));
    TRANSIL_DECLARE_FIELD(bool, m_BoolArgument, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());

    VexilEngine::Object* get_vexilObjectArgument() { return m_ObjectArgument; }
    Transil::String* get_vexilObjectArgumentAssemblyTypeName() { return m_ObjectArgumentAssemblyTypeName; }
    int32_t get_intArgument() { return m_IntArgument; }
    float get_floatArgument() { return m_FloatArgument; }
    Transil::String* get_stringArgument() { return m_StringArgument; }
    bool get_boolArgument() { return m_BoolArgument; }
    // The class named by the assembly type name, else VexilEngine.Object (an unknown name is no error).
    Transil::Class* ObjectArgumentClass();
};

// A callable entry of an event's call list. Invoke and Find are virtual; these bodies are the abstract slots.
struct BaseInvokableCall : Transil::Object {
    TRANSIL_CLASS(BaseInvokableCall);
    void Ctor() {}
    // ArgumentNullException naming "target", else "function".
    void CtorTarget(Transil::Object* target, Transil::MethodInfo* function);

    void Invoke(Transil::Array<Transil::Object*>* args)
    {
        Transil::CallVirtual<&BaseInvokableCall::InvokeImpl>(this, args);
    }
    bool Find(Transil::Object* targetObj, Transil::MethodInfo* method)
    {
        return Transil::CallVirtual<&BaseInvokableCall::FindImpl>(this, targetObj, method);
    }
    void InvokeImpl(Transil::Array<Transil::Object*>*) {}
    bool FindImpl(Transil::Object*, Transil::MethodInfo*) { return false; }

    // A static method, or an instance one whose target reference is set (a destroyed engine object still is).
    // A null delegate raises NullReferenceException.
    static bool AllowInvoke(Transil::MulticastDelegate* delegate)
    {
        if (delegate == nullptr)
            Transil::ThrowNullReference();
        return delegate->m_Target != nullptr || (delegate->m_Method != nullptr && delegate->m_Method->IsStatic());
    }
    // Null or an instance of `expected` passes; anything else raises ArgumentException
    // "Passed argument 'args[0]' is of the wrong type. Type:{0} Expected:{1}".
    static void ThrowOnInvalidArg(Transil::Object* arg, Transil::Class* expected);
    template <class T>
    static void ThrowOnInvalidArg(Transil::Object* arg)
    {
        ThrowOnInvalidArg(arg, Transil::ClassOf<T>());
    }
};

using CallList = Transil::List<BaseInvokableCall*>;

// The persistent and runtime entries of one event and the snapshot an invocation runs.
struct InvokableCallList : Transil::Object {
    TRANSIL_CLASS(InvokableCallList);
    TRANSIL_DECLARE_FIELD(CallList*, m_PersistentCalls, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(CallList*, m_RuntimeCalls, .Flags(Transil::kFieldPrivate));
    // Stays empty: each invocation keeps its snapshot on the stack (CallSnapshot).
    TRANSIL_DECLARE_FIELD(CallList*, m_ExecutingCalls, .Flags(Transil::kFieldPrivate));
    // Invocations of this list running now (nested ones included).
    TRANSIL_DECLARE_FIELD(int32_t, m_InvokeDepth, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    int32_t get_Count();
    void AddPersistentInvokableCall(BaseInvokableCall* call);
    void AddListener(BaseInvokableCall* call);
    // Every runtime entry whose Find matches; persistent entries stay.
    void RemoveListener(Transil::Object* targetObj, Transil::MethodInfo* method);
    void ClearPersistent();
    // Each entry's Invoke with the array, persistent entries first.
    void Invoke(Transil::Array<Transil::Object*>* parameters);
    bool IsExecuting() { return m_InvokeDepth != 0; }
};

// The entries one invocation of a call list walks, persistent first, as they were when it was made: the lists'
// item arrays and counts. Nothing is copied: while any invocation runs, the list only appends in place (past the
// counts taken) and replaces a list it would remove from, so listeners added or removed meanwhile, and
// invocations nested inside a listener, neither rerun nor cut a running one. Counts as a running invocation of
// the list until destroyed (also when an entry raised). Lives on the stack, which the collector scans.
class CallSnapshot {
public:
    explicit CallSnapshot(InvokableCallList* list)
        : m_List(list),
          m_Persistent(list->m_PersistentCalls->m_Items),
          m_Runtime(list->m_RuntimeCalls->m_Items),
          m_PersistentCount(list->m_PersistentCalls->m_Size),
          m_Count(m_PersistentCount + list->m_RuntimeCalls->m_Size)
    {
        ++list->m_InvokeDepth;
    }
    ~CallSnapshot() { --m_List->m_InvokeDepth; }
    CallSnapshot(const CallSnapshot&) = delete;
    CallSnapshot& operator=(const CallSnapshot&) = delete;

    int32_t Count() const noexcept { return m_Count; }
    BaseInvokableCall* operator[](int32_t index) const noexcept
    {
        return index < m_PersistentCount ? m_Persistent->Data()[index] : m_Runtime->Data()[index - m_PersistentCount];
    }

private:
    InvokableCallList* m_List;
    Transil::Array<BaseInvokableCall*>* m_Persistent;
    Transil::Array<BaseInvokableCall*>* m_Runtime;
    int32_t m_PersistentCount;
    int32_t m_Count;
};

// One stored listener.
struct PersistentCall : Transil::Object {
    TRANSIL_CLASS(PersistentCall);
    TRANSIL_DECLARE_FIELD(VexilEngine::Object*, m_Target,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("instance"));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_MethodName,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("methodName"));
    TRANSIL_DECLARE_FIELD(
        PersistentListenerMode, m_Mode,
        .Flags(Transil::kFieldPrivate).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("mode"));
    TRANSIL_DECLARE_FIELD(ArgumentCache*, m_Arguments,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("arguments"));
    TRANSIL_DECLARE_FIELD(VexilEventCallState, m_CallState,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("m_Enabled")
                              .Attribute<FormerlySerializedAsAttribute>("enabled"));

    void Ctor();
    VexilEngine::Object* get_target() { return m_Target; }
    Transil::String* get_methodName() { return m_MethodName; }
    PersistentListenerMode get_mode() { return m_Mode; }
    ArgumentCache* get_arguments() { return m_Arguments; }
    // A live target and a non-empty method name.
    bool IsValid();
    BaseInvokableCall* GetRuntimeCall(struct VexilEventBase* theEvent);
    static BaseInvokableCall* GetObjectCall(VexilEngine::Object* target, Transil::MethodInfo* method,
                                            ArgumentCache* arguments);
};

using PersistentCallList = Transil::List<PersistentCall*>;

struct PersistentCallGroup : Transil::Object {
    TRANSIL_CLASS(PersistentCallGroup);
    TRANSIL_DECLARE_FIELD(PersistentCallList*, m_Calls,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("m_Listeners"));
    void Ctor();
    // Appends the entries of the valid calls, in stored order; the list's persistent entries are not cleared.
    void Initialize(InvokableCallList* invokableList, struct VexilEventBase* vexilEventBase);
};

// The base of every event.
struct VexilEventBase : Transil::Object {
    TRANSIL_CLASS(VexilEventBase);
    TRANSIL_DECLARE_FIELD(InvokableCallList*, m_Calls, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(PersistentCallGroup*, m_PersistentCalls,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<SerializeField>()
                              .Attribute<FormerlySerializedAsAttribute>("m_PersistentListeners"));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_TypeName, .Flags(Transil::kFieldPrivate).Attribute<SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_CallsDirty, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    void OnBeforeSerialize() {}
    void OnAfterDeserialize();
    Transil::String* ToStringImpl();

    // The abstract slots: the event's own parameter list, and its entry for a target and method.
    Transil::MethodInfo* FindMethod_Impl(Transil::String* name, Transil::Object* targetObj)
    {
        return Transil::CallVirtual<&VexilEventBase::FindMethod_ImplSlot>(this, name, targetObj);
    }
    BaseInvokableCall* GetDelegate(Transil::Object* target, Transil::MethodInfo* theFunction)
    {
        return Transil::CallVirtual<&VexilEventBase::GetDelegateSlot>(this, target, theFunction);
    }
    Transil::MethodInfo* FindMethod_ImplSlot(Transil::String*, Transil::Object*) { return nullptr; }
    BaseInvokableCall* GetDelegateSlot(Transil::Object*, Transil::MethodInfo*) { return nullptr; }

    Transil::MethodInfo* FindMethod(PersistentCall* call);
    Transil::MethodInfo* FindMethod(Transil::String* name, Transil::Object* listener, PersistentListenerMode mode,
                                    Transil::TypeObject* argumentType);
    void DirtyPersistentCalls();
    void RebuildPersistentCallsIfNeeded()
    {
        if (m_CallsDirty)
            RebuildPersistentCalls();
    }
    void AddCall(BaseInvokableCall* call);
    void RemoveListener(Transil::Object* targetObj, Transil::MethodInfo* method);
    void Invoke(Transil::Array<Transil::Object*>* args);

    // The instance method of that name whose parameter types are exactly those given (each agreeing on being
    // primitive), in the object's class or a base below System.Object, private ones included; null when none.
    static Transil::MethodInfo* GetValidMethodInfo(Transil::Object* obj, Transil::String* functionName,
                                                   Transil::Array<Transil::TypeObject*>* argumentTypes);
    static Transil::MethodInfo* GetValidMethodInfo(Transil::Object* obj, Transil::String* functionName,
                                                   const std::vector<Transil::Class*>& argumentTypes);

protected:
    void RebuildPersistentCalls();
    // The argument array of one invocation: the event's own, or a fresh one when an invocation is running.
    Transil::Array<Transil::Object*>* InvocationArguments(Transil::Array<Transil::Object*>* own, int32_t length);
};

// Registers the open generic definitions (VexilAction`1 ...); namespace VexilEngine.Events, image VexilEngine.
Transil::Class* EventGenericDefinition(const char* name, int arity, bool isDelegate) noexcept;

template <class Self, class... T>
Transil::Class* EventClassOf(const char* name, Transil::Class* (*parent)() noexcept, bool isDelegate,
                             uint32_t flags) noexcept
{
    constexpr int kArity = sizeof...(T);
    Transil::ClassDesc desc{"VexilEngine.Events",
                            name,
                            "VexilEngine",
                            parent,
                            static_cast<int32_t>(sizeof(Self)),
                            flags,
                            Transil::ClassDesc::Kind::Reference,
                            &Transil::DescribeThunk<Self>,
                            nullptr,
                            static_cast<int32_t>(alignof(Self))};
    if constexpr (kArity == 0)
        return Transil::Class::Register(desc);
    else {
        Transil::Class* definition = EventGenericDefinition(name, kArity, isDelegate);
        desc.m_Name = definition->Name();
        return Transil::Class::RegisterGenericInstance(definition, {Transil::ClassOf<T>()...}, desc);
    }
}

// A delegate returning nothing; combined delegates run earlier-combined first.
template <class... T>
struct VexilAction : Transil::Delegate<void(T...)> {
    static Transil::Class* StaticClass() noexcept
    {
        static Transil::Class* s_Class =
            EventClassOf<VexilAction, T...>("VexilAction", &Transil::ParentClassOf<Transil::MulticastDelegate>, true,
                                            Transil::kClassPublic | Transil::kClassSealed);
        return s_Class;
    }
    static void TransilDescribe(Transil::ClassBuilder<VexilAction>& b)
    {
        b.template Method<&VexilAction::Invoke>("Invoke");
    }
};

// An argument of the element's type argument: a reference by a checked cast, a value by unboxing with an exact
// class test (InvalidCastException; a null value raises NullReferenceException).
template <class A>
A ConvertArgument(Transil::Object* value)
{
    if constexpr (Transil::kIsObjectPointer<A>) {
        if (value != nullptr && !value->m_Class->IsSubclassOf(Transil::ClassOf<std::remove_pointer_t<A>>()))
            Transil::ThrowInvalidCast(value->m_Class, Transil::ClassOf<std::remove_pointer_t<A>>());
        return reinterpret_cast<A>(value);
    } else {
        if (value == nullptr)
            Transil::ThrowNullReference();
        if (value->m_Class != Transil::ClassOf<A>())
            Transil::ThrowInvalidCast(value->m_Class, Transil::ClassOf<A>());
        return *static_cast<A*>(Transil::UnboxAddress(value));
    }
}

template <class A>
Transil::Object* BoxArgument(const A& value)
{
    if constexpr (Transil::kIsObjectPointer<A>)
        return reinterpret_cast<Transil::Object*>(value);
    else
        return Transil::Box(Transil::ClassOf<A>(), &value);
}

// Raises ArgumentException unless the array holds exactly `expected` elements (null: NullReferenceException).
void CheckArgumentCount(Transil::ArrayBase* args, int32_t expected);

// An entry calling a delegate with the array's elements converted to T....
template <class... T>
struct InvokableCall : BaseInvokableCall {
    using Action = VexilAction<T...>;
    Action* Delegate;

    static Transil::Class* StaticClass() noexcept
    {
        static Transil::Class* s_Class = EventClassOf<InvokableCall, T...>(
            "InvokableCall", &Transil::ParentClassOf<BaseInvokableCall>, false, Transil::kClassPublic);
        return s_Class;
    }
    static void TransilDescribe(Transil::ClassBuilder<InvokableCall>& b)
    {
        b.template Field<&InvokableCall::Delegate>("Delegate", Transil::kFieldPrivate);
        b.template Constructor<&InvokableCall::CtorTarget>();
        if constexpr (sizeof...(T) <= 1)
            b.template Constructor<&InvokableCall::CtorAction>();
        b.template Method<&InvokableCall::InvokeImpl>("Invoke").Virtual();
        b.template Method<&InvokableCall::FindImpl>("Find").Virtual();
    }

    static InvokableCall* New(Transil::Object* target, Transil::MethodInfo* method)
    {
        auto* call = static_cast<InvokableCall*>(Transil::NewObject(StaticClass()));
        call->CtorTarget(target, method);
        return call;
    }
    static InvokableCall* New(Action* action)
    {
        auto* call = static_cast<InvokableCall*>(Transil::NewObject(StaticClass()));
        call->CtorAction(action);
        return call;
    }

    void CtorTarget(Transil::Object* target, Transil::MethodInfo* theFunction)
    {
        BaseInvokableCall::CtorTarget(target, theFunction);
        Delegate = Transil::Combine(Delegate, Transil::NewDelegateFromMethod<Action>(target, theFunction->m_Method));
    }
    void CtorAction(Action* action)
    {
        BaseInvokableCall::Ctor();
        Delegate = Transil::Combine(Delegate, action);
    }

    void InvokeImpl(Transil::Array<Transil::Object*>* args)
    {
        if constexpr (sizeof...(T) == 0) {
            InvokeTyped();
        } else {
            CheckArgumentCount(args, sizeof...(T));
            [&]<size_t... I>(std::index_sequence<I...>)
            {
                (ThrowOnInvalidArg<std::remove_pointer_t<T>>(args->Get(static_cast<int32_t>(I))), ...);
                if (!AllowInvoke(Delegate))
                    return;
                Delegate->Invoke(ConvertArgument<T>(args->Get(static_cast<int32_t>(I)))...);
            }
            (std::index_sequence_for<T...>{});
        }
    }
    // What InvokeImpl does once the arguments are known to be of the right types.
    void InvokeTyped(T... arguments)
    {
        if (AllowInvoke(Delegate))
            Delegate->Invoke(arguments...);
    }
    // The delegate's target is the same reference and its method the same record. A null delegate raises.
    bool FindImpl(Transil::Object* targetObj, Transil::MethodInfo* method)
    {
        if (Delegate == nullptr)
            Transil::ThrowNullReference();
        const Transil::Method* record = method != nullptr ? method->m_Method : nullptr;
        return Delegate->m_Target == targetObj && Delegate->m_Method == record;
    }
};

// An entry calling its delegate with the argument stored at construction, whatever the invocation passes.
template <class T>
struct CachedInvokableCall : InvokableCall<T> {
    Transil::Array<Transil::Object*>* m_Arg1;

    static Transil::Class* StaticClass() noexcept
    {
        static Transil::Class* s_Class = EventClassOf<CachedInvokableCall, T>(
            "CachedInvokableCall", &Transil::ParentClassOf<InvokableCall<T>>, false, Transil::kClassPublic);
        return s_Class;
    }
    static void TransilDescribe(Transil::ClassBuilder<CachedInvokableCall>& b)
    {
        b.template Field<&CachedInvokableCall::m_Arg1>("m_Arg1", Transil::kFieldPrivate);
        b.template Constructor<&CachedInvokableCall::Ctor>();
        b.template Method<&CachedInvokableCall::InvokeImpl>("Invoke").Virtual();
    }
    static CachedInvokableCall* New(VexilEngine::Object* target, Transil::MethodInfo* method, T argument)
    {
        auto* call = static_cast<CachedInvokableCall*>(Transil::NewObject(StaticClass()));
        call->Ctor(target, method, argument);
        return call;
    }
    void Ctor(VexilEngine::Object* target, Transil::MethodInfo* theFunction, T argument)
    {
        m_Arg1 = Transil::Array<Transil::Object*>::New(1);
        InvokableCall<T>::CtorTarget(reinterpret_cast<Transil::Object*>(target), theFunction);
        m_Arg1->Set(0, BoxArgument(argument));
    }
    void InvokeImpl(Transil::Array<Transil::Object*>*) { InvokableCall<T>::InvokeImpl(m_Arg1); }
};

// An event whose listeners take T... (none: the argument-less VexilEvent).
template <class... T>
struct VexilEvent : VexilEventBase {
    Transil::Array<Transil::Object*>* m_InvokeArray;

    static Transil::Class* StaticClass() noexcept
    {
        static Transil::Class* s_Class =
            EventClassOf<VexilEvent, T...>("VexilEvent", &Transil::ParentClassOf<VexilEventBase>, false,
                                           Transil::kClassPublic | Transil::kClassSerializable);
        return s_Class;
    }
    static void TransilDescribe(Transil::ClassBuilder<VexilEvent>& b)
    {
        b.template Field<&VexilEvent::m_InvokeArray>("m_InvokeArray", Transil::kFieldPrivate);
        b.template Constructor<&VexilEvent::Ctor>();
        b.template Method<&VexilEvent::FindMethod_ImplOf>("FindMethod_Impl").Virtual();
        b.template Method<&VexilEvent::GetDelegateOf>("GetDelegate").Virtual();
        b.template Method<static_cast<void (VexilEvent::*)(T...)>(&VexilEvent::Invoke)>("Invoke");
        if constexpr (sizeof...(T) <= 1) {
            b.template Method<&VexilEvent::AddListener>("AddListener");
            b.template Method<static_cast<void (VexilEvent::*)(VexilAction<T...>*)>(&VexilEvent::RemoveListener)>(
                "RemoveListener");
            b.template Method<static_cast<BaseInvokableCall* (*)(VexilAction<T...>*)>(&VexilEvent::GetDelegate)>(
                "GetDelegate");
        }
    }
    static VexilEvent* New()
    {
        auto* made = static_cast<VexilEvent*>(Transil::NewObject(StaticClass()));
        made->Ctor();
        return made;
    }

    void Ctor()
    {
        m_InvokeArray = Transil::Array<Transil::Object*>::New(sizeof...(T));
        VexilEventBase::Ctor();
    }
    using VexilEventBase::GetDelegate;
    using VexilEventBase::RemoveListener;

    void AddListener(VexilAction<T...>* call) { AddCall(GetDelegate(call)); }
    // A null call raises NullReferenceException.
    void RemoveListener(VexilAction<T...>* call)
    {
        if (call == nullptr)
            Transil::ThrowNullReference();
        RemoveListener(call->m_Target, Transil::MethodInfo::New(call->m_Method));
    }
    Transil::MethodInfo* FindMethod_ImplOf(Transil::String* name, Transil::Object* targetObj)
    {
        return GetValidMethodInfo(targetObj, name, std::vector<Transil::Class*>{Transil::ClassOf<T>()...});
    }
    BaseInvokableCall* GetDelegateOf(Transil::Object* target, Transil::MethodInfo* theFunction)
    {
        return InvokableCall<T...>::New(target, theFunction);
    }
    static BaseInvokableCall* GetDelegate(VexilAction<T...>* action) { return InvokableCall<T...>::New(action); }

    // Entries of the plain typed call class take the arguments as they are; any other entry (stored listeners,
    // cached calls) gets them boxed in the argument array, filled once per invocation when first needed.
    void Invoke(T... arguments)
    {
        RebuildPersistentCallsIfNeeded();
        Transil::Class* plainCall = InvokableCall<T...>::StaticClass();
        Transil::Array<Transil::Object*>* boxed = nullptr;
        CallSnapshot snapshot{Transil::Ref<InvokableCallList>(m_Calls).operator->()};
        for (int32_t i = 0; i < snapshot.Count(); ++i) {
            BaseInvokableCall* call = snapshot[i];
            if (call != nullptr && call->m_Class == plainCall) {
                static_cast<InvokableCall<T...>*>(call)->InvokeTyped(arguments...);
                continue;
            }
            if (boxed == nullptr)
                boxed = BoxedArguments(arguments...);
            Transil::Ref<BaseInvokableCall>(call)->Invoke(boxed);
        }
    }

private:
    Transil::Array<Transil::Object*>* BoxedArguments(const T&... arguments)
    {
        Transil::Array<Transil::Object*>* args = InvocationArguments(m_InvokeArray, sizeof...(T));
        [[maybe_unused]] int32_t index = 0;
        ((args->Set(index++, BoxArgument(arguments))), ...);
        return args;
    }
};

}  // namespace VexilEngine::Events

TRANSIL_DECLARE_ENUM(VexilEngine::Events::PersistentListenerMode);
TRANSIL_DECLARE_ENUM(VexilEngine::Events::VexilEventCallState);
