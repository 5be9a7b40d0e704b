// The tween component's frame: its record, the registry and the table helpers, the lifecycle from Awake to
// Dispose, and the control functions (pause, resume, stop, count). Its callbacks are in HashTweenCallbacks.cpp.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/Internal/TweenComponents.h"
#include "Packages/Tween/ComponentTweens/Internal/TweenSupport.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Guid.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/StackFrames.h"
#include "Platform/Transil/Unicode.h"

#include <cstring>
#include <string>
#include <vector>

using namespace VexilEngine;
using Transil::String;
using namespace Packages::TweenSupport;

// A name's position in the array is its registered value: easeInQuad is 0, linear 21, punch 33.
// ReadEnum casts the parsed number straight to the C++ enum, so a name put in the middle would
// shift the meaning of all that follow it.
TRANSIL_DEFINE_ENUM(Packages::EaseType, "Packages", "EaseType", "Packages")
{
    static const char* const names[] = {
        "easeInQuad",    "easeOutQuad",     "easeInOutQuad",    "easeInCubic", "easeOutCubic",     "easeInOutCubic",
        "easeInQuart",   "easeOutQuart",    "easeInOutQuart",   "easeInQuint", "easeOutQuint",     "easeInOutQuint",
        "easeInSine",    "easeOutSine",     "easeInOutSine",    "easeInExpo",  "easeOutExpo",      "easeInOutExpo",
        "easeInCirc",    "easeOutCirc",     "easeInOutCirc",    "linear",      "spring",           "easeInBounce",
        "easeOutBounce", "easeInOutBounce", "easeInBack",       "easeOutBack", "easeOutSuperBack", "easeInOutBack",
        "easeInElastic", "easeOutElastic",  "easeInOutElastic", "punch"};
    for (int32_t i = 0; i < int32_t(sizeof(names) / sizeof(names[0])); ++i)
        b.Value(names[i], i);
}
TRANSIL_DEFINE_ENUM(Packages::LoopType, "Packages", "LoopType", "Packages")
{
    b.Value("none", 0);
    b.Value("loop", 1);
    b.Value("pingPong", 2);
}
TRANSIL_DEFINE_ENUM(Packages::NamedValueColor, "Packages", "NamedValueColor", "Packages")
{
    b.Value("_Color", 0);
    b.Value("_SpecColor", 1);
    b.Value("_Emission", 2);
    b.Value("_ReflectColor", 3);
}
TRANSIL_DEFINE_ENUM(Packages::ApplyKind, "Packages", "ApplyKind", "Packages")
{
    // The names are generated, Kind0 upwards, and the loop ends at StabTargets inclusive, so an
    // enumerator with a higher value would not be registered.
    for (int32_t i = 0; i <= int32_t(Packages::ApplyKind::StabTargets); ++i)
        b.Value(("Kind" + std::to_string(i)).c_str(), i);
}
TRANSIL_DEFINE_ENUM(Packages::TweenType, "Packages", "TweenType", "Packages")
{
    b.Value("Other", 0);
    b.Value("Value", 1);
    b.Value("Move", 2);
    b.Value("Shake", 3);
    b.Value("Punch", 4);
    b.Value("Stab", 5);
}
TRANSIL_DEFINE_ENUM(Packages::CallbackKind, "Packages", "CallbackKind", "Packages")
{
    b.Value("Callable", 0);
    b.Value("Message", 1);
    b.Value("ByName", 2);
    b.Value("WrongKind", 3);
}
TRANSIL_DEFINE_ENUM(Packages::LookKind, "Packages", "LookKind", "Packages")
{
    b.Value("Nothing", 0);
    b.Value("Transform", 1);
    b.Value("Point", 2);
}

