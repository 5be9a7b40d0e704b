/*
 * Lower layers reach the texture classes through tables of function pointers, and this code fills
 * those tables. For three of them it starts from the entries a higher library supplied, writes its
 * own over them and installs the result. The device adapters at the top forward to the graphics
 * device and still work when there is none, so textures can exist without one. Class lifecycles
 * are registered by a separate function.
 */
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/GraphicsDevice/GLES/TextureDecoderHooks.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistence/TextureLoadHooks.h"
#include "Runtime/Textures/TextureBaseHooks.h"
#include "Runtime/Textures/TextureDecompression.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/LowerResBlitTexture.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/Sprite.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/Texture3D.h"
#include "Runtime/Textures/TextureTexEnvHooks.h"

namespace {

// Without a device the identifier comes from the free function, so a texture can still be given
// one.
TextureID AllocateTextureID() { return IsGfxDevice() ? GetGfxDevice().AllocateTextureID() : AllocateGfxTextureID(); }

void FreeTextureID(TextureID texture)
{
    // With no device this does nothing, so a texture can be destroyed after the device has gone.
    if (IsGfxDevice())
        GetGfxDevice().FreeTextureID(texture);
}

void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap,
                      int32_t anisotropy, bool hasMipMaps, TextureColorSpace colorSpace)
{
    // Without a device the settings are dropped; nothing is stored here to be applied later.
    if (IsGfxDevice())
        GetGfxDevice().SetTextureParams(texture, dimension, filter, wrap, anisotropy, hasMipMaps, colorSpace);
}

}  // namespace

void RegisterTextureObjectClassLifecycles()
{
    // Each class supplies only its registration function; the other three callbacks stay null.
    SetClassLifecycleCallbacks(Texture::GetClassIDStatic(), &Texture::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(Texture2D::GetClassIDStatic(), &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(RenderTexture::GetClassIDStatic(), &RenderTexture::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(Cubemap::GetClassIDStatic(), &Cubemap::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(Texture3D::GetClassIDStatic(), &Texture3D::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(Sprite::GetClassIDStatic(), &Sprite::RegisterClass, nullptr, nullptr, nullptr);
}

void InstallTextureObjectHooks(const TextureObjectHookAdditions& additions)
{
    // The additions are copied first and this library's entries written over the copy, so an
    // addition naming one of the four below has no effect, while other entries pass through. The
    // loading and player tables are built the same way.
    TextureBaseHooks base = additions.base;
    base.allocateTextureID = &AllocateTextureID;
    base.freeTextureID = &FreeTextureID;
    base.setTextureParams = &SetTextureParams;
    base.refreshSprites = &MarkAllSpritesForUVUpdate;
    SetTextureBaseHooks(base);

    // This table takes nothing from the additions. The lambdas capture nothing, which lets them
    // convert to plain function pointers; they supply the fixed second argument of the limit
    // setters and turn the integer hole detection into a bool.
    SetGfxTextureHooks({
        .releaseAllTextureGPUData = &Texture::ReleaseAllGPUData,
        .releaseAllRenderTextures = &RenderTexture::ReleaseAll,
        .setMasterTextureLimit = [](int32_t limit) { Texture::SetMasterTextureLimit(limit, true); },
        .setAnisoLimit = [](int32_t mode) { Texture::SetAnisotropicFilteringMode(mode, false); },
        .prepareLowerResBlitTexture = &PrepareLowerResBlitTexture,
        .isFlippedLowerResBlitTexture = &IsFlippedLowerResBlitTexture,
        // The polygon collider's call, positionally: alpha tolerance, hole detection, extrude override, detail.
        .generateSpriteOutline =
            [](const Sprite& sprite, int32_t alphaTolerance, int32_t holeDetection, Polygon2DPaths& paths,
               int32_t extrude,
               float detail) { sprite.GenerateOutline(alphaTolerance, holeDetection != 0, paths, extrude, detail); },
    });

    TextureLoadHooks loading = additions.loading;
    // The only loading entry filled here; the others stay as the additions gave them.
    loading.uploadPendingTextures = &Texture2D::IntegrateLoadedTextures;
    SetTextureLoadHooks(loading);

    RegisterTextureTexEnvHooks();

    // The player loop purges the temporary pool every frame; scene teardown empties it.
    PlayerTextureHooks player = additions.player;
    player.createTemporaryRenderTexturePool = &CreateTemporaryRenderTexturePool;
    player.destroyTemporaryRenderTexturePool = &DestroyTemporaryRenderTexturePool;
    // The pool is looked up at each call and not at installation, because the two entries above
    // create and destroy it during the player's life.
    player.releaseTemporaryRenderTextures = [](int unusedFrames) {
        GetTemporaryRenderTexturePool().Purge(unusedFrames);
    };
    // The cast gives the lambda a return type of Texture*, the base class, where Create's own type
    // would be deduced otherwise.
    player.createLowerResBlitTexture = [] { return static_cast<Texture*>(LowerResBlitTexture::Create()); };
    player.initializeBuiltinTextures = &InitializeBuiltinTextures;
    player.forgetBuiltinTextures = &ForgetBuiltinTextures;
    SetPlayerTextureHooks(player);

    // Formats the GPU cannot sample upload as the software decoders' RGBA32.
    SetTextureDecoderHooks(
        {.decompressTextureLevel = [](TextureFormat format, SInt32 width, SInt32 height, const UInt8* source,
                                      UInt8* destination, SInt32 destWidth, SInt32 destHeight) {
            // The argument order differs: the hook receives the destination before its size, while
            // the decoder takes it last. The decoder's answer is passed on, and it is false for a
            // format it does not decode, such as RGBA32.
            return DecompressNativeTextureFormat(format, width, height, source, destWidth, destHeight, destination);
        }});
}
