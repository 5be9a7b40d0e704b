/*
 * Declares a tween library in which a config collects options and property animations, a tween
 * copies them at construction, and a manager moves the tween on by calling update. An update
 * advances one clock, the total elapsed time, derives the position within the current iteration
 * from it and passes that to the tween's properties. Most operations have a public wrapper that
 * dispatches through CallVirtual, a base body ending in Impl and, where a class differs, a body
 * ending in Override. Position is held as total time, iteration count and time within the
 * iteration together, so code that moves or reverses a timeline has to keep the three in step.
 */
#pragma once
// The chained tweens: tween objects (GlideTween) built from chainable configs (GlideTweenConfig), run by the one
// manager on the scene object "GlideKit" (Glide) from its frame callbacks and a real-time coroutine, alone or in
// chains and flows (GlideTweenChain, GlideTweenFlow). Each tween drives a list of tween properties
// (GlideProperties.h) over a timeline of iterations that loop by restart or ping-pong. Script-layer code: it
// reaches the engine through the scripting API only.
#include "Packages/Tween/ChainedTweens/GlideEase.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

namespace Packages {

// A timeline step sets Complete when the run is over. pause, play and destroy overwrite whatever
// state is there, so play on a Complete tween makes it Running again.
enum class GlideTweenState : int32_t { Running = 0, Paused = 1, Complete = 2, Destroyed = 3 };
// PingPong plays alternate iterations backwards: with 2 s iterations, 3.3 s into the run is 1.3 s
// into the second one, and properties are given 0.7.
enum class GlideLoopType : int32_t { RestartFromBeginning = 0, PingPong = 1 };
enum class GlideUpdateType : int32_t { Update = 0, LateUpdate = 1, FixedUpdate = 2, TimeScaleIndependentUpdate = 3 };
enum class GlideDuplicatePropertyRuleType : int32_t { None = 0, RemoveRunningProperty = 1, DontAddCurrentProperty = 2 };
enum class GlideLogLevel : int32_t { None = 0, Info = 1, Warn = 2, Error = 3 };
enum class GlideLookAtType : int32_t { None = 0, NextPathNode = 1, TargetTransform = 2 };

// Pointers to these types are enough for the declarations below, so their definitions can come
// later or live in other headers.
struct AbstractGlideTween;
struct AbstractTweenProperty;
struct GlideTween;
struct GlideTweenConfig;
struct GlideTweenCollectionConfig;
struct GlideSpline;
// The fixed underlying type completes the enum for the compiler, which lets shake take it by value
// without its enumerators being known here.
enum class GlideShakeType : int32_t;

// An event handler: called with the tween whose event it is.
struct GlideTweenHandler : Transil::Delegate<void(AbstractGlideTween*)> {
    TRANSIL_CLASS(GlideTweenHandler);
};

using GlideTweenProperties = Transil::List<AbstractTweenProperty*>*;
using GlideTweens = Transil::List<GlideTween*>*;
using GlideTweenEntries = Transil::List<AbstractGlideTween*>*;

// The timeline every tween and collection shares: iterations of `duration` seconds, forward or reversed,
// restarting or ping-ponging, with a state, a time scale, an update type and six events.
struct AbstractGlideTween : Transil::Object {
    TRANSIL_CLASS(AbstractGlideTween);
    // Not necessarily unique: Glide::tweensWithId returns a list.
    TRANSIL_DECLARE_FIELD(int32_t, id, .Flags(Transil::kFieldPublic));
    // While this is false, an update of a tween calls onInit first.
    TRANSIL_DECLARE_FIELD(bool, _didInit, .Flags(Transil::kFieldFamily));
    // Cleared again when a seek or a reversal puts the timeline at the start of its direction, so
    // onBegin can fire more than once in a tween's life.
    TRANSIL_DECLARE_FIELD(bool, _didBegin, .Flags(Transil::kFieldFamily));
    // Set by one step and consumed by the following update before it steps again.
    TRANSIL_DECLARE_FIELD(bool, _fireIterationStart, .Flags(Transil::kFieldFamily));
    // Unlike the start flag, this one is consumed in the same update that sets it, after the
    // properties have been ticked.
    TRANSIL_DECLARE_FIELD(bool, _fireIterationEnd, .Flags(Transil::kFieldFamily));
    // Seconds into the present iteration, from 0 to duration, or from duration down to 0 when
    // reversed. It is not mirrored for ping-pong; readers do that with _isLoopingBackOnPingPong.
    TRANSIL_DECLARE_FIELD(float, _elapsedTime, .Flags(Transil::kFieldFamily));
    // Seconds on the whole timeline, kept between 0 and totalDuration and falling while reversed.
    // A tween's start delay is not part of it.
    TRANSIL_DECLARE_FIELD(float, _totalElapsedTime, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(bool, _isLoopingBackOnPingPong, .Flags(Transil::kFieldFamily));
    // With _didIterateThisFrame this spreads a boundary over two steps: the step that crosses it
    // holds the end value, and the one after shows the start of the next iteration.
    TRANSIL_DECLARE_FIELD(bool, _didIterateLastFrame, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(bool, _didIterateThisFrame, .Flags(Transil::kFieldFamily));
    // Change of the iteration index in the latest step; negative when a reversed timeline crosses
    // a boundary.
    TRANSIL_DECLARE_FIELD(int32_t, _deltaIterations, .Flags(Transil::kFieldFamily));
    // Rounded down forwards and up when reversed, so for a reversed timeline it counts the
    // iterations still ahead, the present one included: 5 s with 2 s iterations gives 3.
    TRANSIL_DECLARE_FIELD(int32_t, _completedIterations, .Flags(Transil::kFieldFamily));
    // This handler and the five below may be null, in which case the event passes without a call.
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, _onInit, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, _onBegin, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, _onIterationStart, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, _onUpdate, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, _onIterationEnd, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, _onComplete, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(GlideTweenState, state, .Flags(Transil::kFieldPublic));
    // Seconds of one iteration. Zero, negative or NaN is treated as a timeline of no length, which
    // completes on its first step.
    TRANSIL_DECLARE_FIELD(float, duration, .Flags(Transil::kFieldPublic));
    // Infinity for an endless tween. The tween's constructor derives it from iterations and
    // duration, and writing either field later does not recompute it.
    TRANSIL_DECLARE_FIELD(float, totalDuration, .Flags(Transil::kFieldPublic));
    // A tween's delay divides deltaTime by this, so at 0 the delay does not advance.
    TRANSIL_DECLARE_FIELD(float, timeScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideUpdateType, updateType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideLoopType, loopType, .Flags(Transil::kFieldPublic));
    // Negative means endless; 0 gives a total of 0 and completes on the first step.
    TRANSIL_DECLARE_FIELD(int32_t, iterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, autoRemoveOnComplete, .Flags(Transil::kFieldPublic));
    // Change it through reverse(): that also recomputes the iteration count, whose rounding
    // depends on the direction. Flipping the field alone can make the next step report an
    // iteration end.
    TRANSIL_DECLARE_FIELD(bool, isReversed, .Flags(Transil::kFieldPublic));
    // When false, all six event methods return without calling their handlers.
    TRANSIL_DECLARE_FIELD(bool, allowEvents, .Flags(Transil::kFieldPublic));

    float get_totalElapsedTime() const { return _totalElapsedTime; }
    bool get_isLoopingBackOnPingPong() const { return _isLoopingBackOnPingPong; }
    // Counts down while reversed, because the index then follows the falling time.
    int32_t get_completedIterations() const { return _completedIterations; }

    // These setters replace the earlier handler instead of adding to it, and null turns the event
    // off.
    void setOnInitHandler(GlideTweenHandler* handler) { _onInit = handler; }
    void setOnBeginHandler(GlideTweenHandler* handler) { _onBegin = handler; }
    void setonIterationStartHandler(GlideTweenHandler* handler) { _onIterationStart = handler; }
    void setOnUpdateHandler(GlideTweenHandler* handler) { _onUpdate = handler; }
    void setonIterationEndHandler(GlideTweenHandler* handler) { _onIterationEnd = handler; }
    void setOnCompleteHandler(GlideTweenHandler* handler) { _onComplete = handler; }

    // ---- Virtual operations (the overrides are found through the records) ----
    void onInit() { Transil::CallVirtual<&AbstractGlideTween::onInitImpl>(this); }
    // These five have no Impl and Override pair, so a C++ call goes straight to the one body,
    // although the records mark them virtual.
    void onBegin();
    void onIterationStart();
    void onUpdate();
    void onIterationEnd();
    void onComplete();
    // Advances by deltaTime; true when the timeline has finished (or, for a tween, its target vanished).
    bool update(float deltaTime) { return Transil::CallVirtual<&AbstractGlideTween::updateImpl>(this, deltaTime); }
    // A tween turns invalid once destroy has cleared its target; a collection reports true even
    // when it is empty.
    bool isValid() { return Transil::CallVirtual<&AbstractGlideTween::isValidImpl>(this); }
    bool removeTweenProperty(AbstractTweenProperty* property)
    {
        return Transil::CallVirtual<&AbstractGlideTween::removeTweenPropertyImpl>(this, property);
    }
    bool containsTweenProperty(AbstractTweenProperty* property)
    {
        return Transil::CallVirtual<&AbstractGlideTween::containsTweenPropertyImpl>(this, property);
    }
    // A tween returns its own list, not a copy, so changes made through it change the tween. The
    // base form returns null, which callers have to expect.
    GlideTweenProperties allTweenProperties()
    {
        return Transil::CallVirtual<&AbstractGlideTween::allTweenPropertiesImpl>(this);
    }
    void destroy() { Transil::CallVirtual<&AbstractGlideTween::destroyImpl>(this); }
    void pause() { Transil::CallVirtual<&AbstractGlideTween::pauseImpl>(this); }
    void play() { Transil::CallVirtual<&AbstractGlideTween::playImpl>(this); }
    // Sets neither Running nor Paused itself; rewind and restart add that after the seek.
    void reset(bool skipDelay);
    void rewind(bool skipDelay);
    void reverse() { Transil::CallVirtual<&AbstractGlideTween::reverseImpl>(this); }
    void complete() { Transil::CallVirtual<&AbstractGlideTween::completeImpl>(this); }
    // For a tween, time includes the start delay unless skipDelay is true, in which case it is a
    // position on the timeline alone.
    void goTo(float time, bool skipDelay)
    {
        Transil::CallVirtual<&AbstractGlideTween::goToImpl>(this, time, skipDelay);
    }

    // Playing in a given direction keeps the present position and reverses only if the timeline
    // runs the other way.
    void playForward();
    void playBackwards();
    void restart(bool skipDelay);
    void goToAndPlay(float time, bool skipDelay);
    // Waits frame by frame until the tween is Complete or Destroyed (run it on a component).
    Transil::Enumerator waitForCompletion();

    // The base forms.
    void onInitImpl();
    bool updateImpl(float deltaTime);
    // The base forms from here to allTweenPropertiesImpl answer for a timeline that holds no
    // properties.
    bool isValidImpl() { return true; }
    bool removeTweenPropertyImpl(AbstractTweenProperty*) { return false; }
    bool containsTweenPropertyImpl(AbstractTweenProperty*) { return false; }
    GlideTweenProperties allTweenPropertiesImpl() { return nullptr; }
    void destroyImpl() { state = GlideTweenState::Destroyed; }
    // Only marks the state. A tween's update does not test for Paused, so leaving paused tweens
    // out is up to the caller, and a seek on a paused tween still takes effect.
    void pauseImpl() { state = GlideTweenState::Paused; }
    void playImpl() { state = GlideTweenState::Running; }
    void reverseImpl();
    void completeImpl();
    // Does nothing in the base. reset, rewind, restart, goToAndPlay and complete all move the
    // timeline through goTo, so a derived type has to override it for them to work.
    void goToImpl(float, bool) {}

protected:
    // The constructor's common part.
    void initTimeline();
    // The timeline step alone (update of the base).
    bool timelineStep(float deltaTime);
    // The iteration index of a time on the timeline, for the present direction; 0 when duration is not positive.
    int32_t iterationIndexOf(float time) const;
    // The time a run sets out from: for a total of 6, this is 0 forwards and 6 reversed. Begin
    // events and reset are tied to it.
    float startOfDirection() const { return isReversed ? totalDuration : 0.0f; }
    void fireHandler(GlideTweenHandler* handler);
};

// One target animated by a list of tween properties, after a start delay.
struct GlideTween : AbstractGlideTween {
    TRANSIL_CLASS(GlideTween);
    // Seconds of the delay already waited, kept apart from _totalElapsedTime; a seek with
    // skipDelay sets it to the full delay.
    TRANSIL_DECLARE_FIELD(float, _elapsedDelay, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(bool, _delayComplete, .Flags(Transil::kFieldPrivate));
    // Created first thing in the constructor. addTweenProperty keeps it free of two properties
    // that are Equal.
    TRANSIL_DECLARE_FIELD(GlideTweenProperties, _tweenPropertyList, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, targetTypeString, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GlideEaseType, _easeType, .Flags(Transil::kFieldPrivate));
    // Null after destroy, which is what isValid tests.
    TRANSIL_DECLARE_FIELD(Transil::Object*, target, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, delay, .Flags(Transil::kFieldPublic));
    // Copied from the config before the properties are initialised, so their init can read it from
    // the tween.
    TRANSIL_DECLARE_FIELD(bool, isFrom, .Flags(Transil::kFieldPublic));

    // target is required (a missing one raises); onComplete, when given, replaces the config's.
    void Ctor(Transil::Object* target, float duration, GlideTweenConfig* config, GlideTweenHandler* onComplete);

    GlideEaseType get_easeType() const { return _easeType; }
    // Also passes the ease on to the properties already in the list.
    void set_easeType(GlideEaseType value);

    // A property that does not accept the target, or equals one already present, is logged and
    // left out; the caller gets no result to test.
    void addTweenProperty(AbstractTweenProperty* property);
    // May be called from a handler during an update, since the tick loop rereads the count on each
    // pass.
    void clearTweenProperties() { _tweenPropertyList->Clear(); }

    void onInitOverride();
    bool updateOverride(float deltaTime);
    // A plain pointer test. Detecting an engine object that is gone behind a non-null pointer is
    // done in updateOverride, when Glide::validateTargetObjectsEachTick is on.
    bool isValidOverride() { return target != nullptr; }
    bool removeTweenPropertyOverride(AbstractTweenProperty* property);
    bool containsTweenPropertyOverride(AbstractTweenProperty* property);
    GlideTweenProperties allTweenPropertiesOverride() { return _tweenPropertyList; }
    void destroyOverride();
    void completeOverride();
    void goToOverride(float time, bool skipDelay);

private:
    // Returns -1 when nothing matches. It compares with Equals, so another object describing the
    // same property can match.
    int32_t indexOfEqualProperty(AbstractTweenProperty* property);
};

// One slot of a collection's timeline: a tween (or nested collection) at a start time, or a pure delay.
struct TweenFlowItem : Transil::Object {
    TRANSIL_CLASS(TweenFlowItem);
    TRANSIL_DECLARE_FIELD(float, startTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, duration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(AbstractGlideTween*, tween, .Flags(Transil::kFieldPublic));

    void Ctor(float startTime, AbstractGlideTween* tween);
    void CtorDelay(float startTime, float duration);
    // An item starting at 2 and lasting 1.5 ends at 3.5.
    float get_endTime() const { return startTime + duration; }
};

using TweenFlowItems = Transil::List<TweenFlowItem*>*;

// Several tweens on one timeline; the collection's own timeline (iterations, loops, reversal) spans them all.
struct AbstractGlideTweenCollection : AbstractGlideTween {
    TRANSIL_CLASS(AbstractGlideTweenCollection);
    TRANSIL_DECLARE_FIELD(TweenFlowItems, _tweenFlows, .Flags(Transil::kFieldFamily));

    // The result holds GlideTween objects, not the abstract type, so a nested collection cannot
    // itself be an entry.
    GlideTweens tweensWithTarget(Transil::Object* target);
    int32_t itemCount() { return _tweenFlows->get_Count(); }
    TweenFlowItem* itemAt(int32_t index) { return _tweenFlows->get_Item(index); }

    bool updateOverride(float deltaTime);
    bool isValidOverride() { return true; }
    bool removeTweenPropertyOverride(AbstractTweenProperty* property);
    bool containsTweenPropertyOverride(AbstractTweenProperty* property);
    GlideTweenProperties allTweenPropertiesOverride();
    void pauseOverride();
    void playOverride();
    void reverseOverride();
    void goToOverride(float time, bool skipDelay);

protected:
    void initCollection(GlideTweenCollectionConfig* config);
    // The checks of adding (invalid, endless, other direction); true when the item may be placed. `kind` names
    // the collection in the error lines.
    bool admitItem(TweenFlowItem* item, const char* kind);
    void updateTotalDuration();
    // Mirrors the time on the way back of a ping-pong, as GlideTween's update does for its
    // properties: 1.3 of 2 becomes 0.7.
    float collectionTime() const { return _isLoopingBackOnPingPong ? duration - _elapsedTime : _elapsedTime; }
    // Reversal and the way back of a ping-pong each turn the time round, so together they cancel:
    // items see time running forwards when both hold or neither does.
    bool timeRunsForward() const { return isReversed == _isLoopingBackOnPingPong; }
    void changeTimeForFlowItem(TweenFlowItem* item, float time);
};

// Items one after another.
struct GlideTweenChain : AbstractGlideTweenCollection {
    TRANSIL_CLASS(GlideTweenChain);
    void Ctor();
    void Ctor(GlideTweenCollectionConfig* config);
    // Returning the chain type lets calls be strung together. No start time is passed in, unlike
    // GlideTweenFlow::insert.
    GlideTweenChain* append(AbstractGlideTween* tween);
    GlideTweenChain* appendDelay(float delay);
    GlideTweenChain* prepend(AbstractGlideTween* tween);
    GlideTweenChain* prependDelay(float delay);

private:
    void appendItem(TweenFlowItem* item);
    void prependItem(TweenFlowItem* item);
};

// Items at start times of their own; they may overlap.
struct GlideTweenFlow : AbstractGlideTweenCollection {
    TRANSIL_CLASS(GlideTweenFlow);
    void Ctor();
    void Ctor(GlideTweenCollectionConfig* config);
    // The caller gives the start time in seconds on the flow's timeline.
    GlideTweenFlow* insert(float startTime, AbstractGlideTween* tween);
};

// The options of one chain or flow.
struct GlideTweenCollectionConfig : Transil::Object {
    TRANSIL_CLASS(GlideTweenCollectionConfig);
    // Compared with GlideTweenConfig, there is no delay, ease, time scale, paused start or isFrom
    // here; those belong to single tweens.
    TRANSIL_DECLARE_FIELD(int32_t, id, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, iterations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideLoopType, loopType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideUpdateType, propertyUpdateType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onInitHandler, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onBeginHandler, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onIterationStartHandler, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onUpdateHandler, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onIterationEndHandler, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onCompleteHandler, .Flags(Transil::kFieldPublic));

    void Ctor();
    // The shared timeline step treats a negative count as endless when running forwards.
    GlideTweenCollectionConfig* setIterations(int32_t count);
    GlideTweenCollectionConfig* setIterationsAndLoop(int32_t count, GlideLoopType loop);
    GlideTweenCollectionConfig* setUpdateType(GlideUpdateType type);
    GlideTweenCollectionConfig* onInit(GlideTweenHandler* handler);
    GlideTweenCollectionConfig* onBegin(GlideTweenHandler* handler);
    GlideTweenCollectionConfig* onIterationStart(GlideTweenHandler* handler);
    GlideTweenCollectionConfig* onUpdate(GlideTweenHandler* handler);
    GlideTweenCollectionConfig* onIterationEnd(GlideTweenHandler* handler);
    GlideTweenCollectionConfig* onComplete(GlideTweenHandler* handler);
    GlideTweenCollectionConfig* setId(int32_t value);
};

// The property animations and options of one GlideTween; every builder returns the config itself.
struct GlideTweenConfig : Transil::Object {
    TRANSIL_CLASS(GlideTweenConfig);
    // The tween's constructor walks this list and takes the property objects themselves, cloning
    // those already initialised.
    TRANSIL_DECLARE_FIELD(GlideTweenProperties, _tweenProperties, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, id, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, delay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, iterations, .Flags(Transil::kFieldPublic));
    // A whole number here, converted to float for the tween, so fractional scales have to be set
    // on the tween's own timeScale.
    TRANSIL_DECLARE_FIELD(int32_t, timeScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideLoopType, loopType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideEaseType, easeType, .Flags(Transil::kFieldPublic));
    // The tween's constructor turns this into the Paused state, and play() then sets Running.
    TRANSIL_DECLARE_FIELD(bool, isPaused, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideUpdateType, propertyUpdateType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isFrom, .Flags(Transil::kFieldPublic));
    // Handlers are copied when a tween is constructed; changing them here later does not reach
    // tweens already built.
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onInitHandler, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onBeginHandler, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onIterationStartHandler, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onUpdateHandler, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onIterationEndHandler, .Flags(Transil::kFieldPublic));
    // Overruled by a non-null onComplete argument of the tween's constructor.
    TRANSIL_DECLARE_FIELD(GlideTweenHandler*, onCompleteHandler, .Flags(Transil::kFieldPublic));

    void Ctor();
    GlideTweenProperties get_tweenProperties() { return _tweenProperties; }

    // ---- Property builders ----
    GlideTweenConfig* position(VexilEngine::Vector3 endValue, bool isRelative);
    GlideTweenConfig* localPosition(VexilEngine::Vector3 endValue, bool isRelative);
    GlideTweenConfig* positionPath(GlideSpline* path, bool isRelative, GlideLookAtType lookAtType,
                                   VexilEngine::Transform* lookTarget);
    GlideTweenConfig* scaleUniform(float endValue, bool isRelative);
    GlideTweenConfig* scale(VexilEngine::Vector3 endValue, bool isRelative);
    GlideTweenConfig* scalePath(GlideSpline* path, bool isRelative);
    GlideTweenConfig* eulerAngles(VexilEngine::Vector3 endValue, bool isRelative);
    GlideTweenConfig* localEulerAngles(VexilEngine::Vector3 endValue, bool isRelative);
    GlideTweenConfig* rotation(VexilEngine::Vector3 endValue, bool isRelative);
    GlideTweenConfig* localRotation(VexilEngine::Vector3 endValue, bool isRelative);
    GlideTweenConfig* rotationQuaternion(VexilEngine::Quaternion endValue, bool isRelative);
    GlideTweenConfig* localRotationQuaternion(VexilEngine::Quaternion endValue, bool isRelative);
    GlideTweenConfig* materialColor(VexilEngine::Color endValue, Transil::String* colorName, bool isRelative);
    GlideTweenConfig* shake(VexilEngine::Vector3 shakeMagnitude, GlideShakeType shakeType, int32_t frameMod,
                            bool useLocalProperties);
    GlideTweenConfig* vector2Prop(Transil::String* propertyName, VexilEngine::Vector2 endValue, bool isRelative);
    GlideTweenConfig* vector3Prop(Transil::String* propertyName, VexilEngine::Vector3 endValue, bool isRelative);
    GlideTweenConfig* vector4Prop(Transil::String* propertyName, VexilEngine::Vector4 endValue, bool isRelative);
    GlideTweenConfig* vector3PathProp(Transil::String* propertyName, GlideSpline* path, bool isRelative);
    GlideTweenConfig* vector3XProp(Transil::String* propertyName, float endValue, bool isRelative);
    GlideTweenConfig* vector3YProp(Transil::String* propertyName, float endValue, bool isRelative);
    GlideTweenConfig* vector3ZProp(Transil::String* propertyName, float endValue, bool isRelative);
    GlideTweenConfig* colorProp(Transil::String* propertyName, VexilEngine::Color endValue, bool isRelative);
    GlideTweenConfig* intProp(Transil::String* propertyName, int32_t endValue, bool isRelative);
    GlideTweenConfig* floatProp(Transil::String* propertyName, float endValue, bool isRelative);
    // The tween's constructor checks what is collected here again: a property that rejects the
    // target or equals an earlier one is logged and dropped.
    GlideTweenConfig* addTweenProperty(AbstractTweenProperty* tweenProp);

    // ---- Options ----
    GlideTweenConfig* clearProperties();
    GlideTweenConfig* clearEvents();
    GlideTweenConfig* setDelay(float seconds);
    GlideTweenConfig* setIterations(int32_t count);
    GlideTweenConfig* setIterationsAndLoop(int32_t count, GlideLoopType loop);
    GlideTweenConfig* setTimeScale(int32_t scale);
    GlideTweenConfig* setEaseType(GlideEaseType ease);
    GlideTweenConfig* startPaused();
    GlideTweenConfig* setUpdateType(GlideUpdateType type);
    GlideTweenConfig* setIsFrom();
    GlideTweenConfig* setIsTo();
    GlideTweenConfig* onInit(GlideTweenHandler* handler);
    GlideTweenConfig* onBegin(GlideTweenHandler* handler);
    GlideTweenConfig* onIterationStart(GlideTweenHandler* handler);
    GlideTweenConfig* onUpdate(GlideTweenHandler* handler);
    GlideTweenConfig* onIterationEnd(GlideTweenHandler* handler);
    GlideTweenConfig* onComplete(GlideTweenHandler* handler);
    GlideTweenConfig* setId(int32_t value);
};

// The one manager: the list of live tweens and collections, driven from the frame callbacks and, for
// real-time tweens, a coroutine; it lives on the scene object "GlideKit", made on first use and kept across
// loads, and sleeps (disabled) while the list is empty.
struct Glide : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Glide);
    TRANSIL_DECLARE_FIELD(bool, _timeScaleIndependentUpdateIsRunning, .Flags(Transil::kFieldPrivate));

    // These settings are static and so shared by the whole program; changing one affects more than
    // a single tween.
    static GlideEaseType defaultEaseType;
    static GlideLoopType defaultLoopType;
    static GlideUpdateType defaultUpdateType;
    static GlideDuplicatePropertyRuleType duplicatePropertyRule;
    static GlideLogLevel logLevel;
    // Read by a tween on its updates. When off, a vanished target is not looked for, which saves
    // the test but leaves the properties to run against it.
    static bool validateTargetObjectsEachTick;
    static bool _applicationIsQuitting;
    // Go through tweens() to reach this, since the list is not made until first use.
    static GlideTweenEntries _tweens;
    static Glide* _instance;

    static Glide* get_instance();
    static GlideTween* to(Transil::Object* target, float duration, GlideTweenConfig* config);
    static GlideTween* from(Transil::Object* target, float duration, GlideTweenConfig* config);
    static void addTween(AbstractGlideTween* tween);
    static bool removeTween(AbstractGlideTween* tween);
    static GlideTweenEntries tweensWithId(int32_t id);
    static GlideTweens tweensWithTarget(Transil::Object* target, bool traverseCollections);
    static void killAllTweensWithTarget(Transil::Object* target);
    static void log(Transil::Object* format, Transil::Array<Transil::Object*>* paramList);
    static void warn(Transil::Object* format, Transil::Array<Transil::Object*>* paramList);
    static void error(Transil::Object* format, Transil::Array<Transil::Object*>* paramList);
    // C++ forms of the three with a plain text.
    static void log(const char* text);
    // GlideTween's update uses this form when its target has vanished; refused properties go
    // through the matching log form.
    static void warn(const char* text);
    static void error(const char* text);
    // The live list, made on first use.
    static GlideTweenEntries tweens();
    // The state a program starts in (no manager, an empty list, the settings' defaults).
    static void resetState();

    void Update();
    void LateUpdate();
    void FixedUpdate();
    void OnApplicationQuit();

private:
    void handleUpdateOfType(GlideUpdateType updateType, float deltaTime);
    Transil::Enumerator timeScaleIndependentUpdate();
    static bool handleDuplicatePropertiesInTween(GlideTween* tween);
    static int32_t indexOfTween(AbstractGlideTween* tween);
};

}  // namespace Packages

// Placed outside the namespace with fully qualified names. Each has its TRANSIL_DEFINE_ENUM table
// in GlideTween.cpp, so a new enum needs both.
TRANSIL_DECLARE_ENUM(Packages::GlideTweenState);
TRANSIL_DECLARE_ENUM(Packages::GlideLoopType);
TRANSIL_DECLARE_ENUM(Packages::GlideUpdateType);
TRANSIL_DECLARE_ENUM(Packages::GlideDuplicatePropertyRuleType);
TRANSIL_DECLARE_ENUM(Packages::GlideLogLevel);
TRANSIL_DECLARE_ENUM(Packages::GlideLookAtType);
