// The timeline every tween and collection shares, and GlideTween: construction from a config, properties,
// delay, events and seeking.
#include "Packages/Tween/ChainedTweens/GlideTween.h"

#include "Packages/Tween/ChainedTweens/GlideProperties.h"

#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <cmath>
#include <limits>

using Transil::String;

// The names and numbers repeat the enum class in GlideTween.h by hand, as do the five tables
// below, so a change to one has to be made in the other.
TRANSIL_DEFINE_ENUM(Packages::GlideTweenState, "Packages", "GlideTweenState", "Packages")
{
    b.Value("Running", 0);
    b.Value("Paused", 1);
    b.Value("Complete", 2);
    b.Value("Destroyed", 3);
}
TRANSIL_DEFINE_ENUM(Packages::GlideLoopType, "Packages", "GlideLoopType", "Packages")
{
    b.Value("RestartFromBeginning", 0);
    b.Value("PingPong", 1);
}
TRANSIL_DEFINE_ENUM(Packages::GlideUpdateType, "Packages", "GlideUpdateType", "Packages")
{
    b.Value("Update", 0);
    b.Value("LateUpdate", 1);
    b.Value("FixedUpdate", 2);
    b.Value("TimeScaleIndependentUpdate", 3);
}
TRANSIL_DEFINE_ENUM(Packages::GlideDuplicatePropertyRuleType, "Packages", "GlideDuplicatePropertyRuleType", "Packages")
{
    b.Value("None", 0);
    b.Value("RemoveRunningProperty", 1);
    b.Value("DontAddCurrentProperty", 2);
}
TRANSIL_DEFINE_ENUM(Packages::GlideLogLevel, "Packages", "GlideLogLevel", "Packages")
{
    b.Value("None", 0);
    b.Value("Info", 1);
    b.Value("Warn", 2);
    b.Value("Error", 3);
}
TRANSIL_DEFINE_ENUM(Packages::GlideLookAtType, "Packages", "GlideLookAtType", "Packages")
{
    b.Value("None", 0);
    b.Value("NextPathNode", 1);
    b.Value("TargetTransform", 2);
}

namespace Packages {

TRANSIL_DEFINE_CLASS(GlideTweenHandler, "Packages", "GlideTweenHandler", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

// The registered string joins a base form to its override: updateImpl here and GlideTween's
// updateOverride both register as "update", and CallVirtual finds the override through these
// records. A new virtual operation needs an entry here marked Virtual and one under the same
// string in the overriding class.
TRANSIL_DEFINE_RECORD(AbstractGlideTween, "Packages", "AbstractGlideTween", "Packages",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_METHOD(get_totalElapsedTime);
    TRANSIL_METHOD(get_isLoopingBackOnPingPong);
    TRANSIL_METHOD(get_completedIterations);
    TRANSIL_METHOD(setOnInitHandler);
    TRANSIL_METHOD(setOnBeginHandler);
    TRANSIL_METHOD(setonIterationStartHandler);
    TRANSIL_METHOD(setOnUpdateHandler);
    TRANSIL_METHOD(setonIterationEndHandler);
    TRANSIL_METHOD(setOnCompleteHandler);
    TRANSIL_METHOD_AS(onInitImpl, "onInit").Virtual();
    TRANSIL_METHOD(onBegin).Virtual();
    TRANSIL_METHOD(onIterationStart).Virtual();
    TRANSIL_METHOD(onUpdate).Virtual();
    TRANSIL_METHOD(onIterationEnd).Virtual();
    TRANSIL_METHOD(onComplete).Virtual();
    TRANSIL_METHOD_AS(updateImpl, "update").Virtual();
    TRANSIL_METHOD_AS(isValidImpl, "isValid").Virtual();
    TRANSIL_METHOD_AS(removeTweenPropertyImpl, "removeTweenProperty").Virtual();
    TRANSIL_METHOD_AS(containsTweenPropertyImpl, "containsTweenProperty").Virtual();
    TRANSIL_METHOD_AS(allTweenPropertiesImpl, "allTweenProperties").Virtual();
    TRANSIL_METHOD_AS(destroyImpl, "destroy").Virtual();
    TRANSIL_METHOD_AS(pauseImpl, "pause").Virtual();
    TRANSIL_METHOD_AS(playImpl, "play").Virtual();
    TRANSIL_METHOD(reset).Virtual();
    TRANSIL_METHOD(rewind).Virtual();
    TRANSIL_METHOD_AS(reverseImpl, "reverse").Virtual();
    TRANSIL_METHOD_AS(completeImpl, "complete").Virtual();
    TRANSIL_METHOD_AS(goToImpl, "goTo").Virtual();
    TRANSIL_METHOD(playForward);
    TRANSIL_METHOD(playBackwards);
    TRANSIL_METHOD(restart);
    TRANSIL_METHOD(goToAndPlay);
    TRANSIL_METHOD(waitForCompletion);
}

TRANSIL_DEFINE_CLASS(GlideTween, "Packages", "GlideTween", "Packages", AbstractGlideTween)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_easeType);
    TRANSIL_METHOD(set_easeType);
    TRANSIL_METHOD(addTweenProperty);
    TRANSIL_METHOD(clearTweenProperties);
    TRANSIL_METHOD_AS(onInitOverride, "onInit");
    TRANSIL_METHOD_AS(updateOverride, "update");
    TRANSIL_METHOD_AS(isValidOverride, "isValid");
    TRANSIL_METHOD_AS(removeTweenPropertyOverride, "removeTweenProperty");
    TRANSIL_METHOD_AS(containsTweenPropertyOverride, "containsTweenProperty");
    TRANSIL_METHOD_AS(allTweenPropertiesOverride, "allTweenProperties");
    TRANSIL_METHOD_AS(destroyOverride, "destroy");
    TRANSIL_METHOD_AS(completeOverride, "complete");
    TRANSIL_METHOD_AS(goToOverride, "goTo");
}

