// The names a tween resolves once, as it starts: its type, and each callback's kind and receivers, the methods the
// target's behaviours hold under the callback's name (called directly where that does what the engine's send by
// name would, else left to the send); then a callback's firing, receiver by receiver.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/Internal/TweenSupport.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/StackFrames.h"

#include <cstring>
#include <string>

using namespace VexilEngine;
using Transil::String;
using namespace Packages::TweenSupport;

namespace Packages {

namespace {

TweenType TypeOfText(String* type)
{
    struct Entry {
        String* text;
        TweenType type;
    };
    static const Entry entries[] = {{K("value"), TweenType::Value},
                                    {K("move"), TweenType::Move},
                                    {K("shake"), TweenType::Shake},
                                    {K("punch"), TweenType::Punch},
                                    {K("stab"), TweenType::Stab}};
    for (const Entry& entry : entries)
        if (TextEquals(type, entry.text))
            return entry.type;
    return TweenType::Other;
}

// The class of a value tween's step value, by its method (null for another method: nothing is stepped).
Transil::Class* StepClassOf(String* method)
{
    if (TextEquals(method, TWEEN_KEY("float")))
        return Transil::ClassOf<float>();
    if (TextEquals(method, TWEEN_KEY("vector2")))
        return Transil::ClassOf<Vector2>();
    if (TextEquals(method, TWEEN_KEY("vector3")))
        return Transil::ClassOf<Vector3>();
    if (TextEquals(method, TWEEN_KEY("color")))
        return Transil::ClassOf<Color>();
    if (TextEquals(method, TWEEN_KEY("rect")))
        return Transil::ClassOf<Rect>();
    return nullptr;
}

// Whether a call of the method with an argument of that class (null: none) does what the engine's send by
// name does with it, so that the tween may call it directly: no parameter (the argument is dropped), or one
// that takes the argument as it is: the same value class, or a plain class the argument's derives from. The
// rest (number conversions, arrays, generic classes, more parameters, no argument for a parameter, a
// coroutine to start) stays with the engine's send.
bool CallsDirectly(const Transil::Method* method, Transil::Class* argumentClass)
{
    if (method->m_ReturnType != nullptr && method->m_ReturnType->m_Class == Transil::ClassOf<Transil::IEnumerator>())
        return false;
    if (method->ParameterCount() == 0)
        return true;
    if (method->ParameterCount() != 1 || argumentClass == nullptr)
        return false;
    const Transil::Type* parameter = method->ParameterType(0);
    if (parameter == nullptr || parameter->m_ByRef || parameter->m_Class == nullptr)
        return false;
    Transil::Class* parameterClass = parameter->m_Class;
    if (parameterClass->IsValueType())
        return argumentClass == parameterClass;
    return !parameterClass->IsArray() && !parameterClass->IsGeneric() && argumentClass->IsSubclassOf(parameterClass);
}

}  // namespace

void HashTween::ResolveNames()
{
    namesResolved = true;
    tweenType = TypeOfText(type);
    Transil::Hashtable* args = tweenArguments;
    if (args == nullptr || Has(args, TWEEN_KEY("ischild")))
        return;
    onStart = ResolveCallback(TWEEN_KEY("onstart"), TWEEN_KEY("onstartparams"), TWEEN_KEY("onstarttarget"));
    onUpdate = ResolveCallback(TWEEN_KEY("onupdate"), TWEEN_KEY("onupdateparams"), TWEEN_KEY("onupdatetarget"));
    onComplete = ResolveCallback(TWEEN_KEY("oncomplete"), TWEEN_KEY("oncompleteparams"), TWEEN_KEY("oncompletetarget"));
}

TweenCallback* HashTween::ResolveCallback(String* callbackName, String* paramsKey, String* targetKey)
{
    Transil::Hashtable* args = tweenArguments;
    if (!args->ContainsKey(callbackName))
        return nullptr;
    auto* callback = Transil::New<TweenCallback>();
    Transil::Object* value = args->get_Item(callbackName);
    callback->value = value;
    callback->parameters = Get(args, paramsKey);
    if (Transil::As<Transil::Action<Transil::Object*>>(value) != nullptr) {
        callback->kind = CallbackKind::Callable;
        return callback;
    }
    auto* message = Transil::As<String>(value);
    if (message == nullptr) {
        callback->kind = CallbackKind::WrongKind;
        return callback;
    }
    GameObject* receiver = Transil::As<GameObject>(Get(args, targetKey));
    if (receiver == nullptr)
        receiver = get_gameObject();
    callback->receiver = receiver;
    callback->kind = CallbackKind::ByName;
    if (!Object::op_Implicit(receiver))
        return callback;
    // A value tween hands "onupdate" its step's value, whatever the table's "onupdateparams" said.
    const bool stepped = tweenType == TweenType::Value && callbackName == TWEEN_KEY("onupdate");
    Transil::Class* argumentClass = stepped                           ? StepClassOf(method)
                                    : callback->parameters != nullptr ? callback->parameters->m_Class
                                                                      : nullptr;
    if (stepped && argumentClass == nullptr)
        return callback;
    // The receivers as the engine's send finds them: each behaviour of the object in component order, and the
    // first instance method of the name in its class or a base.
    Transil::Array<TransilBehaviour*>* behaviours = receiver->GetComponents<TransilBehaviour>();
    const std::string name = message->ToUtf8();
    int32_t count = 0;
    for (TransilBehaviour* behaviour : *behaviours) {
        const Transil::Method* found =
            behaviour != nullptr ? behaviour->m_Class->FindMethod(name.c_str(), -1, Transil::kSearchInstanceOnly)
                                 : nullptr;
        if (found == nullptr)
            continue;
        if (!CallsDirectly(found, argumentClass))
            return callback;
        ++count;
    }
    TweenReceivers receivers = Transil::Array<TweenReceiver*>::New(count);
    int32_t next = 0;
    bool floatSteps = true;
    for (TransilBehaviour* behaviour : *behaviours) {
        const Transil::Method* found =
            behaviour != nullptr ? behaviour->m_Class->FindMethod(name.c_str(), -1, Transil::kSearchInstanceOnly)
                                 : nullptr;
        if (found == nullptr)
            continue;
        auto* entry = Transil::New<TweenReceiver>();
        entry->behaviour = behaviour;
        entry->method = found;
        if (found->ParameterCount() == 1) {
            Transil::Class* parameterClass = found->ParameterType(0)->m_Class;
            entry->byValue = parameterClass->IsValueType();
            const bool returnsNothing = found->m_ReturnType == nullptr || found->m_ReturnType->m_Class == nullptr ||
                                        found->m_ReturnType->m_Class == Transil::ClassOf<void>();
            if (stepped && argumentClass == Transil::ClassOf<float>() && parameterClass == argumentClass &&
                returnsNothing && found->m_Direct != nullptr)
                entry->floatStep = reinterpret_cast<void (*)(Transil::Object*, float)>(found->m_Direct);
        }
        floatSteps = floatSteps && entry->floatStep != nullptr;
        receivers->Set(next++, entry);
    }
    callback->receivers = receivers;
    callback->floatSteps = floatSteps;
    callback->kind = CallbackKind::Message;
    return callback;
}

// The callable, the wrong kind and the send by name: not a step's usual path.
__attribute__((noinline)) void HashTween::FireOther(TweenCallback* callback)
{
    auto argument = [this, callback] {
        return TakesStepValue(callback) ? Transil::Box(stepClass, &stepValue) : callback->parameters;
    };
    switch (callback->kind) {
    case CallbackKind::Callable:
        static_cast<Transil::Action<Transil::Object*>*>(callback->value)->Invoke(argument());
        return;
    case CallbackKind::WrongKind:
        LogError("HashTween Error: Callback method references must be passed as a String!");
        disposed = true;
        isRunning = false;
        Object::Destroy(this);
        return;
    case CallbackKind::ByName:
    case CallbackKind::Message:
        // A message's receiver destroyed since the tween started: the engine's send answers for it, as it did
        // then.
        callback->receiver->SendMessage(static_cast<String*>(callback->value), argument(),
                                        SendMessageOptions::DontRequireReceiver);
        return;
    }
}

// One receiver's float step through its typed entry, inside the frame and the catch the runtime's call would give
// it; the exception is logged inside the frame.
__attribute__((always_inline)) inline void HashTween::StepReceiver(TweenReceiver* entry, TransilBehaviour* behaviour)
{
    Transil::FrameScope frame(entry->method);
    Transil::Object* exception = nullptr;
    try {
        float value;
        std::memcpy(&value, &stepValue, sizeof(value));
        entry->floatStep(behaviour, value);
    } catch (...) {
        exception = Transil::ExceptionObjectFromCurrent(frame.Depth());
    }
    if (exception != nullptr) [[unlikely]]
        Debug::LogException(exception, behaviour);
}

// A value tween's float step to receivers that all take it through their typed entries: the send's loop with
// nothing else on its path.
__attribute__((always_inline)) inline void HashTween::FireFloatSteps(GameObject* receiver, TweenReceivers receivers)
{
    TweenReceiver* const* const last = receivers->end();
    for (TweenReceiver* const* at = receivers->begin(); at != last; ++at) {
        TweenReceiver* entry = *at;
        TransilBehaviour* behaviour = entry->behaviour;
        if (!Object::op_Implicit(behaviour))
            continue;
        StepReceiver(entry, behaviour);
        // A receiver that destroyed the object ends the send, as the engine's does (after the last there is
        // nothing left to end).
        if (at + 1 != last && !Object::op_Implicit(receiver))
            return;
    }
}

void HashTween::Fire(TweenCallback* callback)
{
    GameObject* receiver = callback->receiver;
    if (callback->kind != CallbackKind::Message || !Object::op_Implicit(receiver)) [[unlikely]] {
        FireOther(callback);
        return;
    }
    if (!receiver->get_activeInHierarchy())
        return;
    const bool stepped = TakesStepValue(callback);
    TweenReceivers receivers = callback->receivers;
    if (stepped && callback->floatSteps) {
        FireFloatSteps(receiver, receivers);
        return;
    }
    TweenReceiver* const* const last = receivers->end();
    for (TweenReceiver* const* at = receivers->begin(); at != last; ++at) {
        TweenReceiver* entry = *at;
        TransilBehaviour* behaviour = entry->behaviour;
        if (!Object::op_Implicit(behaviour))
            continue;
        if (stepped && entry->floatStep != nullptr) {
            StepReceiver(entry, behaviour);
        } else {
            const Transil::Method* target = entry->method;
            void* arguments[1] = {nullptr};
            if (target->ParameterCount() == 1) {
                const bool byValue = entry->byValue;
                if (stepped)
                    arguments[0] = byValue ? static_cast<void*>(&stepValue)
                                           : static_cast<void*>(Transil::Box(stepClass, &stepValue));
                else
                    arguments[0] = byValue ? static_cast<void*>(Transil::UnboxAddress(callback->parameters))
                                           : static_cast<void*>(callback->parameters);
            }
            Transil::Object* exception = nullptr;
            Transil::Invoke(target, behaviour, arguments, &exception, Transil::kInvokePointers);
            if (exception != nullptr)
                Debug::LogException(exception, behaviour);
        }
        // As in FireFloatSteps.
        if (at + 1 != last && !Object::op_Implicit(receiver))
            return;
    }
}

}  // namespace Packages