namespace Packages {

// RetrieveArgs falls back on several of these when a tween wakes and its table lacks the key. The
// tween then holds its own copy, so a later change does not reach it.
float Defaults::time = 1.0f;
float Defaults::delay = 0.0f;
NamedValueColor Defaults::namedColorValue = NamedValueColor::_Color;
LoopType Defaults::loopType = LoopType::none;
EaseType Defaults::easeType = EaseType::easeOutExpo;
float Defaults::lookSpeed = 3.0f;
bool Defaults::isLocal = false;
Space Defaults::space = Space::Self;
bool Defaults::orientToPath = false;
Color Defaults::color = Color{1.0f, 1.0f, 1.0f, 1.0f};
float Defaults::updateTimePercentage = 0.05f;
float Defaults::updateTime = 0.05f;
int32_t Defaults::cameraFadeDepth = 999999;
float Defaults::lookAhead = 0.05f;
bool Defaults::useRealTime = false;
Vector3 Defaults::up = Vector3{0.0f, 1.0f, 0.0f};

Tables HashTween::tweens = nullptr;
GameObject* HashTween::cameraFade = nullptr;

TRANSIL_DEFINE_CLASS(HashTween, "Packages", "HashTween", "Packages", VexilEngine::TransilBehaviour)
{
    b.Native<&HashTween::ease>();
    b.Native<&HashTween::ease3>();
    b.Native<&HashTween::applier>();
    b.Native<&HashTween::moveFrom>();
    b.Native<&HashTween::moveTo>();
    b.Native<&HashTween::stepClass>();
    b.Native<&HashTween::stepValue>();
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(FixedUpdate);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnDestroy);
    // TweenDelay and TweenRestart are started, and TweenDelay also stopped, by their text names; a
    // rename has to change those strings too.
    TRANSIL_METHOD(TweenDelay);
    TRANSIL_METHOD(TweenRestart);
    TRANSIL_METHOD(Dispose);
    TRANSIL_METHOD(CallBack);
    TRANSIL_METHOD(Hash);
    TRANSIL_METHOD(CleanArgs);
    TRANSIL_METHOD(Launch);
    TRANSIL_METHOD(GenerateID);
    TRANSIL_OVERLOAD(MoveTo, void (*)(GameObject*, Transil::Hashtable*));
    TRANSIL_OVERLOAD(MoveBy, void (*)(GameObject*, Transil::Hashtable*));
    TRANSIL_OVERLOAD(ScaleTo, void (*)(GameObject*, Transil::Hashtable*));
    TRANSIL_METHOD(ValueTo);
    TRANSIL_OVERLOAD(Stop, void (*)(GameObject*));
    TRANSIL_OVERLOAD(Count, int32_t(*)());
}

TRANSIL_DEFINE_CLASS(TweenReceiver, "Packages", "TweenReceiver", "Packages", Transil::Object)
{
    b.Native<&TweenReceiver::method>();
    b.Native<&TweenReceiver::byValue>();
    b.Native<&TweenReceiver::floatStep>();
}

TRANSIL_DEFINE_CLASS(TweenCallback, "Packages", "TweenCallback", "Packages", Transil::Object)
{
    b.Native<&TweenCallback::floatSteps>();
}

TRANSIL_DEFINE_CLASS(CRSpline, "Packages", "CRSpline", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Interp);
}

// The list is made on first use and shared by all tweens. It holds one argument table per launched
// tween, newest first, until the tween is disposed or destroyed.
Tables HashTween::Registry()
{
    if (tweens == nullptr)
        tweens = Transil::New<Transil::List<Transil::Hashtable*>>();
    return tweens;
}

// ---- Tables ----

Transil::Hashtable* HashTween::Hash(Objects args)
{
    int32_t count = Transil::CheckNull(args)->Length();
    Transil::Hashtable* table = Transil::Hashtable::New(count / 2);
    // An odd count means that some key has no value, so the whole call is refused with null
    // instead of dropping the last argument.
    if (count % 2 != 0) {
        LogError("Tween Error: Hash requires an even number of arguments!");
        return nullptr;
    }
    for (int32_t i = 0; i < count - 1; i += 2)
        table->Add(args->Get(i), args->Get(i + 1));
    return table;
}

namespace {

// The key's text in lower case: the key itself when it has no upper-case letter (strings are immutable).
String* LowerCaseKey(Transil::Object* key)
{
    String* text = Transil::CheckNull(Transil::ObjectToString(key));
    const char16_t* chars = text->Chars();
    for (int32_t i = 0; i < text->m_Length; ++i)
        if (Transil::ToLowerInvariant(chars[i]) != chars[i])
            return text->ToLower();
    return text;
}

}  // namespace