// ---- The timeline ----

void AbstractGlideTween::initTimeline()
{
    allowEvents = true;
    _didInit = false;
    _didBegin = false;
    _fireIterationStart = true;
}

void AbstractGlideTween::fireHandler(GlideTweenHandler* handler)
{
    if (handler != nullptr)
        handler->Invoke(this);
}

void AbstractGlideTween::onInitImpl()
{
    if (!allowEvents)
        return;
    fireHandler(_onInit);
    _didInit = true;
}

void AbstractGlideTween::onBegin()
{
    if (!allowEvents)
        return;
    // An exact comparison works because goTo and the clamps in timelineStep store the very value
    // startOfDirection returns. Away from the start nothing fires and _didBegin stays as it is.
    if (_totalElapsedTime != startOfDirection())
        return;
    fireHandler(_onBegin);
    _didBegin = true;
}

void AbstractGlideTween::onIterationStart()
{
    if (allowEvents)
        fireHandler(_onIterationStart);
}
void AbstractGlideTween::onUpdate()
{
    if (allowEvents)
        fireHandler(_onUpdate);
}
void AbstractGlideTween::onIterationEnd()
{
    if (allowEvents)
        fireHandler(_onIterationEnd);
}
void AbstractGlideTween::onComplete()
{
    if (allowEvents)
        fireHandler(_onComplete);
}

int32_t AbstractGlideTween::iterationIndexOf(float time) const
{
    // Written as a negation so that a NaN duration is caught along with zero and negative ones.
    if (!(duration > 0.0f))
        return 0;
    float index = time / duration;
    // Reversed, the index rounds up, so it drops by one when a boundary is reached from above: at
    // 5 s with 2 s iterations it is 2 forwards and 3 reversed.
    index = isReversed ? std::ceil(index) : std::floor(index);
    // An endless timeline counts on past the range of int; the count only matters for odd and even then.
    if (!(index < 2147483520.0f))
        return 2147483520 - (2147483520 % 2);
    // The cast is in range: 2147483520 is the largest float below 2^31, and larger values,
    // infinity and NaN were replaced by that even number above.
    return static_cast<int32_t>(index);
}

bool AbstractGlideTween::updateImpl(float deltaTime) { return timelineStep(deltaTime); }

