#include "Runtime/Player/PlayerRegistration.h"

#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Internal/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"

void RegisterPlayerClassLifecycles()
{
    RegisterTimeManagerClassLifecycle();
    RegisterInputManagerClassLifecycle();
    RegisterPlayerSettingsClassLifecycle();
    RegisterBuildSettingsClassLifecycle();
    RegisterRuntimeInitializeOnLoadManagerClassLifecycle();
}