// Gives the tween code one form to read: float numbers under lower-case keys. The number
// conversion is written into the caller's own table, while the lower-case keys exist only in the
// new one. With {"Time": 2}, args ends up as {"Time": 2.0f} and the result is {"time": 2.0f}.
Transil::Hashtable* HashTween::CleanArgs(Transil::Hashtable* args)
{
    Transil::CheckNull(args);
    // The numbers to convert are found first and written after the walk, which a write would end. The keys
    // stay reachable through the table while the native list holds them.
    std::vector<Transil::Object*> integers;
    std::vector<Transil::Object*> doubles;
    // Only values boxed as exactly int32_t or double are collected; other types go through
    // unchanged.
    for (auto& entry : *args) {
        if (IsExactly<int32_t>(entry.m_Value))
            integers.push_back(entry.m_Key);
        else if (IsExactly<double>(entry.m_Value))
            doubles.push_back(entry.m_Key);
    }
    for (Transil::Object* key : integers)
        args->set_Item(key, Boxed(float(Transil::UnboxValue<int32_t>(args->get_Item(key)))));
    for (Transil::Object* key : doubles)
        args->set_Item(key, Boxed(float(Transil::UnboxValue<double>(args->get_Item(key)))));
    Transil::Hashtable* cleaned = Transil::Hashtable::New(args->Count());
    for (auto& entry : *args)
        cleaned->Add(LowerCaseKey(entry.m_Key), entry.m_Value);
    return cleaned;
}

// The id tells one tween's table from another's: Dispose finds its registry entry by this text,
// and ConflictCheck leaves it out of the comparison.
String* HashTween::GenerateID() { return Transil::Guid::NewGuid().ToStringImpl(); }

// Hands the arguments to the new component through the registry, since AddComponent takes none. An
// id or target that the caller already put in the table is kept.
void HashTween::Launch(GameObject* target, Transil::Hashtable* args)
{
    if (!Has(args, TWEEN_KEY("id")))
        Put(args, TWEEN_KEY("id"), GenerateID());
    if (!Has(args, TWEEN_KEY("target")))
        Put(args, TWEEN_KEY("target"), target);
    // The table has to be registered before AddComponent, because the component's Awake looks for
    // it. It goes to the front because RetrieveArgs takes the first table with its target: if the
    // object already runs A, the list becomes [B, A] and the new component finds B.
    Registry()->Insert(0, args);
    Transil::CheckNull(target)->AddComponent<HashTween>();
}

void HashTween::Init(GameObject* target) { MoveBy(target, Vector3{0.0f, 0.0f, 0.0f}, 0.0f); }

// ---- The component ----

void HashTween::Awake()
{
    thisTransform = get_transform();
    // Has to run before the passes are chosen below, since it sets physics.
    RetrieveArgs();
    lastRealTime = Time::get_realtimeSinceStartup();
    // A tween steps in one pass only, the fixed one with a body, and looks only once it has something to look at
    // (StartLooking): the engine calls it in no other pass.
    SetFramePassUsed(physics ? FramePass::Update : FramePass::FixedUpdate, false);
    SetFramePassUsed(FramePass::LateUpdate, false);
}

namespace {

// Accepts either the boxed enum or its name as text. A missing key gives the fallback silently; a
// value of another type, or text that ParseEnum rejects, logs the warning and then gives the
// fallback, so a bad argument does not stop the launch.
template <class E>
E ReadEnum(Transil::Hashtable* table, String* key, E fallback, const char* warning)
{
    if (!Has(table, key))
        return fallback;
    Transil::Object* value = Get(table, key);
    if (value != nullptr && value->m_Class == Transil::ClassOf<E>())
        return Transil::UnboxValue<E>(value);
    if (auto* text = Transil::As<String>(value)) {
        try {
            return E(Transil::ParseEnum(Transil::ClassOf<E>(), text, true));
        } catch (const Transil::ScriptException&) {
        }
    }
    LogWarning(warning);
    return fallback;
}

String* ReadText(Transil::Hashtable* table, String* key)
{
    return Has(table, key) ? Transil::Cast<String>(Get(table, key)) : nullptr;
}

}  // namespace

