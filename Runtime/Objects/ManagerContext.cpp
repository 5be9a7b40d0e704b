/*
 * Fills and empties a fixed table that gives each singleton manager one slot. InitializeClassIDs
 * ties the slots to class IDs by name and has to run first, since the loaders look managers up by
 * those IDs. Global loading lists a file's managers under the persistent manager's lock, stores
 * them, then rebuilds the table from the live objects to catch missing or duplicate ones. Level
 * loading wakes the queued managers and fills the slots by exact class. The default cursor record
 * is separate state with its own release.
 */
#include "Runtime/Objects/ManagerContext.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/ManagerLoadingHooks.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TransilManager.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

ManagerContext s_ManagerContext;  // zero-filled: static storage

// Indexed by Slot, so the order must match the enum. The names serve both as registry lookup keys
// and as text in error messages.
const char* const kSlotClassNames[ManagerContext::kManagerCount] = {
    "PlayerSettings",   "InputManager",      "TagManager",
    "AudioManager",     "ScriptMapper",      "TransilManager",
    "GraphicsSettings", "TimeManager",       "DelayedCallManager",
    "PhysicsManager",   "BuildSettings",     "QualitySettings",
    "ResourceManager",  "NetworkManager",    "MasterServerInterface",
    "NavMeshAreas",     "Physics2DSettings", "RuntimeInitializeOnLoadManager",
    "SceneSettings",    "RenderSettings",    "HaloManager",
    "LightmapSettings", "NavMeshSettings",
};

bool IsSlot(int slot) { return slot >= 0 && slot < ManagerContext::kManagerCount; }

std::string NoPersistentManagerError(const char* path)
{
    return FormatString("No persistent manager is installed to read the global game managers of '%s'",
                        path != nullptr ? path : "");
}

// A manager the data lacks, made with its defaults.
Object* CreateManagerFromCode(SInt32 classID)
{
    // Null when the class cannot be instantiated, as for an abstract one; the callers then store
    // that null in the slot.
    Object* manager = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    manager->SetName(ClassIDToName(classID));
    return manager;
}

DefaultCursorRecord* s_DefaultCursor = nullptr;

}  // namespace

// ---- The context ----

ManagerContext& GetManagerContext() { return s_ManagerContext; }

// Until this runs the IDs are 0 from static storage, and the loaders' checks for -1 would not skip
// such slots. Classes must be registered beforehand, or their slots stay at -1.
void ManagerContext::InitializeClassIDs()
{
    for (int slot = 0; slot < kManagerCount; ++slot)
        m_ManagerClassIDs[slot] = -1;
    for (int slot = 0; slot < kManagerCount; ++slot)
        m_ManagerClassIDs[slot] = ClassNameToID(kSlotClassNames[slot]);
}

void ManagerContext::SetManager(int slot, Object* manager)
{
    VEXIL_ASSERT(IsSlot(slot));
    // Tested again so that a bad index writes nothing even where the assertion does not stop
    // execution. The object's class is not compared with the slot's.
    if (IsSlot(slot))
        m_Managers[slot] = manager;
}

SInt32 ManagerContext::GetClassID(int slot) const { return IsSlot(slot) ? m_ManagerClassIDs[slot] : -1; }

const char* ManagerContext::GetSlotClassName(int slot) { return IsSlot(slot) ? kSlotClassNames[slot] : ""; }

TagManager* GetTagManagerPtr()
{
    return static_cast<TagManager*>(s_ManagerContext.m_Managers[ManagerContext::kTagManager]);
}
TagManager& GetTagManager() { return *GetTagManagerPtr(); }
TransilManager* GetTransilManagerPtr()
{
    return static_cast<TransilManager*>(s_ManagerContext.m_Managers[ManagerContext::kTransilManager]);
}

// ---- Global managers ----

