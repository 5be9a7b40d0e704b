#pragma once
// What every binding shares: the main-thread gate each registered function passes first, reaching the engine
// object behind a wrapper, and handing engine objects back as wrappers.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ScriptingExceptions.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/Objects/TransilManager.h"

#include <string>

namespace Transil {
struct String;
}

namespace VexilEngine::Bindings {

// This thread's answer to "am I the main thread?", kept with the main thread it was found against. The gate runs
// before every binding call: while the main thread stays where it was, it reads the main thread's id and compares
// it with the kept one, instead of asking the system who this thread is each time (the gesture rig's frame, a few
// hundred binding calls, went from 6.6x to 5.7x of the empty behaviours' in BM_GestureRigFrame/5).
struct MainThreadAnswer {
    ThreadID main{};
    bool known = false;
    bool isMain = false;
};
extern thread_local MainThreadAnswer t_MainThreadAnswer;

// Finds and keeps the answer for the given main thread.
bool AnswerMainThread(ThreadID main);
// Raises VexilException naming the binding and the main thread.
[[noreturn]] void RaiseNotOnMainThread(const char* key);

// Raises VexilException naming the binding and the main thread when called from any other thread.
inline void RequireMainThread(const char* key)
{
    const ThreadID main = GetMainThreadID();
    const MainThreadAnswer& answer = t_MainThreadAnswer;
    const bool isMain = answer.known && pthread_equal(answer.main, main) != 0 ? answer.isMain : AnswerMainThread(main);
    if (!isMain)
        RaiseNotOnMainThread(key);
}

// Whether the binding belongs to a script value type (vectors, rotations, matrices, boxes, Mathf, spherical
// harmonics): those compute on their arguments alone and run on any attached thread, without the gate. Gradients
// are not among them: their record is engine memory, made and freed on the main thread only (the runtime runs
// finalizers there too), so a free from another thread never races a read; only their evaluation runs anywhere
// (IsSelfGatedKey).
constexpr bool IsValueTypeMathKey(const char* key)
{
    constexpr const char* kClasses[] = {
        "VexilEngine.Vector3::", "VexilEngine.Quaternion::", "VexilEngine.Matrix4x4::",
        "VexilEngine.Bounds::",  "VexilEngine.Mathf::",      "VexilEngine.Rendering.SphericalHarmonicsL2::"};
    for (const char* prefix : kClasses) {
        size_t i = 0;
        while (prefix[i] != '\0' && key[i] == prefix[i])
            ++i;
        if (prefix[i] == '\0')
            return true;
    }
    return false;
}

// Whether the binding is registered without the main-thread gate:
// - the scriptable object's constructor call, which also runs on the loading thread for an asset the engine makes
//   and binds first (nothing to do then); it checks the thread itself and gates only the making;
// - the constructors of curves and gradients, which make a native record for the new script object alone: a
//   loaded behaviour's field initialisers run on the loading thread, and its curve and gradient fields are made
//   there (freeing stays on the main thread, where the finalizers run);
// - the evaluation of curves and gradients, which reads the record alone (a curve through a cache of the call's
//   own): script code evaluates them on the pool's workers. The caller holds the script object, so its record
//   is not freed meanwhile; changing the keys while another thread evaluates is the script's race to avoid.
constexpr bool IsSelfGatedKey(const char* key)
{
    constexpr const char* kKeys[] = {
        "VexilEngine.ScriptableObject::Internal_CreateScriptableObject(VexilEngine.ScriptableObject)",
        "VexilEngine.AnimationCurve::Init(VexilEngine.Keyframe[])", "VexilEngine.Gradient::Init()",
        "VexilEngine.AnimationCurve::Evaluate(System.Single)", "VexilEngine.Gradient::Evaluate(System.Single)"};
    for (const char* candidate : kKeys) {
        size_t i = 0;
        while (candidate[i] != '\0' && key[i] == candidate[i])
            ++i;
        if (candidate[i] == '\0' && key[i] == '\0')
            return true;
    }
    return false;
}

// The registered form of a binding: the gate, then the binding itself. Nothing has changed when the gate raises.
template <class Signature>
struct MainThreadGate;
template <class Result, class... Arguments>
struct MainThreadGate<Result(Arguments...)> {
    template <Result (*Function)(Arguments...), const char* Key>
    static Result Call(Arguments... arguments)
    {
        RequireMainThread(Key);
        return Function(arguments...);
    }
};

// The engine object of a wrapper; a null wrapper, or one whose object is gone or was never bound, raises
// NullReferenceException with an empty message.
inline ::Object* GetNativeObject(Object* wrapper)
{
    if (wrapper == nullptr || wrapper->m_CachedPtr == nullptr)
        RaiseNullExceptionObject(wrapper);
    return static_cast<::Object*>(wrapper->m_CachedPtr);
}
template <class T>
T& GetNative(Object* wrapper)
{
    return *static_cast<T*>(GetNativeObject(wrapper));
}
// An optional argument: null for a null, destroyed or unbound wrapper, never raising.
inline ::Object* GetNativeOrNull(Object* wrapper)
{
    return wrapper != nullptr ? static_cast<::Object*>(wrapper->m_CachedPtr) : nullptr;
}

// The wrapper of an engine object (made and bound on first request); null for null.
template <class T>
T* WrapperOf(::Object* object)
{
    return static_cast<T*>(GetOrCreateScriptingObject(object));
}

// The native value a script handle (a curve, an event, a text generator) holds in its `m_Ptr`: a null handle,
// or one without a value, raises NullReferenceException "GetRef".
template <class Native, class Handle>
Native& HandleValue(Handle* self)
{
    if (self == nullptr || self->m_Ptr == nullptr)
        RaiseNullReferenceException("GetRef");
    return *static_cast<Native*>(self->m_Ptr);
}
// A handle without a value gets a new one (a null handle raises "GetRef").
template <class Native, class Handle>
void MakeHandleValue(Handle* self, MemoryLabel label)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    if (self->m_Ptr == nullptr)
        self->m_Ptr = VexilNew<Native>(label);
}
// Frees the handle's value once: the pointer is cleared, so a second call (the finaliser after a clean-up) does
// nothing.
template <class Native, class Handle>
void FreeHandleValue(Handle* self, MemoryLabel label)
{
    if (self == nullptr || self->m_Ptr == nullptr)
        return;
    VexilDelete(static_cast<Native*>(self->m_Ptr), label);
    self->m_Ptr = nullptr;
}

// Binds a wrapper made by a script constructor to the engine object made for it: under the object mutex, so
// one object never gets two wrappers; an object that got one meanwhile keeps it.
void ConnectScriptingWrapper(::Object& object, Object* wrapper);

// The shortest-arc rotation turning (0, 0, 1) onto the unit vector; half a turn about y for the opposite one.
Quaternionf RotationFromForward(const Vector3f& to);

// UTF-8 of a script string; "" for null.
std::string ToUtf8(Transil::String* text);
Transil::String* ToScriptString(const char* text);

}  // namespace VexilEngine::Bindings
