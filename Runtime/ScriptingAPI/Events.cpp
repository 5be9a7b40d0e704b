#include "Runtime/ScriptingAPI/Events.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"

#include <mutex>
#include <string>

namespace VexilEngine::Events {

using Transil::Array;
using Transil::Class;
using Transil::MethodInfo;
using Transil::String;

Class* EventGenericDefinition(const char* name, int arity, bool isDelegate) noexcept
{
    const std::string full = std::string(name) + "`" + std::to_string(arity);
    Transil::Image* image = Transil::Image::Get("VexilEngine");
    if (Class* existing = image->FindClass("VexilEngine.Events", full.c_str()))
        return existing;
    static std::mutex s_Mutex;
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (Class* existing = image->FindClass("VexilEngine.Events", full.c_str()))
        return existing;
    Class* (*parent)() noexcept =
        isDelegate ? &Transil::ParentClassOf<Transil::MulticastDelegate> : &Transil::ParentClassOf<Transil::Object>;
    return Class::Register(Transil::ClassDesc{
        "VexilEngine.Events", full.c_str(), "VexilEngine", parent, static_cast<int32_t>(sizeof(Transil::Object)),
        Transil::kClassPublic | Transil::kClassGenericDefinition, Transil::ClassDesc::Kind::Reference, nullptr});
}

void CheckArgumentCount(Transil::ArrayBase* args, int32_t expected)
{
    if (args == nullptr)
        Transil::ThrowNullReference();
    if (args->Length() != expected) {
        const std::string message =
            "Passed argument 'args' is invalid size. Expected size is " + std::to_string(expected);
        Transil::ThrowArgument(message.c_str());
    }
}

// ---- ArgumentCache ----

TRANSIL_DEFINE_RECORD(ArgumentCache, "VexilEngine.Events", "ArgumentCache", "VexilEngine",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_METHOD(get_vexilObjectArgument);
    TRANSIL_METHOD(get_vexilObjectArgumentAssemblyTypeName);
    TRANSIL_METHOD(get_intArgument);
    TRANSIL_METHOD(get_floatArgument);
    TRANSIL_METHOD(get_stringArgument);
    TRANSIL_METHOD(get_boolArgument);
}

Class* ArgumentCache::ObjectArgumentClass()
{
    if (m_ObjectArgumentAssemblyTypeName != nullptr && m_ObjectArgumentAssemblyTypeName->Length() != 0) {
        if (Transil::TypeObject* type = Transil::TypeObject::GetType(m_ObjectArgumentAssemblyTypeName))
            return type->m_ClassRecord;
    }
    return VexilEngine::Object::StaticClass();
}

// ---- BaseInvokableCall ----

TRANSIL_DEFINE_RECORD(BaseInvokableCall, "VexilEngine.Events", "BaseInvokableCall", "VexilEngine",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorTarget);
    TRANSIL_METHOD_AS(InvokeImpl, "Invoke").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(FindImpl, "Find").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD(AllowInvoke);
}

void BaseInvokableCall::CtorTarget(Transil::Object* target, MethodInfo* function)
{
    if (target == nullptr)
        Transil::ThrowArgumentNull("target");
    if (function == nullptr)
        Transil::ThrowArgumentNull("function");
}

void BaseInvokableCall::ThrowOnInvalidArg(Transil::Object* arg, Class* expected)
{
    if (arg == nullptr || arg->m_Class->IsSubclassOf(expected))
        return;
    const std::string message = "Passed argument 'args[0]' is of the wrong type. Type:" + arg->m_Class->FullName() +
                                " Expected:" + expected->FullName();
    Transil::ThrowArgument(message.c_str());
}

// ---- InvokableCallList ----

TRANSIL_DEFINE_CLASS(InvokableCallList, "VexilEngine.Events", "InvokableCallList", "VexilEngine", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Count);
    TRANSIL_METHOD(AddPersistentInvokableCall);
    TRANSIL_METHOD(AddListener);
    TRANSIL_METHOD(RemoveListener);
    TRANSIL_METHOD(ClearPersistent);
    TRANSIL_METHOD(Invoke);
}

void InvokableCallList::Ctor()
{
    m_PersistentCalls = CallList::New();
    m_RuntimeCalls = CallList::New();
    m_ExecutingCalls = CallList::New();
}