bool CollectGlobalManagersInFile(const char* path, ManagerList& managers)
{
    managers.clear();
    const ManagerLoadingHooks& hooks = GetManagerLoadingHooks();
    // Held across both the listing and the resolving of IDs, so no other holder of that mutex runs
    // between the two. A failed listing also falls through to the unlock.
    hooks.lock();
    std::vector<SInt64> localIDs;
    std::vector<SInt32> classIDs;
    const bool served = hooks.loadFileObjectIDs(path, localIDs, classIDs);
    // The two lists come from outside: only pairs present in both count.
    const size_t count = std::min(localIDs.size(), classIDs.size());
    for (size_t i = 0; served && i < count; ++i) {
        // Drops level managers and ordinary objects: RenderSettings (104) derives from class 3,
        // not from GlobalGameManager (6), while TagManager (78) derives from 6 and stays.
        if (IsDerivedFromClassID(classIDs[i], GlobalGameManager::GetClassIDStatic()))
            managers.push_back({classIDs[i], hooks.resolveFileObjectID(path, localIDs[i])});
    }
    // FindManagerInList searches by bisection and needs this ascending order.
    std::sort(managers.begin(), managers.end(),
              [](const ManagerListEntry& a, const ManagerListEntry& b) { return a.classID < b.classID; });
    hooks.unlock();
    return served;
}

Object* FindManagerInList(const ManagerList& managers, SInt32 classID)
{
    // The search stops at the first entry not below the ID, which need not be a match: with 13,
    // 30, 47 a search for 20 stops at 30, hence the equality check.
    const auto found = std::lower_bound(managers.begin(), managers.end(), classID,
                                        [](const ManagerListEntry& entry, SInt32 id) { return entry.classID < id; });
    if (found == managers.end() || found->classID != classID)
        return nullptr;
    return PPtrToObject(found->instanceID);
}

std::string PreloadGlobalManagers(const char* path)
{
    ManagerList managers;
    if (!CollectGlobalManagersInFile(path, managers))
        return NoPersistentManagerError(path);
    // The position in this list is the i of the error text: a missing GraphicsSettings reports #6
    // and i=3.
    static const int kPreloadSlots[] = {
        ManagerContext::kPlayerSettings,  ManagerContext::kInputManager,
        ManagerContext::kBuildSettings,   ManagerContext::kGraphicsSettings,
        ManagerContext::kQualitySettings, ManagerContext::kRuntimeInitializeOnLoadManager};
    ManagerContext& context = s_ManagerContext;
    for (int i = 0; i < 6; ++i) {
        const int slot = kPreloadSlots[i];
        const SInt32 classID = context.m_ManagerClassIDs[slot];
        Object* manager = FindManagerInList(managers, classID);
        // Stored before the check, so a failure leaves this slot with whatever was found, the
        // earlier slots filled and the later ones untouched.
        context.m_Managers[slot] = manager;
        if (manager == nullptr || !IsDerivedFromClassID(manager->ClassIDQuery(), classID))
            return FormatString("Could..... not preload global game manager #%i   i=%i", slot, i);
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const char* path)
{
    ManagerList managers;
    if (!CollectGlobalManagersInFile(path, managers))
        return FormatString("PlayerLoadGlobalManagers: %s\n", NoPersistentManagerError(path).c_str());
    ManagerContext& context = s_ManagerContext;
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot) {
        const SInt32 classID = context.m_ManagerClassIDs[slot];
        // No class is registered under the slot's name, so there is nothing to look up or create;
        // the slot is emptied without an error.
        if (classID == -1) {
            context.m_Managers[slot] = nullptr;
            continue;
        }
        Object* manager = FindManagerInList(managers, classID);
        if (manager == nullptr) {
            manager = CreateManagerFromCode(classID);
            ConsolePrintf("Loading manager failed, creating from code %d\n", int(classID));
        }
        context.m_Managers[slot] = manager;
    }
    // Refills all slots from the live objects, so a second instance that did not come from the
    // file is caught too.
    const std::string error = ValidateManagerContext();
    if (!error.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", error.c_str());
    GetManagerLoadingHooks().reserveManagerInstanceIDs();
    return std::string();
}

std::string ValidateManagerContext()
{
    std::vector<Object*> managers;
    FindObjectsOfType(GameManager::GetClassIDStatic(), &managers, false);
    std::string error;
    ManagerContext& context = s_ManagerContext;
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot) {
        const SInt32 classID = context.m_ManagerClassIDs[slot];
        // Emptied up front, so a missing or ambiguous manager leaves null whatever the slot held
        // before.
        context.m_Managers[slot] = nullptr;
        if (classID == -1)
            continue;
        Object* only = nullptr;
        int count = 0;
        for (Object* manager : managers) {
            // Derived classes count as well, unlike in LoadLevelGameManagers, which matches the
            // exact class ID.
            if (IsDerivedFromClassID(manager->ClassIDQuery(), classID)) {
                only = manager;
                ++count;
            }
        }
        if (count == 1) {
            context.m_Managers[slot] = only;
        } else if (slot < ManagerContext::kGlobalManagerCount) {
            // Each part begins with a space so that several can be joined. Level slots add no
            // text, whether empty or ambiguous.
            error += count == 0 ? " Missing " : " Too many instances of ";
            error += kSlotClassNames[slot];
        }
    }
    return error;
}

