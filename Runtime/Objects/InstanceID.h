#pragma once
// Instance IDs: the object mutex, the one instance-ID map, how IDs are handed out and objects registered,
// and the look-ups built on the map (by ID, by class, availability, file-relative references).
//
// IDs: 0 is no object; objects made at run time get negative even IDs counting down from -12 (from -10002
// once the global managers are loaded); objects of serialized files get positive IDs from the persistent
// manager. No ID is handed out twice in a run.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

class Object;
class InstanceIDMap;

// The one recursive object mutex: every change of the map, the runtime ID counter and the registrations.
void LockObjectMutex();
void UnlockObjectMutex();

// The map; null outside the object system's lifetime.
InstanceIDMap* GetInstanceIDMap();

// Registration. Except where said, the caller holds the object mutex.
void AssignNewInstanceID(Object* object);          // takes the mutex itself
void RegisterObjectInIDMap(Object* object);        // an ID already present keeps its object
void RegisterObjectInIDMapLocked(Object* object);  // takes the mutex itself
void SetClassIDAndRegister(Object* object);
void SetClassIDFromQuery(Object* object);                     // header class bits from ClassIDQuery only
void ClearLoadedInstanceIDs(SInt32* instanceIDs, int count);  // IDs present in the map become 0
void AdvanceRuntimeInstanceIDCounter();                       // once the global managers are loaded
// The next runtime ID (the counter moves on); the caller holds the mutex.
SInt32 TakeNextRuntimeInstanceIDUnlocked();

// Look-ups.
// The PPtr dereference: the map without a lock, else the persistent manager (main thread).
Object* PPtrToObject(SInt32 instanceID);
Object* LoadPersistentObject(SInt32 instanceID);
// For transfer readers of reference fields: `threaded` reads on the loading thread without awaking.
Object* ResolveInstanceIDForRead(SInt32 instanceID, bool threaded);
enum : UInt32 {
    // The map, or an object read but not integrated; never loads. Takes the mutex itself and asks the pending table
    // with it released (the table's lock comes first): call it without holding the mutex.
    kInstanceIDToObjectNoLoad = 1,
};
Object* InstanceIDToObject(SInt32 instanceID, UInt32 flags);
bool IsObjectAvailable(SInt32 instanceID);

// File-relative references, through the serialization layer's table (filled by the persistent manager).
struct LocalSerializedObjectIdentifier {
    SInt32 m_FileID;
    SInt64 m_PathID;
};
void InstanceIDToFileAndPathID(SInt32 instanceID, LocalSerializedObjectIdentifier& identifier);
void FileAndPathIDToInstanceID(const LocalSerializedObjectIdentifier& identifier, SInt32& instanceID);

// Every live object whose class derives from the class ID, walked in bucket order on the main thread; with a
// container they append (sorted ascending by instance ID when asked) and return the number found.
size_t FindObjectIDsOfType(int classID, std::vector<SInt32>* instanceIDs, bool sorted);
size_t FindObjectsOfType(int classID, std::vector<Object*>* objects, bool sorted);
size_t FindObjectsOfTypeSorted(int classID, dynamic_array<Object*>* objects, bool sorted);

// The object system: the class registry's structures, then the map (131,072 buckets to start with, so the
// registrations of start-up never rebuild it), and a fresh runtime ID counter. An initialisation hook pair
// of order 0 runs them; tests call them directly.
void InitializeObjectSystem();
void CleanupObjectSystem();