int32_t InvokableCallList::get_Count() { return m_PersistentCalls->get_Count() + m_RuntimeCalls->get_Count(); }
void InvokableCallList::AddPersistentInvokableCall(BaseInvokableCall* call) { m_PersistentCalls->Add(call); }
void InvokableCallList::AddListener(BaseInvokableCall* call) { m_RuntimeCalls->Add(call); }
void InvokableCallList::ClearPersistent()
{
    // A running invocation walks the current array: it gets a new list rather than a cleared one.
    if (IsExecuting())
        m_PersistentCalls = CallList::New();
    else
        m_PersistentCalls->Clear();
}

void InvokableCallList::RemoveListener(Transil::Object* targetObj, MethodInfo* method)
{
    // Every Find runs before anything is removed, so a raising Find leaves the list as it was. A running
    // invocation walks the current array: the remaining entries go to a new list rather than being moved down.
    std::vector<bool> matches;
    const int32_t count = m_RuntimeCalls->get_Count();
    matches.reserve(static_cast<size_t>(count));
    bool any = false;
    for (int32_t i = 0; i < count; ++i) {
        BaseInvokableCall* call = m_RuntimeCalls->get_Item(i);
        matches.push_back(call != nullptr && call->Find(targetObj, method));
        any |= matches.back();
    }
    if (!any)
        return;
    if (IsExecuting()) {
        CallList* kept = CallList::New(count);
        for (int32_t i = 0; i < count; ++i)
            if (!matches[static_cast<size_t>(i)])
                kept->Add(m_RuntimeCalls->get_Item(i));
        m_RuntimeCalls = kept;
        return;
    }
    for (int32_t i = count - 1; i >= 0; --i)
        if (matches[static_cast<size_t>(i)])
            m_RuntimeCalls->RemoveAt(i);
}

void InvokableCallList::Invoke(Array<Transil::Object*>* parameters)
{
    CallSnapshot snapshot(this);
    for (int32_t i = 0; i < snapshot.Count(); ++i)
        Transil::Ref<BaseInvokableCall>(snapshot[i])->Invoke(parameters);
}

// ---- PersistentCall ----

TRANSIL_DEFINE_RECORD(PersistentCall, "VexilEngine.Events", "PersistentCall", "VexilEngine",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_target);
    TRANSIL_METHOD(get_methodName);
    TRANSIL_METHOD(get_mode);
    TRANSIL_METHOD(get_arguments);
    TRANSIL_METHOD(IsValid);
    TRANSIL_METHOD(GetRuntimeCall);
    TRANSIL_METHOD(GetObjectCall);
}

void PersistentCall::Ctor()
{
    m_Mode = PersistentListenerMode::EventDefined;
    m_Arguments = Transil::New<ArgumentCache>();
    m_CallState = VexilEventCallState::RuntimeOnly;
}

bool PersistentCall::IsValid()
{
    return VexilEngine::Object::op_Implicit(m_Target) && m_MethodName != nullptr && m_MethodName->Length() != 0;
}

BaseInvokableCall* PersistentCall::GetRuntimeCall(VexilEventBase* theEvent)
{
    if (m_CallState == VexilEventCallState::Off || theEvent == nullptr)
        return nullptr;
    MethodInfo* method = theEvent->FindMethod(this);
    if (method == nullptr)
        return nullptr;
    auto* target = reinterpret_cast<Transil::Object*>(m_Target);
    switch (m_Mode) {
    case PersistentListenerMode::EventDefined:
        return theEvent->GetDelegate(target, method);
    case PersistentListenerMode::Void:
        return InvokableCall<>::New(target, method);
    case PersistentListenerMode::Object:
        return GetObjectCall(m_Target, method, m_Arguments);
    case PersistentListenerMode::Int:
        return CachedInvokableCall<int32_t>::New(m_Target, method,
                                                 Transil::Ref<ArgumentCache>(m_Arguments)->m_IntArgument);
    case PersistentListenerMode::Float:
        return CachedInvokableCall<float>::New(m_Target, method,
                                               Transil::Ref<ArgumentCache>(m_Arguments)->m_FloatArgument);
    case PersistentListenerMode::String:
        return CachedInvokableCall<Transil::Object*>::New(
            m_Target, method,
            reinterpret_cast<Transil::Object*>(Transil::Ref<ArgumentCache>(m_Arguments)->m_StringArgument));
    case PersistentListenerMode::Bool:
        return CachedInvokableCall<bool>::New(m_Target, method,
                                              Transil::Ref<ArgumentCache>(m_Arguments)->m_BoolArgument);
    }
    return nullptr;
}

