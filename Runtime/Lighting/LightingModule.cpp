#include "Runtime/Lighting/LightingModule.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"

void RegisterLightingClassLifecycles()
{
    RegisterRenderSettingsClassLifecycle();
    RegisterLightClassLifecycle();
}

void RegisterLightingModule() { RegisterLightingClassLifecycles(); }
