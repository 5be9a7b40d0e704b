// Chains and flows: several tweens on one timeline, and the two configs (tween and collection).
#include "Packages/Tween/ChainedTweens/GlideShortcuts.h"
#include "Packages/Tween/ChainedTweens/GlideSpline.h"
#include "Packages/Tween/ChainedTweens/GlideTween.h"

#include "Platform/Transil/Exception.h"

#include <cmath>
#include <limits>
#include <string>

namespace Packages {

// Runs several tweens as one: a collection holds items on its own timeline and turns its
// collection time into a step for each running item. It is itself a tween, so collections can be
// nested. A chain lays items end to end, a flow puts them at given start times, and the update and
// seek code expects the list in start order. An admitted item leaves the manager's list and is
// driven by the collection from then on. The configs gather settings through calls that return the
// config, and a collection copies what it needs from its config on construction.
TRANSIL_DEFINE_CLASS(TweenFlowItem, "Packages", "TweenFlowItem", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(TweenFlowItem::*)(float, AbstractGlideTween*));
    TRANSIL_METHOD(get_endTime);
}

// Abstract base of the chain and the flow. The overrides are registered under the plain names of
// the tween methods, such as update or goTo, so the registered name differs from the C++ one.
TRANSIL_DEFINE_RECORD(AbstractGlideTweenCollection, "Packages", "AbstractGlideTweenCollection", "Packages",
                      &Transil::ParentClassOf<AbstractGlideTween>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_METHOD(tweensWithTarget);
    TRANSIL_METHOD_AS(updateOverride, "update");
    TRANSIL_METHOD_AS(isValidOverride, "isValid");
    TRANSIL_METHOD_AS(removeTweenPropertyOverride, "removeTweenProperty");
    TRANSIL_METHOD_AS(containsTweenPropertyOverride, "containsTweenProperty");
    TRANSIL_METHOD_AS(allTweenPropertiesOverride, "allTweenProperties");
    TRANSIL_METHOD_AS(pauseOverride, "pause");
    TRANSIL_METHOD_AS(playOverride, "play");
    TRANSIL_METHOD_AS(reverseOverride, "reverse");
    TRANSIL_METHOD_AS(goToOverride, "goTo");
}

TRANSIL_DEFINE_CLASS(GlideTweenChain, "Packages", "GlideTweenChain", "Packages", AbstractGlideTweenCollection)
{
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GlideTweenChain::*)());
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GlideTweenChain::*)(GlideTweenCollectionConfig*));
    TRANSIL_METHOD(append);
    TRANSIL_METHOD(appendDelay);
    TRANSIL_METHOD(prepend);
    TRANSIL_METHOD(prependDelay);
}

TRANSIL_DEFINE_CLASS(GlideTweenFlow, "Packages", "GlideTweenFlow", "Packages", AbstractGlideTweenCollection)
{
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GlideTweenFlow::*)());
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GlideTweenFlow::*)(GlideTweenCollectionConfig*));
    TRANSIL_METHOD(insert);
}

// Takes the length from totalDuration, so the item's own iterations count: a 1.0 tween with 3
// iterations fills 3.0. The value is read once here; a nested collection that grows later keeps
// the old length in this item.
void TweenFlowItem::Ctor(float start, AbstractGlideTween* itemTween)
{
    startTime = start;
    tween = itemTween;
    duration = Transil::CheckNull(itemTween)->totalDuration;
}

// Makes a gap: tween is not assigned, and the loops over the items treat a null tween as a delay
// that takes up time but has nothing to update.
void TweenFlowItem::CtorDelay(float start, float length)
{
    startTime = start;
    duration = length;
}

// ---- The collection ----

void AbstractGlideTweenCollection::initCollection(GlideTweenCollectionConfig* config)
{
    // A null config means the defaults: one iteration and the loop and update types that Glide
    // holds at this moment.
    if (config == nullptr)
        config = Transil::New<GlideTweenCollectionConfig>();
    _tweenFlows = Transil::New<Transil::List<TweenFlowItem*>>();
    initTimeline();
    id = config->id;
    loopType = config->loopType;
    iterations = config->iterations;
    updateType = config->propertyUpdateType;
    _onInit = config->onInitHandler;
    _onBegin = config->onBeginHandler;
    _onIterationStart = config->onIterationStartHandler;
    _onUpdate = config->onUpdateHandler;
    _onIterationEnd = config->onIterationEndHandler;
    _onComplete = config->onCompleteHandler;
    timeScale = 1.0f;
    // A new collection waits for play(), which leaves time to add items first.
    state = GlideTweenState::Paused;
    // Needs iterations from the config. With no items yet the duration is 0, so the total is 0 for
    // a finite count and infinite for a negative one.
    updateTotalDuration();
    // Registration comes last, so the manager receives a collection whose list, handlers and state
    // are already set.
    Glide::addTween(this);
}

