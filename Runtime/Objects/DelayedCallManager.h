#pragma once
// DelayedCallManager: callbacks bound to an engine object that run later — after a delay in seconds, at
// chosen points of the frame, once or repeatedly — and never for an object that no longer exists. The player
// loop runs its pass several times a frame, each time with a mask that says which calls may run there.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <map>

typedef void (*DelayedCall)(Object* object, void* userData);
// Runs once when a call ends for good (ran its last time, was cancelled, or its object is gone).
typedef void (*CleanupUserData)(void* userData);
// Cancels a call when true: (the call's user data, the user data given to the cancel).
typedef bool (*ShouldCancelCall)(void* callUserData, void* cancelUserData);

// Mode bits of a call.
enum DelayedCallMode : int {
    kDelayedCallFixedStep = 0x01,     // time base includes the fixed time; runs in the pass after each fixed step
    kDelayedCallDynamicFrame = 0x02,  // time base includes the frame time; runs after Update and after LateUpdate
    kDelayedCallFrameStart = 0x04,    // runs at the start of the frame, before the fixed steps
    kDelayedCallNextFrame = 0x08,     // never in the frame it was scheduled (nor repeated) in
    kDelayedCallEndOfFrame = 0x20,    // runs at the end of the frame
    kDelayedCallOnClearAll = 0x40,    // its callback also runs when the manager clears all calls
};

// The masks the player loop runs its passes with.
enum : int {
    kDelayedCallPassFrameStart = 0x04,
    kDelayedCallPassFixedStep = 0x01,
    kDelayedCallPassDynamicFrame = 0x02,  // twice: after the Update pass and after the LateUpdate pass
    kDelayedCallPassEndOfFrame = 0x20,
};

class DelayedCallManager : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager)
public:
    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    // Frees the remaining calls without running anything.
    ~DelayedCallManager() override;
    // Clears all calls before the manager goes.
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Schedules a call (see the free CallDelayed).
    void CallObjectDelayed(DelayedCall callback, PPtr<Object> object, float delay, void* userData, float repeatRate,
                           CleanupUserData cleanup, int mode);
    // One pass over the calls that are due, for the calls whose mode shares a bit with the mask. Calls
    // scheduled during the pass wait for the next one.
    void Update(int mask);
    // Removes the object's calls of that callback (those the predicate accepts, when one is given); their
    // clean-ups run.
    void CancelCallDelayed(PPtr<Object> object, DelayedCall callback, ShouldCancelCall predicate, void* userData);
    // Removes the object's calls of either callback; their clean-ups run.
    void CancelCallDelayed2(PPtr<Object> object, DelayedCall callbackA, DelayedCall callbackB);
    // In time order: the callback of each kDelayedCallOnClearAll call whose object exists, then every
    // call's clean-up; the set is left empty.
    void ClearAll();

    size_t GetCallCount() const { return m_Calls.size(); }
    SInt32 GetPassCounter() const { return m_PassCounter; }

private:
    struct Callback {
        SInt32 frame;  // first frame it may run in; -1 for none
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCall call;
        CleanupUserData cleanup;
        SInt32 object;  // instance ID
        int mode;
        SInt32 passStamp;  // the pass counter when scheduled
    };
    // By due time (seconds); equal times keep their scheduling order.
    typedef std::multimap<double, Callback, std::less<double>,
                          LabelAllocator<std::pair<const double, Callback>, kMemManager>>
        Container;

    void Remove(Container::iterator it);
    // Removes every call the match accepts, then runs their clean-ups.
    template <class Match>
    void CancelWhere(const Match& match);

    Container m_Calls;
    Container::iterator m_NextPosition;  // what the running pass examines next; end outside passes
    SInt32 m_PassCounter;
};

// The manager of the running engine, null while there is none. Until the manager context holds it, the
// manager made last (and not yet deleted) is the one.
DelayedCallManager* GetDelayedCallManager();

// Schedules callback(object, userData) after `delay` seconds on the time base the mode selects; repeats
// every `repeatRate` seconds when that is not 0. Without a manager nothing is scheduled and the clean-up runs.
void CallDelayed(DelayedCall callback, PPtr<Object> object, float delay, void* userData, float repeatRate,
                 CleanupUserData cleanup, int mode);
void CancelCallDelayed(PPtr<Object> object, DelayedCall callback, ShouldCancelCall predicate, void* userData);
void CancelCallDelayed2(PPtr<Object> object, DelayedCall callbackA, DelayedCall callbackB);

// Destroys the object after `delay` seconds, in the first fixed-step or frame pass after it is due. A null
// object is scheduled with ID 0 and so never runs.
void DestroyObjectDelayed(Object* object, float delay);
// What the delayed destruction calls: the scene utilities install their immediate destruction without
// checks at start-up; until then the object is deleted with DeleteObject. Null restores that default.
void SetDelayedDestroyFunction(void (*destroy)(Object* object));
// The callback DestroyObjectDelayed schedules.
void DelayedDestroyCallback(Object* object, void* userData);
