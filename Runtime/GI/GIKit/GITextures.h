#pragma once
// The engine textures the GI kit writes into: the system atlas textures and the kit's dynamic cube maps, with
// the allocator, texture handle and face updater the kit is given. Creation, uploads and deletion happen on the
// main thread only (asserted in debug builds); the kit's workers only write the pixels.
#include "Platform/GIKit/GIKitUpdateManager.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

class Cubemap;
class Texture2D;

// Hidden (hide flags 61), one image without mip maps, its pixels zero and uploaded once.
Texture2D* CreateGITexture2D(int32_t width, int32_t height, TextureFormat format, int32_t lightmapFormat,
                             const char* name);
// Hidden, six faces of size x size, trilinear, named "Vexil GI cubemap", zero and uploaded once.
Cubemap* CreateGICubemap(int32_t size, TextureFormat format, int32_t lightmapFormat, uint32_t textureFlags);

// Debug builds stop on a texture path reached off the main thread; every build counts it (tests).
void CheckGITextureThread();
uint64_t GetGITextureOffMainThreadCount();

class VexilGPUCubeMapTextureUpdater : public gikit::IGpuTextureUpdater {
public:
    VexilGPUCubeMapTextureUpdater(Cubemap& cubemap, int32_t cubeMapId);
    ~VexilGPUCubeMapTextureUpdater() override;

    void Release() override { delete this; }
    uint8_t* GetFacePixels(int32_t face) override { return face >= 0 && face < 6 ? m_FacePixels[face] : nullptr; }
    int32_t GetRowBytes() const override { return m_RowBytes; }
    int32_t GetMipCount() const override { return m_MipCount; }
    // Uploads the faces without rebuilding mip maps; the cube map stays readable.
    void Commit() override;
    bool HasId(int32_t id) const override { return m_CubeMapId == id; }

    int32_t GetCubemapInstanceID() const { return m_Cubemap; }

private:
    int32_t m_Cubemap;
    uint8_t* m_FacePixels[6] = {};
    int32_t m_RowBytes = 0;
    int32_t m_MipCount = 0;
    int32_t m_CubeMapId;
};

class VexilGPUTexture : public gikit::IGpuTexture {
public:
    explicit VexilGPUTexture(VexilGPUCubeMapTextureUpdater* updater) : m_Updater(updater) {}
    ~VexilGPUTexture() override;
    void Release() override { delete this; }
    gikit::IGpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    VexilGPUCubeMapTextureUpdater* m_Updater;
};

class VexilGPUTextureAllocator : public gikit::IGpuTextureAllocator {
public:
    // A 32-bit RGBA cube map (lightmap format 2, mip maps); null with "Error allocating texture for dynamic
    // cubemap." when it cannot be made.
    gikit::IGpuTexture* AllocateCubeMapTexture(int32_t size, int32_t cubeMapId) override;
};
