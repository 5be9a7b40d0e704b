#include "Runtime/Platform/iOS/Internal/GameCenterCallbackQueue.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Transil/ScriptingInvocation.h"

#include <deque>
#include <utility>

namespace {

struct GameCenterCallbackQueue {
    Mutex lock;
    std::deque<GameCenterCallback> entries;
    bool overflowing = false;  // an entry was dropped since the queue was last seen empty
};

GameCenterCallbackQueue& Queue()
{
    // Made on first use from any thread and never destroyed: a completion handler may push while the
    // process exits.
    static GameCenterCallbackQueue* const s_Queue = new GameCenterCallbackQueue();
    return *s_Queue;
}

void Push(GameCenterCallback&& entry)
{
    GameCenterCallbackQueue& queue = Queue();
    bool firstDrop = false;
    {
        AutoLock lock(queue.lock);
        if (queue.entries.size() >= kMaxQueuedGameCenterCallbacks) {
            queue.entries.pop_front();
            firstDrop = !queue.overflowing;
            queue.overflowing = true;
        }
        queue.entries.push_back(std::move(entry));
    }
    // Logged unlocked, once until the main thread catches up, however many entries the stall drops.
    if (firstDrop)
        VEXIL_WARNING(FormatString("Game Center result queue is full (%zu entries): the oldest are dropped until "
                                   "the main thread catches up",
                                   kMaxQueuedGameCenterCallbacks)
                          .c_str());
}

// The static method of GameCenterPlatform with that name and argument count; null without a script runtime.
// A class without the method gets an invocation without one, which logs the failed call.
bool MakeInvocation(const char* methodName, int argumentCount, ScriptingInvocation& invocation)
{
    VEXIL_ASSERT(CurrentThreadIsMainThread());
    TransilManager* manager = GetTransilManager();
    if (manager == nullptr || methodName == nullptr)
        return false;
    ScriptingClassPtr klass = manager->GetCommonClasses().m_GameCenterPlatform;
    invocation.method = FindScriptingMethod(klass, methodName, argumentCount, kScriptingMethodStaticOnly);
    if (invocation.method == nullptr)
        VEXIL_ERROR(
            FormatString("GameCenterPlatform has no static method %s taking %d arguments", methodName, argumentCount)
                .c_str());
    return invocation.method != nullptr;
}

}  // namespace

void QueueGameCenterCallback(const char* methodName, SInt32 value)
{
    GameCenterCallback entry;
    entry.m_MethodName = methodName;
    entry.m_Value = value;
    Push(std::move(entry));
}

void QueueGameCenterCallbackNoArgument(const char* methodName)
{
    QueueGameCenterCallback(methodName, kGameCenterCallbackNoArgument);
}

void QueueGameCenterDelivery(std::function<void()> delivery)
{
    GameCenterCallback entry;
    entry.m_Delivery = std::move(delivery);
    Push(std::move(entry));
}

size_t GetQueuedGameCenterCallbackCount()
{
    GameCenterCallbackQueue& queue = Queue();
    AutoLock lock(queue.lock);
    return queue.entries.size();
}

void ClearGameCenterCallbacks()
{
    std::deque<GameCenterCallback> dropped;
    GameCenterCallbackQueue& queue = Queue();
    {
        AutoLock lock(queue.lock);
        dropped.swap(queue.entries);
        queue.overflowing = false;
    }
}

void ProcessGameCenterCallbacks()
{
    GameCenterCallbackQueue& queue = Queue();
    for (;;) {
        GameCenterCallback entry;
        {
            AutoLock lock(queue.lock);
            if (queue.entries.empty()) {
                queue.overflowing = false;
                return;
            }
            entry = std::move(queue.entries.front());
            queue.entries.pop_front();
        }
        if (entry.m_Delivery) {
            entry.m_Delivery();
            continue;
        }
        if (entry.m_MethodName == nullptr)
            continue;  // dropped unread: it was no result
        if (entry.m_Value == kGameCenterCallbackNoArgument)
            InvokeGameCenterCallback(entry.m_MethodName);
        else
            InvokeGameCenterCallbackInt(entry.m_MethodName, entry.m_Value);
        return;
    }
}

void InvokeGameCenterCallback(const char* methodName)
{
    ScriptingInvocation invocation;
    if (MakeInvocation(methodName, 0, invocation))
        invocation.Invoke();
}

void InvokeGameCenterCallbackInt(const char* methodName, SInt32 value)
{
    ScriptingInvocation invocation;
    if (!MakeInvocation(methodName, 1, invocation))
        return;
    invocation.arguments.AddInt(value);
    invocation.Invoke();
}

void InvokeGameCenterCallbackArray(const char* methodName, ScriptingArrayPtr array)
{
    ScriptingInvocation invocation;
    if (!MakeInvocation(methodName, 1, invocation))
        return;
    invocation.arguments.AddArray(array);
    invocation.Invoke();
}

void InvokeGameCenterCallbackObjectIndex(const char* methodName, ScriptingObjectPtr value, SInt32 index)
{
    ScriptingInvocation invocation;
    if (!MakeInvocation(methodName, 2, invocation))
        return;
    invocation.arguments.AddObject(value);
    invocation.arguments.AddInt(index);
    invocation.Invoke();
}

void InvokeGameCenterCallbackRecordIndex(const char* methodName, void* record, SInt32 index)
{
    ScriptingInvocation invocation;
    if (!MakeInvocation(methodName, 2, invocation))
        return;
    invocation.arguments.AddStruct(record);
    invocation.arguments.AddInt(index);
    invocation.Invoke();
}