// Moves the total time and derives the count, the time within the iteration and the event flags
// from it, calling no handler itself. Passing a boundary takes two steps. With 2 s iterations, a
// step from 1.8 to 2.3 is shown as exactly 2 with the iteration ended, the next one to 2.8 as 0,
// and the one to 3.3 as 1.3. Properties thus get the exact end and start values even when frames
// do not land on them.
bool AbstractGlideTween::timelineStep(float deltaTime)
{
    if (!(duration > 0.0f)) {
        // A timeline of no length (a zero-length tween, an empty collection) has nothing to divide: it stands on
        // its end at once and completes there.
        _totalElapsedTime = isReversed ? 0.0f : (totalDuration == totalDuration ? totalDuration : 0.0f);
        if (!(_totalElapsedTime < std::numeric_limits<float>::infinity()))
            _totalElapsedTime = 0.0f;
        _didIterateLastFrame = _didIterateThisFrame;
        _deltaIterations = 0;
        _completedIterations = isReversed ? 0 : (iterations > 0 ? iterations : 0);
        _elapsedTime = isReversed ? 0.0f : duration;
        _isLoopingBackOnPingPong = false;
        _fireIterationEnd = true;
        _fireIterationStart = false;
        _didIterateThisFrame = false;
        state = GlideTweenState::Complete;
        return true;
    }
    _totalElapsedTime += isReversed ? -deltaTime : deltaTime;
    // Overshoot is dropped at both ends: at 5.9 of 6 a step of 0.5 gives 6, which lets later tests
    // against the ends be exact.
    if (_totalElapsedTime < 0.0f)
        _totalElapsedTime = 0.0f;
    if (_totalElapsedTime > totalDuration)
        _totalElapsedTime = totalDuration;
    // Standing on the start is handled like the step after an iteration end. Otherwise time 0
    // would reach the fmod test below, give a remainder of 0 and be reported as an ended
    // iteration.
    _didIterateLastFrame = _didIterateThisFrame || _totalElapsedTime == startOfDirection();
    int32_t index = iterationIndexOf(_totalElapsedTime);
    _deltaIterations = index - _completedIterations;
    _completedIterations = index;
    bool ended = false;
    if (_didIterateLastFrame) {
        _didIterateThisFrame = false;
        _elapsedTime = isReversed ? duration : 0.0f;
    } else if (_deltaIterations != 0) {
        ended = true;
        _didIterateThisFrame = true;
        _elapsedTime = isReversed ? 0.0f : duration;
    } else {
        // With the count unchanged, a remainder of 0 can come from a seek onto a boundary: goTo(4)
        // with 2 s iterations has already stored count 2. It is shown as the end of the earlier
        // iteration, 2 rather than 0.
        float r = std::fmod(_totalElapsedTime, duration);
        if (r == 0.0f) {
            ended = true;
            _didIterateThisFrame = true;
            _elapsedTime = isReversed ? 0.0f : duration;
        } else {
            _didIterateThisFrame = false;
            _elapsedTime = r;
        }
    }
    _isLoopingBackOnPingPong = false;
    if (loopType == GlideLoopType::PingPong) {
        // At an iteration's end the count has already moved on, so parity is read the other way
        // round. Forwards with count 1, the end value still belongs to the first leg (false),
        // while a step later the same count means the way back (true). Reversed, where the index
        // rounds up, the two readings swap.
        bool odd = (_completedIterations % 2) != 0;
        if (!isReversed)
            _isLoopingBackOnPingPong = _elapsedTime == duration ? !odd : odd;
        else
            _isLoopingBackOnPingPong = _elapsedTime == 0.0f ? odd : !odd;
    }
    _fireIterationEnd = ended;
    // Read by the next update before its step, so an iteration's start is announced one update
    // after the previous one's end.
    _fireIterationStart = ended || _elapsedTime == (isReversed ? 0.0f : duration);
    // Reversed, the run finishes at time 0 even when iterations is negative; forwards, a negative
    // count does not finish.
    bool finished = isReversed ? _totalElapsedTime <= 0.0f : (iterations >= 0 && _completedIterations >= iterations);
    if (finished) {
        state = GlideTweenState::Complete;
        _fireIterationStart = false;
        _didIterateThisFrame = false;
        return true;
    }
    return false;
}

void AbstractGlideTween::reset(bool skipDelay)
{
    goTo(startOfDirection(), skipDelay);
    // GlideTween's goTo returns early when the timeline already stands at that time, so the flag
    // is raised here as well.
    _fireIterationStart = true;
}

void AbstractGlideTween::rewind(bool skipDelay)
{
    reset(skipDelay);
    pause();
}

void AbstractGlideTween::restart(bool skipDelay)
{
    reset(skipDelay);
    play();
}

void AbstractGlideTween::goToAndPlay(float time, bool skipDelay)
{
    goTo(time, skipDelay);
    play();
}

void AbstractGlideTween::reverseImpl()
{
    isReversed = !isReversed;
    // The position stays but the rounding follows the direction: at 5 s with 2 s iterations the
    // count goes from 2 to 3. Left at 2, the next step would see a difference and report an
    // iteration end that did not happen.
    _completedIterations = iterationIndexOf(_totalElapsedTime);
    if (_totalElapsedTime == startOfDirection()) {
        _didBegin = false;
        _fireIterationStart = true;
    }
}

