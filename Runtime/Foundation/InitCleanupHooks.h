#pragma once
// Process-wide objects that need labelled memory register an initialisation and a clean-up function during
// static initialisation; the engine runs the initialisers once the allocators exist and the clean-ups at
// shutdown, in reverse.

// Both functions receive the object given at registration (the global the hook builds).
typedef void (*InitCleanupFunction)(void* object);

// Appends a hook; either function may be null. Lower orders initialise first. Usable before any allocator
// exists: it neither allocates nor logs. The table holds 100 hooks; a registration beyond that is refused
// (false) and reported by the next RunRegisteredInitFunctions.
bool RegisterInitCleanupHook(void* object, InitCleanupFunction initialize, InitCleanupFunction cleanup, int order);

// Sorts the hooks by order and calls every initialiser not run before, including hooks that initialisers
// register while it runs. Main thread, at start-up.
void RunRegisteredInitFunctions();
// Calls every clean-up function from the last hook to the first, whether or not its initialiser ran.
void RunRegisteredCleanupFunctions();
