/*
 * Keeps callbacks in a multimap sorted by due time and runs those that are due each time Update is
 * called with a pass mask. Scheduling turns a delay into an absolute due time; Update, the cancel
 * functions and ClearAll then take records out of the same set. Callbacks may schedule, cancel or
 * clear while a pass is walking, so records are copied and erased before foreign code runs, and
 * erasures during a pass go through Remove, which keeps the shared next position valid. The free
 * functions forward to the current manager.
 */
#include "Runtime/Objects/DelayedCallManager.h"

#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TimeManagerHooks.h"

#include <algorithm>
#include <vector>

namespace {
DelayedCallManager* s_DelayedCallManager = nullptr;
void (*s_DelayedDestroy)(Object* object) = nullptr;

// The object of a call, looked up without loading anything: a call never brings an unloaded object back.
Object* FindLiveObject(SInt32 instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // Without a map every object counts as gone, so due calls end with just their clean-up.
    const InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->FindObject(instanceID) : nullptr;
}

double TimeBase(int mode)
{
    const TimeManagerHooks& time = GetTimeManagerHooks();
    switch (mode & (kDelayedCallFixedStep | kDelayedCallDynamicFrame)) {
    case kDelayedCallFixedStep:
        return time.fixedTime();
    case kDelayedCallDynamicFrame:
        return time.dynamicTime();
    case kDelayedCallFixedStep | kDelayedCallDynamicFrame:
        // Counts from the clock that is behind: with fixed time 5.0, frame time 4.5 and a delay of
        // 2, the call is due at 6.5.
        return std::min(time.fixedTime(), time.dynamicTime());
    default:
        return time.activeTime();
    }
}
}  // namespace

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NextPosition(m_Calls.end()), m_PassCounter(0)
{
    s_DelayedCallManager = this;
}

DelayedCallManager::~DelayedCallManager()
{
    m_Calls.clear();
    // A manager made later may have taken over the pointer, and deleting the older one must not
    // clear it.
    if (s_DelayedCallManager == this)
        s_DelayedCallManager = nullptr;
}

void DelayedCallManager::MainThreadCleanup()
{
    ClearAll();
    Super::MainThreadCleanup();
}

void DelayedCallManager::CallObjectDelayed(DelayedCall callback, PPtr<Object> object, float delay, void* userData,
                                           float repeatRate, CleanupUserData cleanup, int mode)
{
    Callback call;
    // A call scheduled in frame 7 gets 8 here; -1 never exceeds the frame count, so it holds
    // nothing back.
    call.frame = (mode & kDelayedCallNextFrame) != 0 ? GetTimeManagerHooks().frameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    // A negative rate repeats too: the call stays due, and with kDelayedCallNextFrame it runs once
    // a frame.
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.call = callback;
    call.cleanup = cleanup;
    call.object = object.GetInstanceID();
    call.mode = mode;
    // Scheduled during pass 5, a call is stamped 5 and skipped by that pass; the next pass counts
    // to 6 and may run it.
    call.passStamp = m_PassCounter;
    // A multimap inserts after every element of an equal key: equal due times keep scheduling order.
    m_Calls.emplace(TimeBase(mode) + double(delay), call);
}

void DelayedCallManager::Remove(Container::iterator it)
{
    // Erasing the record the pass examines next would leave it a dead iterator. Outside passes the
    // position is end and matches no record.
    if (it == m_NextPosition)
        ++m_NextPosition;
    m_Calls.erase(it);
}

void DelayedCallManager::Update(int mask)
{
    const TimeManagerHooks& time = GetTimeManagerHooks();
    const double now = time.activeTime();
    const SInt32 frame = time.frameCount();
    ++m_PassCounter;

    Container::iterator it = m_Calls.begin();
    while (it != m_Calls.end() && it->first <= now) {
        m_NextPosition = std::next(it);
        const Callback call = it->second;
        // Skipped calls stay in the set. This comes before the object lookup, so a call whose
        // object is gone also waits for a matching pass before its clean-up runs.
        if ((call.mode & mask) == 0 || call.passStamp == m_PassCounter || call.frame > frame) {
            it = m_NextPosition;
            continue;
        }
        Object* object = FindLiveObject(call.object);
        if (object != nullptr && call.repeat) {
            // The copy keeps its old pass stamp, so the stamp does not stop a repeat from running
            // again in this pass.
            Callback again = call;
            if ((call.mode & kDelayedCallNextFrame) != 0)
                again.frame = frame + 1;
            // Counts from the old due time, not from now, so late repeats catch up: due at 0 with
            // rate 1 and now at 2.5, it runs for 0, 1 and 2, over several passes if need be. It
            // must be inserted before the old record goes, and before the callback, which can then
            // cancel it.
            m_Calls.emplace(it->first + double(call.repeatRate), again);
            Remove(it);
            call.call(object, call.userData);
        } else if (object != nullptr) {
            // Already out of the set, the call cannot be cancelled by its own callback, so its
            // clean-up runs just once.
            Remove(it);
            call.call(object, call.userData);
            if (call.cleanup != nullptr)
                call.cleanup(call.userData);
        } else {
            Remove(it);
            if (call.cleanup != nullptr)
                call.cleanup(call.userData);
        }
        // Callbacks may have removed what came next; every removal moved the next position past itself.
        it = m_NextPosition;
    }
    m_NextPosition = m_Calls.end();
}

