#pragma once
// NativeCoroutine: the engine's record of a script iterator that a script behaviour advances step by step.
// Every wait is a continuation held elsewhere (a delayed call, an asynchronous operation's completion, another
// coroutine) and each holds one reference on the record; the record finalizes when the last one goes, and is
// freed then unless a script Coroutine handle still points at it (the handle's finalizer frees it later).
// Main thread only: the record takes no lock.
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/ScriptingTypes.h"

class Object;
class AsyncOperation;

class NativeCoroutine {
public:
    // The owning behaviour's coroutine ring; both links null when unlinked.
    ListNode<NativeCoroutine> m_CoroutineListNode;
    ScriptingObjectPtr m_CoroutineEnumerator;  // pinned by m_CoroutineEnumeratorGCHandle while the record lives
    ScriptingGCHandle m_CoroutineEnumeratorGCHandle;
    ScriptingMethodPtr m_CoroutineMethod;  // the method whose result this is; null when started from an iterator
    ScriptingMethodPtr m_MoveNext;
    ScriptingMethodPtr m_Current;
    Object* m_Behaviour;  // the owning behaviour; null once stopped
    SInt32 m_RefCount;
    SInt32 m_IsReferencedByScript;     // 0 or 1
    bool m_DoneRunning;                // finalized: refCount reached 0
    NativeCoroutine* m_WaitingFor;     // the coroutine this one waits for
    NativeCoroutine* m_Waiter;         // the one coroutine waiting for this one
    AsyncOperation* m_AsyncOperation;  // a counted reference

    bool IsInList() const { return m_CoroutineListNode.IsInList(); }

    // Makes a record for the owner, appends it to the owner's ring and runs its first step. Null when the
    // enumerator does not implement the iterator methods, or when nothing is pending after the first step
    // (the record is gone then). `owner` is the behaviour, `ring` the head of its coroutine ring.
    static NativeCoroutine* Create(Object* owner, ListNode<NativeCoroutine>& ring, ScriptingObjectPtr enumerator,
                                   ScriptingMethodPtr method);

    static void Step(NativeCoroutine* coroutine);
    // True when MoveNext answered true; `threw` is set when it raised.
    static bool MoveNext(NativeCoroutine* coroutine, bool& threw);
    static void ProcessCurrent(NativeCoroutine* coroutine);
    // True when the value is a coroutine that already finished: the caller steps again at once.
    static bool HandleYieldValue(NativeCoroutine* coroutine, ScriptingObjectPtr value);
    // A continuation: (behaviour, record).
    static void ContinueCallback(Object* behaviour, void* userData);
    // A continuation's clean-up: drops one reference.
    static void Release(void* userData);
    static void ReleaseFromScripts(NativeCoroutine* coroutine);

    // The delayed-call predicates of the stop operations: (a call's record, what the stop names).
    static bool MatchesMethodName(void* callUserData, void* name);  // name: const char*
    static bool MatchesEnumerator(void* callUserData, void* enumerator);
    static bool MatchesRecord(void* callUserData, void* record);

    // Unlinks the record, clears its owner and drops the reference its pending coroutine or operation wait
    // holds (continuations held by delayed calls are the caller's to cancel).
    static void Stop(NativeCoroutine* coroutine);

    // Records allocated and not yet freed: a leak check for tests.
    static size_t GetLiveCount();
};

// The stop operations over one owner's ring (the behaviour's coroutine operations are made of these).
// Cancels the owner's delayed continuations of records started by a method of that name, then stops the oldest
// record of that name still in the ring.
void StopCoroutinesByMethodName(Object* owner, ListNode<NativeCoroutine>& ring, const char* name);
// The same for the records of one iterator object; nothing for null.
void StopCoroutinesByEnumerator(Object* owner, ListNode<NativeCoroutine>& ring, ScriptingObjectPtr enumerator);
// Cancels the record's delayed continuations and stops it; nothing for null.
void StopCoroutineOfOwner(Object* owner, NativeCoroutine* coroutine);
// Cancels every delayed continuation of the owner, then stops the ring's records until it is empty.
void StopAllCoroutinesOfOwner(Object* owner, ListNode<NativeCoroutine>& ring);

// The script Coroutine handle of a record (null for null): marks the record referenced by script.
ScriptingObjectPtr WrapCoroutineForScripts(NativeCoroutine* coroutine);
// The record of a script Coroutine handle; null for null.
NativeCoroutine* GetNativeCoroutine(ScriptingObjectPtr handle);
