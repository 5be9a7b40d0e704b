/*
 * Hands the renderer class's four lifecycle callbacks to the class registry and forwards two
 * renderer steps to the renderer scene, each of which does nothing while no scene has been
 * created.
 */
#include "Runtime/Renderers/RenderersRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererScene.h"

void RegisterRendererClassLifecycles()
{
    SetClassLifecycleCallbacks(Renderer::GetClassIDStatic(), &Renderer::RegisterClass, &Renderer::InitializeClass,
                               &Renderer::PostInitializeClass, &Renderer::CleanupClass);
}

void UpdateRendererVisibility()
{
    if (IsRendererSceneCreated())
        GetRendererScene().NotifyInvisible();
}

void ClearFrameIntermediateRenderers()
{
    if (IsRendererSceneCreated())
        GetRendererScene().ClearIntermediateRenderers();
}