// Copies the table into typed fields once, so that the steps need no lookups for them. It expects
// the form CleanArgs produces: the keys are looked up in lower case and the numbers read as float.
void HashTween::RetrieveArgs()
{
    GameObject* self = get_gameObject();
    Tables registry = Registry();
    for (int32_t i = 0; i < registry->Count(); ++i) {
        Transil::Hashtable* table = registry->get_Item(i);
        // The first match wins, which is the latest launch on this object, as Launch inserts at
        // the front.
        if (Object::op_Equality(Transil::As<GameObject>(Get(table, TWEEN_KEY("target"))), self)) {
            tweenArguments = table;
            break;
        }
    }
    // A component that Launch did not add has no table: it stays idle.
    if (tweenArguments == nullptr)
        tweenArguments = Transil::Hashtable::New();
    Transil::Hashtable* args = tweenArguments;
    id = ReadText(args, TWEEN_KEY("id"));
    type = ReadText(args, TWEEN_KEY("type"));
    _name = ReadText(args, TWEEN_KEY("name"));
    method = ReadText(args, TWEEN_KEY("method"));
    time = Has(args, TWEEN_KEY("time")) ? Read<float>(args, TWEEN_KEY("time")) : Defaults::time;
    // The body is looked for once, here. The answer decides whether Update or FixedUpdate steps
    // the tween, and Awake switches the other pass off on the strength of it.
    physics = GetTweenComponentCalls().findRigidbody(self) != nullptr;
    delay = Has(args, TWEEN_KEY("delay")) ? Read<float>(args, TWEEN_KEY("delay")) : Defaults::delay;
    namedcolorvalue = ReadEnum(args, TWEEN_KEY("namedcolorvalue"), Defaults::namedColorValue,
                               "HashTween: Unsupported namedcolorvalue supplied! Default will be used.");
    loopType = ReadEnum(args, TWEEN_KEY("looptype"), LoopType::none,
                        "HashTween: Unsupported loopType supplied! Default will be used.");
    easeType = ReadEnum(args, TWEEN_KEY("easetype"), Defaults::easeType,
                        "HashTween: Unsupported easeType supplied! Default will be used.");
    space = ReadEnum(args, TWEEN_KEY("space"), Defaults::space,
                     "HashTween: Unsupported space supplied! Default will be used.");
    isLocal = Has(args, TWEEN_KEY("islocal")) ? Read<bool>(args, TWEEN_KEY("islocal")) : Defaults::isLocal;
    useRealTime = Has(args, TWEEN_KEY("ignoretimescale")) ? Read<bool>(args, TWEEN_KEY("ignoretimescale"))
                                                          : Defaults::useRealTime;
    // Comes last because it depends on easeType.
    GetEasingFunction();
}

void HashTween::GetEasingFunction()
{
    // When ForType has no curve for the type, both pointers stay as they were, and Ease and
    // EaseVector3 fall back to linear if they are null. The two are set together because ease3 is
    // called with ease as its first argument, so they must belong to the same curve.
    if (EasingFunction curve = Easing::ForType(easeType)) {
        ease = curve;
        ease3 = Easing::Vector3FormOf(curve);
    }
}

float HashTween::Ease(float start, float end, float value) const
{
    return ease != nullptr ? ease(start, end, value) : Easing::linear(start, end, value);
}

Vector3 HashTween::EaseVector3(Vector3 start, Vector3 end, float value) const
{
    return ease3 != nullptr ? ease3(ease, start, end, value) : Easing::EaseVector3(&Easing::linear, start, end, value);
}

Transil::Enumerator HashTween::Start()
{
    // Without a delay the tween starts directly in this call, with no yield.
    if (delay > 0.0f) {
        co_yield StartCoroutine(TWEEN_KEY("TweenDelay"));
        // A pause stops the delay; the resume's own delay then starts the tween.
        if (wasPaused || isPaused || disposed)
            co_return;
    }
    TweenStart();
}

// Serves two callers. Started from Start, it only waits, and Start goes on to call TweenStart.
// Started from ResumeDelay, wasPaused is set and nobody is waiting for it, so it calls TweenStart
// itself.
Transil::Enumerator HashTween::TweenDelay()
{
    // PauseOne subtracts from this moment to find how much of the delay is left, so it is noted
    // anew at each wait.
    delayStarted = Time::get_time();
    // WaitForSeconds follows the game's time scale, so a tween that ignores the scale polls the
    // real clock once a frame instead.
    if (useRealTime) {
        float began = Time::get_realtimeSinceStartup();
        while (Time::get_realtimeSinceStartup() - began < delay)
            co_yield nullptr;
    } else {
        co_yield Transil::New<WaitForSeconds>(delay);
    }
    if (wasPaused) {
        wasPaused = false;
        TweenStart();
    }
}

// Begins the next pass of a looping tween, after waiting out the delay again if there is one.
Transil::Enumerator HashTween::TweenRestart()
{
    if (delay > 0.0f) {
        delayStarted = Time::get_time();
        co_yield Transil::New<WaitForSeconds>(delay);
    }
    // Tells TweenStart to skip the conflict check and the target generation: the next pass reuses
    // the start and end values of the first.
    loop = true;
    TweenStart();
}

void HashTween::ResumeDelay() { StartCoroutine(TWEEN_KEY("TweenDelay")); }

