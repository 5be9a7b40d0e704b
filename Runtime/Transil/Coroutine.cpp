#include "Runtime/Transil/Coroutine.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/WWW.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Transil/ScriptingInvocation.h"

#include "Platform/Transil/Heap.h"

#include <cstring>
#include <new>

namespace {

// The waits' delayed-call modes: the frame clock, run after Update from the next frame on (or at frame start
// while time stands still); the fixed clock after each fixed step; the end of the frame.
constexpr int kWaitNextFrame = kDelayedCallDynamicFrame | kDelayedCallNextFrame;
constexpr int kWaitFixedStep = kDelayedCallFixedStep;
constexpr int kWaitEndOfFrame = kDelayedCallEndOfFrame;

size_t s_LiveCount = 0;

const CommonScriptingClasses* Common()
{
    TransilManager* manager = GetTransilManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// A field offset looked up by name once per class (the classes live as long as the runtime; a restarted
// runtime may hand out other class records, so the class is part of the key).
struct FieldOffsetCache {
    ScriptingClassPtr klass = nullptr;
    int offset = -1;
};

int FieldOffset(ScriptingClassPtr klass, const char* name, FieldOffsetCache& cache)
{
    if (cache.klass != klass) {
        cache.klass = klass;
        cache.offset = ScriptingFieldGetOffset(ScriptingClassGetField(klass, name));
    }
    return cache.offset;
}

FieldOffsetCache s_SecondsOffset, s_CoroutinePtrOffset, s_OperationPtrOffset, s_RequestPtrOffset;

template <class T>
T ReadField(ScriptingObjectPtr object, ScriptingClassPtr klass, const char* name, FieldOffsetCache& cache)
{
    T value{};
    const int offset = FieldOffset(klass, name, cache);
    if (offset >= 0)
        std::memcpy(&value, reinterpret_cast<const char*>(object) + offset, sizeof(T));
    return value;
}

SInt32 OwnerInstanceID(const NativeCoroutine* coroutine)
{
    return coroutine->m_Behaviour != nullptr ? coroutine->m_Behaviour->GetInstanceID() : 0;
}

// Registers a delayed continuation for a reference the caller already took.
void CallDelayedContinuation(NativeCoroutine* coroutine, int mode, float time)
{
    CallDelayed(&NativeCoroutine::ContinueCallback, PPtr<Object>::FromInstanceID(OwnerInstanceID(coroutine)), time,
                coroutine, 0.0f, &NativeCoroutine::Release, mode);
}

void ScheduleContinuation(NativeCoroutine* coroutine, int mode, float time)
{
    ++coroutine->m_RefCount;
    CallDelayedContinuation(coroutine, mode, time);
}

void FreeRecord(NativeCoroutine* coroutine)
{
    coroutine->~NativeCoroutine();
    FreeWithLabel(coroutine, kMemScriptManager);
    --s_LiveCount;
}

// One step without looking at what it yielded: true when the iterator yielded and the record still has an
// owner, so the yielded value decides what comes next.
bool Advance(NativeCoroutine* coroutine)
{
    ++coroutine->m_RefCount;
    bool threw = false;
    const bool more = NativeCoroutine::MoveNext(coroutine, threw);
    const SInt32 count = coroutine->m_RefCount;
    NativeCoroutine::Release(coroutine);
    if (count == 1 || threw)
        return false;
    if (more)
        return coroutine->m_Behaviour != nullptr;

    if (NativeCoroutine* waiter = coroutine->m_Waiter) {
        waiter->m_WaitingFor = nullptr;
        coroutine->m_Waiter = nullptr;
        if (waiter->m_Behaviour != nullptr)
            NativeCoroutine::Step(waiter);
        NativeCoroutine::Release(waiter);
    }
    return false;
}

// What the iterator yielded: true when it was a coroutine that already finished, so the next step is due now.
bool ProcessCurrentOnce(NativeCoroutine* coroutine)
{
    ScriptingInvocationNoArgs invocation(coroutine->m_Current);
    invocation.object = coroutine->m_CoroutineEnumerator;
    invocation.objectInstanceID = OwnerInstanceID(coroutine);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr value = invocation.Invoke(&exception);
    if (exception != nullptr)
        return false;
    if (value == nullptr) {
        ScheduleContinuation(coroutine, kWaitNextFrame, 0.0f);
        return false;
    }
    return NativeCoroutine::HandleYieldValue(coroutine, value);
}

bool IsOfClass(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return base != nullptr && ScriptingClassIsSubclassOf(klass, base);
}

// The handle's finalizer (main thread: the runtime runs finalizers there only). The record pointer is taken
// out of the handle first, so it is released once. The field is found through the handle's own class: the
// handles collected at the runtime's shutdown and at the process's end are finalized after the script manager
// (and its common classes) is gone, and their records would leak.
void CoroutineHandleFinalizer(void* object, void*)
{
    ScriptingObjectPtr handle = static_cast<ScriptingObjectPtr>(object);
    const int offset = FieldOffset(ScriptingObjectGetClass(handle), "m_Ptr", s_CoroutinePtrOffset);
    if (offset < 0)
        return;
    NativeCoroutine* coroutine = nullptr;
    std::memcpy(&coroutine, reinterpret_cast<char*>(handle) + offset, sizeof(coroutine));
    std::memset(reinterpret_cast<char*>(handle) + offset, 0, sizeof(coroutine));
    NativeCoroutine::ReleaseFromScripts(coroutine);
}

}  // namespace

NativeCoroutine* NativeCoroutine::Create(Object* owner, ListNode<NativeCoroutine>& ring, ScriptingObjectPtr enumerator,
                                         ScriptingMethodPtr method)
{
    const CommonScriptingClasses* common = Common();
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    if (common != nullptr && enumerator != nullptr &&
        IsOfClass(ScriptingObjectGetClass(enumerator), common->m_System_IEnumerator)) {
        moveNext = ScriptingObjectGetVirtualMethod(enumerator, common->m_IEnumerator_MoveNext);
        current = ScriptingObjectGetVirtualMethod(enumerator, common->m_IEnumerator_get_Current);
    }
    const SInt32 ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    if (moveNext == nullptr || current == nullptr) {
        const std::string message =
            method != nullptr ? FormatString("Coroutine '%s' couldn't be started!", ScriptingMethodGetName(method))
                              : std::string("Coroutine couldn't be started!");
        LogMessage(message.c_str(), 0, "", __LINE__, kLogModeLog, ownerID);
        return nullptr;
    }

    void* memory =
        MallocWithLabel(sizeof(NativeCoroutine), alignof(NativeCoroutine), kMemScriptManager, 0, __FILE__, __LINE__);
    NativeCoroutine* coroutine = new (memory) NativeCoroutine();
    ++s_LiveCount;
    coroutine->m_CoroutineListNode.owner = coroutine;
    coroutine->m_CoroutineEnumerator = enumerator;
    coroutine->m_CoroutineEnumeratorGCHandle = ScriptingGCHandleNew(enumerator);
    coroutine->m_CoroutineMethod = method;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = owner;
    coroutine->m_RefCount = 1;
    coroutine->m_IsReferencedByScript = 0;
    coroutine->m_DoneRunning = false;
    coroutine->m_WaitingFor = nullptr;
    coroutine->m_Waiter = nullptr;
    coroutine->m_AsyncOperation = nullptr;
    coroutine->m_CoroutineListNode.InsertBefore(ring);

    Step(coroutine);

    const SInt32 count = coroutine->m_RefCount;
    Release(coroutine);
    return count < 2 ? nullptr : coroutine;
}

void NativeCoroutine::Step(NativeCoroutine* coroutine)
{
    // Yielding a coroutine that already finished continues at once: a loop, not a deeper call, so a long run
    // of such yields cannot exhaust the stack.
    while (Advance(coroutine)) {
        if (!ProcessCurrentOnce(coroutine))
            return;
    }
}

bool NativeCoroutine::MoveNext(NativeCoroutine* coroutine, bool& threw)
{
    ScriptingInvocationNoArgs invocation(coroutine->m_MoveNext);
    invocation.object = coroutine->m_CoroutineEnumerator;
    invocation.objectInstanceID = OwnerInstanceID(coroutine);
    ScriptingExceptionPtr exception = nullptr;
    const bool more = invocation.InvokeBool(&exception);
    threw = exception != nullptr;
    return more && !threw;
}

void NativeCoroutine::ProcessCurrent(NativeCoroutine* coroutine)
{
    while (ProcessCurrentOnce(coroutine)) {
        if (!Advance(coroutine))
            return;
    }
}

bool NativeCoroutine::HandleYieldValue(NativeCoroutine* coroutine, ScriptingObjectPtr value)
{
    const CommonScriptingClasses* common = Common();
    ScriptingClassPtr klass = ScriptingObjectGetClass(value);
    if (common == nullptr) {
        ScheduleContinuation(coroutine, kWaitNextFrame, 0.0f);
        return false;
    }
    if (IsOfClass(klass, common->m_WaitForSeconds)) {
        const float seconds = ReadField<float>(value, common->m_WaitForSeconds, "m_Seconds", s_SecondsOffset);
        ScheduleContinuation(coroutine, kWaitNextFrame, seconds);
        return false;
    }
    if (IsOfClass(klass, common->m_WaitForFixedUpdate)) {
        ScheduleContinuation(coroutine, kWaitFixedStep, 0.0f);
        return false;
    }
    if (IsOfClass(klass, common->m_WaitForEndOfFrame)) {
        ScheduleContinuation(coroutine, kWaitEndOfFrame, -1.0f);
        return false;
    }
    if (IsOfClass(klass, common->m_Coroutine)) {
        NativeCoroutine* other = ReadField<NativeCoroutine*>(value, common->m_Coroutine, "m_Ptr", s_CoroutinePtrOffset);
        // A handle the engine did not make has no record: waited for like any other value.
        if (other == nullptr) {
            ScheduleContinuation(coroutine, kWaitNextFrame, 0.0f);
            return false;
        }
        if (other->m_DoneRunning)
            return true;
        if (other->m_Waiter != nullptr) {
            LogMessage(
                "Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                "wait for another coroutine!",
                0, "", __LINE__, kLogModeLog, OwnerInstanceID(coroutine));
            return false;
        }
        ++coroutine->m_RefCount;
        other->m_Waiter = coroutine;
        coroutine->m_WaitingFor = other;
        return false;
    }
    if (IsOfClass(klass, common->m_WWW)) {
        // A request object without a request (disposed) is nothing to wait for: the coroutine ends.
        WWW* request = ReadField<WWW*>(value, common->m_WWW, "m_Ptr", s_RequestPtrOffset);
        if (request != nullptr) {
            ++coroutine->m_RefCount;
            WaitForWWW(request, &NativeCoroutine::ContinueCallback, coroutine->m_Behaviour, coroutine,
                       &NativeCoroutine::Release);
        }
        return false;
    }
    if (IsOfClass(klass, common->m_AsyncOperation)) {
        AsyncOperation* operation =
            ReadField<AsyncOperation*>(value, common->m_AsyncOperation, "m_Ptr", s_OperationPtrOffset);
        if (operation != nullptr) {
            ++coroutine->m_RefCount;
            if (operation->IsDone()) {
                CallDelayedContinuation(coroutine, kWaitNextFrame, 0.0f);
            } else if (!operation->HasCompletionCallback()) {
                operation->SetCompletionCallback(&NativeCoroutine::ContinueCallback, coroutine->m_Behaviour, coroutine,
                                                 &NativeCoroutine::Release);
                operation->Retain();
                // An operation kept from an earlier, finished wait is dropped rather than leaked.
                if (coroutine->m_AsyncOperation != nullptr)
                    coroutine->m_AsyncOperation->Release();
                coroutine->m_AsyncOperation = operation;
            } else {
                LogMessage(
                    "This asynchronous operation is already being yielded from another coroutine. An "
                    "asynchronous operation can only be yielded once.",
                    0, "", __LINE__, kLogModeError, OwnerInstanceID(coroutine));
                CallDelayedContinuation(coroutine, kWaitNextFrame, 0.0f);
            }
            return false;
        }
    }
    ScheduleContinuation(coroutine, kWaitNextFrame, 0.0f);
    return false;
}

void NativeCoroutine::ContinueCallback(Object* behaviour, void* userData)
{
    NativeCoroutine* coroutine = static_cast<NativeCoroutine*>(userData);
    if (coroutine->m_Behaviour == behaviour)
        Step(coroutine);
    else
        LogMessage("Coroutine continue failure", 0, "", __LINE__, kLogModeError, 0);
}

void NativeCoroutine::Release(void* userData)
{
    NativeCoroutine* coroutine = static_cast<NativeCoroutine*>(userData);
    if (coroutine->m_DoneRunning) {
        LogMessage("A finished coroutine was released again", 0, __FILE__, __LINE__, kLogModeAssert);
        return;
    }
    if (--coroutine->m_RefCount > 0)
        return;
    coroutine->m_DoneRunning = true;

    if (NativeCoroutine* waiter = coroutine->m_Waiter) {
        // The waiter must not keep pointing at a record that may be freed below.
        coroutine->m_Waiter = nullptr;
        waiter->m_WaitingFor = nullptr;
        Release(waiter);
    }
    if (NativeCoroutine* other = coroutine->m_WaitingFor) {
        other->m_Waiter = nullptr;
        coroutine->m_WaitingFor = nullptr;
    }
    coroutine->m_CoroutineListNode.RemoveFromList();
    if (AsyncOperation* operation = coroutine->m_AsyncOperation) {
        coroutine->m_AsyncOperation = nullptr;
        if (operation->HasCompletionCallback())
            operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    ScriptingGCHandleFree(coroutine->m_CoroutineEnumeratorGCHandle);
    coroutine->m_CoroutineEnumeratorGCHandle = 0;
    coroutine->m_CoroutineEnumerator = nullptr;
    if (coroutine->m_IsReferencedByScript == 0)
        FreeRecord(coroutine);
}

void NativeCoroutine::ReleaseFromScripts(NativeCoroutine* coroutine)
{
    if (coroutine == nullptr || coroutine->m_IsReferencedByScript == 0)
        return;
    if (coroutine->m_RefCount != 0) {
        coroutine->m_IsReferencedByScript = 0;
        return;
    }
    if (coroutine->IsInList()) {
        LogMessage("coroutine->IsInList()", 0, "", __LINE__, kLogModeError, 0);
        // Freed while linked, the ring would keep a dangling node.
        coroutine->m_CoroutineListNode.RemoveFromList();
    }
    FreeRecord(coroutine);
}

bool NativeCoroutine::MatchesMethodName(void* callUserData, void* name)
{
    const NativeCoroutine* coroutine = static_cast<const NativeCoroutine*>(callUserData);
    return coroutine->m_CoroutineMethod != nullptr && name != nullptr &&
           std::strcmp(ScriptingMethodGetName(coroutine->m_CoroutineMethod), static_cast<const char*>(name)) == 0;
}

bool NativeCoroutine::MatchesEnumerator(void* callUserData, void* enumerator)
{
    return static_cast<const NativeCoroutine*>(callUserData)->m_CoroutineEnumerator == enumerator;
}

bool NativeCoroutine::MatchesRecord(void* callUserData, void* record) { return callUserData == record; }

void NativeCoroutine::Stop(NativeCoroutine* coroutine)
{
    coroutine->m_CoroutineListNode.RemoveFromList();
    coroutine->m_Behaviour = nullptr;
    if (NativeCoroutine* other = coroutine->m_WaitingFor) {
        other->m_Waiter = nullptr;
        coroutine->m_WaitingFor = nullptr;
        Release(coroutine);
    } else if (coroutine->m_AsyncOperation != nullptr && coroutine->m_AsyncOperation->HasCompletionCallback()) {
        // Only a wait still registered on the operation holds a reference: one that already completed (the
        // record keeps its operation until it finishes) released its own.
        Release(coroutine);
    }
}

void StopCoroutinesByMethodName(Object* owner, ListNode<NativeCoroutine>& ring, const char* name)
{
    if (name == nullptr)
        return;
    CancelCallDelayed(PPtr<Object>(owner), &NativeCoroutine::ContinueCallback, &NativeCoroutine::MatchesMethodName,
                      const_cast<char*>(name));
    for (ListNode<NativeCoroutine>* node = ring.next; node != &ring; node = node->next) {
        if (NativeCoroutine::MatchesMethodName(node->owner, const_cast<char*>(name))) {
            NativeCoroutine::Stop(node->owner);
            return;
        }
    }
}

void StopCoroutinesByEnumerator(Object* owner, ListNode<NativeCoroutine>& ring, ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        return;
    CancelCallDelayed(PPtr<Object>(owner), &NativeCoroutine::ContinueCallback, &NativeCoroutine::MatchesEnumerator,
                      enumerator);
    for (ListNode<NativeCoroutine>* node = ring.next; node != &ring; node = node->next) {
        if (node->owner->m_CoroutineEnumerator == enumerator) {
            NativeCoroutine::Stop(node->owner);
            return;
        }
    }
}

void StopCoroutineOfOwner(Object* owner, NativeCoroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    if (coroutine->m_DoneRunning) {
        NativeCoroutine::Stop(coroutine);
        return;
    }
    // The cancelled continuations' clean-ups may drop the last reference: the record is held until it is
    // stopped, so the stop never touches freed memory.
    ++coroutine->m_RefCount;
    CancelCallDelayed(PPtr<Object>(owner), &NativeCoroutine::ContinueCallback, &NativeCoroutine::MatchesRecord,
                      coroutine);
    NativeCoroutine::Stop(coroutine);
    NativeCoroutine::Release(coroutine);
}

void StopAllCoroutinesOfOwner(Object* owner, ListNode<NativeCoroutine>& ring)
{
    if (ring.next == nullptr || ring.IsListEmpty())
        return;
    CancelCallDelayed(PPtr<Object>(owner), &NativeCoroutine::ContinueCallback, nullptr, nullptr);
    CancelWWWWaits(owner);
    // Each stop unlinks its record first, so the loop ends even when a release frees records.
    while (!ring.IsListEmpty())
        NativeCoroutine::Stop(ring.next->owner);
}

size_t NativeCoroutine::GetLiveCount() { return s_LiveCount; }

ScriptingObjectPtr WrapCoroutineForScripts(NativeCoroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    const CommonScriptingClasses* common = Common();
    if (common == nullptr || common->m_Coroutine == nullptr)
        return nullptr;
    const int offset = FieldOffset(common->m_Coroutine, "m_Ptr", s_CoroutinePtrOffset);
    ScriptingObjectPtr handle = ScriptingObjectNew(common->m_Coroutine);
    if (handle == nullptr || offset < 0)
        return nullptr;
    std::memcpy(reinterpret_cast<char*>(handle) + offset, &coroutine, sizeof(coroutine));
    coroutine->m_IsReferencedByScript = 1;
    Transil::Heap::RegisterFinalizer(static_cast<Transil::Object*>(handle), &CoroutineHandleFinalizer, nullptr);
    return handle;
}

NativeCoroutine* GetNativeCoroutine(ScriptingObjectPtr handle)
{
    const CommonScriptingClasses* common = Common();
    if (handle == nullptr || common == nullptr || common->m_Coroutine == nullptr)
        return nullptr;
    return ReadField<NativeCoroutine*>(handle, common->m_Coroutine, "m_Ptr", s_CoroutinePtrOffset);
}
