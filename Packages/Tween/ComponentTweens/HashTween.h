#pragma once
// HashTween: tweens configured by argument tables. Every tween is one HashTween component on the object it
// animates; the static entry points (MoveTo, ValueTo, ...) clean the table, tag it with its kind ("type" and
// "method") and launch it: the table goes to the front of the registry and the component is added, finds its
// table in Awake and runs by itself (delay, conflict check, eased steps, callbacks, loops) until it disposes of
// itself. Script-layer code: it reaches the engine through the scripting API only.
#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

#include <cstring>

namespace VexilEngine {
struct Texture2D;
}  // namespace VexilEngine

namespace Packages {

// The easing curves, by declaration position; `punch` is the punch kinds' own curve.
enum class EaseType : int32_t {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeOutSuperBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch
};
enum class LoopType : int32_t { none = 0, loop = 1, pingPong = 2 };
// The material colour property a colour tween works on (the member's name is the property's).
enum class NamedValueColor : int32_t { _Color = 0, _SpecColor = 1, _Emission = 2, _ReflectColor = 3 };

// An easing curve: (start, end, value) -> the eased value.
using EasingFunction = float (*)(float start, float end, float value);
// A curve's form over three components (Easing::Vector3FormOf): (the curve, start, end, value) -> the eased
// vector.
using Easing3Function = VexilEngine::Vector3 (*)(EasingFunction curve, VexilEngine::Vector3 start,
                                                 VexilEngine::Vector3 end, float value);

// The curves of EaseType, each named as its member.
struct Easing {
    static float easeInQuad(float s, float e, float v);
    static float easeOutQuad(float s, float e, float v);
    static float easeInOutQuad(float s, float e, float v);
    static float easeInCubic(float s, float e, float v);
    static float easeOutCubic(float s, float e, float v);
    static float easeInOutCubic(float s, float e, float v);
    static float easeInQuart(float s, float e, float v);
    static float easeOutQuart(float s, float e, float v);
    static float easeInOutQuart(float s, float e, float v);
    static float easeInQuint(float s, float e, float v);
    static float easeOutQuint(float s, float e, float v);
    static float easeInOutQuint(float s, float e, float v);
    static float easeInSine(float s, float e, float v);
    static float easeOutSine(float s, float e, float v);
    static float easeInOutSine(float s, float e, float v);
    static float easeInExpo(float s, float e, float v);
    static float easeOutExpo(float s, float e, float v);
    static float easeInOutExpo(float s, float e, float v);
    static float easeInCirc(float s, float e, float v);
    static float easeOutCirc(float s, float e, float v);
    static float easeInOutCirc(float s, float e, float v);
    static float linear(float s, float e, float v);
    static float spring(float s, float e, float v);
    static float easeInBounce(float s, float e, float v);
    static float easeOutBounce(float s, float e, float v);
    static float easeInOutBounce(float s, float e, float v);
    static float easeInBack(float s, float e, float v);
    static float easeOutBack(float s, float e, float v);
    static float easeOutSuperBack(float s, float e, float v);
    static float easeInOutBack(float s, float e, float v);
    static float easeInElastic(float s, float e, float v);
    static float easeOutElastic(float s, float e, float v);
    static float easeInOutElastic(float s, float e, float v);
    // The punch curve: 0 at exactly 0 and 1, else a swing of period 0.3 whose envelope halves every 0.1.
    static float punch(float amplitude, float value);
    // The shorter way between two Euler angles.
    static float clerp(float start, float end, float value);
    // The curve of an EaseType from 0 to 32; null for punch and any other value.
    static EasingFunction ForType(EaseType type);
    // The curve over three components, each component's value exactly the curve's own: the curves whose
    // costly part depends on the value alone (the powers of the expo curves, the sines of the sine ones) work
    // it out once for the three.
    static VexilEngine::Vector3 EaseVector3(EasingFunction curve, VexilEngine::Vector3 start, VexilEngine::Vector3 end,
                                            float value);
    // The form EaseVector3 uses for the curve, chosen once: a tween's step calls it without comparing curves.
    static Easing3Function Vector3FormOf(EasingFunction curve);
};

// The defaults a table falls back on.
struct Defaults {
    static float time;
    static float delay;
    static NamedValueColor namedColorValue;
    static LoopType loopType;
    static EaseType easeType;
    static float lookSpeed;
    static bool isLocal;
    static VexilEngine::Space space;
    static bool orientToPath;
    static VexilEngine::Color color;
    static float updateTimePercentage;
    static float updateTime;
    static int32_t cameraFadeDepth;
    static float lookAhead;
    static bool useRealTime;
    static VexilEngine::Vector3 up;
};

// A uniform Catmull-Rom spline over its own copy of the control points.
struct CRSpline : Transil::Object {
    TRANSIL_CLASS(CRSpline);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Vector3>*, pts, .Flags(Transil::kFieldPublic));
    void Ctor(Transil::Array<VexilEngine::Vector3>* points);
    VexilEngine::Vector3 Interp(float t);
};