// Common entry for the first pass and for each repeat. The order matters: the names are resolved
// before onStart is fired, conflicts are settled before targets are computed, and isRunning comes
// last.
void HashTween::TweenStart()
{
    if (disposed)
        return;
    if (!namesResolved)
        ResolveNames();
    // Fired on every pass of a looping tween, since TweenRestart comes through here as well.
    if (onStart != nullptr)
        Fire(onStart);
    if (!loop) {
        ConflictCheck();
        // ConflictCheck may have disposed this very tween. Going on would compute targets for it
        // and set isRunning again. The same holds after GenerateTargets.
        if (disposed)
            return;
        GenerateTargets();
        if (disposed)
            return;
        ResolveLook();
    }
    if (tweenType == TweenType::Stab && audioSource != nullptr) {
        const TweenComponentCalls& calls = GetTweenComponentCalls();
        calls.playOneShot(audioSource, calls.clip(audioSource));
    }
    // Set only now, so that no frame method applies a step before the targets exist, and so that
    // ConflictCheck, which passes over tweens that are not running, does not compare this tween
    // with itself.
    isRunning = true;
}

// Decides between this tween and a running one of the same type and method on the same object. If
// their tables differ, the running one is disposed and this one takes over; if they match in
// everything but the id, this one is dropped and the running one carries on undisturbed.
void HashTween::ConflictCheck()
{
    Transil::Array<HashTween*>* others = get_gameObject()->GetComponents<HashTween>();
    for (int32_t i = 0; i < others->Length(); ++i) {
        HashTween* item = others->Get(i);
        if (TextEquals(item->type, TWEEN_KEY("value")))
            return;
        // GetComponents returns this component too; its isRunning is still false here, so it is
        // passed over.
        if (!item->isRunning || !String::Equals(item->type, type))
            continue;
        if (!String::Equals(item->method, method))
            return;
        Transil::Hashtable* theirs = item->tweenArguments;
        // Tables of different size cannot be equal, so the entries need no comparing.
        if (theirs->Count() != tweenArguments->Count()) {
            item->Dispose();
            return;
        }
        for (auto& entry : *tweenArguments) {
            if (!theirs->ContainsKey(entry.m_Key)) {
                item->Dispose();
                return;
            }
            // The id is exempt because Launch gives each table its own, which would make any two
            // tables differ. For example, two moves that differ only in "time", 1 against 2, count
            // as different, and the running one is disposed.
            if (!Transil::ObjectEquals(theirs->get_Item(entry.m_Key), entry.m_Value) &&
                !TextEquals(Transil::As<String>(entry.m_Key), TWEEN_KEY("id"))) {
                item->Dispose();
                return;
            }
        }
        Dispose();
    }
}

// In line in the step below.
__attribute__((always_inline)) inline float HashTween::DeltaForProgress()
{
    // The step is measured from lastRealTime, which UpdatePercentage renews after each use, so the
    // time scale has no part in it.
    if (useRealTime)
        return Time::get_realtimeSinceStartup() - lastRealTime;
    return Time::get_deltaTime();
}

__attribute__((always_inline)) inline void HashTween::UpdatePercentage()
{
    // A tween on game time asks the clock once a step; one on real time also keeps the step's real time.
    if (!useRealTime) [[likely]] {
        runningTime += Time::get_deltaTime();
        // Reverse runs the percentage down from 1: with time 2 and runningTime 0.5 it is 0.75,
        // against 0.25 going forward. The result is not clamped, so the last step may overshoot;
        // TweenComplete snaps it to the end.
        percentage = reverse ? 1.0f - runningTime / time : runningTime / time;
        return;
    }
    runningTime += DeltaForProgress();
    percentage = reverse ? 1.0f - runningTime / time : runningTime / time;
    // Renewed only after the delta above has been taken; the other way round, each delta would be
    // close to zero.
    lastRealTime = Time::get_realtimeSinceStartup();
}

// The step of every frame: in line in the two frame methods that call it.
__attribute__((always_inline)) inline void HashTween::TweenUpdate()
{
    // Applies the current percentage first and advances it afterwards, so the first step shows the
    // exact start. An overshoot such as 1.05 is not applied either: the next frame sees that the
    // end is passed and goes to TweenComplete.
    Apply();
    // Apply may dispose the tween, and a disposed one no longer reports updates.
    if (onUpdate != nullptr && !disposed)
        Fire(onUpdate);
    UpdatePercentage();
}

// The frame methods are called from other files too (the benchmarks step tweens directly), so they stay out of
// line; the step they take is in line in them.
void HashTween::Update()
{
    // A tween with a body is stepped in FixedUpdate instead; the two methods test physics in
    // opposite ways, so a tween advances in just one of them.
    if (!isRunning || physics || disposed)
        return;
    // The end is 1 going forward and 0 in reverse. Completion is noticed at the start of the frame
    // after the one in which the percentage reached it.
    if (!reverse ? percentage < 1.0f : percentage > 0.0f)
        TweenUpdate();
    else
        TweenComplete();
}

