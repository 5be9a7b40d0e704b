#pragma once
// Engine start-up in three stages and shutdown in two, over one process:
//   EnginePreInit, PlayerInitEngineNoGraphics, (device creation), PlayerInitEngineGraphics, the first level
//   (LevelLoading.h), player loops, PlayerCleanup, EnginePostCleanup.
// Every failure prints one console line and answers false; nothing is rolled back, because the caller ends
// the process. Main thread only.
//
// Unlike a shipped player, the engine here can be started and stopped again in the same process (the tests
// do it many times): PlayerCleanup removes what the two start-up stages made, and the next
// PlayerInitEngineNoGraphics builds it afresh. EnginePreInit and EnginePostCleanup stay once per process.
#include <string>

// Process-level preparation: main thread, allocators, file-system registry, the static initialisation hooks.
// A second call does nothing.
void EnginePreInit();
// The reverse of EnginePreInit; nothing without a preceding EnginePreInit.
void EnginePostCleanup();
bool IsEnginePreInitialized();

// dataFolder: the bundle's "Data" folder; bundleFolder: the bundle itself, which becomes the main bundle of
// every path (ApplicationFolders.h) until the clean-up. Fails when the application root lies within the bundle
// (before anything is written there), and when a file the first level needs cannot be opened: "mainData",
// "sharedassets0.assets" beside it and every serialized file they refer to, and those refer to.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& bundleFolder);
bool InitializeEngine();
bool PlayerInitEngineGraphics();
bool InitializeEngineGraphics();

// False when the quit was refused (a script cleared the quit request and forceQuit is false): the player
// keeps running, unpaused.
bool PlayerCleanup(bool forceQuit);
bool NotifyApplicationQuit(bool forceQuit);
void CleanupEngine();
void CleanupAllObjects();

// The engine's platform identity, as scripts see it (the iPhone player).
int GetRuntimePlatform();