// Has to run after each change of duration or iterations, since goToOverride clamps against the
// total. A duration of 3.0 with 2 iterations gives 6.0; a negative count means endless and gives
// infinity, which also makes this collection unfit as an item of another one.
void AbstractGlideTweenCollection::updateTotalDuration()
{
    totalDuration = iterations < 0 ? std::numeric_limits<float>::infinity() : duration * float(iterations);
}

// Gatekeeper for chain and flow. The checks come before the side effects, so a refused tween stays
// in the manager's list with its state untouched, and the caller must leave its list and duration
// alone on false. The kind is just the word used in the messages.
bool AbstractGlideTweenCollection::admitItem(TweenFlowItem* item, const char* kind)
{
    // An invalid tween is refused without a message. A delay has no tween and skips this check.
    if (item->tween != nullptr && !item->tween->isValid())
        return false;
    // An endless item would have no end time, so nothing could follow it and the collection's
    // duration would become infinite. The length is tested rather than the iterations, so an
    // infinite delay is refused as well.
    if (std::isinf(item->duration)) {
        Glide::error(
            (std::string("adding a Tween with infinite iterations to a ") + kind + " is not permitted").c_str());
        return false;
    }
    // Items must run the same way as the collection when they join, because their steps are worked
    // out for one shared direction.
    if (item->tween != nullptr && item->tween->isReversed != isReversed) {
        Glide::error((std::string("adding a Tween that doesn't match the isReversed property of the ") + kind +
                      " is not permitted.")
                         .c_str());
        return false;
    }
    if (item->tween != nullptr) {
        // Taking the tween off the manager's list leaves the collection as the one that advances
        // it; otherwise it would be stepped twice a frame. It is set playing because
        // updateOverride passes over items that are not Running, while their start time still
        // holds them back.
        Glide::removeTween(item->tween);
        item->tween->play();
    }
    return true;
}

// Searches depth first and returns a new list in item order, empty when nothing matches. Targets
// are compared by pointer, and nested collections add their own matches at their place in the
// order.
GlideTweens AbstractGlideTweenCollection::tweensWithTarget(Transil::Object* target)
{
    GlideTweens found = Transil::New<Transil::List<GlideTween*>>();
    for (int32_t i = 0; i < _tweenFlows->get_Count(); ++i) {
        AbstractGlideTween* tween = _tweenFlows->get_Item(i)->tween;
        if (tween == nullptr)
            continue;
        if (tween->m_Class->IsSubclassOf(Transil::ClassOf<GlideTween>())) {
            if (static_cast<GlideTween*>(tween)->target == target)
                found->Add(static_cast<GlideTween*>(tween));
        } else if (tween->m_Class->IsSubclassOf(Transil::ClassOf<AbstractGlideTweenCollection>())) {
            GlideTweens inner = static_cast<AbstractGlideTweenCollection*>(tween)->tweensWithTarget(target);
            for (int32_t j = 0; j < inner->get_Count(); ++j)
                found->Add(inner->get_Item(j));
        }
    }
    return found;
}

bool AbstractGlideTweenCollection::containsTweenPropertyOverride(AbstractTweenProperty* property)
{
    for (int32_t i = 0; i < _tweenFlows->get_Count(); ++i) {
        AbstractGlideTween* tween = _tweenFlows->get_Item(i)->tween;
        if (tween != nullptr && tween->containsTweenProperty(property))
            return true;
    }
    return false;
}

// Stops at the first item that gives the property up, so the same property held by a later item
// stays there. The item keeps its place and length even if it has no properties left.
bool AbstractGlideTweenCollection::removeTweenPropertyOverride(AbstractTweenProperty* property)
{
    for (int32_t i = 0; i < _tweenFlows->get_Count(); ++i) {
        AbstractGlideTween* tween = _tweenFlows->get_Item(i)->tween;
        if (tween != nullptr && tween->removeTweenProperty(property))
            return true;
    }
    return false;
}