template <class Match>
void DelayedCallManager::CancelWhere(const Match& match)
{
    // Clean-ups run once the set is consistent again: one that cancels or schedules calls cannot meet a
    // half-walked set.
    std::vector<Callback> removed;
    for (Container::iterator it = m_Calls.begin(); it != m_Calls.end();) {
        const Callback& call = it->second;
        Container::iterator next = std::next(it);
        if (match(call)) {
            // Copied first, because Remove destroys the record that call refers to.
            removed.push_back(call);
            Remove(it);
        }
        it = next;
    }
    for (const Callback& call : removed) {
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::CancelCallDelayed(PPtr<Object> object, DelayedCall callback, ShouldCancelCall predicate,
                                           void* userData)
{
    CancelWhere([&](const Callback& call) {
        return call.object == object.GetInstanceID() && call.call == callback &&
               (predicate == nullptr || predicate(call.userData, userData));
    });
}

void DelayedCallManager::CancelCallDelayed2(PPtr<Object> object, DelayedCall callbackA, DelayedCall callbackB)
{
    CancelWhere([&](const Callback& call) {
        return call.object == object.GetInstanceID() && (call.call == callbackA || call.call == callbackB);
    });
}

void DelayedCallManager::ClearAll()
{
    // The calls leave the set before any of them runs: a callback that cancels finds nothing to cancel
    // twice, and calls it schedules stay for the manager's next use.
    Container calls;
    calls.swap(m_Calls);
    // After the swap the old position belongs to the local set; end also stops a pass whose
    // callback cleared the calls.
    m_NextPosition = m_Calls.end();
    for (auto& entry : calls) {
        const Callback& call = entry.second;
        if ((call.mode & kDelayedCallOnClearAll) != 0) {
            // Looked up just before each call, since an earlier callback may have destroyed the
            // object.
            if (Object* object = FindLiveObject(call.object))
                call.call(object, call.userData);
        }
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(DelayedCallManager, 98, false)

DelayedCallManager* GetDelayedCallManager() { return s_DelayedCallManager; }

void CallDelayed(DelayedCall callback, PPtr<Object> object, float delay, void* userData, float repeatRate,
                 CleanupUserData cleanup, int mode)
{
    DelayedCallManager* manager = GetDelayedCallManager();
    if (manager == nullptr) {
        // The clean-up runs before this function returns, so the caller must not count on the user
        // data afterwards.
        if (cleanup != nullptr)
            cleanup(userData);
        return;
    }
    manager->CallObjectDelayed(callback, object, delay, userData, repeatRate, cleanup, mode);
}

void CancelCallDelayed(PPtr<Object> object, DelayedCall callback, ShouldCancelCall predicate, void* userData)
{
    if (DelayedCallManager* manager = GetDelayedCallManager())
        manager->CancelCallDelayed(object, callback, predicate, userData);
}

void CancelCallDelayed2(PPtr<Object> object, DelayedCall callbackA, DelayedCall callbackB)
{
    if (DelayedCallManager* manager = GetDelayedCallManager())
        manager->CancelCallDelayed2(object, callbackA, callbackB);
}

void DelayedDestroyCallback(Object* object, void*)
{
    if (s_DelayedDestroy != nullptr)
        s_DelayedDestroy(object);
    else
        DeleteObject(object);
}

void SetDelayedDestroyFunction(void (*destroy)(Object* object)) { s_DelayedDestroy = destroy; }

void DestroyObjectDelayed(Object* object, float delay)
{
    // Both time bits let either pass destroy the object; the clear bit makes a pending destruction
    // happen at once when the manager is cleared.
    CallDelayed(&DelayedDestroyCallback, PPtr<Object>(object), delay, nullptr, 0.0f, nullptr,
                kDelayedCallFixedStep | kDelayedCallDynamicFrame | kDelayedCallOnClearAll);
}
