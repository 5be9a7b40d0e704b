/*
 * Keeps the one installed hook table behind a read accessor and an installer, and supplies the
 * default render loop, which only clears the camera's target.
 */
#include "Runtime/Rendering/CameraRenderHooks.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Rendering/Camera.h"

namespace {
CameraRenderHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void CameraRenderHooks::ClearOnly(Camera& camera, CameraCullResults&) { camera.Clear(false); }

const CameraRenderHooks& GetCameraRenderHooks() { return s_Hooks; }
void SetCameraRenderHooks(const CameraRenderHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