void AbstractGlideTween::playForward()
{
    if (isReversed)
        reverse();
    play();
}

void AbstractGlideTween::playBackwards()
{
    if (!isReversed)
        reverse();
    play();
}

void AbstractGlideTween::completeImpl()
{
    if (iterations < 0)
        return;
    goTo(isReversed ? 0.0f : totalDuration, true);
}

Transil::Enumerator AbstractGlideTween::waitForCompletion()
{
    while (state != GlideTweenState::Complete && state != GlideTweenState::Destroyed)
        co_yield nullptr;
}

// ---- GlideTween ----

void GlideTween::Ctor(Transil::Object* targetObject, float iterationDuration, GlideTweenConfig* config,
                      GlideTweenHandler* onCompleteHandler)
{
    // The list, the target and the copied options must be in place before the property loop, since
    // addTweenProperty validates against target and passes this tween to the property's init.
    Transil::CheckNull(config);
    _tweenPropertyList = Transil::New<Transil::List<AbstractTweenProperty*>>();
    autoRemoveOnComplete = true;
    initTimeline();
    target = Transil::CheckNull(targetObject);
    // Kept as text so that the warning in updateOverride can still name the type once the target
    // is gone.
    targetTypeString = String::New(targetObject->m_Class->FullName().c_str());
    duration = iterationDuration;
    id = config->id;
    delay = config->delay;
    loopType = config->loopType;
    iterations = config->iterations;
    _easeType = config->easeType;
    updateType = config->propertyUpdateType;
    isFrom = config->isFrom;
    timeScale = static_cast<float>(config->timeScale);
    _onInit = config->onInitHandler;
    _onBegin = config->onBeginHandler;
    _onIterationStart = config->onIterationStartHandler;
    _onUpdate = config->onUpdateHandler;
    _onIterationEnd = config->onIterationEndHandler;
    _onComplete = config->onCompleteHandler;
    if (config->isPaused)
        state = GlideTweenState::Paused;
    if (onCompleteHandler != nullptr)
        _onComplete = onCompleteHandler;
    GlideTweenProperties configured = config->get_tweenProperties();
    for (int32_t i = 0; i < configured->get_Count(); ++i) {
        // A property that is already initialised is cloned, so that a config used for two tweens
        // does not leave both driving one property object.
        AbstractTweenProperty* property = configured->get_Item(i);
        addTweenProperty(property->isInitialized() ? property->clone() : property);
    }
    // Three iterations of 2 s give 6, without the delay. This is computed after the property loop,
    // so a property's init cannot rely on it.
    totalDuration = iterations < 0 ? std::numeric_limits<float>::infinity() : float(iterations) * duration;
}

void GlideTween::set_easeType(GlideEaseType value)
{
    _easeType = value;
    for (int32_t i = 0; i < _tweenPropertyList->get_Count(); ++i)
        _tweenPropertyList->get_Item(i)->setEaseType(value);
}

int32_t GlideTween::indexOfEqualProperty(AbstractTweenProperty* property)
{
    for (int32_t i = 0; i < _tweenPropertyList->get_Count(); ++i)
        if (_tweenPropertyList->get_Item(i)->Equals(property))
            return i;
    return -1;
}

void GlideTween::addTweenProperty(AbstractTweenProperty* property)
{
    Transil::CheckNull(property);
    std::string type = property->m_Class->FullName();
    // Both refusals are logged rather than raised, and they come before init, so a refused
    // property is not tied to this tween.
    if (!property->validateTarget(target)) {
        Glide::log(("tween failed to validate target: " + type).c_str());
        return;
    }
    if (indexOfEqualProperty(property) >= 0) {
        Glide::log(("not adding tween property because one already exists: " + type).c_str());
        return;
    }
    _tweenPropertyList->Add(property);
    property->init(this);
}

bool GlideTween::removeTweenPropertyOverride(AbstractTweenProperty* property)
{
    int32_t index = indexOfEqualProperty(property);
    if (index < 0)
        return false;
    _tweenPropertyList->RemoveAt(index);
    return true;
}

bool GlideTween::containsTweenPropertyOverride(AbstractTweenProperty* property)
{
    return indexOfEqualProperty(property) >= 0;
}

void GlideTween::onInitOverride()
{
    // The init handler runs first and may still change the list; the properties left in it are
    // then prepared.
    AbstractGlideTween::onInitImpl();
    for (int32_t i = 0; i < _tweenPropertyList->get_Count(); ++i)
        _tweenPropertyList->get_Item(i)->prepareForUse();
}

