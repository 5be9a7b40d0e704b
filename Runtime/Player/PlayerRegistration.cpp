#include "Runtime/Player/PlayerRegistration.h"

#include "Runtime/Player/PlayerStartupPlaceholderManagers.h"

void RegisterPlayerClassLifecycles()
{
    RegisterPlaceholderSettingsClassLifecycles();
}