using Vector3s = Transil::Array<VexilEngine::Vector3>*;
using Vector2s = Transil::Array<VexilEngine::Vector2>*;
using Colors = Transil::Array<VexilEngine::Color>*;
using Floats = Transil::Array<float>*;
using Rects = Transil::Array<VexilEngine::Rect>*;
using Transforms = Transil::Array<VexilEngine::Transform*>*;
using Objects = Transil::Array<Transil::Object*>*;
using Tables = Transil::List<Transil::Hashtable*>*;

// The appliers a tween's `apply` names (ApplyKind::None: not chosen yet, or an unknown kind).
enum class ApplyKind : int32_t {
    None,
    FloatTargets,
    Vector2Targets,
    Vector3Targets,
    ColorTargets,
    RectTargets,
    ColorToTargets,
    AudioToTargets,
    MoveToPathTargets,
    MoveToTargets,
    MoveByTargets,
    ScaleToTargets,
    RotateToTargets,
    RotateAddTargets,
    ShakePositionTargets,
    ShakeScaleTargets,
    ShakeRotationTargets,
    PunchPositionTargets,
    PunchRotationTargets,
    PunchScaleTargets,
    LookToTargets,
    StabTargets
};

// The tween's type, read from `type` once when the tween starts: the frame's steps compare no text.
enum class TweenType : int32_t { Other, Value, Move, Shake, Punch, Stab };

// How a callback of the table fires, decided once when the tween starts.
enum class CallbackKind : int32_t {
    Callable,   // a callback taking one object
    Message,    // a message whose receiving methods were found then: each firing calls them directly
    ByName,     // a message sent by name at every firing: its object was gone when the tween started, or a
                // receiving method wants what only the engine's send converts (another number type, an array,
                // more parameters, a missing argument) or starts a coroutine
    WrongKind,  // neither callback nor text: the error, and the component's end, when it fires
};

// What the look step turns toward.
enum class LookKind : int32_t { Nothing, Transform, Point };

// A behaviour of a message's object and its method of the message's name.
struct TweenReceiver : Transil::Object {
    TRANSIL_CLASS(TweenReceiver);
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, behaviour, .Flags(Transil::kFieldPublic));
    const Transil::Method* method;  // C++ only: a record of the runtime, never collected
    // C++ only, worked out once: the method's one parameter is of a value class (it takes the value's address),
    // and for one taking a float the method's typed entry, which a float step calls without the runtime's
    // argument walk (null otherwise).
    bool byValue;
    void (*floatStep)(Transil::Object* self, float value);
};
using TweenReceivers = Transil::Array<TweenReceiver*>*;