// Gathers the properties into a new list, so adding to or clearing the result does not touch the
// items.
GlideTweenProperties AbstractGlideTweenCollection::allTweenPropertiesOverride()
{
    GlideTweenProperties all = Transil::New<Transil::List<AbstractTweenProperty*>>();
    for (int32_t i = 0; i < _tweenFlows->get_Count(); ++i) {
        AbstractGlideTween* tween = _tweenFlows->get_Item(i)->tween;
        if (tween == nullptr)
            continue;
        GlideTweenProperties some = tween->allTweenProperties();
        // An item may return null instead of a list, which counts as having no properties.
        for (int32_t j = 0; some != nullptr && j < some->get_Count(); ++j)
            all->Add(some->get_Item(j));
    }
    return all;
}

void AbstractGlideTweenCollection::pauseOverride()
{
    AbstractGlideTween::pauseImpl();
    for (int32_t i = 0; i < _tweenFlows->get_Count(); ++i)
        if (AbstractGlideTween* tween = _tweenFlows->get_Item(i)->tween)
            tween->pause();
}

// Sets every item playing, even those whose turn has not come; updateOverride compares start and
// end times to decide which of them move.
void AbstractGlideTweenCollection::playOverride()
{
    AbstractGlideTween::playImpl();
    for (int32_t i = 0; i < _tweenFlows->get_Count(); ++i)
        if (AbstractGlideTween* tween = _tweenFlows->get_Item(i)->tween)
            tween->play();
}

// One frame of the collection: pending start events, then the timeline, then the items, then the
// update and end events. Returns true on the frame that leaves the collection Complete.
bool AbstractGlideTweenCollection::updateOverride(float deltaTime)
{
    if (!_didInit)
        onInit();
    if (!_didBegin)
        onBegin();
    if (_fireIterationStart)
        onIterationStart();
    // Time and direction must be read after the step, as the step can cross into another iteration
    // or turn the collection round.
    timelineStep(deltaTime);
    float t = collectionTime();
    bool forward = timeRunsForward();
    int32_t count = _tweenFlows->get_Count();
    // On the frame after a restart loop's iteration ended, items are put back to their start and
    // not advanced. The next frame makes up for it, because steps are measured from each item's
    // own elapsed time: an item starting at 0 with elapsed 0 gets a step of 0.5 when t is 0.5.
    if (_didIterateLastFrame && loopType == GlideLoopType::RestartFromBeginning) {
        // The earliest item writes its start values last.
        for (int32_t k = 0; k < count; ++k) {
            // Forward goes from the last item to the first, backward the other way round, so that
            // among items sharing a property the one that plays first has the final word.
            AbstractGlideTween* tween = _tweenFlows->get_Item(forward ? count - 1 - k : k)->tween;
            if (tween == nullptr)
                continue;
            // Events are muted during the restart and the previous setting is put back, so an item
            // that was already silent stays silent.
            bool events = tween->allowEvents;
            tween->allowEvents = false;
            tween->restart(true);
            tween->allowEvents = events;
        }
    } else if (forward) {
        for (int32_t i = 0; i < count; ++i) {
            TweenFlowItem* item = _tweenFlows->get_Item(i);
            AbstractGlideTween* tween = item->tween;
            if (tween == nullptr)
                continue;
            // A new leg has begun: items left over from the backward leg are turned forward, and
            // finished ones are set playing again. A Complete collection is left out, or its items
            // would start running after the end.
            if (_didIterateLastFrame && state != GlideTweenState::Complete) {
                if (tween->isReversed)
                    tween->reverse();
                tween->play();
            }
            // The step is the gap between where the item should be and where it is, not deltaTime,
            // so one large frame can finish an item and start the next. In a chain of 1.0 and 2.0,
            // a first update to t = 1.5 hands the second item 1.5 - 1.0 - 0 = 0.5.
            if (tween->state == GlideTweenState::Running && item->startTime <= t)
                tween->update(t - item->startTime - tween->_totalElapsedTime);
        }
    } else {
        // Running backward, the last items are reached first, so the list is walked from its end.
        for (int32_t i = count - 1; i >= 0; --i) {
            TweenFlowItem* item = _tweenFlows->get_Item(i);
            AbstractGlideTween* tween = item->tween;
            if (tween == nullptr)
                continue;
            if (_didIterateLastFrame && state != GlideTweenState::Complete) {
                if (!tween->isReversed)
                    tween->reverse();
                tween->play();
            }
            // An item joins in once t has come down to its end. Its position is then ahead of t
            // and the gap is negative, while update wants a positive step: t 1.0, start 1.0 and
            // elapsed 1.0 give -1.0, passed on as 1.0.
            if (tween->state == GlideTweenState::Running && item->startTime + item->duration >= t)
                tween->update(std::fabs(t - item->startTime - tween->_totalElapsedTime));
        }
    }
    // Comes after the items have moved, so a handler sees this frame's values. The iteration's end
    // is reported next and completion last.
    onUpdate();
    if (_fireIterationEnd)
        onIterationEnd();
    if (state == GlideTweenState::Complete) {
        onComplete();
        return true;
    }
    return false;
}

