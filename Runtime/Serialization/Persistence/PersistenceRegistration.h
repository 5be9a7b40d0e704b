#pragma once
// The class registration list of the loading library (PreloadData, ResourceManager), for the engine's
// start-up to run with the object model's before InitializeClassRegistry.
void RegisterPersistenceClassLifecycles();