void HashTween::FixedUpdate()
{
    if (!isRunning || !physics || disposed)
        return;
    if (!reverse ? percentage < 1.0f : percentage > 0.0f)
        TweenUpdate();
    else
        TweenComplete();
}

void HashTween::LateUpdate()
{
    if (disposed || !isRunning || !looking)
        return;
    LookStep();
}

void HashTween::StartLooking()
{
    // Lets callers ask repeatedly; the late pass that Awake switched off is switched on just once.
    if (looking)
        return;
    looking = true;
    SetFramePassUsed(FramePass::LateUpdate, true);
}

void HashTween::TweenComplete()
{
    // Stops the frame methods from stepping until TweenStart sets it again, which for a looping
    // tween may be a whole delay later.
    isRunning = false;
    // Snaps an overshoot to the exact end, so that the last Apply lands on the target: 1.05
    // becomes 1, and -0.03 at the end of a reverse pass becomes 0.
    percentage = percentage > 0.5f ? 1.0f : 0.0f;
    Apply();
    // The final Apply above was not part of TweenUpdate, so without this call the receiver of a
    // value tween would never hear of the end value.
    if (tweenType == TweenType::Value && onUpdate != nullptr && !disposed)
        Fire(onUpdate);
    if (loopType != LoopType::none)
        TweenLoop();
    else
        Dispose();
    // Also after Dispose: a finished tween still says so.
    if (onComplete != nullptr)
        Fire(onComplete);
}

void HashTween::TweenLoop()
{
    if (disposed)
        return;
    switch (loopType) {
    case LoopType::pingPong:
        // The percentage stays at the end just reached, 1 or 0, and the flipped direction counts
        // from there, so the next pass starts where this one stopped.
        reverse = !reverse;
        runningTime = 0.0f;
        StartCoroutine(TWEEN_KEY("TweenRestart"));
        break;
    case LoopType::loop:
        runningTime = 0.0f;
        percentage = 0.0f;
        // Puts the object back at its start at once, before any delay of the next pass, instead of
        // leaving it at the end while it waits.
        Apply();
        StartCoroutine(TWEEN_KEY("TweenRestart"));
        break;
    default:
        break;
    }
}

// Takes the tween's table out of the registry and ends the tween. No completion callback is fired
// here; TweenComplete does that itself.
void HashTween::Dispose()
{
    Tables registry = Registry();
    for (int32_t i = 0; i < registry->Count(); ++i) {
        if (String::Equals(Transil::As<String>(Get(registry->get_Item(i), TWEEN_KEY("id"))), id)) {
            registry->RemoveAt(i);
            break;
        }
    }
    // The frame methods, the callbacks and ForEachTween test this flag, so the tween is out of
    // action from here on, whenever the destruction itself takes effect.
    disposed = true;
    isRunning = false;
    Object::Destroy(this);
}

void HashTween::OnDestroy()
{
    // A tween destroyed other than by Dispose (its object destroyed, the callback error) takes its own table
    // out of the registry: by identity, since another table may carry the same "id".
    if (tweenArguments == nullptr || tweens == nullptr)
        return;
    // After Dispose the table is already gone, and a component that found no table holds one that
    // was never registered; both give an index below zero. The tests above read tweens directly,
    // so a teardown does not create the list.
    int32_t index = tweens->IndexOf(tweenArguments);
    if (index >= 0)
        tweens->RemoveAt(index);
}

void HashTween::OnEnable()
{
    // Enabling that does not follow PauseOne, such as the first one, has nothing to resume.
    if (!isPaused)
        return;
    isPaused = false;
    // A positive rest means the pause came before the delay was over, so the tween still has to be
    // started. wasPaused must be set before the wait begins, as it makes TweenDelay call
    // TweenStart. With no rest, the frame methods simply carry on.
    if (delay > 0.0f) {
        wasPaused = true;
        ResumeDelay();
    }
}

void HashTween::CallBack(String* callbackName)
{
    if (disposed)
        return;
    FireCallBack(callbackName);
}

