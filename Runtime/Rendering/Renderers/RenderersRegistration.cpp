/*
 * Connects the renderer class to the class registry, and offers two steps that pass straight on to
 * the renderer scene, each doing nothing while that scene has not been created.
 */
#include "Runtime/Rendering/Renderers/RenderersRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"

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
