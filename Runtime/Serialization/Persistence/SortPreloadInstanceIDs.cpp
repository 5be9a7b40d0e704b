/*
 * Orders preload instance IDs by giving the five-argument overload two lookups, stored class and
 * stored place, both answered by the persistent manager. The manager is fetched anew at each
 * lookup, so nothing here holds on to it.
 */
#include "Runtime/Serialization/Persistence/LoadedBundleRegistry.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

namespace {

SInt32 StoredClassID(SInt32 instanceID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
}

// Without a manager this returns false and leaves `result` as the caller had it, so read `result`
// only after true.
bool StoredPlace(SInt32 instanceID, FileObjectID& result)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr && manager->InstanceIDToFileObject(instanceID, result);
}

}  // namespace

void SortPreloadInstanceIDs(LoadedBundleRegistry& registry, const std::vector<ConstantString>& dependencies,
                            dynamic_array<SInt32>& instanceIDs, bool scriptsOnly)
{
    const PreloadOrderQueries queries = {StoredClassID, StoredPlace};
    SortPreloadInstanceIDs(registry, dependencies, instanceIDs, scriptsOnly, queries);
}
