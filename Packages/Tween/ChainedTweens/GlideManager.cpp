// The manager: the one list of live tweens and collections, its passes from the frame callbacks and the
// real-time coroutine, the duplicate-property rule, the queries and the three log calls.
#include "Packages/Tween/ChainedTweens/GlideProperties.h"
#include "Packages/Tween/ChainedTweens/GlideTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

using Transil::String;
using VexilEngine::Debug;

namespace Packages {

// The code keeps one static list of tweens and collections and drives it from a single component.
// to() and from() build a tween and hand it to addTween, which refuses invalid or already listed
// entries, applies the duplicate rule, then finds or makes the manager and enables it. Each pass
// walks the list and updates the running entries of its own update type, dropping those that are
// destroyed or finished. When removeTween empties the list it disables the manager, and the next
// addTween enables it again.
GlideEaseType Glide::defaultEaseType = GlideEaseType::Linear;
GlideLoopType Glide::defaultLoopType = GlideLoopType::RestartFromBeginning;
GlideUpdateType Glide::defaultUpdateType = GlideUpdateType::Update;
GlideDuplicatePropertyRuleType Glide::duplicatePropertyRule = GlideDuplicatePropertyRuleType::None;
GlideLogLevel Glide::logLevel = GlideLogLevel::Warn;
bool Glide::validateTargetObjectsEachTick = true;
bool Glide::_applicationIsQuitting = false;
// Stays null until tweens() is first called, so code that reads the field directly must run after
// such a call.
GlideTweenEntries Glide::_tweens = nullptr;
// May still point to a component the engine has destroyed, so users test both the raw pointer and
// op_Equality.
Glide* Glide::_instance = nullptr;

TRANSIL_DEFINE_CLASS(Glide, "Packages", "Glide", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(get_instance);
    TRANSIL_METHOD(to);
    TRANSIL_METHOD(from);
    TRANSIL_METHOD(addTween);
    TRANSIL_METHOD(removeTween);
    TRANSIL_METHOD(tweensWithId);
    TRANSIL_METHOD(tweensWithTarget);
    TRANSIL_METHOD(killAllTweensWithTarget);
    // log, warn and error also have const char* overloads, so the signature is spelled out to pick
    // the one to register.
    TRANSIL_OVERLOAD(log, void (*)(Transil::Object*, Transil::Array<Transil::Object*>*));
    TRANSIL_OVERLOAD(warn, void (*)(Transil::Object*, Transil::Array<Transil::Object*>*));
    TRANSIL_OVERLOAD(error, void (*)(Transil::Object*, Transil::Array<Transil::Object*>*));
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(FixedUpdate);
    TRANSIL_METHOD(OnApplicationQuit);
    TRANSIL_METHOD(timeScaleIndependentUpdate);
}

GlideTweenEntries Glide::tweens()
{
    if (_tweens == nullptr)
        _tweens = Transil::New<Transil::List<AbstractGlideTween*>>();
    return _tweens;
}

// Forgets the list and the manager without destroying either. A manager that is still alive can be
// found again by the search in get_instance.
void Glide::resetState()
{
    defaultEaseType = GlideEaseType::Linear;
    defaultLoopType = GlideLoopType::RestartFromBeginning;
    defaultUpdateType = GlideUpdateType::Update;
    duplicatePropertyRule = GlideDuplicatePropertyRuleType::None;
    logLevel = GlideLogLevel::Warn;
    validateTargetObjectsEachTick = true;
    _applicationIsQuitting = false;
    _tweens = nullptr;
    _instance = nullptr;
}

Glide* Glide::get_instance()
{
    if (_instance != nullptr && !VexilEngine::Object::op_Equality(_instance, nullptr))
        return _instance;
    // Reached with no manager or a destroyed one. Clearing the pointer makes sure that the
    // quitting path does not leave a stale one behind.
    _instance = nullptr;
    if (_applicationIsQuitting)
        return nullptr;
    // Searching the scene before creating an object keeps an existing manager in use instead of
    // adding a second.
    _instance = VexilEngine::Object::FindObjectOfType<Glide>();
    if (_instance == nullptr) {
        auto* kit = Transil::New<VexilEngine::GameObject>(String::New("GlideKit"));
        _instance = kit->AddComponent<Glide>();
        VexilEngine::Object::DontDestroyOnLoad(kit);
    }
    return _instance;
}

GlideTween* Glide::to(Transil::Object* target, float duration, GlideTweenConfig* config)
{
    // Marks the caller's own config, so passing the same config to from() later changes its
    // direction. A null config fails here, before a tween is made.
    Transil::CheckNull(config)->setIsTo();
    GlideTween* tween = Transil::New<GlideTween>(target, duration, config, static_cast<GlideTweenHandler*>(nullptr));
    // The tween is returned even when addTween refuses it, so a returned pointer does not prove
    // that it is in the list.
    addTween(tween);
    return tween;
}

GlideTween* Glide::from(Transil::Object* target, float duration, GlideTweenConfig* config)
{
    Transil::CheckNull(config)->setIsFrom();
    GlideTween* tween = Transil::New<GlideTween>(target, duration, config, static_cast<GlideTweenHandler*>(nullptr));
    addTween(tween);
    return tween;
}

int32_t Glide::indexOfTween(AbstractGlideTween* tween)
{
    GlideTweenEntries list = tweens();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (list->get_Item(i) == tween)
            return i;
    return -1;
}

static bool GlideIsTween(AbstractGlideTween* entry)
{
    // The list mixes tweens and collections, so this runtime class test has to come before any
    // cast to GlideTween.
    return entry != nullptr && entry->m_Class->IsSubclassOf(Transil::ClassOf<GlideTween>());
}

void Glide::addTween(AbstractGlideTween* tween)
{
    Transil::CheckNull(tween);
    if (!tween->isValid())
        return;
    if (indexOfTween(tween) >= 0)
        return;
    // The rule looks at single tweens; a collection is added without comparing the properties
    // inside it.
    if (duplicatePropertyRule != GlideDuplicatePropertyRuleType::None && GlideIsTween(tween)) {
        if (handleDuplicatePropertiesInTween(static_cast<GlideTween*>(tween)))
            return;
        if (!tween->isValid())
            return;
    }
    // After quitting began there is no manager to run the tween: it is not added.
    Glide* manager = get_instance();
    if (manager == nullptr)
        return;
    tweens()->Add(tween);
    // removeTween switches the manager off when the list empties. Without this line a tween added
    // after that would get no frame callbacks.
    if (!manager->get_enabled())
        manager->set_enabled(true);
    if (GlideIsTween(tween)) {
        auto* glideTween = static_cast<GlideTween*>(tween);
        // A zero step writes the start values at once. Otherwise the target would show its old
        // values until the next pass. A paused tween is left untouched.
        if (glideTween->isFrom && glideTween->state != GlideTweenState::Paused)
            glideTween->update(0.0f);
    }
    if (!manager->_timeScaleIndependentUpdateIsRunning &&
        tween->updateType == GlideUpdateType::TimeScaleIndependentUpdate)
        manager->StartCoroutine(manager->timeScaleIndependentUpdate());
}

// Takes the entry out of the list without destroying it, and returns false if it was not listed.
// Callers that want it ended must call destroy() themselves.
bool Glide::removeTween(AbstractGlideTween* tween)
{
    int32_t index = indexOfTween(tween);
    if (index < 0)
        return false;
    _tweens->RemoveAt(index);
    // Reads the field rather than get_instance(), which could create a manager just to switch it
    // off.
    if (_instance != nullptr && !VexilEngine::Object::op_Equality(_instance, nullptr) && _tweens->get_Count() == 0) {
        // Disabling ends the manager's coroutines: the real-time one starts afresh on the next real-time tween.
        _instance->set_enabled(false);
        // Cleared together with the disabling, so that the next real-time tween passes the test in
        // addTween and starts a coroutine.
        _instance->_timeScaleIndependentUpdateIsRunning = false;
    }
    return true;
}

// Looks at top-level entries and not inside collections. No match gives null, unlike
// tweensWithTarget, which gives an empty list.
GlideTweenEntries Glide::tweensWithId(int32_t id)
{
    GlideTweenEntries found = nullptr;
    GlideTweenEntries list = tweens();
    for (int32_t i = 0; i < list->get_Count(); ++i) {
        AbstractGlideTween* entry = list->get_Item(i);
        if (entry->id != id)
            continue;
        if (found == nullptr)
            found = Transil::New<Transil::List<AbstractGlideTween*>>();
        found->Add(entry);
    }
    return found;
}

GlideTweens Glide::tweensWithTarget(Transil::Object* target, bool traverseCollections)
{
    GlideTweens found = Transil::New<Transil::List<GlideTween*>>();
    GlideTweenEntries list = tweens();
    for (int32_t i = 0; i < list->get_Count(); ++i) {
        AbstractGlideTween* entry = list->get_Item(i);
        if (GlideIsTween(entry)) {
            if (static_cast<GlideTween*>(entry)->target == target)
                found->Add(static_cast<GlideTween*>(entry));
        } else if (traverseCollections &&
                   entry->m_Class->IsSubclassOf(Transil::ClassOf<AbstractGlideTweenCollection>())) {
            // Tweens inside a collection are not entries of the main list, so the collection has
            // to be asked for them.
            GlideTweens inner = static_cast<AbstractGlideTweenCollection*>(entry)->tweensWithTarget(target);
            for (int32_t j = 0; j < inner->get_Count(); ++j)
                found->Add(inner->get_Item(j));
        }
    }
    return found;
}

void Glide::killAllTweensWithTarget(Transil::Object* target)
{
    // The result is a separate list, so changes that destroy() causes in the live list cannot
    // shift this loop.
    GlideTweens found = tweensWithTarget(target, true);
    for (int32_t i = 0; i < found->get_Count(); ++i)
        found->get_Item(i)->destroy();
}

// Returns true when the new tween must be refused. It is not in the list yet, so it cannot be
// compared with itself.
bool Glide::handleDuplicatePropertiesInTween(GlideTween* tween)
{
    GlideTweens running = tweensWithTarget(tween->target, false);
    GlideTweenProperties properties = tween->allTweenProperties();
    for (int32_t i = 0; i < running->get_Count(); ++i) {
        GlideTween* other = running->get_Item(i);
        for (int32_t j = 0; j < properties->get_Count(); ++j) {
            AbstractTweenProperty* property = properties->get_Item(j);
            if (!other->containsTweenProperty(property))
                continue;
            // One shared property refuses the whole tween: position plus scale is turned away if
            // position alone is already running.
            if (duplicatePropertyRule == GlideDuplicatePropertyRuleType::DontAddCurrentProperty)
                return true;
            // The running tween loses the property but stays in the list, even if it has none
            // left.
            if (duplicatePropertyRule == GlideDuplicatePropertyRuleType::RemoveRunningProperty)
                other->removeTweenProperty(property);
        }
    }
    return false;
}

// ---- Logging ----

static String* GlideLogText(Transil::Object* format, Transil::Array<Transil::Object*>* paramList)
{
    // Formatting needs a real string and an argument array. With a null array the text is written
    // as it stands, so "{0}" keeps its braces.
    if (format != nullptr && format->m_Class == Transil::ClassOf<String>() && paramList != nullptr)
        return String::Format(static_cast<String*>(format), paramList);
    return Transil::ObjectToString(format);
}

// Has no level test, so it writes even at GlideLogLevel::None.
void Glide::log(Transil::Object* format, Transil::Array<Transil::Object*>* paramList)
{
    Debug::Log(GlideLogText(format, paramList));
}

void Glide::warn(Transil::Object* format, Transil::Array<Transil::Object*>* paramList)
{
    if (logLevel == GlideLogLevel::Warn || logLevel == GlideLogLevel::Error)
        Debug::LogWarning(GlideLogText(format, paramList));
}

void Glide::error(Transil::Object* format, Transil::Array<Transil::Object*>* paramList)
{
    // The default level is Warn, at which this writes nothing; errors need the level set to Error.
    if (logLevel == GlideLogLevel::Error)
        Debug::LogError(GlideLogText(format, paramList));
}

void Glide::log(const char* text) { log(String::New(text), nullptr); }
void Glide::warn(const char* text) { warn(String::New(text), nullptr); }
void Glide::error(const char* text) { error(String::New(text), nullptr); }

// ---- Passes ----

void Glide::handleUpdateOfType(GlideUpdateType type, float deltaTime)
{
    GlideTweenEntries list = tweens();
    // Walking backwards lets the current entry be removed without skipping one: in [A, B, C],
    // removing B at index 1 moves C there, and the loop goes on to A. Entries appended by a
    // callback wait for a later pass.
    for (int32_t i = list->get_Count() - 1; i >= 0; --i) {
        // A callback of the pass may have removed entries below this one: never read past the end.
        if (i >= list->get_Count())
            continue;
        AbstractGlideTween* entry = list->get_Item(i);
        // Comes before the type test, so a destroyed entry leaves in the next pass of any type.
        if (entry->state == GlideTweenState::Destroyed) {
            removeTween(entry);
            continue;
        }
        if (entry->updateType != type || entry->state != GlideTweenState::Running)
            continue;
        // Each entry scales the step itself: 0.05 at timeScale 2 advances it by 0.1. A finished
        // entry with autoRemoveOnComplete off stays listed.
        if (entry->update(deltaTime * entry->timeScale) &&
            (entry->state == GlideTweenState::Destroyed || entry->autoRemoveOnComplete)) {
            // Removes by identity rather than by index i, because the update's callbacks may have
            // moved the entry.
            removeTween(entry);
            entry->destroy();
        }
    }
}

void Glide::Update()
{
    if (tweens()->get_Count() > 0)
        handleUpdateOfType(GlideUpdateType::Update, VexilEngine::Time::get_deltaTime());
}

void Glide::LateUpdate()
{
    if (tweens()->get_Count() > 0)
        handleUpdateOfType(GlideUpdateType::LateUpdate, VexilEngine::Time::get_deltaTime());
}

void Glide::FixedUpdate()
{
    if (tweens()->get_Count() > 0)
        handleUpdateOfType(GlideUpdateType::FixedUpdate, VexilEngine::Time::get_deltaTime());
}

Transil::Enumerator Glide::timeScaleIndependentUpdate()
{
    _timeScaleIndependentUpdateIsRunning = true;
    // Real time is measured from here, so the first pass gets a step close to zero.
    float mark = VexilEngine::Time::get_realtimeSinceStartup();
    // Tests the whole list, so the coroutine goes on while entries of other update types remain.
    while (tweens()->get_Count() > 0) {
        float elapsed = VexilEngine::Time::get_realtimeSinceStartup() - mark;
        mark = VexilEngine::Time::get_realtimeSinceStartup();
        handleUpdateOfType(GlideUpdateType::TimeScaleIndependentUpdate, elapsed);
        co_yield nullptr;
    }
    _timeScaleIndependentUpdateIsRunning = false;
}

void Glide::OnApplicationQuit()
{
    // Cleared first, so a later removeTween does not touch the component being destroyed.
    _instance = nullptr;
    VexilEngine::Object::Destroy(get_gameObject());
    // From here get_instance() returns null instead of building a new GlideKit, so late addTween
    // calls add nothing.
    _applicationIsQuitting = true;
}

}  // namespace Packages
