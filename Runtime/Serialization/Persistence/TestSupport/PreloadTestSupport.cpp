/*
 * Builds a fresh object system around each preload test and supplies operations that record their
 * own progress. The run, finish, completion and cleanup steps each add a line to a journal guarded
 * by a mutex, so a test can check their order across threads. Budgets go into the operation itself
 * instead.
 */
#include "Runtime/Serialization/Persistence/TestSupport/PreloadTestSupport.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectHooks.h"
#include "Runtime/Serialization/Persistence/LevelLoadHooks.h"
#include "Runtime/Serialization/Persistence/PersistenceRegistration.h"
#include "Runtime/Serialization/Persistence/PreloadManager.h"
#include "Runtime/Serialization/Persistence/TextureLoadHooks.h"
#include "Runtime/Serialization/SerializationHooks.h"

#include <algorithm>
#include <sched.h>

namespace PreloadTest {

void PreloadSystemTest::SetUp()
{
    // Hooks are cleared before anything is initialised, so the start-up calls below begin from the
    // defaults whatever ran earlier.
    ResetScriptingBridgeHooks();
    ResetPersistentManagerHooks();
    ResetSerializationHooks();
    ResetLevelLoadHooks();
    ResetTextureLoadHooks();
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterPersistenceClassLifecycles();
    InitializeClassRegistry();
}

void PreloadSystemTest::TearDown()
{
    // The preload manager goes first, while the object system still stands. The hooks are reset
    // last, so the clean-up calls before them still see those a test installed.
    PreloadManager::DestroyInstance();
    RunClassCleanupCallbacks();
    CleanupObjectEventPool();
    CleanupObjectSystem();
    ResetLevelLoadHooks();
    ResetTextureLoadHooks();
    ResetScriptingBridgeHooks();
    ResetPersistentManagerHooks();
    ResetSerializationHooks();
}

void Journal::Add(const std::string& entry)
{
    AutoLock lock(m_Mutex);
    m_Entries.push_back(entry);
}

std::vector<std::string> Journal::Entries()
{
    // The copy is made under the lock, so the caller can walk it while other threads keep adding.
    AutoLock lock(m_Mutex);
    return m_Entries;
}

bool Journal::Contains(const std::string& entry)
{
    AutoLock lock(m_Mutex);
    return std::find(m_Entries.begin(), m_Entries.end(), entry) != m_Entries.end();
}

RecordingOperation::RecordingOperation(const char* name, Journal& journal, bool* destroyed)
    : m_Name(name), m_Journal(journal), m_Destroyed(destroyed)
{
}

RecordingOperation::~RecordingOperation()
{
    // The flag belongs to the test and must outlive the operation; null means nobody watches for
    // the destruction.
    if (m_Destroyed != nullptr)
        *m_Destroyed = true;
}

void RecordingOperation::RunOnLoadingThread()
{
    // A gate holds the loading thread here until it returns true, and the run is journalled only
    // after that. There is no time limit: a gate that stays shut blocks the thread for good.
    if (m_RunGate != nullptr) {
        while (!m_RunGate())
            sched_yield();
    }
    m_Journal.Add("run " + m_Name);
}

bool RecordingOperation::IntegrateWithBudget(int budgetMilliseconds)
{
    m_Budgets.push_back(budgetMilliseconds);
    return true;
}

void RecordingOperation::FinishOnMainThread() { m_Journal.Add("finish " + m_Name); }

namespace {
void JournalCompletion(Object*, void* userData)
{
    // The user data is the operation that AttachJournalCallback passed as `this`, so it must still
    // be alive when either callback runs.
    RecordingOperation& operation = *static_cast<RecordingOperation*>(userData);
    operation.m_Journal.Add("complete " + operation.m_Name);
}
void JournalCleanup(void* userData)
{
    RecordingOperation& operation = *static_cast<RecordingOperation*>(userData);
    operation.m_Journal.Add("cleanup " + operation.m_Name);
}
}  // namespace

void RecordingOperation::AttachJournalCallback(Object* owner)
{
    SetCompletionCallback(&JournalCompletion, owner, this, &JournalCleanup);
}

bool WaitFor(bool (*condition)(void*), void* data)
{
    for (int i = 0; i < 2000; ++i) {
        if (condition(data))
            return true;
        SleepSeconds(0.001);
    }
    // After 2000 sleeps of 1 ms, about two seconds or more, one last check catches a condition met
    // during the final sleep.
    return condition(data);
}

}  // namespace PreloadTest