void HashTween::FireCallBack(String* callbackName)
{
    Transil::Hashtable* args = tweenArguments;
    // A table marked "ischild" fires no callbacks, whatever else it contains.
    if (args == nullptr || !args->ContainsKey(callbackName) || Has(args, TWEEN_KEY("ischild")))
        return;
    // The keys "<name>params" and "<name>target", made once for the three callbacks.
    String* paramsKey;
    String* targetKey;
    if (String::Equals(callbackName, TWEEN_KEY("onupdate"))) {
        paramsKey = TWEEN_KEY("onupdateparams");
        targetKey = TWEEN_KEY("onupdatetarget");
    } else if (String::Equals(callbackName, TWEEN_KEY("onstart"))) {
        paramsKey = TWEEN_KEY("onstartparams");
        targetKey = TWEEN_KEY("onstarttarget");
    } else if (String::Equals(callbackName, TWEEN_KEY("oncomplete"))) {
        paramsKey = TWEEN_KEY("oncompleteparams");
        targetKey = TWEEN_KEY("oncompletetarget");
    } else {
        // Any other callback name has its two keys built on each call: "onfoo" gives "onfooparams"
        // and "onfootarget".
        std::string name = callbackName->ToUtf8();
        paramsKey = K((name + "params").c_str());
        targetKey = K((name + "target").c_str());
    }
    Transil::Object* value = args->get_Item(callbackName);
    Transil::Object* parameters = Get(args, paramsKey);
    // A delegate is invoked directly and the target key plays no part; text is sent as a message
    // to the target object.
    if (auto* callable = Transil::As<Transil::Action<Transil::Object*>>(value)) {
        callable->Invoke(parameters);
        return;
    }
    if (auto* message = Transil::As<String>(value)) {
        // A target that is missing or is not a GameObject falls back to the tween's own object.
        GameObject* receiver = Transil::As<GameObject>(Get(args, targetKey));
        if (receiver == nullptr)
            receiver = get_gameObject();
        receiver->SendMessage(message, parameters, SendMessageOptions::DontRequireReceiver);
        return;
    }
    LogError("HashTween Error: Callback method references must be passed as a String!");
    // Ends the tween without going through Dispose; its table leaves the registry in OnDestroy.
    disposed = true;
    isRunning = false;
    Object::Destroy(this);
}

// ---- Control ----

namespace {

// The filter: the first characters of type + method, compared in lower case.
bool MatchesFilter(String* type, String* method, String* filter)
{
    // Type and method are joined, so for "move" and "to" the filters "move", "MoveTo" and "mo"
    // match, while "to" does not. A null or empty filter matches every tween.
    std::string both = (type != nullptr ? type->ToUtf8() : std::string()) + (method != nullptr ? method->ToUtf8() : "");
    std::string wanted = filter != nullptr ? filter->ToUtf8() : std::string();
    if (both.size() < wanted.size())
        return false;
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // can hold for bytes outside ASCII.
    for (size_t i = 0; i < wanted.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(both[i])) != std::tolower(static_cast<unsigned char>(wanted[i])))
            return false;
    return true;
}

bool Alive(GameObject* target) { return Object::op_Implicit(target); }

// The live targets of the registry's tables, in registry order.
std::vector<GameObject*> RegistryTargets()
{
    // The targets are gathered into a list of their own because the callers may dispose tweens as
    // they go, which removes tables from the registry.
    std::vector<GameObject*> targets;
    Tables registry = HashTween::Registry();
    for (int32_t i = 0; i < registry->Count(); ++i)
        if (auto* target = Transil::As<GameObject>(Get(registry->get_Item(i), TWEEN_KEY("target"))); Alive(target))
            targets.push_back(target);
    return targets;
}

// Runs the action on each tween of the object that is not disposed, then, if asked, on those of
// all its descendants. The same action object is passed down the recursion, so state it captures,
// such as a counter, adds up across the calls.
template <class Action>
void ForEachTween(GameObject* target, bool children, Action&& action)
{
    if (!Alive(target))
        return;
    Transil::Array<HashTween*>* found = target->GetComponents<HashTween>();
    for (int32_t i = 0; i < found->Length(); ++i)
        if (HashTween* tween = found->Get(i); !tween->disposed)
            action(tween);
    if (!children)
        return;
    Transform* transform = target->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        ForEachTween(transform->GetChild(i)->get_gameObject(), true, action);
}

}  // namespace

bool HashTween::PauseOne()
{
    // Keeps only the unspent part of the delay. With delay 2 started at 10, a pause at 11.5 leaves
    // 0.5 for OnEnable to wait out; a pause at 15, with the tween long under way, leaves -3, so
    // OnEnable does not start it again.
    if (delay > 0.0f) {
        delay -= Time::get_time() - delayStarted;
        StopCoroutine(TWEEN_KEY("TweenDelay"));
    }
    isPaused = true;
    set_enabled(false);
    return true;
}

