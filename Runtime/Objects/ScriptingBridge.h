#pragma once
// Start and stop of the script runtime. Start-up hands the runtime the engine's allocator and the engine's
// internal calls, starts it on the calling (main) thread and fills the object model's seams to the script
// layer (ObjectHooks.h): GC handles, wrapper fields and script instance data.

// Hands both directory paths to the runtime; the platform layer passes the application's "Managed" data
// folder before start.
bool SetScriptingDirectories(const char* path1, const char* path2);

// The function that registers every engine binding with RegisterInternalCall, run by
// ScriptingRuntimeInitialize before the runtime starts (the scripting API installs it; none by default).
typedef void (*InternalCallRegistrationFunction)();
void SetInternalCallRegistrationList(InternalCallRegistrationFunction registrationList);

// False when the runtime did not start.
bool ScriptingRuntimeInitialize();
// Removes the log preprocessor, stops the runtime and returns the object model's seams to their defaults.
void ScriptingRuntimeShutdown();

// Registers a native function for a script method, named "Namespace.Class::method" with no argument list,
// for example "VexilEngine.ParticleSystem::get_startDelay".
void RegisterInternalCall(const char* name, const void* function);
