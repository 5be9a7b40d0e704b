#include "Runtime/Platform/iOS/Internal/ScriptMessageQueue.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/ObjectServicesForScripts.h"

#include "Platform/Transil/Object.h"

#include <cstring>
#include <utility>

namespace {

// Conversion runs on the main thread only, so a plain counter is enough.
int s_NestingLevel = 0;

struct NestingScope {
    NestingScope() { ++s_NestingLevel; }
    ~NestingScope() { --s_NestingLevel; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

ScriptingObjectPtr BoxValue(ScriptingClassPtr klass, const void* value, size_t size)
{
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr boxed = ScriptingObjectNew(klass);
    if (boxed != nullptr)
        memcpy(Transil::UnboxAddress(static_cast<Transil::Object*>(boxed)), value, size);
    return boxed;
}

void Deliver(const QueuedScriptMessage& message)
{
    const char* objectName = message.m_ObjectName.c_str();
    // Looked up at delivery: a target destroyed since the message was queued is simply not found.
    Transform* transform = FindGameObjectByPath(objectName);
    Vexil::GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr) {
        ConsolePrintf("SendMessage: object %s not found!\n", objectName);
        return;
    }
    ScriptingObjectPtr argument = message.m_Argument.ToScriptObject();
    if (!SendScriptMessage(*gameObject, message.m_MethodName.c_str(), argument))
        ConsolePrintf("SendMessage: object %s does not have receiver for function %s!\n", objectName,
                      message.m_MethodName.c_str());
}

}  // namespace

ScriptMessageArgument ScriptMessageArgument::Integer(SInt32 value)
{
    ScriptMessageArgument argument;
    argument.m_Type = kInteger;
    argument.m_IntegerValue = value;
    return argument;
}

ScriptMessageArgument ScriptMessageArgument::Float(float value)
{
    ScriptMessageArgument argument;
    argument.m_Type = kFloat;
    argument.m_FloatValue = value;
    return argument;
}

ScriptMessageArgument ScriptMessageArgument::String(const char* bytes, size_t length)
{
    ScriptMessageArgument argument;
    argument.m_Type = kString;
    if (bytes != nullptr)
        argument.m_StringBytes.assign(bytes, length);
    return argument;
}

ScriptMessageArgument ScriptMessageArgument::Array(std::vector<ScriptMessageArgument> elements)
{
    ScriptMessageArgument argument;
    argument.m_Type = kArray;
    argument.m_Elements = std::move(elements);
    return argument;
}

ScriptingObjectPtr ScriptMessageArgument::ToScriptObject() const
{
    NestingScope nesting;
    if (s_NestingLevel > kMaxNestingLevel)
        return nullptr;
    TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return nullptr;  // no script runtime: nothing to make a value of
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    switch (m_Type) {
    case kInteger:
        return BoxValue(common.m_System_Int32, &m_IntegerValue, sizeof(m_IntegerValue));
    case kFloat:
        return BoxValue(common.m_System_Single, &m_FloatValue, sizeof(m_FloatValue));
    case kString:
        return ScriptingStringNewWithLength(m_StringBytes.data(), m_StringBytes.size());
    case kArray: {
        ScriptingArrayPtr array = ScriptingArrayNew(common.m_System_Object, SInt32(m_Elements.size()));
        if (array == nullptr)
            return nullptr;
        for (size_t i = 0; i < m_Elements.size(); ++i)
            ScriptingArraySetObject(array, SInt32(i), m_Elements[i].ToScriptObject());
        return array;
    }
    default:
        return nullptr;
    }
}

void ScriptMessageArgument::FreeElements()
{
    while (!m_Elements.empty())
        m_Elements.pop_back();
}

ScriptMessageQueue* ScriptMessageQueue::Create() { return new ScriptMessageQueue(); }

ScriptMessageQueue& ScriptMessageQueue::Get()
{
    // Made once even when several threads ask first; never destroyed, so late producers stay safe.
    static ScriptMessageQueue* const s_Queue = Create();
    return *s_Queue;
}

void ScriptMessageQueue::Add(const char* objectName, const char* methodName, const ScriptMessageArgument& argument)
{
    QueuedScriptMessage message;
    message.m_ObjectName = objectName != nullptr ? objectName : "";
    message.m_MethodName = methodName != nullptr ? methodName : "";
    message.m_Argument = argument;
    bool firstDrop = false;
    {
        AutoLock lock(m_Lock);
        if (m_Messages.size() >= kMaxQueuedMessages) {
            m_Messages.pop_front();
            firstDrop = !m_Overflowing;
            m_Overflowing = true;
        }
        m_Messages.push_back(std::move(message));
    }
    // Logged unlocked, once per stall: a producer that outruns the main thread must not flood the log.
    if (firstDrop)
        VEXIL_WARNING(FormatString("Script message queue is full (%zu messages): the oldest are dropped until the "
                                   "main thread delivers them",
                                   kMaxQueuedMessages)
                          .c_str());
}

size_t ScriptMessageQueue::GetCount()
{
    AutoLock lock(m_Lock);
    return m_Messages.size();
}

void ScriptMessageQueue::Drain()
{
    ScriptingThreadAttachScope attach;  // nothing to do on the main thread
    // Each round takes the whole list out under the lock and delivers it unlocked: a producer thread never
    // waits for a script, and a script that queues a message appends to the emptied list (never to the batch
    // being delivered), to be picked up by the next round.
    std::deque<QueuedScriptMessage> batch;
    for (int round = 0; round < kMaxDrainRounds; ++round) {
        {
            AutoLock lock(m_Lock);
            if (m_Messages.empty())
                return;
            batch.swap(m_Messages);
            m_Overflowing = false;
        }
        for (const QueuedScriptMessage& message : batch)
            Deliver(message);
        batch.clear();
    }
    const size_t left = GetCount();
    if (left != 0)
        VEXIL_WARNING(FormatString("Script messages kept queueing script messages for %d rounds; %zu are delivered "
                                   "next frame",
                                   kMaxDrainRounds, left)
                          .c_str());
}
