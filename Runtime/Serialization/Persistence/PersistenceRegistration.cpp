/*
 * Registers PreloadData's class callbacks, supplying only RegisterClass and leaving the other
 * three slots null.
 */
#include "Runtime/Serialization/Persistence/PersistenceRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Persistence/PreloadData.h"

void RegisterPersistenceClassLifecycles()
{
    SetClassLifecycleCallbacks(PreloadData::GetClassIDStatic(), &PreloadData::RegisterClass, nullptr, nullptr, nullptr);
}
