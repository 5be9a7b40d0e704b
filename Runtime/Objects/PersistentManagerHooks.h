#pragma once
// Installed by the persistent manager at start-up (CreatePersistentManager).
// The seam through which the object model reaches objects that live in serialized files, which the persistent
// manager above this library keeps. Filled once, before other threads run; until then every entry answers
// "none" safely, so the object model works alone (tests, tools).
//
// References between files (m_FileID, m_PathID) go through the serialization layer's own table
// (Runtime/Serialization/SerializationHooks.h), which the persistent manager fills as well.
#include "Runtime/Serialization/SerializationTypes.h"

class Object;

// Modes of PersistentManagerHooks::detachObject.
enum : int {
    kDetachKeepFileEntry = 0,  // drop the ID's mapping only (destroy by instance ID)
    kDetachMarkDestroyed = 1,  // the object's place in its file is marked destroyed as well
};

struct PersistentManagerHooks {
    // Forgets the object's file and local ID and clears its persistent flag (see the modes above).
    void (*detachObject)(SInt32 instanceID, int mode) = [](SInt32, int) {};
    // Main thread: the object, read from its file and integrated when needed; null when not loadable.
    Object* (*loadObjectByInstanceID)(SInt32 instanceID) = [](SInt32) -> Object* { return nullptr; };
    // Loading threads: the object, read without its main-thread awake step; null when not loadable.
    Object* (*loadObjectThreaded)(SInt32 instanceID) = [](SInt32) -> Object* { return nullptr; };
    // An object a loading thread has read and not yet handed to the main thread; null when none.
    Object* (*findPendingObject)(SInt32 instanceID) = [](SInt32) -> Object* { return nullptr; };
    // Whether the ID names a stored object of a registered, concrete class.
    bool (*canLoadObject)(SInt32 instanceID) = [](SInt32) { return false; };
};

const PersistentManagerHooks& GetPersistentManagerHooks();
// SetPersistentManagerHooks({.detachObject = &Detach, ...}): an omitted or null entry keeps what is installed.
void SetPersistentManagerHooks(const PersistentManagerHooks& hooks, const char* owner = __builtin_FILE());
void ResetPersistentManagerHooks();
