// The loading half of the persistent manager: producing and reading objects (any thread, main mutex), the
// pending table between the halves (integration mutex) and integration (main thread).
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Persistence/InstanceIDQueue.h"
#include "Runtime/Persistence/Internal/PersistentManagerInternal.h"

#include <algorithm>

namespace {
constexpr int kGameManagerClassID = 9;

constexpr int kTransilBehaviourClassID = 114;
constexpr int kTransilScriptClassID = 115;

const char* const kRecursiveLoadMessage =
    "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of "
    "script classes may not load objects either; move such calls to OnEnable. See stacktrace.)";

Object* FindInIDMapLocked(SInt32 instanceID)
{
    LockObjectMutex();
    InstanceIDMap* map = GetInstanceIDMap();
    Object* object = map != nullptr ? map->FindObject(instanceID) : nullptr;
    UnlockObjectMutex();
    return object;
}

void StepProgress(LoadProgress* progress)
{
    if (progress != nullptr)
        progress->Step();
}

void ReportLoaded(LoadProgress* progress, Object* object)
{
    if (progress != nullptr && progress->objectLoaded != nullptr)
        progress->objectLoaded(object, progress->userData);
}
}  // namespace

// ---- Producing and reading ----

Object* PersistentManager::ProduceObject(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID,
                                         SInt32 instanceID)
{
    SInt32 classID = 0;
    LocalSerializedObjectIdentifier scriptReference = {-1, 0};
    MemoryLabel label = kMemBaseObject;
    if (!reader.GetObjectCreationInfo(pathID, classID, scriptReference, label))
        return nullptr;
    Object* object = CreateObjectFromClassID(classID, instanceID, label, kCreateObjectFromNonMainThread);
    VEXIL_FAIL_IF_V(object == nullptr, nullptr,
                    (std::string("Could not produce class with ID ") + IntToString(classID).c_str()).c_str());
    // A script behaviour must know its script class before its fields are read: they are the class's.
    if (scriptReference.m_PathID != 0 && IsDerivedFromClassID(object->ClassIDQuery(), kTransilBehaviourClassID)) {
        SInt32 scriptID = 0;
        FileAndPathIDToInstanceIDForFile(fileIndex, scriptReference, scriptID);
        Object* script = nullptr;
        if (scriptID != 0) {
            AutoLock lock(m_IntegrationMutex);
            PendingObject* pending = m_Internal->pending.Find(scriptID);
            // A script produced but not read yet knows no class: the behaviour is bound when it is read.
            if (pending != nullptr && pending->object != nullptr && pending->readComplete &&
                IsDerivedFromClassID(pending->object->ClassIDQuery(), kTransilScriptClassID))
                script = pending->object;
        }
        if (script == nullptr && scriptID != 0) {
            Object* registered = FindInIDMapLocked(scriptID);
            if (registered != nullptr && IsDerivedFromClassID(registered->ClassIDQuery(), kTransilScriptClassID))
                script = registered;
        }
        GetScriptBehaviourHooks().setScriptFromLoad(object, scriptID, script);
    }
    return object;
}

PendingObject* PersistentManager::FindOrProduceObject(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID,
                                                      SInt32 instanceID, bool requestRead)
{
    AutoLock lock(m_IntegrationMutex);
    if (PendingObject* entry = m_Internal->pending.Find(instanceID)) {
        if (requestRead)
            entry->readRequested = true;
        return entry;
    }
    Object* object = ProduceObject(reader, fileIndex, pathID, instanceID);
    if (object == nullptr)
        return nullptr;
    return m_Internal->pending.Insert({instanceID, object, requestRead, false});
}

Object* PersistentManager::FindOrProduceObjectLocked(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID,
                                                     SInt32 instanceID, bool requestRead)
{
    AutoLock lock(m_IntegrationMutex);
    PendingObject* entry = FindOrProduceObject(reader, fileIndex, pathID, instanceID, requestRead);
    return entry != nullptr ? entry->object : nullptr;
}