bool GlideTween::updateOverride(float deltaTime)
{
    if (!_didInit)
        onInit();
    if (Glide::validateTargetObjectsEachTick) {
        bool gone = target == nullptr;
        // An engine object can be gone while its pointer is still non-null; the engine's own
        // equality with null detects that.
        if (!gone && target->m_Class->IsSubclassOf(Transil::ClassOf<VexilEngine::Object>()))
            gone = VexilEngine::Object::op_Equality(static_cast<VexilEngine::Object*>(target), nullptr);
        if (gone) {
            Glide::warn(("target validation failed. destroying the tween to avoid errors. Target type: " +
                         (targetTypeString != nullptr ? String::ToUtf8(targetTypeString) : std::string()))
                            .c_str());
            // The caller is told the tween is done, yet the state stays as it was and onComplete
            // does not fire. The flag is forced on even if the tween was set to be kept.
            autoRemoveOnComplete = true;
            return true;
        }
    }
    // This comes ahead of the delay, so onBegin marks the start of the wait, not of the movement.
    if (!_didBegin)
        onBegin();
    if (!_delayComplete && _elapsedDelay < delay) {
        // The delay takes the time scale back out of deltaTime: at scale 2, a deltaTime of 0.2
        // adds 0.1. At scale 0 the division is avoided and the delay stands still.
        if (timeScale != 0.0f)
            _elapsedDelay += deltaTime / timeScale;
        if (_elapsedDelay >= delay)
            _delayComplete = true;
        // The update that ends the delay makes no timeline step: 0.9 plus 0.2 against a delay of 1
        // ends the wait, and the extra 0.1 is not carried over.
        return false;
    }
    // Must precede timelineStep, which overwrites this flag.
    if (_fireIterationStart)
        onIterationStart();
    timelineStep(deltaTime);
    float propertyTime = _isLoopingBackOnPingPong ? duration - _elapsedTime : _elapsedTime;
    // A callback may change the list (clearTweenProperties, removeTweenProperty): read the count afresh.
    for (int32_t i = 0; i < _tweenPropertyList->get_Count(); ++i)
        _tweenPropertyList->get_Item(i)->tick(propertyTime);
    onUpdate();
    if (_fireIterationEnd)
        onIterationEnd();
    // Tests the state, not the result of timelineStep, because a handler above may have changed
    // it, for instance by calling destroy.
    if (state == GlideTweenState::Complete) {
        onComplete();
        return true;
    }
    return false;
}

void GlideTween::destroyOverride()
{
    // Clearing the list also stops a tick loop in updateOverride that is under way, as it rereads
    // the count. No completion event fires.
    AbstractGlideTween::destroyImpl();
    if (_tweenPropertyList != nullptr)
        _tweenPropertyList->Clear();
    target = nullptr;
}

void GlideTween::completeOverride()
{
    if (iterations < 0)
        return;
    _delayComplete = true;
    // Unless the timeline already stands there, the seek runs an update, so end values are applied
    // and completion handlers called before this returns.
    goTo(isReversed ? 0.0f : totalDuration, true);
}

void GlideTween::goToOverride(float time, bool skipDelay)
{
    if (skipDelay) {
        _elapsedDelay = delay;
    } else {
        // Without skipDelay, time counts from the start of the delay. With a delay of 1, 1.5 means
        // 0.5 into the timeline, while 0.4 leaves the delay at 0.4 and the timeline at 0.
        _elapsedDelay = time < delay ? time : delay;
        time -= _elapsedDelay;
    }
    _delayComplete = _elapsedDelay >= delay;
    if (time < 0.0f)
        time = 0.0f;
    if (time > totalDuration)
        time = totalDuration;
    // The delay fields above have changed by now, but no event fires and no property is ticked.
    if (time == _totalElapsedTime)
        return;
    if (time == startOfDirection()) {
        _didBegin = false;
        _fireIterationStart = true;
    } else {
        // A jump into the middle counts as already begun, so neither onBegin nor onIterationStart
        // fires for it.
        _didBegin = true;
        _fireIterationStart = false;
    }
    // Left over from an earlier step, this flag would make the update below show an iteration's
    // start instead of the requested time.
    _didIterateThisFrame = false;
    _totalElapsedTime = time;
    // Stored beforehand so that the step below finds no difference and does not take the jump for
    // an iteration end.
    _completedIterations = iterationIndexOf(time);
    // A zero-length update applies the position at once, on a paused tween too, provided the delay
    // is complete.
    updateOverride(0.0f);
}

}  // namespace Packages