// Turns the collection first, then brings its items into line with it. Each item is paused and
// only those still to be played in the new direction are set running again.
void AbstractGlideTweenCollection::reverseOverride()
{
    AbstractGlideTween::reverseImpl();
    float t = collectionTime();
    bool backward = isReversed || _isLoopingBackOnPingPong;
    for (int32_t i = 0; i < _tweenFlows->get_Count(); ++i) {
        TweenFlowItem* item = _tweenFlows->get_Item(i);
        AbstractGlideTween* tween = item->tween;
        if (tween == nullptr)
            continue;
        // Compared with the collection's direction rather than flipped blindly, so an item that
        // already agrees is not turned away from it.
        if (tween->isReversed != isReversed)
            tween->reverse();
        tween->pause();
        // With items at 0 to 1 and 1 to 3 and t = 0.5 going backward, the first plays on and the
        // second stays paused, because it starts at 1. Going forward, the test is whether the
        // item's end is still ahead.
        if (backward ? item->startTime <= t : item->startTime + item->duration >= t)
            tween->play();
    }
}

// Moves one item to match a collection time, for goToOverride. Direction is settled first, then
// the position, then whether it plays: an item whose span contains the time goes on playing, the
// others are placed and paused. Delays are skipped.
void AbstractGlideTweenCollection::changeTimeForFlowItem(TweenFlowItem* item, float time)
{
    AbstractGlideTween* tween = item->tween;
    if (tween == nullptr)
        return;
    bool wantReversed = isReversed ? true : _isLoopingBackOnPingPong;
    if (tween->isReversed != wantReversed)
        tween->reverse();
    float local = time - item->startTime;
    float upper = item->startTime + item->duration;
    // A time before the item's start keeps the item at its beginning: start 1.0 and time 0.4 give
    // -0.6, raised to 0.
    if (local < 0.0f)
        local = 0.0f;
    if (local > upper)
        local = upper;
    if (item->startTime <= time && time <= item->startTime + item->duration) {
        tween->goToAndPlay(local, true);
    } else {
        tween->goTo(local, true);
        tween->pause();
    }
}

