#pragma once
// Start and stop of the script runtime. Start-up hands the runtime the engine's allocator and the engine's
// internal calls and starts it on the calling (main) thread. While it runs, the object model reaches it
// through the calls at the end of this file: GC handles, wrapper fields and script instance data.
#include "Runtime/Objects/ScriptingTypes.h"

class Object;

// Hands both directory paths to the runtime; the platform layer passes the application's "Managed" data
// folder before start.
bool SetScriptingDirectories(const char* path1, const char* path2);

// The function that registers every engine binding with RegisterInternalCall, run by
// ScriptingRuntimeInitialize before the runtime starts (the scripting API installs it; none by default).
typedef void (*InternalCallRegistrationFunction)();
void SetInternalCallRegistrationList(InternalCallRegistrationFunction registrationList);

// False when the runtime did not start.
bool ScriptingRuntimeInitialize();
// Removes the log preprocessor and stops the runtime; the object model's calls below answer "none" again.
void ScriptingRuntimeShutdown();

// Registers a native function for a script method, named "Namespace.Class::method" with no argument list,
// for example "VexilEngine.ParticleSystem::get_startDelay".
void RegisterInternalCall(const char* name, const void* function);

// ---- What the object model asks of the runtime ----
// Each answers "none" while the runtime is not running (before ScriptingRuntimeInitialize, after
// ScriptingRuntimeShutdown): objects made or destroyed then never reach it, so the object model works alone.

// A pinned GC handle that keeps the wrapper alive while the engine object holds it; 0 when none.
ScriptingGCHandle ScriptingBridgeGCHandleNew(ScriptingObjectPtr object);
void ScriptingBridgeGCHandleFree(ScriptingGCHandle handle);
// The wrapper's m_CachedPtr and m_InstanceID.
void ScriptingBridgeSetCachedPtr(ScriptingObjectPtr object, Object* cachedPtr);
void ScriptingBridgeSetInstanceID(ScriptingObjectPtr object, SInt32 instanceID);
// A script behaviour's serialized fields live in its script instance: that instance's memory and the
// instance size of its script class; false when it has none.
bool ScriptingBridgeScriptInstanceData(Object* behaviour, const void*& data, SInt32& size);
