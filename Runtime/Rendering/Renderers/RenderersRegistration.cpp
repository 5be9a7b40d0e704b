#include "Runtime/Rendering/Renderers/RenderersRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

void RegisterRendererClassLifecycles()
{
    SetClassLifecycleCallbacks(Renderer::GetClassIDStatic(), &Renderer::RegisterClass, &Renderer::InitializeClass,
                               &Renderer::PostInitializeClass, &Renderer::CleanupClass);
}
