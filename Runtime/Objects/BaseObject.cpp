/*
 * Keeps the state that every engine object carries and takes objects apart again. The header word
 * packs memory label, hide flags, persistent bit and class ID, so each setter rewrites its own
 * bits and preserves the others. Event callback nodes come from one shared pool, which must exist
 * before a callback can be added. Deletion has two halves: the first notifies, unregisters the
 * object and releases its script wrapper, the second destructs it and frees the memory.
 */
#include "Runtime/Objects/BaseObject.h"

#include "Runtime/Foundation/FixedBlockPool.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Internal/ObjectStoragePool.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/ScriptingBridge.h"

namespace {
// Null before initialisation and after cleanup.
FixedBlockPool* s_EventPool = nullptr;
bool s_ImmediateDestroyForbidden = false;

void InitializeObjectEventPoolHook(void*) { InitializeObjectEventPool(); }
void CleanupObjectEventPoolHook(void*) { CleanupObjectEventPool(); }
const bool s_EventPoolHookRegistered =
    RegisterInitCleanupHook(nullptr, InitializeObjectEventPoolHook, CleanupObjectEventPoolHook, 0);
}  // namespace

// Blocks are handed out without a size check, so a larger node would run into its neighbour.
static_assert(sizeof(ObjectEventList) == 24, "event nodes are the pool's 24-byte blocks");
static_assert(sizeof(Object) == 40, "vtable, ID, header, event list, handle, wrapper");

// A repeated call keeps the existing pool, so nodes already linked into objects stay valid.
void InitializeObjectEventPool()
{
    (void)s_EventPoolHookRegistered;
    if (s_EventPool == nullptr)
        s_EventPool = VexilNew<FixedBlockPool>(kMemManager, false, "EventManager", 24u, 4096u, kMemPoolAlloc);
}

// Nodes still linked into objects live in this pool, so objects with callbacks have to be deleted
// before it goes.
void CleanupObjectEventPool()
{
    VexilDelete(s_EventPool, kMemManager);
    s_EventPool = nullptr;
}

// The instance ID stays 0 until registration, and the hide flags and persistent bit start clear.
// The label must fit in 12 bits, as it is read back to free the object.
Object::Object(MemoryLabel label, ObjectCreationMode)
    : m_InstanceID(0), m_EventIndex(nullptr), m_ScriptingGCHandle(0), m_ScriptingObject(nullptr)
{
    // Bits 21-31 (the class ID) are written at registration; the factory's memory is not read here.
    m_Bits = static_cast<UInt32>(label) & kMemoryLabelMask;
}

Object::~Object() = default;
void Object::MainThreadCleanup() {}
void Object::AwakeFromLoad(int) {}
void Object::AwakeFromLoadThreaded() {}
void Object::CheckConsistency() {}
void Object::Reset() {}
void Object::ResetFromContext() {}
const char* Object::GetName() const { return ""; }
void Object::SetName(const char*) {}
bool Object::ClassFlagQuery() const { return false; }

// Flags above 63 are cut off so they cannot reach the persistent bit. For example 52 is stored as
// 0xD0000.
void Object::SetHideFlags(UInt32 flags) { m_Bits = (m_Bits & ~kHideFlagsMask) | ((flags & 63u) << kHideFlagsShift); }

size_t Object::GetRuntimeMemorySize() const { return 0; }
int Object::ClassIDQuery() const { return 0; }
void* Object::ReservedQuery() const { return nullptr; }
// Object has no fields to walk; classes declared with VEXIL_DECLARE_OBJECT_CLASS override all six
// overloads.
void Object::VirtualRedirectTransfer(BinaryWriteTransfer&) {}
void Object::VirtualRedirectTransfer(BinaryReadTransfer&) {}
void Object::VirtualRedirectTransfer(PPtrRemapTransfer&) {}
void Object::VirtualRedirectTransfer(TypeTreeTransfer&) {}
void Object::VirtualRedirectTransfer(SwappedBinaryReadTransfer&) {}
void Object::VirtualRedirectTransfer(CheckedReadTransfer&) {}
void Object::ReservedHook() {}

void Object::SetCachedScriptingObject(ScriptingObjectPtr object)
{
    // The same wrapper with no handle falls through and gets one, since the handle is what keeps
    // it alive.
    if (object != nullptr) {
        if (object == m_ScriptingObject && m_ScriptingGCHandle != 0)
            return;  // already held
        // A handle already stored is freed first: overwriting it would pin the old wrapper forever.
        if (m_ScriptingGCHandle != 0)
            ScriptingBridgeGCHandleFree(m_ScriptingGCHandle);
        // The handle is taken before the pointer is published, so a thread that reads the pointer
        // finds a wrapper already held.
        m_ScriptingGCHandle = ScriptingBridgeGCHandleNew(object);
        __atomic_store_n(&m_ScriptingObject, object, __ATOMIC_RELEASE);
        return;
    }
    if (m_ScriptingObject == nullptr)
        return;
    // The wrapper's link back is cut while the handle still holds it; once the handle is freed the
    // wrapper may be collected.
    ScriptingBridgeSetCachedPtr(m_ScriptingObject, nullptr);
    if (m_ScriptingGCHandle != 0)
        ScriptingBridgeGCHandleFree(m_ScriptingGCHandle);
    m_ScriptingGCHandle = 0;
    __atomic_store_n(&m_ScriptingObject, ScriptingObjectPtr(nullptr), __ATOMIC_RELEASE);
}

