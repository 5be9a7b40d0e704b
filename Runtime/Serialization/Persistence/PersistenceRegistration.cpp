#include "Runtime/Serialization/Persistence/PersistenceRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"

void RegisterPersistenceClassLifecycles()
{
}