void PersistentManager::MarkObjectRead(SInt32 instanceID)
{
    AutoLock lock(m_IntegrationMutex);
    PendingObject* entry = m_Internal->pending.Find(instanceID);
    if (entry == nullptr || entry->object == nullptr)
        return;
    entry->object->AwakeFromLoadThreaded();
    // AwakeFromLoadThreaded may load (and so insert): find the entry again.
    entry = m_Internal->pending.Find(instanceID);
    if (entry != nullptr)
        entry->readComplete = true;
}

void PersistentManager::ReadProducedObject(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID,
                                           SInt32 instanceID, Object& object, bool persistent, bool resetIndexFirst)
{
    AutoLock lock(m_MainMutex);
    const SInt32 previous = m_LoadingFileIndex;
    m_LoadingFileIndex = fileIndex;
    reader.LoadObjectData(pathID, kSerializedLoadOnLoadingThread, persistent, object);
    if (resetIndexFirst)
        m_LoadingFileIndex = previous;
    MarkObjectRead(instanceID);
    m_LoadingFileIndex = previous;
}

Object* PersistentManager::ReadObject(SInt32 instanceID)
{
    AutoLock lock(m_MainMutex);
    {
        AutoLock integration(m_IntegrationMutex);
        PendingObject* entry = m_Internal->pending.Find(instanceID);
        if (entry != nullptr && entry->readRequested)
            return entry->object;
    }
    FileObjectID file;
    SerializedObjectFile* reader = GetStreamOfInstanceID(instanceID, file);
    if (reader == nullptr)
        return nullptr;
    Object* object = ProduceBehaviourAfterItsScript(*reader, file.fileIndex, file.pathID, instanceID);
    if (object == nullptr)
        return nullptr;
    ReadProducedObject(*reader, file.fileIndex, file.pathID, instanceID, *object, true, true);
    return object;
}

Object* PersistentManager::ProduceBehaviourAfterItsScript(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID,
                                                          SInt32 instanceID)
{
    bool placeholder = false;
    {
        AutoLock integration(m_IntegrationMutex);
        placeholder = m_Internal->pending.Find(instanceID) != nullptr;
    }
    Object* script = ReadScriptOfBehaviour(reader, fileIndex, pathID);
    Object* object = FindOrProduceObjectLocked(reader, fileIndex, pathID, instanceID, true);
    // Produced earlier, while its script was unread: bound now (a behaviour produced here was bound by then).
    if (object != nullptr && placeholder && script != nullptr)
        GetScriptBehaviourHooks().setScriptFromLoad(object, script->GetInstanceID(), script);
    return object;
}

Object* PersistentManager::ReadScriptOfBehaviour(SerializedObjectFile& reader, SInt32 fileIndex, SInt64 pathID)
{
    SInt32 classID = 0;
    LocalSerializedObjectIdentifier scriptReference = {-1, 0};
    MemoryLabel label = kMemBaseObject;
    if (!reader.GetObjectCreationInfo(pathID, classID, scriptReference, label) || scriptReference.m_PathID == 0 ||
        !IsDerivedFromClassID(classID, kTransilBehaviourClassID))
        return nullptr;
    SInt32 scriptID = 0;
    FileAndPathIDToInstanceIDForFile(fileIndex, scriptReference, scriptID);
    // A registered script is awake: a behaviour produced after it is bound to it then.
    if (scriptID == 0 || FindInIDMapLocked(scriptID) != nullptr)
        return nullptr;
    Object* script = ReadObject(scriptID);
    if (script == nullptr || !IsDerivedFromClassID(script->ClassIDQuery(), kTransilScriptClassID))
        return nullptr;
    return script;
}