void Object::SetIsPersistent(bool persistent)
{
    m_Bits = persistent ? (m_Bits | kPersistentBit) : (m_Bits & ~kPersistentBit);
}

void Object::SetClassIDBits(int classID)
{
    // Class ID 114 becomes 0x0E400000. An ID of 2048 or more would lose its upper bits, and 2048
    // itself would read back as 0.
    m_Bits = (m_Bits & ~kClassIDMask) | ((static_cast<UInt32>(classID) << kClassIDShift) & kClassIDMask);
}

const char* Object::GetClassName() const { return ClassIDToName(GetClassID()); }

void Object::RegisterClass() { AddClassToRegistry(0, -1, "Object", sizeof(Object), nullptr, true); }

// Without a pool or a free block the callback is silently not added. New nodes go to the head, and
// duplicates are not filtered: a pair added twice is called twice.
void Object::AddEventCallback(ObjectEventCallback callback, void* userData)
{
    if (s_EventPool == nullptr)
        return;
    ObjectEventList* node = static_cast<ObjectEventList*>(s_EventPool->AllocateBlock());
    if (node == nullptr)
        return;
    node->userData = userData;
    node->next = m_EventIndex;
    node->callback = callback;
    m_EventIndex = node;
}

void Object::RemoveEventCallback(ObjectEventCallback callback, void* userData)
{
    // Walking the links instead of the nodes lets the head and a later node be unlinked the same
    // way. Just the first match goes, which is the newest of any duplicates.
    for (ObjectEventList** link = &m_EventIndex; *link != nullptr; link = &(*link)->next) {
        ObjectEventList* node = *link;
        if (node->callback == callback && node->userData == userData) {
            *link = node->next;
            s_EventPool->Free(node);
            return;
        }
    }
}

bool Object::HasEventCallback(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventList* node = m_EventIndex; node != nullptr; node = node->next) {
        if (node->callback == callback && node->userData == userData)
            return true;
    }
    return false;
}

// Newest first. A callback may remove its own node but must not remove the one after it, which has
// already been picked as next. Nodes added during the pass are not called in it.
void Object::NotifyEventCallbacks(int eventType)
{
    ObjectEventList* node = m_EventIndex;
    while (node != nullptr) {
        // Read before the call: a callback may remove its own node.
        ObjectEventList* next = node->next;
        node->callback(node->userData, this, eventType);
        node = next;
    }
}

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    // The detach runs before this function takes the object mutex.
    if (object->IsPersistent())
        GetPersistentManagerHooks().detachObject(object->GetInstanceID(), kDetachMarkDestroyed);
    LockObjectMutex();
    DeleteObjectUnlocked(object);
    UnlockObjectMutex();
}

// Unlike DeleteObject, does not detach a persistent object from the persistent manager.
void DeleteObjectLocked(Object* object)
{
    if (object == nullptr)
        return;
    LockObjectMutex();
    DeleteObjectUnlocked(object);
    UnlockObjectMutex();
}

void DeleteObjectUnlocked(Object* object)
{
    if (object == nullptr)
        return;
    DeleteObjectMainThreadPart(object);
    DeleteObjectBackgroundPart(object);
}

// The order matters: callbacks run while the object can still be found by its ID, and Erase and
// MainThreadCleanup run before the ID is zeroed. MainThreadCleanup is called here because the
// derived override can no longer be reached from Object's destructor.
void DeleteObjectMainThreadPart(Object* object)
{
    if (object == nullptr)
        return;
    if (object->m_EventIndex != nullptr) {
        object->NotifyEventCallbacks(kWillDestroyObject);
        // The head is read again after the notification, as callbacks may have removed nodes.
        ObjectEventList* node = object->m_EventIndex;
        while (node != nullptr) {
            ObjectEventList* next = node->next;
            s_EventPool->Free(node);
            node = next;
        }
        object->m_EventIndex = nullptr;
    }
    if (InstanceIDMap* map = GetInstanceIDMap())
        map->Erase(object->GetInstanceID());
    object->MainThreadCleanup();
    object->m_InstanceID = 0;
    if (object->m_ScriptingObject != nullptr) {
        // The wrapper can outlive the object, so its ID is zeroed before the call below drops the
        // pointer to it.
        ScriptingBridgeSetInstanceID(object->m_ScriptingObject, 0);
        object->SetCachedScriptingObject(nullptr);
    }
}

void DeleteObjectBackgroundPart(Object* object)
{
    if (object == nullptr)
        return;
    // Read first: the header cannot be used once the destructor has run.
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    // Pooled storage goes back to its pool; the label is used only when the pool does not take the
    // memory.
    if (!FreePooledObjectMemory(object))
        FreeWithLabel(object, label);
}

void DestroyObjectByInstanceID(SInt32 instanceID)
{
    // Runs even when no object with this ID is loaded.
    GetPersistentManagerHooks().detachObject(instanceID, kDetachKeepFileEntry);
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return;
    // Lookup and deletion share one lock, so no other holder of the mutex can delete the object in
    // between.
    LockObjectMutex();
    Object* object = map->FindObject(instanceID);
    if (object != nullptr)
        DeleteObjectUnlocked(object);
    UnlockObjectMutex();
}

// A plain flag, not a counter: clearing it in a nested scope also ends the outer one. Deletion
// here does not consult it, so callers must ask.
void SetImmediateDestroyForbidden(bool forbidden) { s_ImmediateDestroyForbidden = forbidden; }
bool IsImmediateDestroyForbidden() { return s_ImmediateDestroyForbidden; }
bool IsInPlayMode() { return true; }
