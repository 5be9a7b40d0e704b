// The platform layer's Game Center textures (player photos, achievement images, the placeholder): engine
// Texture2D objects made from code, handed over as their script wrappers.
#include "Runtime/Rendering/Internal/GameCenterTextureHooks.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/PlatformGameCenterHooks.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureImageLoading.h"

namespace {

ScriptingObjectPtr CreateTexture(int width, int height, int format, bool& sized)
{
    Texture2D* texture = CreateTexture2DFromCode(kInstantiateAwakeFromLoad, kMemTexture);
    // No mipmaps, one image; a refused size (logged) leaves the texture as it was made, without pixels.
    sized = texture->InitTexture(width, height, TextureFormat(format), 0, 1);
    return GetOrCreateScriptingObject(texture);
}

bool LoadImage(ScriptingObjectPtr wrapper, const void* bytes, size_t length)
{
    auto* texture = dynamic_cast<Texture2D*>(static_cast<Object*>(ScriptingObjectGetCachedPtr(wrapper)));
    return texture != nullptr && LoadImageIntoTexture(*texture, bytes, length, false, false);
}

}  // namespace

void InstallGameCenterTextureHooks()
{
    SetPlatformGameCenterHooks({.createTexture = &CreateTexture, .loadImageIntoTexture = &LoadImage});
}