void PersistentManager::LoadUnreadPendingObjects()
{
    std::vector<SInt32> unread;
    unread.reserve(100);
    for (;;) {
        unread.clear();
        {
            AutoLock lock(m_IntegrationMutex);
            PendingObjectTable& table = m_Internal->pending;
            for (size_t bucket = 0; bucket < table.BucketCount(); ++bucket) {
                const PendingObject* entry = table.BucketAt(bucket);
                if (entry != nullptr && !entry->readRequested)
                    unread.push_back(entry->instanceID);
            }
        }
        if (unread.empty())
            return;
        for (SInt32 instanceID : unread) {
            if (ReadObject(instanceID) != nullptr)
                continue;
            // A placeholder whose data can no longer be read (its mapping removed, or its object recorded as
            // destroyed, after it was produced) would be collected by every pass: drop it, and its object,
            // which nothing has registered or awoken.
            Object* dropped = nullptr;
            {
                AutoLock lock(m_IntegrationMutex);
                PendingObject* entry = m_Internal->pending.Find(instanceID);
                if (entry != nullptr && !entry->readRequested) {
                    dropped = entry->object;
                    m_Internal->pending.Erase(instanceID);
                }
            }
            DeleteObjectBackgroundPart(dropped);
        }
    }
}

// ---- Integration ----

void PersistentManager::MovePendingToQueue(LoadedObjectQueue& queue)
{
    AutoLock lock(m_IntegrationMutex);
    PendingObjectTable& table = m_Internal->pending;
    queue.Reserve(table.Size());
    for (size_t bucket = 0; bucket < table.BucketCount(); ++bucket) {
        const PendingObject* entry = table.BucketAt(bucket);
        if (entry != nullptr && entry->object != nullptr)
            queue.Add(entry->object);
    }
    table.Clear();
}

void PersistentManager::IntegrateAllPendingObjects()
{
    LoadedObjectQueue queue(kMemTempAlloc);
    // Managers stand alone: their limits apply to what was read before anything wakes.
    std::vector<Object*> managers;
    {
        AutoLock lock(m_IntegrationMutex);
        for (size_t bucket = 0; bucket < m_Internal->pending.BucketCount(); ++bucket) {
            const PendingObject* entry = m_Internal->pending.BucketAt(bucket);
            if (entry != nullptr && entry->object != nullptr &&
                IsDerivedFromClassID(entry->object->ClassIDQuery(), kGameManagerClassID))
                managers.push_back(entry->object);
        }
    }
    MovePendingToQueue(queue);
    queue.RegisterAll();
    for (Object* manager : managers)
        manager->CheckConsistency();
    queue.AwakeAllSortedByID();
}

void PersistentManager::IntegratePendingObjects()
{
    // Reading the placeholders takes the main mutex: take it first, so the order stays main, integration.
    AutoLock main(m_MainMutex);
    AutoLock lock(m_IntegrationMutex);
    while (!m_Internal->pending.Empty()) {
        LoadUnreadPendingObjects();
        IntegrateAllPendingObjects();
    }
}