// Jumps to a time counted over all iterations. The second argument is not used here.
void AbstractGlideTweenCollection::goToOverride(float time, bool)
{
    if (time < 0.0f)
        time = 0.0f;
    // An endless collection has an infinite total, so this clamp does not touch a finite time.
    if (time > totalDuration)
        time = totalDuration;
    // Already there: returns before any flag or item is touched, so paused items stay paused.
    if (time == _totalElapsedTime)
        return;
    // Landing on the first moment of the current direction counts as a fresh start, so the begin
    // and iteration start events will fire on the next update. Anywhere else the collection counts
    // as already begun and those events are held back.
    if (time == startOfDirection()) {
        _didBegin = false;
        _fireIterationStart = true;
    } else {
        _didBegin = true;
        _fireIterationStart = false;
    }
    _didIterateThisFrame = false;
    _totalElapsedTime = time;
    _completedIterations = iterationIndexOf(time);
    // A step of zero refreshes the timeline's derived state from the elapsed time and iteration
    // count set just above; collectionTime() is read after it for that reason.
    timelineStep(0.0f);
    float t = collectionTime();
    int32_t count = _tweenFlows->get_Count();
    if (isReversed || _isLoopingBackOnPingPong) {
        // Backward, the items ending before t are placed first, then the others from the last one
        // down. In a chain with ends 1 and 3 and t = 2, the first loop places the item ending at 1
        // and the second the item ending at 3.
        for (int32_t i = 0; i < count; ++i) {
            TweenFlowItem* item = _tweenFlows->get_Item(i);
            if (item->get_endTime() >= t)
                break;
            changeTimeForFlowItem(item, t);
        }
        for (int32_t i = count - 1; i >= 0; --i) {
            TweenFlowItem* item = _tweenFlows->get_Item(i);
            if (item->get_endTime() < t)
                break;
            changeTimeForFlowItem(item, t);
        }
    } else {
        // Items yet to start are placed first, from the last one down, then the started ones in
        // playing order, so the latest started item writes last, as in normal playback. With
        // starts 0, 1, 3 and t = 1.5, the order is 3, then 0, then 1. The breaks rely on the list
        // being sorted by start.
        for (int32_t i = count - 1; i >= 0; --i) {
            TweenFlowItem* item = _tweenFlows->get_Item(i);
            if (item->startTime <= t)
                break;
            changeTimeForFlowItem(item, t);
        }
        for (int32_t i = 0; i < count; ++i) {
            TweenFlowItem* item = _tweenFlows->get_Item(i);
            if (item->startTime > t)
                break;
            changeTimeForFlowItem(item, t);
        }
    }
}

// ---- Chain ----

void GlideTweenChain::Ctor() { initCollection(nullptr); }
void GlideTweenChain::Ctor(GlideTweenCollectionConfig* config) { initCollection(config); }

// Expects an item whose start is the chain's duration at this moment, as append and appendDelay
// build it. A refused item changes neither list nor duration.
void GlideTweenChain::appendItem(TweenFlowItem* item)
{
    if (!admitItem(item, "TweenChain"))
        return;
    _tweenFlows->Add(item);
    duration += item->duration;
    updateTotalDuration();
}

void GlideTweenChain::prependItem(TweenFlowItem* item)
{
    if (!admitItem(item, "TweenChain"))
        return;
    // Existing items move back by the new length before the insertion, so the new item itself
    // stays at 0. Putting 0.5 in front of starts 0 and 1 gives 0, 0.5 and 1.5.
    for (int32_t i = 0; i < _tweenFlows->get_Count(); ++i)
        _tweenFlows->get_Item(i)->startTime += item->duration;
    _tweenFlows->Insert(0, item);
    duration += item->duration;
    updateTotalDuration();
}

// Returns the chain even when the tween was refused, so calls can go on being strung together; a
// refusal shows up in the item count or the log.
GlideTweenChain* GlideTweenChain::append(AbstractGlideTween* tween)
{
    appendItem(Transil::New<TweenFlowItem>(duration, tween));
    return this;
}

GlideTweenChain* GlideTweenChain::appendDelay(float length)
{
    // A delay is allocated and set up in two steps, because it needs CtorDelay instead of the
    // constructor that reads a tween.
    auto* item = static_cast<TweenFlowItem*>(Transil::NewObject(Transil::ClassOf<TweenFlowItem>()));
    item->CtorDelay(duration, length);
    appendItem(item);
    return this;
}

GlideTweenChain* GlideTweenChain::prepend(AbstractGlideTween* tween)
{
    prependItem(Transil::New<TweenFlowItem>(0.0f, tween));
    return this;
}

GlideTweenChain* GlideTweenChain::prependDelay(float length)
{
    auto* item = static_cast<TweenFlowItem*>(Transil::NewObject(Transil::ClassOf<TweenFlowItem>()));
    item->CtorDelay(0.0f, length);
    prependItem(item);
    return this;
}

// ---- Flow ----

void GlideTweenFlow::Ctor() { initCollection(nullptr); }
void GlideTweenFlow::Ctor(GlideTweenCollectionConfig* config) { initCollection(config); }

