#pragma once
// The registry of loaded asset bundles, and the ordering of preload lists. Bundles are not loaded by this
// player yet, so the registry stays empty; the ordering works on the persistent manager's file positions.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

class LoadedBundleRegistry;

LoadedBundleRegistry& GetLoadedBundleRegistry();

// Orders a preload list in load order: scripts first, then by file and by position in the file. Dependency
// names add what the named loaded bundles list for those objects; with scriptsOnly only scripts stay.
void SortPreloadInstanceIDs(LoadedBundleRegistry& registry, const std::vector<ConstantString>& dependencies,
                            dynamic_array<SInt32>& instanceIDs, bool scriptsOnly);
