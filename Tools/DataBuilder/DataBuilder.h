#pragma once
// The data builder: makes the player's built-in serialized files ("mainData", "level0",
// "sharedassets0.assets", "vexil default resources", ...) from JSON sources, one source per file
// (Content/BuiltinData/README.md gives the format). Each object is made by class name through the class
// registry, takes its class defaults, and gets the source's fields by name through its own type tree, so
// every registered class can be written without the builder knowing it. A script behaviour names its script
// class; the builder makes the script asset, binds the script object and sets the script's fields the same way.
#include <string>

// Registers every engine class the player registers (their lifecycle callbacks); the caller then builds
// the registry with InitializeClassRegistry.
void RegisterDataBuilderClassLifecycles();

// The process around a build: the engine foundation, the object system and the class registry as the
// player starts them, and their teardown.
void StartDataBuilderEngine(int argc, char** argv);
void StopDataBuilderEngine();
// The script runtime as the player starts it (its script classes and internal calls), which the engine start
// above includes: script behaviours need it. False when it did not start.
bool StartDataBuilderScripting();
void StopDataBuilderScripting();

// Builds every "*.json" of sourceFolder into outputFolder (made when missing). Needs the object system and
// a built class registry. False when any source is wrong: each problem is logged with its source file,
// object and field path, and no file is written.
bool BuildDataFolder(const std::string& sourceFolder, const std::string& outputFolder);