// Items may overlap or leave gaps, and may be inserted in any order. As with the chain, a refused
// tween leaves the flow as it was and the flow is still returned.
GlideTweenFlow* GlideTweenFlow::insert(float startTime, AbstractGlideTween* tween)
{
    TweenFlowItem* item = Transil::New<TweenFlowItem>(startTime, tween);
    if (!admitItem(item, "TweenFlow"))
        return this;
    _tweenFlows->Add(item);
    // The update and seek loops walk the list by start time, so the order is restored after every
    // insertion.
    _tweenFlows->Sort([](TweenFlowItem* a, TweenFlowItem* b) {
        return a->startTime < b->startTime ? -1 : (a->startTime > b->startTime ? 1 : 0);
    });
    // The duration is the latest end, not the sum. After an item at 1 to 3, inserting one at 0 to
    // 2 leaves it at 3.
    float end = item->startTime + item->duration;
    if (end > duration)
        duration = end;
    updateTotalDuration();
    return this;
}

// ---- Configs ----

TRANSIL_DEFINE_CLASS(GlideTweenCollectionConfig, "Packages", "GlideTweenCollectionConfig", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    // Both overloads are registered as setIterations; only their C++ names differ.
    TRANSIL_METHOD_AS(setIterations, "setIterations");
    TRANSIL_METHOD_AS(setIterationsAndLoop, "setIterations");
    TRANSIL_METHOD(setUpdateType);
    TRANSIL_METHOD(onInit);
    TRANSIL_METHOD(onBegin);
    TRANSIL_METHOD(onIterationStart);
    TRANSIL_METHOD(onUpdate);
    TRANSIL_METHOD(onIterationEnd);
    TRANSIL_METHOD(onComplete);
    TRANSIL_METHOD(setId);
}

void GlideTweenCollectionConfig::Ctor()
{
    // One pass unless told otherwise. The Glide defaults are read when the config is made, so
    // changing them later affects new configs only.
    iterations = 1;
    loopType = Glide::defaultLoopType;
    propertyUpdateType = Glide::defaultUpdateType;
}

// Generates a setter that stores its argument and returns the config. The statement is pasted into
// the body, so it can use value and the config's fields. Both configs use it, which is why it is
// undefined only after the second one.
#define VEXIL_GLIDE_SETTER(Config, Name, Type, Statement) \
    Config* Config::Name(Type value)                      \
    {                                                     \
        Statement;                                        \
        return this;                                      \
    }

// A negative count means endless. Each handler setter replaces the handler set before, so there is
// one per event.
VEXIL_GLIDE_SETTER(GlideTweenCollectionConfig, setIterations, int32_t, iterations = value)
VEXIL_GLIDE_SETTER(GlideTweenCollectionConfig, setUpdateType, GlideUpdateType, propertyUpdateType = value)
VEXIL_GLIDE_SETTER(GlideTweenCollectionConfig, onInit, GlideTweenHandler*, onInitHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenCollectionConfig, onBegin, GlideTweenHandler*, onBeginHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenCollectionConfig, onIterationStart, GlideTweenHandler*, onIterationStartHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenCollectionConfig, onUpdate, GlideTweenHandler*, onUpdateHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenCollectionConfig, onIterationEnd, GlideTweenHandler*, onIterationEndHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenCollectionConfig, onComplete, GlideTweenHandler*, onCompleteHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenCollectionConfig, setId, int32_t, id = value)

GlideTweenCollectionConfig* GlideTweenCollectionConfig::setIterationsAndLoop(int32_t count, GlideLoopType loop)
{
    iterations = count;
    loopType = loop;
    return this;
}

