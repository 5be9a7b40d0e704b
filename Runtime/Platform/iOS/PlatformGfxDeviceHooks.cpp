#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"

namespace {
PlatformGfxDeviceHooks s_Device;
PlatformCameraHooks s_Camera;
const SeamTableRegistration kPlatformGfxDeviceSeamTables(s_Device, s_Camera);
float s_WindowRect[4] = {0, 0, 0, 0};
}  // namespace

void PlatformCameraHooks::KeptWindowRect(float rect[4])
{
    for (int i = 0; i < 4; ++i)
        rect[i] = s_WindowRect[i];
}

void PlatformCameraHooks::KeepWindowRect(const float rect[4])
{
    for (int i = 0; i < 4; ++i)
        s_WindowRect[i] = rect[i];
}

const PlatformGfxDeviceHooks& GetPlatformGfxDeviceHooks() { return s_Device; }
void SetPlatformGfxDeviceHooks(const PlatformGfxDeviceHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Device, hooks, owner);
}
const PlatformCameraHooks& GetPlatformCameraHooks() { return s_Camera; }
void SetPlatformCameraHooks(const PlatformCameraHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Camera, hooks, owner);
}

void ResetPlatformGfxDeviceHooks()
{
    s_Device = {};
    s_Camera = {};
    for (float& value : s_WindowRect)
        value = 0;
}