// ---- Level managers ----

void LoadLevelGameManagers(LoadedObjectQueue& queue)
{
    // The managers just read are woken before any are created from code. Clearing the queue keeps
    // a later call from waking them again.
    queue.AwakeQueueSortedByID(0, kDidLoadFromDisk);
    queue.ClearQueue(0);

    // Exact class ID -> objects ordered by address.
    std::vector<Object*> managers;
    FindObjectsOfType(GameManager::GetClassIDStatic(), &managers, false);
    std::map<SInt32, std::set<Object*>> byClass;
    for (Object* manager : managers)
        byClass[manager->ClassIDQuery()].insert(manager);

    ManagerContext& context = s_ManagerContext;
    // Runs over the global slots too, so a registered global manager with no live instance is also
    // created here.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot) {
        const SInt32 classID = context.m_ManagerClassIDs[slot];
        if (classID == -1) {
            context.m_Managers[slot] = nullptr;
            continue;
        }
        const auto found = byClass.find(classID);
        const size_t count = found != byClass.end() ? found->second.size() : 0;
        if (count == 0) {
            context.m_Managers[slot] = CreateManagerFromCode(classID);
        } else {
            if (count > 1)
                VEXIL_ERROR((std::string("Multiple managers are loaded of type: ") + kSlotClassNames[slot]).c_str());
            // The set is ordered by address, so among duplicates the lowest address wins; the
            // others stay alive outside the table.
            context.m_Managers[slot] = *found->second.begin();
        }
    }
}

void CollectLevelGameManagers(std::vector<SInt32>& instanceIDs, bool onlyQueried)
{
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot) {
        Object* manager = s_ManagerContext.m_Managers[slot];
        if (manager == nullptr || !IsDerivedFromClassID(manager->ClassIDQuery(), LevelGameManager::GetClassIDStatic()))
            continue;
        if (onlyQueried && !static_cast<LevelGameManager*>(manager)->LevelManagerQuery())
            continue;
        instanceIDs.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelGameManagers()
{
    // The IDs are gathered first because destroying a manager changes the slots that the
    // collection walks.
    std::vector<SInt32> instanceIDs;
    CollectLevelGameManagers(instanceIDs, false);
    // Each manager's MainThreadCleanup empties its own slot.
    for (SInt32 instanceID : instanceIDs)
        DestroyObjectByInstanceID(instanceID);
}

// ---- The default cursor ----

void SetDefaultCursor(const Object* texture, float hotSpotX, float hotSpotY)
{
    // Comes before the texture check, so even a null texture leaves a record, with isSet false. On
    // an existing record a null texture changes nothing.
    if (s_DefaultCursor == nullptr) {
        s_DefaultCursor = VexilNew<DefaultCursorRecord>(kMemManager);
        *s_DefaultCursor = DefaultCursorRecord();
    }
    if (texture == nullptr)
        return;
    const CursorState cursor = {0, texture->GetInstanceID(), hotSpotX, hotSpotY};
    s_DefaultCursor->current = cursor;
    s_DefaultCursor->defaults = cursor;
    s_DefaultCursor->isSet = true;
}

const DefaultCursorRecord* GetDefaultCursorRecord() { return s_DefaultCursor; }

void ReleaseDefaultCursor()
{
    VexilDelete(s_DefaultCursor, kMemManager);
    // Back to null, so the getter reports no record and the next SetDefaultCursor builds a fresh
    // one.
    s_DefaultCursor = nullptr;
}

// ---- Registration ----

void RegisterManagerClassLifecycles()
{
    // Slots 2 and 5 find their class IDs by name, so these registrations must have taken effect
    // before InitializeClassIDs, or both slots stay at -1.
    SetClassLifecycleCallbacks(TagManager::GetClassIDStatic(), &TagManager::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(TransilManager::GetClassIDStatic(), &TransilManager::RegisterClass, nullptr, nullptr,
                               nullptr);
}