BaseInvokableCall* PersistentCall::GetObjectCall(VexilEngine::Object* target, MethodInfo* method,
                                                 ArgumentCache* arguments)
{
    Class* argumentClass = Transil::Ref<ArgumentCache>(arguments)->ObjectArgumentClass();
    VexilEngine::Object* argument = arguments->m_ObjectArgument;
    // A live object of another class than the method takes is not passed.
    if (argument != nullptr && VexilEngine::Object::op_Implicit(argument) &&
        !argument->m_Class->IsSubclassOf(argumentClass))
        argument = nullptr;
    // One cached-call class serves every argument class: its delegate calls the method through the method's
    // own record, which takes the argument as the class it declares.
    return CachedInvokableCall<Transil::Object*>::New(target, method, reinterpret_cast<Transil::Object*>(argument));
}

// ---- PersistentCallGroup ----

TRANSIL_DEFINE_RECORD(PersistentCallGroup, "VexilEngine.Events", "PersistentCallGroup", "VexilEngine",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassSerializable)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Initialize);
}

void PersistentCallGroup::Ctor() { m_Calls = PersistentCallList::New(); }

void PersistentCallGroup::Initialize(InvokableCallList* invokableList, VexilEventBase* vexilEventBase)
{
    Transil::Ref<PersistentCallList> calls(m_Calls);
    for (int32_t i = 0; i < calls->get_Count(); ++i) {
        Transil::Ref<PersistentCall> call(calls->get_Item(i));
        if (!call->IsValid())
            continue;
        if (BaseInvokableCall* entry = call->GetRuntimeCall(vexilEventBase))
            Transil::Ref<InvokableCallList>(invokableList)->AddPersistentInvokableCall(entry);
    }
}

// ---- VexilEventBase ----

TRANSIL_DEFINE_RECORD(VexilEventBase, "VexilEngine.Events", "VexilEventBase", "VexilEngine",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract | Transil::kClassSerializable)
{
    b.Interface<ISerializationCallbackReceiver>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD(OnBeforeSerialize).Virtual();
    TRANSIL_METHOD(OnAfterDeserialize).Virtual();
    TRANSIL_METHOD_AS(FindMethod_ImplSlot, "FindMethod_Impl").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(GetDelegateSlot, "GetDelegate").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_OVERLOAD(FindMethod, MethodInfo * (VexilEventBase::*)(PersistentCall*));
    TRANSIL_OVERLOAD(FindMethod, MethodInfo * (VexilEventBase::*)(String*, Transil::Object*, PersistentListenerMode,
                                                                  Transil::TypeObject*));
    TRANSIL_METHOD(DirtyPersistentCalls);
    TRANSIL_METHOD(RebuildPersistentCallsIfNeeded);
    TRANSIL_METHOD(AddCall);
    TRANSIL_METHOD(RemoveListener);
    TRANSIL_METHOD(Invoke);
    TRANSIL_OVERLOAD(GetValidMethodInfo, MethodInfo * (*)(Transil::Object*, String*, Array<Transil::TypeObject*>*));
}

void VexilEventBase::Ctor()
{
    m_CallsDirty = true;
    m_Calls = Transil::New<InvokableCallList>();
    m_PersistentCalls = Transil::New<PersistentCallGroup>();
    m_TypeName = static_cast<Transil::TypeObject*>(m_Class->TypeObject())->get_AssemblyQualifiedName();
}

void VexilEventBase::OnAfterDeserialize()
{
    DirtyPersistentCalls();
    m_TypeName = static_cast<Transil::TypeObject*>(m_Class->TypeObject())->get_AssemblyQualifiedName();
}

String* VexilEventBase::ToStringImpl()
{
    const std::string name = m_Class->FullName();
    return String::New((name + " " + name).c_str());
}

MethodInfo* VexilEventBase::FindMethod(PersistentCall* call)
{
    Transil::Ref<PersistentCall> checkedCall(call);
    Class* argumentClass = VexilEngine::Object::StaticClass();
    if (ArgumentCache* arguments = checkedCall->m_Arguments)
        argumentClass = arguments->ObjectArgumentClass();
    return FindMethod(checkedCall->m_MethodName, reinterpret_cast<Transil::Object*>(checkedCall->m_Target),
                      checkedCall->m_Mode, static_cast<Transil::TypeObject*>(argumentClass->TypeObject()));
}

