/*
 * Gives the built-in resource registry a callback that resolves its objects through the persistent
 * manager.
 */
#include "Runtime/Serialization/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

namespace {
SInt32 ResolveBuiltinResource(const std::string& path, SInt64 localIdentifier)
{
    // Fetched on every call, so without a manager the answer is 0.
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->ResolveFileObjectID(path, localIdentifier) : 0;
}
}  // namespace

void DefaultResourceRegistry::RegisterBuiltinResources() { RegisterBuiltinResources(ResolveBuiltinResource); }
