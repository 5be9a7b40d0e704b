#include "Runtime/Rendering/Renderers/RenderersRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"

void RegisterRendererClassLifecycles()
{
    SetClassLifecycleCallbacks(Renderer::GetClassIDStatic(), &Renderer::RegisterClass, &Renderer::InitializeClass,
                               &Renderer::PostInitializeClass, &Renderer::CleanupClass);
}

void InstallRendererHooks()
{
    PlayerRenderHooks hooks = GetPlayerRenderHooks();
    hooks.updateRendererVisibility = [] {
        if (IsRendererSceneCreated())
            GetRendererScene().NotifyInvisible();
    };
    hooks.endOfFrameRenderers = [] {
        if (IsRendererSceneCreated())
            GetRendererScene().ClearIntermediateRenderers();
    };
    hooks.updateAllRenderers = &Renderer::UpdatePendingRenderers;
    SetPlayerRenderHooks(hooks);
}