MethodInfo* VexilEventBase::FindMethod(String* name, Transil::Object* listener, PersistentListenerMode mode,
                                       Transil::TypeObject* argumentType)
{
    switch (mode) {
    case PersistentListenerMode::EventDefined:
        return FindMethod_Impl(name, listener);
    case PersistentListenerMode::Void:
        return GetValidMethodInfo(listener, name, std::vector<Class*>{});
    case PersistentListenerMode::Float:
        return GetValidMethodInfo(listener, name, {Transil::ClassOf<float>()});
    case PersistentListenerMode::Int:
        return GetValidMethodInfo(listener, name, {Transil::ClassOf<int32_t>()});
    case PersistentListenerMode::Bool:
        return GetValidMethodInfo(listener, name, {Transil::ClassOf<bool>()});
    case PersistentListenerMode::String:
        return GetValidMethodInfo(listener, name, {Transil::ClassOf<String>()});
    case PersistentListenerMode::Object:
        return GetValidMethodInfo(
            listener, name,
            {argumentType != nullptr ? argumentType->m_ClassRecord : VexilEngine::Object::StaticClass()});
    }
    return nullptr;
}

void VexilEventBase::DirtyPersistentCalls()
{
    Transil::Ref<InvokableCallList>(m_Calls)->ClearPersistent();
    m_CallsDirty = true;
}

void VexilEventBase::RebuildPersistentCalls()
{
    Transil::Ref<PersistentCallGroup>(m_PersistentCalls)->Initialize(m_Calls, this);
    m_CallsDirty = false;
}

void VexilEventBase::AddCall(BaseInvokableCall* call) { Transil::Ref<InvokableCallList>(m_Calls)->AddListener(call); }

void VexilEventBase::RemoveListener(Transil::Object* targetObj, MethodInfo* method)
{
    Transil::Ref<InvokableCallList>(m_Calls)->RemoveListener(targetObj, method);
}

void VexilEventBase::Invoke(Array<Transil::Object*>* args)
{
    RebuildPersistentCallsIfNeeded();
    Transil::Ref<InvokableCallList>(m_Calls)->Invoke(args);
}

Array<Transil::Object*>* VexilEventBase::InvocationArguments(Array<Transil::Object*>* own, int32_t length)
{
    // A nested invocation writing into the running one's array would change what its later listeners read.
    if (own == nullptr || Transil::Ref<InvokableCallList>(m_Calls)->IsExecuting())
        return Array<Transil::Object*>::New(length);
    return own;
}

namespace {

bool IsPrimitive(const Class* klass)
{
    switch (klass->GetType()->m_Kind) {
    case Transil::TypeKind::Boolean:
    case Transil::TypeKind::Char:
    case Transil::TypeKind::SByte:
    case Transil::TypeKind::Byte:
    case Transil::TypeKind::Int16:
    case Transil::TypeKind::UInt16:
    case Transil::TypeKind::Int32:
    case Transil::TypeKind::UInt32:
    case Transil::TypeKind::Int64:
    case Transil::TypeKind::UInt64:
    case Transil::TypeKind::Single:
    case Transil::TypeKind::Double:
    case Transil::TypeKind::IntPtr:
    case Transil::TypeKind::UIntPtr:
        return true;
    default:
        return false;
    }
}

}  // namespace

MethodInfo* VexilEventBase::GetValidMethodInfo(Transil::Object* obj, String* functionName,
                                               Array<Transil::TypeObject*>* argumentTypes)
{
    std::vector<Class*> classes;
    if (argumentTypes != nullptr)
        for (Transil::TypeObject* type : *argumentTypes)
            classes.push_back(Transil::CheckNull(type)->m_ClassRecord);
    return GetValidMethodInfo(obj, functionName, classes);
}

MethodInfo* VexilEventBase::GetValidMethodInfo(Transil::Object* obj, String* functionName,
                                               const std::vector<Class*>& argumentTypes)
{
    if (obj == nullptr || functionName == nullptr)
        return nullptr;
    const std::string name = functionName->ToUtf8();
    Class* root = Transil::ClassOf<Transil::Object>();
    for (Class* klass = obj->m_Class; klass != nullptr && klass != root; klass = klass->Parent()) {
        for (const Transil::Method* method : klass->Methods()) {
            if (method->IsStatic() || method->IsOpenGeneric() || name != method->m_Name ||
                method->ParameterCount() != static_cast<int32_t>(argumentTypes.size()))
                continue;
            bool exact = true;
            for (size_t i = 0; i < argumentTypes.size() && exact; ++i) {
                const Transil::Type* parameter = method->m_Parameters[i];
                exact = !parameter->m_ByRef && parameter->m_Class == argumentTypes[i];
            }
            if (!exact)
                continue;
            bool primitivesAgree = true;
            for (size_t i = 0; i < argumentTypes.size(); ++i)
                primitivesAgree &= IsPrimitive(method->m_Parameters[i]->m_Class) == IsPrimitive(argumentTypes[i]);
            if (primitivesAgree)
                return MethodInfo::New(method);
            break;  // the exact match of this class disagrees: look in the base
        }
    }
    return nullptr;
}

