#pragma once
// The temporary render texture pool: hands out render textures by description for a frame or less, takes them
// back and keeps the returned ones for a later request of the same description, and destroys those left unused
// for more than a given number of frames. Textures are referred to by instance ID only: one destroyed by
// someone else simply stops matching. One process-wide instance. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>
#include <memory>

class FixedBlockPool;
class RenderTexture;

class TemporaryRenderTexturePool {
public:
    // Request options.
    enum : uint32_t {
        kCubeMap = 1,
        kScriptRequest = 2,  // the texture counts as made by script; a reused one has its contents discarded
        kDepthOption = 4,
    };

    TemporaryRenderTexturePool();
    ~TemporaryRenderTexturePool();
    TemporaryRenderTexturePool(const TemporaryRenderTexturePool&) = delete;
    TemporaryRenderTexturePool& operator=(const TemporaryRenderTexturePool&) = delete;

    // A free texture of the description, or a new one; none for an invalid request. A width or height below 1
    // takes the current camera's (a negative value divides it by its magnitude); readWrite is the render
    // texture's read/write mode.
    RenderTexture* Get(int32_t width, int32_t height, int32_t depthFormat, RenderTextureFormat format, uint32_t options,
                       int32_t readWrite, int32_t antiAliasing);
    // A texture not handed out here is logged and left alone.
    void Release(RenderTexture* texture);
    // Advances the frame, then destroys the free textures released more than maxUnusedFrames frames ago.
    void Purge(int32_t maxUnusedFrames);
    // Destroys every texture of the pool, in use or free.
    void ReleaseAll();

    size_t InUseCount() const { return m_InUse.size(); }
    size_t FreeCount() const;
    int32_t GetCreationCount() const { return m_CreationCount; }

private:
    struct Entry {
        Entry* prev;
        Entry* next;
        int32_t releaseFrame;
        int32_t instanceID;
    };
    static_assert(sizeof(Entry) == 24, "free entries fill the pool's 24-byte blocks");
    void Unlink(Entry* entry);
    void AddInUse(int32_t instanceID);
    bool RemoveInUse(int32_t instanceID);

    Entry* m_Oldest = nullptr;
    Entry* m_Newest = nullptr;
    std::unique_ptr<FixedBlockPool> m_EntryPool;  // made on first use
    dynamic_array<int32_t> m_InUse;               // sorted instance IDs
    int32_t m_CreationCount = 0;
    int32_t m_Frame = 0;
};

// The process-wide pool, made on first use; destroying it destroys its textures.
TemporaryRenderTexturePool& GetTemporaryRenderTexturePool();
void CreateTemporaryRenderTexturePool();
void DestroyTemporaryRenderTexturePool();
