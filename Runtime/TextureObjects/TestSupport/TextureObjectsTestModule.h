#pragma once
// The texture objects as a test brings them up (TestSupport/EngineTestScope.h).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GLES/TextureDecoderHooks.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Persistence/TextureLoadHooks.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Textures/TextureBaseHooks.h"

namespace Module {

// Texture2D, render textures, cube maps, 3D textures and sprites; the seams this library fills
// (InstallTextureObjectHooks) and the temporary render texture pool. Stop leaves no render texture active and
// puts the tables this library fills back at their defaults (the texture environments' are the textures').
inline constexpr EngineTestModule TextureObjects{
    .name = "TextureObjects",
    .needs = {&Objects, &Textures},
    .registerClasses = &RegisterTextureObjectClassLifecycles,
    .install =
        [] {
            InstallTextureObjectHooks();
            CreateTemporaryRenderTexturePool();
        },
    .stop =
        [] {
            RenderTexture::SetActive(nullptr);
            DestroyTemporaryRenderTexturePool();
            ResetTextureBaseHooks();
            ResetTextureLoadHooks();
            ResetSeamTable<GfxTextureHooks>();
            ResetSeamTable<PlayerTextureHooks>();
            ResetSeamTable<TextureDecoderHooks>();
        },
};

}  // namespace Module