// A callback of the table ("onstart", "onupdate", "oncomplete") as the table gave it when the tween started.
struct TweenCallback : Transil::Object {
    TRANSIL_CLASS(TweenCallback);
    TRANSIL_DECLARE_FIELD(CallbackKind, kind, .Flags(Transil::kFieldPublic));
    // The callback, or the message's name.
    TRANSIL_DECLARE_FIELD(Transil::Object*, value, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, receiver, .Flags(Transil::kFieldPublic));
    // "<name>params"; a value tween's "onupdate" takes the step's value instead.
    TRANSIL_DECLARE_FIELD(Transil::Object*, parameters, .Flags(Transil::kFieldPublic));
    // Message: the receiver's behaviours that have the method, in component order.
    TRANSIL_DECLARE_FIELD(TweenReceivers, receivers, .Flags(Transil::kFieldPublic));
    // C++ only: every receiver takes a float step through its typed entry.
    bool floatSteps;
};

struct HashTween : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(HashTween);
    // What every step reads, side by side at the object's start, in the lines the frame's pass fetches ahead of the
    // call: a pass over many tweens is bound by reaching them. The type and the "onupdate" callback are resolved
    // when the tween first starts (ResolveNames, below).
    TRANSIL_DECLARE_FIELD(bool, isRunning, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, physics, .Flags(Transil::kFieldPrivate));
    // Set by Dispose: nothing is applied and no callback fires after it, even within the frame.
    TRANSIL_DECLARE_FIELD(bool, disposed, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, reverse, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, isLocal, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, useRealTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(ApplyKind, apply, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, time, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, runningTime, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, percentage, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, thisTransform, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TweenCallback*, onUpdate, .Flags(Transil::kFieldPrivate));
    EasingFunction ease;    // C++ only: the curve of easeType (linear for kinds whose type has none)
    Easing3Function ease3;  // C++ only: its form over three components, set with it
    // C++ only: the applier `apply` names, set with it (null for none); a plain function, called without the
    // member pointer's dispatch.
    using Applier = void (*)(HashTween& tween);
    Applier applier;
    // C++ only: a move-to's start and end (rows 0 and 1 of vector3s, which stay as they are), and a float value
    // tween's in x (rows 0 and 1 of floats), read by its step beside the fields it reads anyway instead of in the
    // array's own lines.
    VexilEngine::Vector3 moveFrom;
    VexilEngine::Vector3 moveTo;
    TRANSIL_DECLARE_FIELD(Transil::String*, id, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, type, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, method, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(EaseType, easeType, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, delay, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(LoopType, loopType, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isPaused, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, _name, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(float, delayStarted, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, kinematic, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, loop, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, wasPaused, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TweenType, tweenType, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector3s, vector3s, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Floats, floats, .Flags(Transil::kFieldPrivate));
    // C++ only: a value tween's latest step value (its class and bytes), the argument of its "onupdate"; it is
    // boxed only for a receiver that takes an object.
    Transil::Class* stepClass;
    VexilEngine::Color stepValue;
    TRANSIL_DECLARE_FIELD(Transil::Hashtable*, tweenArguments, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Space, space, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioSource*, audioSource, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Vector2s, vector2s, .Flags(Transil::kFieldPrivate));
    // Rows of three: start, end, current.
    TRANSIL_DECLARE_FIELD(Colors, colors, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Rects, rects, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(CRSpline*, path, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, preUpdate, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, postUpdate, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(NamedValueColor, namedcolorvalue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, lastRealTime, .Flags(Transil::kFieldPrivate));
    // Resolved when the tween first starts (ResolveNames): the type, the callbacks and the look step, so that the
    // frame's steps read no table by name, compare no text and send nothing by name.
    TRANSIL_DECLARE_FIELD(bool, namesResolved, .Flags(Transil::kFieldPrivate));
    // Null: the table has no such callback, or it is a child colour tween's (those fire none).
    TRANSIL_DECLARE_FIELD(TweenCallback*, onStart, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(TweenCallback*, onComplete, .Flags(Transil::kFieldPrivate));
    // The table has "looktarget" (the move-by and punch appliers keep the rotation aside).
    TRANSIL_DECLARE_FIELD(bool, hasLookTarget, .Flags(Transil::kFieldPrivate));
    // The look step runs in LateUpdate: a move, shake or punch with a look target.
    TRANSIL_DECLARE_FIELD(bool, looking, .Flags(Transil::kFieldPrivate));
    // The look step's table values are of kinds the step does not read itself: it reads the table each frame.
    TRANSIL_DECLARE_FIELD(bool, lookByTable, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(LookKind, lookKind, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, lookTransform, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, lookPoint, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, lookUp, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, lookSmoothing, .Flags(Transil::kFieldPrivate));
    // "axis": null when absent, else the text as given ("x", "y", "z"; another text keeps the damped turn).
    TRANSIL_DECLARE_FIELD(Transil::String*, lookAxis, .Flags(Transil::kFieldPrivate));
    // A path move's "orienttopath" and "lookahead", read by its generator.
    TRANSIL_DECLARE_FIELD(bool, orientToPath, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, pathLookAhead, .Flags(Transil::kFieldPrivate));

    // The registry of launched tables, newest first, and the camera fade object.
    static Tables tweens;
    static VexilEngine::GameObject* cameraFade;
    static Tables Registry();

    // ---- Tables ----
    // Alternating keys and values; an odd count logs "Tween Error: Hash requires an even number of arguments!"
    // and gives null. A key given twice raises the table's duplicate-key error.
    static Transil::Hashtable* Hash(Objects args);
    template <class... A>
    static Transil::Hashtable* HashOf(A... args);
    // Integers and doubles of the table become floats in place; the result is a copy with lower-case keys.
    static Transil::Hashtable* CleanArgs(Transil::Hashtable* args);
    static void Launch(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static Transil::String* GenerateID();
    static void Init(VexilEngine::GameObject* target);

    // ---- Transform entry points ----
    static void MoveTo(VexilEngine::GameObject* target, VexilEngine::Vector3 position, float time);
    static void MoveTo(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void MoveFrom(VexilEngine::GameObject* target, VexilEngine::Vector3 position, float time);
    static void MoveFrom(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void MoveAdd(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void MoveAdd(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void MoveBy(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void MoveBy(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ScaleTo(VexilEngine::GameObject* target, VexilEngine::Vector3 scale, float time);
    static void ScaleTo(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ScaleFrom(VexilEngine::GameObject* target, VexilEngine::Vector3 scale, float time);
    static void ScaleFrom(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ScaleAdd(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void ScaleAdd(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ScaleBy(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void ScaleBy(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void RotateTo(VexilEngine::GameObject* target, VexilEngine::Vector3 rotation, float time);
    static void RotateTo(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void RotateFrom(VexilEngine::GameObject* target, VexilEngine::Vector3 rotation, float time);
    static void RotateFrom(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void RotateAdd(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void RotateAdd(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void RotateBy(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void RotateBy(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void LookTo(VexilEngine::GameObject* target, VexilEngine::Vector3 looktarget, float time);
    static void LookTo(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void LookFrom(VexilEngine::GameObject* target, VexilEngine::Vector3 looktarget, float time);
    static void LookFrom(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ShakePosition(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void ShakePosition(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ShakeScale(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void ShakeScale(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ShakeRotation(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void ShakeRotation(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void PunchPosition(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void PunchPosition(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void PunchRotation(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void PunchRotation(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void PunchScale(VexilEngine::GameObject* target, VexilEngine::Vector3 amount, float time);
    static void PunchScale(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void Stab(VexilEngine::GameObject* target, VexilEngine::AudioClip* audioclip, float delay);
    static void Stab(VexilEngine::GameObject* target, Transil::Hashtable* args);

    // ---- Value, colour and audio entry points ----
    static void ValueTo(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ColorTo(VexilEngine::GameObject* target, VexilEngine::Color color, float time);
    static void ColorTo(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ColorFrom(VexilEngine::GameObject* target, VexilEngine::Color color, float time);
    static void ColorFrom(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void FadeTo(VexilEngine::GameObject* target, float alpha, float time);
    static void FadeTo(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void FadeFrom(VexilEngine::GameObject* target, float alpha, float time);
    static void FadeFrom(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void AudioTo(VexilEngine::GameObject* target, float volume, float pitch, float time);
    static void AudioTo(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void AudioFrom(VexilEngine::GameObject* target, float volume, float pitch, float time);
    static void AudioFrom(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void CameraFadeTo(float amount, float time);
    static void CameraFadeTo(Transil::Hashtable* args);
    static void CameraFadeFrom(float amount, float time);
    static void CameraFadeFrom(Transil::Hashtable* args);

    // ---- Control ----
    static void Pause(VexilEngine::GameObject* target);
    static void Pause(VexilEngine::GameObject* target, bool includechildren);
    static void Pause(VexilEngine::GameObject* target, Transil::String* type);
    static void Pause(VexilEngine::GameObject* target, Transil::String* type, bool includechildren);
    static void Pause();
    static void Pause(Transil::String* type);
    static void Resume(VexilEngine::GameObject* target);
    static void Resume(VexilEngine::GameObject* target, bool includechildren);
    static void Resume(VexilEngine::GameObject* target, Transil::String* type);
    static void Resume(VexilEngine::GameObject* target, Transil::String* type, bool includechildren);
    static void Resume();
    static void Resume(Transil::String* type);
    static void Stop(VexilEngine::GameObject* target);
    static void Stop(VexilEngine::GameObject* target, bool includechildren);
    static void Stop(VexilEngine::GameObject* target, Transil::String* type);
    static void Stop(VexilEngine::GameObject* target, Transil::String* type, bool includechildren);
    static void Stop();
    static void Stop(Transil::String* type);
    static void StopByName(VexilEngine::GameObject* target, Transil::String* name);
    static void StopByName(VexilEngine::GameObject* target, Transil::String* name, bool includechildren);
    static void StopByName(Transil::String* name);
    static int32_t Count();
    static int32_t Count(Transil::String* type);
    static int32_t Count(VexilEngine::GameObject* target);
    static int32_t Count(VexilEngine::GameObject* target, Transil::String* type);

    // ---- One-shot updates ----
    static float FloatUpdate(float currentValue, float targetValue, float speed);
    static VexilEngine::Vector2 Vector2Update(VexilEngine::Vector2 currentValue, VexilEngine::Vector2 targetValue,
                                              float speed);
    static VexilEngine::Vector3 Vector3Update(VexilEngine::Vector3 currentValue, VexilEngine::Vector3 targetValue,
                                              float speed);
    static VexilEngine::Rect RectUpdate(VexilEngine::Rect currentValue, VexilEngine::Rect targetValue, float speed);
    static void ColorUpdate(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ColorUpdate(VexilEngine::GameObject* target, VexilEngine::Color color, float time);
    static void FadeUpdate(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void FadeUpdate(VexilEngine::GameObject* target, float alpha, float time);
    static void AudioUpdate(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void AudioUpdate(VexilEngine::GameObject* target, float volume, float pitch, float time);
    static void RotateUpdate(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void RotateUpdate(VexilEngine::GameObject* target, VexilEngine::Vector3 rotation, float time);
    static void ScaleUpdate(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void ScaleUpdate(VexilEngine::GameObject* target, VexilEngine::Vector3 scale, float time);
    static void MoveUpdate(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void MoveUpdate(VexilEngine::GameObject* target, VexilEngine::Vector3 position, float time);
    static void LookUpdate(VexilEngine::GameObject* target, Transil::Hashtable* args);
    static void LookUpdate(VexilEngine::GameObject* target, VexilEngine::Vector3 looktarget, float time);

    // ---- Paths ----
    static VexilEngine::Vector3 Interp(Vector3s pts, float t);
    static Vector3s PathControlPointGenerator(Vector3s path);
    static float PathLength(Vector3s path);
    static float PathLength(Transforms path);
    static void PutOnPath(VexilEngine::GameObject* target, Vector3s path, float percent);
    static void PutOnPath(VexilEngine::Transform* target, Vector3s path, float percent);
    static void PutOnPath(VexilEngine::GameObject* target, Transforms path, float percent);
    static void PutOnPath(VexilEngine::Transform* target, Transforms path, float percent);
    static VexilEngine::Vector3 PointOnPath(Vector3s path, float percent);
    static VexilEngine::Vector3 PointOnPath(Transforms path, float percent);
    static void DrawLine(Vector3s line);
    static void DrawLine(Vector3s line, VexilEngine::Color color);
    static void DrawLine(Transforms line);
    static void DrawLine(Transforms line, VexilEngine::Color color);
    static void DrawLineGizmos(Vector3s line, VexilEngine::Color color);
    static void DrawLineHandles(Vector3s line, VexilEngine::Color color);
    static void DrawPath(Vector3s path);
    static void DrawPath(Vector3s path, VexilEngine::Color color);
    static void DrawPath(Transforms path);
    static void DrawPath(Transforms path, VexilEngine::Color color);
    static void DrawPathGizmos(Vector3s path, VexilEngine::Color color);
    static void DrawPathHandles(Vector3s path, VexilEngine::Color color);
    static void DrawLineHelper(Vector3s line, VexilEngine::Color color, Transil::String* method);
    static void DrawPathHelper(Vector3s path, VexilEngine::Color color, Transil::String* method);

    // ---- Camera fade ----
    static VexilEngine::Texture2D* CameraTexture(VexilEngine::Color color);
    static VexilEngine::GameObject* CameraFadeAdd(VexilEngine::Texture2D* texture, int32_t depth);
    static VexilEngine::GameObject* CameraFadeAdd(VexilEngine::Texture2D* texture);
    static VexilEngine::GameObject* CameraFadeAdd();
    static void CameraFadeDepth(int32_t depth);
    static void CameraFadeSwap(VexilEngine::Texture2D* texture);
    static void CameraFadeDestroy();

    // ---- The component ----
    void Awake();
    Transil::Enumerator Start();
    void Update();
    void FixedUpdate();
    void LateUpdate();
    void OnEnable();
    void OnDisable() {}
    void OnDestroy();

    void RetrieveArgs();
    Transil::Enumerator TweenDelay();
    Transil::Enumerator TweenRestart();
    void ResumeDelay();
    void TweenStart();
    void GenerateTargets();
    void ConflictCheck();
    void TweenUpdate();
    void UpdatePercentage();
    void TweenComplete();
    void TweenLoop();
    void Dispose();
    void CallBack(Transil::String* callbackName);
    void GetEasingFunction();
    void EnableKinematic() {}
    void DisableKinematic() {}

    // The applier `apply` names; nothing once disposed.
    void Apply();
    // The ease, linear where none is set (an eased kind with easeType punch or out of range).
    float Ease(float start, float end, float value) const;
    // The ease of each component, as Ease gives it.
    VexilEngine::Vector3 EaseVector3(VexilEngine::Vector3 start, VexilEngine::Vector3 end, float value) const;

private:
    void FireCallBack(Transil::String* callbackName);
    // Reads the type and the callbacks from the table (first start, before "onstart"), then the look step
    // (after the targets are made: the generators may add "looktarget").
    void ResolveNames();
    void ResolveLook();
    TweenCallback* ResolveCallback(Transil::String* callbackName, Transil::String* paramsKey,
                                   Transil::String* targetKey);
    // Fires the resolved callback: a message to a live receiver's behaviours here, the other kinds in FireOther.
    void Fire(TweenCallback* callback);
    void FireOther(TweenCallback* callback);
    void FireFloatSteps(VexilEngine::GameObject* receiver, TweenReceivers receivers);
    void StepReceiver(TweenReceiver* entry, VexilEngine::TransilBehaviour* behaviour);
    // A value tween's "onupdate" takes the latest step's value in place of its parameters, once a step stored one.
    bool TakesStepValue(const TweenCallback* callback) const
    {
        return callback == onUpdate && tweenType == TweenType::Value && stepClass != nullptr;
    }
    // The look step with the resolved values: LookUpdate on this object with the table as it was.
    void LookStep();
    // Sets `looking` and has the engine call LateUpdate from the next LateUpdate pass on.
    void StartLooking();
    template <class T>
    void StoreStepValue(const T& value);
    bool PauseOne();
    float DeltaForProgress();

    // Sets `apply` and the applier it names.
    void SetApplier(ApplyKind kind);
    template <void (HashTween::*Apply)()>
    static void ApplierOf(HashTween& tween)
    {
        (tween.*Apply)();
    }
    // Generators and appliers of the kinds (HashTweenKinds.cpp).
    void GenerateFloatTargets();
    void GenerateVector2Targets();
    void GenerateVector3Targets();
    void GenerateColorTargets();
    void GenerateRectTargets();
    void GenerateColorToTargets();
    void GenerateAudioToTargets();
    void GenerateStabTargets();
    void GenerateLookToTargets();
    void GenerateMoveToPathTargets();
    void GenerateMoveToTargets();
    void GenerateMoveByTargets();
    void GenerateScaleToTargets();
    void GenerateScaleByTargets();
    void GenerateScaleAddTargets();
    void GenerateRotateToTargets();
    void GenerateRotateAddTargets();
    void GenerateRotateByTargets();
    void GenerateShakePositionTargets();
    void GenerateShakeScaleTargets();
    void GenerateShakeRotationTargets();
    void GeneratePunchPositionTargets();
    void GeneratePunchRotationTargets();
    void GeneratePunchScaleTargets();
    void ApplyFloatTargets();
    void ApplyVector2Targets();
    void ApplyVector3Targets();
    void ApplyColorTargets();
    void ApplyRectTargets();
    void ApplyColorToTargets();
    void ApplyAudioToTargets();
    void ApplyStabTargets() {}
    void ApplyLookToTargets();
    void ApplyMoveToPathTargets();
    void ApplyMoveToTargets();
    void ApplyMoveByTargets();
    void ApplyScaleToTargets();
    void ApplyRotateToTargets();
    void ApplyRotateAddTargets();
    void ApplyShakePositionTargets();
    void ApplyShakeScaleTargets();
    void ApplyShakeRotationTargets();
    void ApplyPunchPositionTargets();
    void ApplyPunchRotationTargets();
    void ApplyPunchScaleTargets();
    // "speed" replaces time by distance / speed; zero or below is ignored with a warning.
    void ApplySpeed(float distance);
    void PositionHandOff();
    void RotationHandOff();
};

inline void HashTween::Apply()
{
    if (!disposed && applier != nullptr)
        applier(*this);
}

template <class T>
inline void HashTween::StoreStepValue(const T& value)
{
    static_assert(sizeof(T) <= sizeof(stepValue));
    // The applier, and so the class of the values it stores, is set once (SetApplier clears the class): the class
    // is looked up at the first step only.
    if (stepClass == nullptr) [[unlikely]]
        stepClass = Transil::ClassOf<T>();
    std::memcpy(&stepValue, &value, sizeof(T));
}

template <class... A>
Transil::Hashtable* HashTween::HashOf(A... args)
{
    auto* array = Transil::Array<Transil::Object*>::New(int32_t(sizeof...(A)));
    int32_t i = 0;
    ((array->Set(i++, args)), ...);
    return Hash(array);
}

}  // namespace Packages

TRANSIL_DECLARE_ENUM(Packages::EaseType);
TRANSIL_DECLARE_ENUM(Packages::LoopType);
TRANSIL_DECLARE_ENUM(Packages::NamedValueColor);
TRANSIL_DECLARE_ENUM(Packages::ApplyKind);
TRANSIL_DECLARE_ENUM(Packages::TweenType);
TRANSIL_DECLARE_ENUM(Packages::CallbackKind);
TRANSIL_DECLARE_ENUM(Packages::LookKind);
