#pragma once
// The class registry: one record per engine class (ID, name, base, size, factory), name and ID look-ups, the
// derived-from table, creation by class ID and the per-class lifecycle callbacks run at start-up and
// shutdown. Written on the main thread during start-up only; read from any thread afterwards without locks.
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

// Class IDs run from 0 to 300; an ID of 301 or more cannot take part in the derived-from table.
constexpr int kClassCount = 301;
constexpr int kDerivedFromBitCount = kClassCount * kClassCount;          // 90,601
constexpr int kDerivedFromWordCount = (kDerivedFromBitCount + 31) / 32;  // 2,832

typedef Object* (*ObjectFactory)(MemoryLabel label, ObjectCreationMode mode);

struct ClassRecord {
    const ClassRecord* base;  // null for Object
    ObjectFactory factory;    // null for Object; abstract classes give one that produces nothing
    int classID;
    const char* name;  // the record's own copy
    int size;          // object size in bytes
    bool isAbstract;
    int flag;  // the registration's flag: 1 for MeshRenderer, 0 for every other class
};

// First registration of an ID wins; later ones change nothing.
void AddClassToRegistry(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                        bool isAbstract, int flag = 0);
const ClassRecord* GetClassRecord(int classID);  // null: not registered
const char* ClassIDToName(int classID);          // "" when not registered
int ClassNameToID(const char* name);             // exact, case-sensitive; -1 when unknown
int GetBaseClassID(int classID);                 // 0 without a base or a record
// Appends, ascending, every registered class deriving from the base (itself included).
void FindAllDerivedClasses(int baseClassID, std::vector<SInt32>& classIDs, bool onlyNonAbstract);

// Runs the class's factory and gives the object its ID: a non-zero ID is taken as given, 0 asks for a new
// runtime ID; the creation mode says who registers it (ObjectCreationMode). Null for an unregistered or
// abstract class.
Object* CreateObjectFromClassID(int classID, SInt32 instanceID, MemoryLabel label, ObjectCreationMode mode);

// The derived-from table, built by InitializeClassRegistry. One bit per (class, base) pair.
extern const UInt32* g_ClassDerivedFromBits;
// Whether class `derived` is `base` or derives from it (false before the table is built).
inline bool IsDerivedFromClassID(int derived, int base)
{
    if (static_cast<unsigned>(derived) >= unsigned(kClassCount) ||
        static_cast<unsigned>(base) >= unsigned(kClassCount) || g_ClassDerivedFromBits == nullptr)
        return false;
    const unsigned bit = unsigned(derived) * unsigned(kClassCount) + unsigned(base);
    return (g_ClassDerivedFromBits[bit >> 5] >> (bit & 31)) & 1u;
}

// Lifecycle callbacks of one class, run in class-ID order.
typedef void (*ClassLifecycleFunction)();
struct ClassLifecycleCallbacks {
    ClassLifecycleFunction registerClass;
    ClassLifecycleFunction initialize;
    ClassLifecycleFunction postInitialize;
    ClassLifecycleFunction cleanup;
};

void SetClassLifecycleCallbacks(int classID, ClassLifecycleFunction registerClass, ClassLifecycleFunction initialize,
                                ClassLifecycleFunction postInitialize, ClassLifecycleFunction cleanup);
// Runs every register function, then builds the registered-set and the derived-from table.
void InitializeClassRegistry();
void RunClassInitializeCallbacks();
void RunClassPostInitializeCallbacks();
// Runs every clean-up function, then drops the callbacks.
void RunClassCleanupCallbacks();

// The registry's maps and tables (made and freed by the object system's hooks, InstanceID.h).
void CreateClassRegistryStructures();
void DestroyClassRegistryStructures();
