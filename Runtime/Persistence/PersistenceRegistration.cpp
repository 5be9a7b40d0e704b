/*
 * Hands the class registry one registration callback for each of three loading classes, keyed by
 * class ID.
 */
#include "Runtime/Persistence/PersistenceRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistence/AssetBundle.h"
#include "Runtime/Persistence/Internal/PreloadData.h"
#include "Runtime/Persistence/ResourceManager.h"

void RegisterPersistenceClassLifecycles()
{
    // The last three callback slots stay null: these classes supply nothing but their
    // RegisterClass function here.
    SetClassLifecycleCallbacks(AssetBundle::GetClassIDStatic(), &AssetBundle::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(PreloadData::GetClassIDStatic(), &PreloadData::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(ResourceManager::GetClassIDStatic(), &ResourceManager::RegisterClass, nullptr, nullptr,
                               nullptr);
}
