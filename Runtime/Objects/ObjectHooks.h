#pragma once
// The seams through which the object model reaches the two neighbours above it: the scripting bridge
// (script wrappers and their GC handles) and the persistent manager (objects that live in serialized
// files). Each owner fills its table once at start-up, before other threads run; until then every entry
// answers "none" safely, so the object model works alone (tests, tools).
//
// References between files (m_FileID, m_PathID) go through the serialization layer's own table
// (Runtime/Serialization/SerializationHooks.h), which the persistent manager fills as well.
#include "Runtime/Serialization/SerializationTypes.h"

class Object;
// A script-side object (a wrapper of an engine object); opaque to the object model.
typedef void* ScriptingObjectPtr;

struct ScriptingBridgeHooks {
    // A pinned GC handle that keeps the wrapper alive while the engine object holds it; 0 when none.
    UInt32 (*gcHandleNew)(ScriptingObjectPtr object);
    void (*gcHandleFree)(UInt32 handle);
    // The wrapper's m_CachedPtr and m_InstanceID.
    void (*objectSetCachedPtr)(ScriptingObjectPtr object, Object* cachedPtr);
    void (*objectSetInstanceID)(ScriptingObjectPtr object, SInt32 instanceID);
    // A script behaviour's serialized fields live in its script instance: that instance's memory and the
    // instance size of its script class; false when it has none.
    bool (*scriptInstanceData)(Object* behaviour, const void*& data, SInt32& size);
};

const ScriptingBridgeHooks& GetScriptingBridgeHooks();
// Installs the table; null entries keep the safe defaults.
void SetScriptingBridgeHooks(const ScriptingBridgeHooks& hooks);
void ResetScriptingBridgeHooks();

// Modes of PersistentManagerHooks::detachObject.
enum : int {
    kDetachKeepFileEntry = 0,  // drop the ID's mapping only (destroy by instance ID)
    kDetachMarkDestroyed = 1,  // the object's place in its file is marked destroyed as well
};

struct PersistentManagerHooks {
    // Forgets the object's file and local ID and clears its persistent flag (see the modes above).
    void (*detachObject)(SInt32 instanceID, int mode);
    // Main thread: the object, read from its file and integrated when needed; null when not loadable.
    Object* (*loadObjectByInstanceID)(SInt32 instanceID);
    // Loading threads: the object, read without its main-thread awake step; null when not loadable.
    Object* (*loadObjectThreaded)(SInt32 instanceID);
    // An object a loading thread has read and not yet handed to the main thread; null when none.
    Object* (*findPendingObject)(SInt32 instanceID);
    // Whether the ID names a stored object of a registered, concrete class.
    bool (*canLoadObject)(SInt32 instanceID);
};

const PersistentManagerHooks& GetPersistentManagerHooks();
void SetPersistentManagerHooks(const PersistentManagerHooks& hooks);
void ResetPersistentManagerHooks();
