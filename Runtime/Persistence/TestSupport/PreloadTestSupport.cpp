/*
 * Gives the preload tests a fresh object system, operations that log what is done to them, and
 * helpers for scratch files and waiting. SetUp and TearDown rebuild the global state around a
 * test. A RecordingOperation writes its steps into a Journal that the loading thread and the test
 * share under a mutex, so the test can check their order.
 */
#include "Runtime/Persistence/TestSupport/PreloadTestSupport.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Persistence/LevelLoadHooks.h"
#include "Runtime/Persistence/PersistenceRegistration.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Persistence/TextureLoadHooks.h"
#include "Runtime/Serialization/SerializationHooks.h"

#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <ftw.h>
#include <sched.h>
#include <unistd.h>

namespace PreloadTest {

void PreloadSystemTest::SetUp()
{
    // The hooks are reset first, so that nothing installed earlier answers while the object system
    // starts.
    ResetPersistentManagerHooks();
    ResetSerializationHooks();
    ResetLevelLoadHooks();
    ResetTextureLoadHooks();
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterPersistenceClassLifecycles();
    RegisterMoreClasses();
    InitializeClassRegistry();
}

void PreloadSystemTest::TearDown()
{
    // The manager goes first, while the object system and the hooks are still in place.
    PreloadManager::DestroyInstance();
    RunClassCleanupCallbacks();
    CleanupObjectEventPool();
    CleanupObjectSystem();
    ResetLevelLoadHooks();
    ResetTextureLoadHooks();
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
    AutoLock lock(m_Mutex);
    // The copy is made under the lock, so the caller can walk it while other threads keep adding.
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
    // The flag belongs to the test and must outlive the operation; it shows the deletion once the
    // operation itself can no longer be asked.
    if (m_Destroyed != nullptr)
        *m_Destroyed = true;
}

void RecordingOperation::RunOnLoadingThread()
{
    // Holds the calling thread here until the gate opens, so "run" is journalled after the wait,
    // not before it.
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
    // The operation itself is the user data of both functions, so it must still exist when either
    // is called.
    SetCompletionCallback(&JournalCompletion, owner, this, &JournalCleanup);
}

TemporaryDirectory::TemporaryDirectory()
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/vexil-preload-XXXXXX";
    // mkdtemp replaces the X's in place. On failure m_Path stays empty, which tells the destructor
    // that there is nothing to remove.
    if (mkdtemp(pattern.data()) != nullptr)
        m_Path = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    if (m_Path.empty())
        return;
    // FTW_DEPTH visits the contents before their directory, so remove finds each directory empty;
    // FTW_PHYS keeps the walk from following symbolic links out of the tree.
    nftw(
        m_Path.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

void DestroyAllObjects()
{
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return;
    // The game objects first, as a scene unload destroys them (their components with them), then the rest.
    for (SInt32 id : ObjectTest::EveryInstanceID()) {
        // Each ID is looked up again, because destroying an earlier game object may already have
        // taken this object with it.
        Object* object = map->FindObject(id);
        if (object != nullptr && IsDerivedFromClassID(object->ClassIDQuery(), 1))
            DestroyObjectImmediate(object, true);
    }
    ObjectTest::DeleteEveryObject();
}

bool WaitFor(bool (*condition)(void*), void* data)
{
    for (int i = 0; i < 2000; ++i) {
        if (condition(data))
            return true;
        SleepSeconds(0.001);
    }
    // One last look catches a condition that came true during the final sleep.
    return condition(data);
}

}  // namespace PreloadTest
