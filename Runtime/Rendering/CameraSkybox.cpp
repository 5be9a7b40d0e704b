#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/RenderingCommandBuffer.h"
#include "Runtime/Rendering/SkyboxHooks.h"

VEXIL_DEFINE_SEAM_TABLE(SkyboxHooks)

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kClearSkybox)
        return;
    const SkyboxHooks& hooks = GetSkyboxHooks();
    Vexil::Material* material = hooks.skyboxMaterial(*this);
    if (material == nullptr)
        return;
    ExecuteCommandBuffers(kCameraEventBeforeSkybox);
    hooks.drawSkyboxForCamera(*material, *this);
    ExecuteCommandBuffers(kCameraEventAfterSkybox);
}