// ---- the instances the engine and its libraries use ----

// Named at start-up, so lookups by name find them before their first use.
using O = Transil::Object*;
#define VEXIL_EVENT_INSTANCE(...) \
    static const Transil::ClassRegistrar TRANSIL_CONCAT(s_Instance, __LINE__){&__VA_ARGS__::StaticClass};
VEXIL_EVENT_INSTANCE(VexilAction<>)
VEXIL_EVENT_INSTANCE(VexilAction<float>)
VEXIL_EVENT_INSTANCE(VexilAction<Vector2>)
VEXIL_EVENT_INSTANCE(VexilAction<bool>)
VEXIL_EVENT_INSTANCE(VexilAction<uint8_t>)
VEXIL_EVENT_INSTANCE(VexilAction<int32_t>)
VEXIL_EVENT_INSTANCE(VexilAction<O>)
VEXIL_EVENT_INSTANCE(VexilAction<Color>)
VEXIL_EVENT_INSTANCE(VexilAction<O, O>)
VEXIL_EVENT_INSTANCE(VexilAction<O, O, O>)
VEXIL_EVENT_INSTANCE(VexilAction<O, O, O, O>)
VEXIL_EVENT_INSTANCE(InvokableCall<>)
VEXIL_EVENT_INSTANCE(InvokableCall<float>)
VEXIL_EVENT_INSTANCE(InvokableCall<Vector2>)
VEXIL_EVENT_INSTANCE(InvokableCall<bool>)
VEXIL_EVENT_INSTANCE(InvokableCall<uint8_t>)
VEXIL_EVENT_INSTANCE(InvokableCall<int32_t>)
VEXIL_EVENT_INSTANCE(InvokableCall<O>)
VEXIL_EVENT_INSTANCE(InvokableCall<Color>)
VEXIL_EVENT_INSTANCE(InvokableCall<O, O>)
VEXIL_EVENT_INSTANCE(InvokableCall<O, O, O>)
VEXIL_EVENT_INSTANCE(InvokableCall<O, O, O, O>)
VEXIL_EVENT_INSTANCE(CachedInvokableCall<O>)
VEXIL_EVENT_INSTANCE(CachedInvokableCall<float>)
VEXIL_EVENT_INSTANCE(CachedInvokableCall<int32_t>)
VEXIL_EVENT_INSTANCE(CachedInvokableCall<bool>)
VEXIL_EVENT_INSTANCE(VexilEvent<>)
VEXIL_EVENT_INSTANCE(VexilEvent<float>)
VEXIL_EVENT_INSTANCE(VexilEvent<Vector2>)
VEXIL_EVENT_INSTANCE(VexilEvent<bool>)
VEXIL_EVENT_INSTANCE(VexilEvent<O>)
VEXIL_EVENT_INSTANCE(VexilEvent<Color>)
VEXIL_EVENT_INSTANCE(VexilEvent<O, O>)
VEXIL_EVENT_INSTANCE(VexilEvent<O, O, O>)
VEXIL_EVENT_INSTANCE(VexilEvent<O, O, O, O>)
#undef VEXIL_EVENT_INSTANCE

}  // namespace VexilEngine::Events

TRANSIL_DEFINE_ENUM(VexilEngine::Events::PersistentListenerMode, "VexilEngine.Events", "PersistentListenerMode",
                    "VexilEngine")
{
    b.Value("EventDefined", 0);
    b.Value("Void", 1);
    b.Value("Object", 2);
    b.Value("Int", 3);
    b.Value("Float", 4);
    b.Value("String", 5);
    b.Value("Bool", 6);
}

TRANSIL_DEFINE_ENUM(VexilEngine::Events::VexilEventCallState, "VexilEngine.Events", "VexilEventCallState",
                    "VexilEngine")
{
    b.Value("Off", 0);
    b.Value("EditorAndRuntime", 1);
    b.Value("RuntimeOnly", 2);
}
