// libFuzzer entry: each input is loaded into a Texture2D as image file data, the way a script hands bytes to the
// texture. Any input must load, as an image or as the placeholder, without a crash, a hang, undefined behaviour
// or an allocation beyond the decode cap. The input's last byte also picks the texture's start (bit 0: mipmaps)
// and the compress path (bit 1), so both are explored.
#include "Runtime/Foundation/TestSupport/FuzzProcess.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureImageLoading.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <cstddef>
#include <cstdint>

namespace {

void InitializeOnce()
{
    if (!StartFuzzProcessOnce())
        return;
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterTextureObjectClassLifecycles();
    InitializeClassRegistry();
    InstallTextureObjectHooks();
    // No device: uploads are skipped, the CPU side runs whole. The capabilities are an OpenGL ES 3 device's, so
    // that the time goes to decoding rather than to rescaled upload copies; the compress path needs S3TC.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.npotTextures = 2;
    caps.maxTextureSize = 16384;
    caps.hasS3TC = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InitializeOnce();
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(4, 4, kTexFormatDXT5, (choice & 1) ? uint32_t(Texture2D::kMipmapFlag) : 0u);
    // The buffer is exactly the input, so a read past it is caught.
    if (!LoadImageIntoTexture(*texture, data, size, (choice & 2) != 0, false))
        __builtin_trap();  // only a texture that cannot be re-created fails, and an 8x8 one always can
    if (texture->GetTexData() == nullptr || IsCompressedTextureFormat(texture->GetTextureFormat()))
        __builtin_trap();
    DeleteObject(texture);
    return 0;
}