TRANSIL_DEFINE_CLASS(GlideTweenConfig, "Packages", "GlideTweenConfig", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_tweenProperties);
    TRANSIL_METHOD(position);
    TRANSIL_METHOD(localPosition);
    TRANSIL_METHOD(positionPath);
    TRANSIL_METHOD_AS(scaleUniform, "scale");
    TRANSIL_METHOD(scale);
    TRANSIL_METHOD(scalePath);
    TRANSIL_METHOD(eulerAngles);
    TRANSIL_METHOD(localEulerAngles);
    TRANSIL_METHOD(rotation);
    TRANSIL_METHOD(localRotation);
    TRANSIL_METHOD_AS(rotationQuaternion, "rotation");
    TRANSIL_METHOD_AS(localRotationQuaternion, "localRotation");
    TRANSIL_METHOD(materialColor);
    TRANSIL_METHOD(shake);
    TRANSIL_METHOD(vector2Prop);
    TRANSIL_METHOD(vector3Prop);
    TRANSIL_METHOD(vector4Prop);
    TRANSIL_METHOD(vector3PathProp);
    TRANSIL_METHOD(vector3XProp);
    TRANSIL_METHOD(vector3YProp);
    TRANSIL_METHOD(vector3ZProp);
    TRANSIL_METHOD(colorProp);
    TRANSIL_METHOD(intProp);
    TRANSIL_METHOD(floatProp);
    TRANSIL_METHOD(addTweenProperty);
    TRANSIL_METHOD(clearProperties);
    TRANSIL_METHOD(clearEvents);
    TRANSIL_METHOD(setDelay);
    TRANSIL_METHOD_AS(setIterations, "setIterations");
    TRANSIL_METHOD_AS(setIterationsAndLoop, "setIterations");
    TRANSIL_METHOD(setTimeScale);
    TRANSIL_METHOD(setEaseType);
    TRANSIL_METHOD(startPaused);
    TRANSIL_METHOD(setUpdateType);
    TRANSIL_METHOD(setIsFrom);
    TRANSIL_METHOD(setIsTo);
    TRANSIL_METHOD(onInit);
    TRANSIL_METHOD(onBegin);
    TRANSIL_METHOD(onIterationStart);
    TRANSIL_METHOD(onUpdate);
    TRANSIL_METHOD(onIterationEnd);
    TRANSIL_METHOD(onComplete);
    TRANSIL_METHOD(setId);
}

void GlideTweenConfig::Ctor()
{
    // The list exists from the start, so the property calls below can add to it without a null
    // check.
    _tweenProperties = Transil::New<Transil::List<AbstractTweenProperty*>>();
    iterations = 1;
    timeScale = 1;
    loopType = Glide::defaultLoopType;
    easeType = Glide::defaultEaseType;
    propertyUpdateType = Glide::defaultUpdateType;
}

// The property builders below end here. Entries keep the order of the calls and are not compared,
// so two position calls leave two entries.
GlideTweenConfig* GlideTweenConfig::addTweenProperty(AbstractTweenProperty* tweenProp)
{
    _tweenProperties->Add(tweenProp);
    return this;
}

// The final constructor argument is what separates this from localPosition: false here, true
// there. The Euler, rotation and quaternion pairs follow the same scheme.
GlideTweenConfig* GlideTweenConfig::position(VexilEngine::Vector3 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<PositionTweenProperty>(endValue, isRelative, false));
}
GlideTweenConfig* GlideTweenConfig::localPosition(VexilEngine::Vector3 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<PositionTweenProperty>(endValue, isRelative, true));
}
GlideTweenConfig* GlideTweenConfig::scaleUniform(float endValue, bool isRelative)
{
    // One number for all three axes: 2 becomes (2, 2, 2), and isRelative is passed on unchanged.
    return scale(VexilEngine::Vector3{endValue, endValue, endValue}, isRelative);
}
GlideTweenConfig* GlideTweenConfig::scale(VexilEngine::Vector3 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<ScaleTweenProperty>(endValue, isRelative));
}
GlideTweenConfig* GlideTweenConfig::eulerAngles(VexilEngine::Vector3 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<EulerAnglesTweenProperty>(endValue, isRelative, false));
}
GlideTweenConfig* GlideTweenConfig::localEulerAngles(VexilEngine::Vector3 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<EulerAnglesTweenProperty>(endValue, isRelative, true));
}
GlideTweenConfig* GlideTweenConfig::rotation(VexilEngine::Vector3 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<RotationTweenProperty>(endValue, isRelative, false));
}
GlideTweenConfig* GlideTweenConfig::localRotation(VexilEngine::Vector3 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<RotationTweenProperty>(endValue, isRelative, true));
}
GlideTweenConfig* GlideTweenConfig::rotationQuaternion(VexilEngine::Quaternion endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<RotationQuaternionTweenProperty>(endValue, isRelative, false));
}
GlideTweenConfig* GlideTweenConfig::localRotationQuaternion(VexilEngine::Quaternion endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<RotationQuaternionTweenProperty>(endValue, isRelative, true));
}
// Takes the value before the name, unlike the Prop calls below, which start with the property
// name.
GlideTweenConfig* GlideTweenConfig::materialColor(VexilEngine::Color endValue, Transil::String* colorName,
                                                  bool isRelative)
{
    return addTweenProperty(Transil::New<MaterialColorTweenProperty>(endValue, colorName, isRelative));
}
GlideTweenConfig* GlideTweenConfig::vector2Prop(Transil::String* name, VexilEngine::Vector2 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<Vector2TweenProperty>(name, endValue, isRelative));
}
GlideTweenConfig* GlideTweenConfig::vector3Prop(Transil::String* name, VexilEngine::Vector3 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<Vector3TweenProperty>(name, endValue, isRelative));
}
GlideTweenConfig* GlideTweenConfig::vector4Prop(Transil::String* name, VexilEngine::Vector4 endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<Vector4TweenProperty>(name, endValue, isRelative));
}
GlideTweenConfig* GlideTweenConfig::vector3XProp(Transil::String* name, float endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<Vector3XTweenProperty>(name, endValue, isRelative));
}
GlideTweenConfig* GlideTweenConfig::vector3YProp(Transil::String* name, float endValue, bool isRelative)
{
    // Y and Z have constructors under their own names, so the object is allocated first and CtorY
    // or CtorZ must run before it is added.
    auto* property = static_cast<Vector3YTweenProperty*>(Transil::NewObject(Transil::ClassOf<Vector3YTweenProperty>()));
    property->CtorY(name, endValue, isRelative);
    return addTweenProperty(property);
}
GlideTweenConfig* GlideTweenConfig::vector3ZProp(Transil::String* name, float endValue, bool isRelative)
{
    auto* property = static_cast<Vector3ZTweenProperty*>(Transil::NewObject(Transil::ClassOf<Vector3ZTweenProperty>()));
    property->CtorZ(name, endValue, isRelative);
    return addTweenProperty(property);
}
GlideTweenConfig* GlideTweenConfig::colorProp(Transil::String* name, VexilEngine::Color endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<ColorTweenProperty>(name, endValue, isRelative));
}
GlideTweenConfig* GlideTweenConfig::intProp(Transil::String* name, int32_t endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<IntTweenProperty>(name, endValue, isRelative));
}
GlideTweenConfig* GlideTweenConfig::floatProp(Transil::String* name, float endValue, bool isRelative)
{
    return addTweenProperty(Transil::New<FloatTweenProperty>(name, endValue, isRelative));
}