Object* PersistentManager::IntegrateObject(SInt32 instanceID)
{
    PendingObject* entry = m_Internal->pending.Find(instanceID);
    if (entry == nullptr || !entry->readComplete) {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    Object* object = entry->object;
    m_Internal->pending.Erase(instanceID);
    // Registered before the mutex goes, so no other thread can integrate it a second time.
    LockObjectMutex();
    SetClassIDAndRegister(object);
    UnlockObjectMutex();
    m_IntegrationMutex.Unlock();
    if (object != nullptr) {
        // A manager stands alone: its limits apply to what was read before it wakes. (A scene object's check
        // waits for the queue its file's other objects wake in.)
        if (IsDerivedFromClassID(object->GetClassID(), kGameManagerClassID))
            object->CheckConsistency();
        object->AwakeFromLoad(kDidLoadFromDisk);
    }
    return object;
}

Object* PersistentManager::FindPendingObject(SInt32 instanceID)
{
    AutoLock lock(m_IntegrationMutex);
    const PendingObject* entry = m_Internal->pending.Find(instanceID);
    return entry != nullptr && entry->readComplete ? entry->object : nullptr;
}

Object* PersistentManager::PeekPendingObject(SInt32 instanceID)
{
    AutoLock lock(m_IntegrationMutex);
    const PendingObject* entry = m_Internal->pending.Find(instanceID);
    return entry != nullptr ? entry->object : nullptr;
}

// ---- The two roads ----

Object* PersistentManager::LoadObjectThreaded(SInt32 instanceID)
{
    if (Object* loaded = FindInIDMapLocked(instanceID))
        return loaded;
    if (Object* pending = PeekPendingObject(instanceID))
        return pending;
    AutoLock lock(m_MainMutex);
    FileObjectID file;
    SerializedObjectFile* reader = GetStreamOfInstanceID(instanceID, file);
    if (reader == nullptr)
        return nullptr;
    return FindOrProduceObjectLocked(*reader, file.fileIndex, file.pathID, instanceID, false);
}

Object* PersistentManager::LoadObjectByInstanceID(SInt32 instanceID)
{
    m_IntegrationMutex.Lock();
    if (Object* integrated = IntegrateObject(instanceID))
        return integrated;
    AutoLock lock(m_MainMutex);
    // A read on another thread holds the main mutex, so getting here with the index set means this very
    // thread is reading: a field transfer dereferenced a reference.
    VEXIL_FAIL_IF_V(m_LoadingFileIndex != -1, nullptr, kRecursiveLoadMessage);
    Object* object = ReadObject(instanceID);
    if (object == nullptr)
        return nullptr;
    IntegratePendingObjects();
    return object;
}

void PersistentManager::SkipLoadedIDs(SInt32* instanceIDs, size_t count)
{
    if (instanceIDs == nullptr || count == 0)
        return;
    {
        AutoLock lock(m_IntegrationMutex);
        std::vector<SInt32> pending;
        pending.reserve(m_Internal->pending.Size());
        PendingObjectTable& table = m_Internal->pending;
        for (size_t bucket = 0; bucket < table.BucketCount(); ++bucket) {
            if (const PendingObject* entry = table.BucketAt(bucket))
                pending.push_back(entry->instanceID);
        }
        std::sort(pending.begin(), pending.end());
        for (size_t i = 0; i < count; ++i) {
            if (std::binary_search(pending.begin(), pending.end(), instanceIDs[i]))
                instanceIDs[i] = 0;
        }
    }
    LockObjectMutex();
    InstanceIDMap* map = GetInstanceIDMap();
    for (size_t i = 0; map != nullptr && i < count; ++i) {
        if (instanceIDs[i] != 0 && map->FindObject(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
    UnlockObjectMutex();
}

void PersistentManager::LoadObjectsThreaded(const SInt32* instanceIDs, size_t count, LoadProgress* progress)
{
    if (count == 0 || instanceIDs == nullptr)
        return;
    AutoLock lock(m_MainMutex);
    std::vector<SInt32> ids(instanceIDs, instanceIDs + count);
    SkipLoadedIDs(ids.data(), ids.size());
    for (SInt32 instanceID : ids) {
        StepProgress(progress);
        if (instanceID == 0)
            continue;
        FileObjectID file;
        SerializedObjectFile* reader = GetStreamOfInstanceID(instanceID, file);
        if (reader == nullptr)
            continue;
        // A behaviour listed before its script: the script is read first, as when it is asked for by reference.
        Object* object = ProduceBehaviourAfterItsScript(*reader, file.fileIndex, file.pathID, instanceID);
        if (object == nullptr)
            continue;
        ReadProducedObject(*reader, file.fileIndex, file.pathID, instanceID, *object, true, false);
        ReportLoaded(progress, object);
    }
    LoadUnreadPendingObjects();
}

void PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const SInt64* pathIDs, SInt32* instanceIDs,
                                                   SInt32 count, bool directIDs, LoadProgress* progress)
{
    AutoLock lock(m_MainMutex);
    const SInt32 fileIndex = PathToFileIndex(path, true);
    if (fileIndex < 0)
        return;
    SerializedObjectFile* reader = GetStreamEntry(fileIndex).reader;
    if (reader == nullptr)
        return;

    std::vector<SInt64> listedPathIDs;
    std::vector<SInt32> listedInstanceIDs;
    if (count == -1) {
        ListLoadableFileIDs(path, listedPathIDs);
        count = SInt32(listedPathIDs.size());
        if (progress != nullptr)
            progress->total += float(count);
        listedInstanceIDs.assign(listedPathIDs.size(), 0);
        pathIDs = listedPathIDs.data();
        instanceIDs = listedInstanceIDs.data();
    } else if (count < 0 || (count > 0 && (pathIDs == nullptr || instanceIDs == nullptr))) {
        return;
    }

    // Direct IDs only when the whole range fits the positive int32 IDs; otherwise the objects are mapped
    // one by one like any other load (and so they are persistent).
    SInt32 base = 0;
    const bool direct =
        directIDs && m_Internal->remapper->OpenDirectMappedRange(fileIndex, pathIDs, size_t(count), base);
    if (direct) {
        for (SInt32 i = 0; i < count; ++i)
            instanceIDs[i] = SInt32(SInt64(base) + 2 * pathIDs[i]);
    } else {
        for (SInt32 i = 0; i < count; ++i)
            instanceIDs[i] = m_Internal->remapper->IDForFileObject(fileIndex, pathIDs[i]);
        SkipLoadedIDs(instanceIDs, size_t(count));
    }

    m_LoadingFileIndex = fileIndex;
    for (SInt32 i = 0; i < count; ++i) {
        StepProgress(progress);
        if (instanceIDs[i] == 0)
            continue;
        Object* object = FindOrProduceObjectLocked(*reader, fileIndex, pathIDs[i], instanceIDs[i], true);
        if (object == nullptr)
            continue;
        reader->LoadObjectData(pathIDs[i], kSerializedLoadOnLoadingThread, !direct, *object);
        MarkObjectRead(instanceIDs[i]);
        ReportLoaded(progress, object);
    }
    m_LoadingFileIndex = -1;
    LoadUnreadPendingObjects();
    if (direct)
        m_Internal->remapper->CloseDirectMappedRange();
}

void PersistentManager::QueuePendingForIntegration(InstanceIDQueue& queue)
{
    AutoLock lock(m_IntegrationMutex);
    PendingObjectTable& table = m_Internal->pending;
    for (size_t bucket = 0; bucket < table.BucketCount(); ++bucket) {
        if (const PendingObject* entry = table.BucketAt(bucket))
            queue.Push(entry->instanceID);
    }
}

void PersistentManager::TakePendingObjects(const SInt32* instanceIDs, size_t count, LoadedObjectQueue& queue)
{
    AutoLock lock(m_IntegrationMutex);
    queue.Reserve(count);
    for (size_t i = 0; instanceIDs != nullptr && i < count; ++i) {
        PendingObject* entry = m_Internal->pending.Find(instanceIDs[i]);
        if (entry == nullptr)
            continue;
        if (entry->object != nullptr)
            queue.Add(entry->object);
        m_Internal->pending.Erase(instanceIDs[i]);
    }
}

bool PersistentManager::RereadObject(Object& object)
{
    AutoLock lock(m_MainMutex);
    FileObjectID file;
    VEXIL_FAIL_IF_V(!m_Internal->remapper->InstanceIDToFileObject(object.GetInstanceID(), file), false,
                    "Trying to reload asset from disk that is not stored on disk");
    SerializedObjectFile* reader = GetStreamContainingObject(file.fileIndex, file.pathID);
    VEXIL_FAIL_IF_V(reader == nullptr, false, "Trying to reload asset but can't find object on disk");
    const SInt32 previous = m_LoadingFileIndex;
    m_LoadingFileIndex = file.fileIndex;
    reader->LoadObjectData(file.pathID, kSerializedLoadOnLoadingThread, true, object);
    object.AwakeFromLoadThreaded();
    m_LoadingFileIndex = previous;
    object.AwakeFromLoad(kDidLoadFromDisk);
    IntegratePendingObjects();
    return true;
}