void HashTween::Pause(GameObject* target) { Pause(target, false); }
void HashTween::Pause(GameObject* target, bool includechildren)
{
    ForEachTween(target, includechildren, [](HashTween* tween) { tween->PauseOne(); });
}
void HashTween::Pause(GameObject* target, String* type) { Pause(target, type, false); }
void HashTween::Pause(GameObject* target, String* type, bool includechildren)
{
    ForEachTween(target, includechildren, [type](HashTween* tween) {
        if (MatchesFilter(tween->type, tween->method, type))
            tween->PauseOne();
    });
}
void HashTween::Pause()
{
    for (GameObject* target : RegistryTargets())
        Pause(target);
}
void HashTween::Pause(String* type)
{
    for (GameObject* target : RegistryTargets())
        Pause(target, type);
}

void HashTween::Resume(GameObject* target) { Resume(target, false); }
void HashTween::Resume(GameObject* target, bool includechildren)
{
    // Enabling the component is all it takes: OnEnable clears isPaused and restarts what is left
    // of the delay.
    ForEachTween(target, includechildren, [](HashTween* tween) { tween->set_enabled(true); });
}
void HashTween::Resume(GameObject* target, String* type) { Resume(target, type, false); }
void HashTween::Resume(GameObject* target, String* type, bool includechildren)
{
    ForEachTween(target, includechildren, [type](HashTween* tween) {
        if (MatchesFilter(tween->type, tween->method, type))
            tween->set_enabled(true);
    });
}
void HashTween::Resume()
{
    for (GameObject* target : RegistryTargets())
        Resume(target);
}
void HashTween::Resume(String* type)
{
    for (GameObject* target : RegistryTargets())
        Resume(target, type);
}

void HashTween::Stop(GameObject* target) { Stop(target, false); }
void HashTween::Stop(GameObject* target, bool includechildren)
{
    // A stopped tween stays where it is: Dispose neither applies the end value nor fires
    // onComplete.
    ForEachTween(target, includechildren, [](HashTween* tween) { tween->Dispose(); });
}
void HashTween::Stop(GameObject* target, String* type) { Stop(target, type, false); }
void HashTween::Stop(GameObject* target, String* type, bool includechildren)
{
    ForEachTween(target, includechildren, [type](HashTween* tween) {
        if (MatchesFilter(tween->type, tween->method, type))
            tween->Dispose();
    });
}
void HashTween::Stop()
{
    for (GameObject* target : RegistryTargets())
        Stop(target);
    // Drops the tables that the loop could not reach, such as those whose target is no longer
    // alive.
    Registry()->Clear();
}
void HashTween::Stop(String* type)
{
    for (GameObject* target : RegistryTargets())
        Stop(target, type);
}

void HashTween::StopByName(GameObject* target, String* name) { StopByName(target, name, false); }
void HashTween::StopByName(GameObject* target, String* name, bool includechildren)
{
    ForEachTween(target, includechildren, [name](HashTween* tween) {
        // Names must match in full and in case, unlike the type filter, which takes a prefix in
        // either case.
        if (String::Equals(tween->_name, name))
            tween->Dispose();
    });
}
void HashTween::StopByName(String* name)
{
    for (GameObject* target : RegistryTargets())
        StopByName(target, name);
}

// Counts registered tables, whereas the overloads with a target count the components on that
// object.
int32_t HashTween::Count() { return Registry()->Count(); }
int32_t HashTween::Count(String* type)
{
    int32_t count = 0;
    Tables registry = Registry();
    for (int32_t i = 0; i < registry->Count(); ++i) {
        Transil::Hashtable* table = registry->get_Item(i);
        if (MatchesFilter(Transil::As<String>(Get(table, TWEEN_KEY("type"))),
                          Transil::As<String>(Get(table, TWEEN_KEY("method"))), type))
            ++count;
    }
    return count;
}
int32_t HashTween::Count(GameObject* target)
{
    int32_t count = 0;
    // Paused and delayed tweens are included; only disposed ones are left out.
    ForEachTween(target, false, [&count](HashTween*) { ++count; });
    return count;
}
int32_t HashTween::Count(GameObject* target, String* type)
{
    int32_t count = 0;
    ForEachTween(target, false, [&count, type](HashTween* tween) {
        if (MatchesFilter(tween->type, tween->method, type))
            ++count;
    });
    return count;
}

}  // namespace Packages