GlideTweenConfig* GlideTweenConfig::clearProperties()
{
    // Empties the existing list instead of replacing it, so whoever holds that list sees it become
    // empty too.
    _tweenProperties->Clear();
    return this;
}

// Drops the six handlers and leaves properties, timing and id as they are, so a config can be
// reused without its events.
GlideTweenConfig* GlideTweenConfig::clearEvents()
{
    onInitHandler = nullptr;
    onBeginHandler = nullptr;
    onIterationStartHandler = nullptr;
    onUpdateHandler = nullptr;
    onIterationEndHandler = nullptr;
    onCompleteHandler = nullptr;
    return this;
}

// setTimeScale takes an integer, so the scale set through it is a whole number.
VEXIL_GLIDE_SETTER(GlideTweenConfig, setDelay, float, delay = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, setIterations, int32_t, iterations = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, setTimeScale, int32_t, timeScale = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, setEaseType, GlideEaseType, easeType = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, setUpdateType, GlideUpdateType, propertyUpdateType = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, onInit, GlideTweenHandler*, onInitHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, onBegin, GlideTweenHandler*, onBeginHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, onIterationStart, GlideTweenHandler*, onIterationStartHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, onUpdate, GlideTweenHandler*, onUpdateHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, onIterationEnd, GlideTweenHandler*, onIterationEndHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, onComplete, GlideTweenHandler*, onCompleteHandler = value)
VEXIL_GLIDE_SETTER(GlideTweenConfig, setId, int32_t, id = value)
#undef VEXIL_GLIDE_SETTER

GlideTweenConfig* GlideTweenConfig::setIterationsAndLoop(int32_t count, GlideLoopType loop)
{
    iterations = count;
    loopType = loop;
    return this;
}

GlideTweenConfig* GlideTweenConfig::startPaused()
{
    isPaused = true;
    return this;
}

// Shares one flag with setIsTo, so the later of the two calls decides.
GlideTweenConfig* GlideTweenConfig::setIsFrom()
{
    isFrom = true;
    return this;
}

GlideTweenConfig* GlideTweenConfig::setIsTo()
{
    isFrom = false;
    return this;
}

}  // namespace Packages
