#pragma once
// The manager context: one fixed table of 23 slots through which the engine reaches its singleton managers
// (slots 0-17 the project-wide managers loaded from "mainData", slots 18-22 the per-level ones), and the
// loading of those managers. Main thread only.
//
// The persistent manager sits above this library: the loading reaches it through ManagerLoadingHooks
// (ManagerLoadingHooks.h). Until it is installed the loading functions answer an error text and change nothing.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

class Object;
class GameManager;
class LoadedObjectQueue;
class TagManager;
class TransilManager;

class ManagerContext {
public:
    enum Slot : int {
        kPlayerSettings = 0,
        kInputManager = 1,
        kTagManager = 2,
        kAudioManager = 3,
        kScriptMapper = 4,
        kTransilManager = 5,
        kGraphicsSettings = 6,
        kTimeManager = 7,
        kDelayedCallManager = 8,
        kPhysicsManager = 9,
        kBuildSettings = 10,
        kQualitySettings = 11,
        kResourceManager = 12,
        kNetworkManager = 13,
        kMasterServerInterface = 14,
        kNavMeshAreas = 15,
        kPhysics2DSettings = 16,
        kRuntimeInitializeOnLoadManager = 17,
        kGlobalManagerCount = 18,  // slots below hold global managers
        kSceneSettings = 18,
        kRenderSettings = 19,
        kHaloManager = 20,
        kLightmapSettings = 21,
        kNavMeshSettings = 22,
        kManagerCount = 23,
    };

    // Every class ID becomes -1, then the ID the class registry has for the slot's class name.
    void InitializeClassIDs();

    // Null for an empty slot (and for an index outside 0-22). In line: the per-frame reads of the clock pass
    // through it.
    Object* GetManager(int slot) const
    {
        VEXIL_ASSERT(slot >= 0 && slot < kManagerCount);
        return slot >= 0 && slot < kManagerCount ? m_Managers[slot] : nullptr;
    }
    Object* GetManagerPtr(int slot) const { return GetManager(slot); }
    bool HasManager(int slot) const { return GetManager(slot) != nullptr; }
    void SetManager(int slot, Object* manager);
    // The class ID the slot holds: -1 when its class is not registered.
    SInt32 GetClassID(int slot) const;
    // The class name the slot is looked up by ("PlayerSettings" ... "NavMeshSettings").
    static const char* GetSlotClassName(int slot);

    // Zero-filled at static initialisation.
    Object* m_Managers[kManagerCount];
    SInt32 m_ManagerClassIDs[kManagerCount];
};

ManagerContext& GetManagerContext();

// The manager in the slot as its class; null while the slot is empty. The managers' typed getters answer
// through these.
template <class T>
T* GetManagerInSlot(int slot)
{
    return static_cast<T*>(GetManagerContext().GetManager(slot));
}
// For a caller that knows the manager is loaded (asserted).
template <class T>
T& GetLoadedManagerInSlot(int slot)
{
    T* manager = GetManagerInSlot<T>(slot);
    VEXIL_ASSERT(manager != nullptr);
    return *manager;
}

// Typed getters of single slots; null while the slot is empty.
TagManager* GetTagManagerPtr();          // slot 2
TagManager& GetTagManager();             // slot 2; the caller knows the manager is loaded
TransilManager* GetTransilManagerPtr();  // slot 5

// {class ID, instance ID} of every global manager a file stores, ascending by class ID.
struct ManagerListEntry {
    SInt32 classID;
    SInt32 instanceID;
};
typedef std::vector<ManagerListEntry> ManagerList;
// False when no persistent manager can be asked (the list stays empty).
bool CollectGlobalManagersInFile(const char* path, ManagerList& managers);
// The manager of the class, loaded through its reference; null when the list has none or loading fails.
Object* FindManagerInList(const ManagerList& managers, SInt32 classID);

// Each answers an error text, empty on success.
std::string PreloadGlobalManagers(const char* path);
std::string PlayerLoadGlobalManagers(const char* path);
std::string ValidateManagerContext();

// After a level or the start-up data has been read: wakes queue 0 (the managers read) and fills every slot,
// creating from code the managers the data lacks.
void LoadLevelGameManagers(LoadedObjectQueue& queue);
// Appends, in slot order, the instance IDs of the level managers in the context; with onlyQueried only
// those whose LevelManagerQuery answers true.
void CollectLevelGameManagers(std::vector<SInt32>& instanceIDs, bool onlyQueried);
void DestroyLevelGameManagers();

// The cursor the player settings choose. The texture is kept by instance ID; the platform's cursor code
// reads the record.
struct CursorState {
    SInt32 reserved;
    SInt32 textureInstanceID;
    float hotSpotX;
    float hotSpotY;
};
struct DefaultCursorRecord {
    CursorState current;
    CursorState defaults;
    bool isSet;
};
// Creates the record when missing; a non-null texture fills both cursors and sets the flag.
void SetDefaultCursor(const Object* texture, float hotSpotX, float hotSpotY);
// Null until SetDefaultCursor first ran.
const DefaultCursorRecord* GetDefaultCursorRecord();
// Engine shutdown.
void ReleaseDefaultCursor();

// Registration lists of the manager classes this library defines (TagManager, TransilManager); the bases
// register with their first derived class.
void RegisterManagerClassLifecycles();
