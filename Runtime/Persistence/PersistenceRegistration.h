#pragma once
// The class registration list of the loading library (AssetBundle, PreloadData, ResourceManager), for the engine's
// start-up to run with the object model's before InitializeClassRegistry.
void RegisterPersistenceClassLifecycles();
