/*
 * Starts the preload of an instance ID's dependencies by giving the two-argument overload a class
 * lookup that asks the persistent manager, or answers -1 without one.
 */
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Persistence/ResourceManager.h"

namespace {
SInt32 StoredClassID(SInt32 instanceID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
}
}  // namespace

void ResourceManager::PreloadDependencies(SInt32 instanceID) { PreloadDependencies(instanceID, StoredClassID); }
