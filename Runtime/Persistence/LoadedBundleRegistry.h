#pragma once
// The registry of loaded asset bundles, and the ordering of preload lists. Bundles made from downloads join it
// under their names while they live; the ordering works on the persistent manager's file positions.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

class AssetBundle;
class LoadedBundleRegistry;
struct FileObjectID;

// Made empty by an initialisation hook of order 1 and freed by its clean-up hook; the hook pair calls these.
void InitializeLoadedBundleRegistry();
void CleanupLoadedBundleRegistry();
// The caller knows the registry exists (between the two calls above).
LoadedBundleRegistry& GetLoadedBundleRegistry();
// A bundle with a name joins the registry (made first when there is none); the bundle leaves it as it goes.
void RegisterLoadedBundle(AssetBundle& bundle);
void UnregisterLoadedBundle(AssetBundle& bundle);
AssetBundle* FindLoadedBundle(const char* name);
// The path of a scene of that name in a loaded bundle, else empty (also while there is no registry).
std::string FindLoadedBundleScenePath(const std::string& name);

// Orders a preload list in load order: scripts first, then by file and by position in the file. Dependency
// names add what the named loaded bundles list for those objects; with scriptsOnly only scripts stay.
void SortPreloadInstanceIDs(LoadedBundleRegistry& registry, const std::vector<ConstantString>& dependencies,
                            dynamic_array<SInt32>& instanceIDs, bool scriptsOnly);

// What the ordering asks of the persistent manager, without loading anything: the stored class of an object
// and its place in its file (false when it has none).
struct PreloadOrderQueries {
    SInt32 (*serializedClassID)(SInt32 instanceID);
    bool (*fileObject)(SInt32 instanceID, FileObjectID& result);
};
void SortPreloadInstanceIDs(LoadedBundleRegistry& registry, const std::vector<ConstantString>& dependencies,
                            dynamic_array<SInt32>& instanceIDs, bool scriptsOnly, const PreloadOrderQueries& queries);
