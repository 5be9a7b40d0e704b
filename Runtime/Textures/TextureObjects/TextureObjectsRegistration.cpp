/*
 * Connects the texture classes to the device, the loading code and the texture environments
 * through hook tables. Each table is read, changed in a few entries and written back, which keeps
 * what others put there. The device entries point at small wrappers that look the device up at
 * each call, so the hooks can be installed before a device exists.
 */
#include "Runtime/Textures/TextureObjects/TextureObjectsRegistration.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Persistence/TextureLoadHooks.h"
#include "Runtime/Textures/TextureBaseHooks.h"
#include "Runtime/Textures/TextureObjects/Texture2D.h"
#include "Runtime/Textures/TextureTexEnvHooks.h"

namespace {

// Without a device the id comes from the free function, so textures can be created before one
// exists.
TextureID AllocateTextureID() { return IsGfxDevice() ? GetGfxDevice().AllocateTextureID() : AllocateGfxTextureID(); }

void FreeTextureID(TextureID texture)
{
    // A texture cleaned up while there is no device skips this step.
    if (IsGfxDevice())
        GetGfxDevice().FreeTextureID(texture);
}

void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap,
                      int32_t anisotropy, bool hasMipMaps, TextureColorSpace colorSpace)
{
    if (IsGfxDevice())
        GetGfxDevice().SetTextureParams(texture, dimension, filter, wrap, anisotropy, hasMipMaps, colorSpace);
}

}  // namespace

void RegisterTextureObjectClassLifecycles()
{
    SetClassLifecycleCallbacks(Texture::GetClassIDStatic(), &Texture::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(Texture2D::GetClassIDStatic(), &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
}

void InstallTextureObjectHooks()
{
    TextureBaseHooks base = GetTextureBaseHooks();
    base.allocateTextureID = &AllocateTextureID;
    base.freeTextureID = &FreeTextureID;
    base.setTextureParams = &SetTextureParams;
    SetTextureBaseHooks(base);

    GfxTextureHooks device = GetGfxTextureHooks();
    // Passing true asks for a reload, so live textures are uploaded again under the new limit.
    device.setMasterTextureLimit = [](int32_t limit) { Texture::SetMasterTextureLimit(limit, true); };
    device.setAnisoLimit = [](int32_t mode) { Texture::SetAnisotropicFilteringMode(mode, false); };
    SetGfxTextureHooks(device);

    TextureLoadHooks loading = GetTextureLoadHooks();
    loading.uploadPendingTextures = &Texture2D::IntegrateLoadedTextures;
    SetTextureLoadHooks(loading);

    RegisterTextureTexEnvHooks();
}
