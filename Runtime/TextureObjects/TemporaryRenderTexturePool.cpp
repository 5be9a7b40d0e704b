/*
 * Lends render textures by description and recycles them. A texture moves between two records: a
 * sorted array of instance IDs while it is lent out, and a doubly linked list, oldest release
 * first, while it is free. Get searches the free list before creating a texture, Release moves an
 * ID from the array to the list, and Purge advances the frame counter and destroys list entries
 * that have waited too long. Both records hold IDs rather than pointers, so an ID is resolved
 * again before its texture is touched.
 */
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/FixedBlockPool.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr uint32_t kPooledTextureHideFlags = 61;

std::unique_ptr<TemporaryRenderTexturePool>& Instance()
{
    static std::unique_ptr<TemporaryRenderTexturePool> pool;
    return pool;
}

bool IsPowerOfTwoSize(int32_t value) { return value > 0 && (value & (value - 1)) == 0; }

// The ID may by now resolve to nothing or to an object of another class. Both give null, so the
// cast is made on an exact class match.
RenderTexture* FindRenderTexture(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID, 0);
    return object != nullptr && object->GetClassID() == RenderTexture::GetClassIDStatic()
               ? static_cast<RenderTexture*>(object)
               : nullptr;
}

// A side below 1 from the camera's: 0 takes it whole, -n takes 1/n of it.
int32_t SideFromCamera(int32_t requested, int32_t camera)
{
    return requested == 0 ? camera : camera / std::abs(requested);
}

}  // namespace

TemporaryRenderTexturePool::TemporaryRenderTexturePool() = default;

// The body runs before the members are destroyed, so m_EntryPool still exists when ReleaseAll
// returns the entries to it.
TemporaryRenderTexturePool::~TemporaryRenderTexturePool() { ReleaseAll(); }

// Walks the list, so the cost grows with its length. Entries whose texture was destroyed elsewhere
// are counted until Purge or ReleaseAll drops them.
size_t TemporaryRenderTexturePool::FreeCount() const
{
    size_t count = 0;
    for (const Entry* entry = m_Oldest; entry != nullptr; entry = entry->next)
        ++count;
    return count;
}

// A missing neighbour means the entry is an end of the list, so m_Oldest or m_Newest is rewritten
// instead. The block goes back to the entry pool, so callers must read what they need from the
// entry first.
void TemporaryRenderTexturePool::Unlink(Entry* entry)
{
    (entry->prev ? entry->prev->next : m_Oldest) = entry->next;
    (entry->next ? entry->next->prev : m_Newest) = entry->prev;
    m_EntryPool->Free(entry);
}

// Keeps m_InUse sorted and free of duplicates, as the binary searches require. Adding 20 to {10,
// 30} finds index 1, appends to get {10, 30, 20}, then rotates the tail into {10, 20, 30}.
void TemporaryRenderTexturePool::AddInUse(int32_t instanceID)
{
    int32_t* at = std::lower_bound(m_InUse.begin(), m_InUse.end(), instanceID);
    if (at != m_InUse.end() && *at == instanceID)
        return;
    // Kept as an index because push_back may move the storage and leave the pointer dangling.
    const size_t index = size_t(at - m_InUse.begin());
    if (!m_InUse.push_back(instanceID))
        return;
    std::rotate(m_InUse.begin() + index, m_InUse.end() - 1, m_InUse.end());
}

// Rotates the ID to the end and pops it, which keeps the rest in order. The result tells Release
// whether the texture was on loan.
bool TemporaryRenderTexturePool::RemoveInUse(int32_t instanceID)
{
    int32_t* at = std::lower_bound(m_InUse.begin(), m_InUse.end(), instanceID);
    if (at == m_InUse.end() || *at != instanceID)
        return false;
    std::rotate(at, at + 1, m_InUse.end());
    m_InUse.pop_back();
    return true;
}

RenderTexture* TemporaryRenderTexturePool::Get(int32_t width, int32_t height, int32_t depthFormat,
                                               RenderTextureFormat format, uint32_t options, int32_t readWrite,
                                               int32_t antiAliasing)
{
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    // The two default formats are replaced by concrete ones before the search, since a free
    // texture is compared by the concrete format it was created with.
    if (format == kRTFormatDefaultHDR)
        format = device ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    else if (format == kRTFormatDefault)
        format = device ? device->GetDefaultRTFormat() : kRTFormatARGB32;
    const RenderTextureFormat defaultHDR = device ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    // The sRGB mode a texture keeps (RenderTexture::SetSRGBReadWrite): only in linear colour space, never for the
    // default HDR format. An sRGB request in gamma space is a plain texture, and matches the released plain ones.
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    const bool sRGB = linear &&
                      (readWrite == RenderTexture::kReadWriteSRGB || readWrite == RenderTexture::kReadWriteDefault) &&
                      format != defaultHDR;
    const bool cube = (options & kCubeMap) != 0;
    // Only a side below 1 is replaced; a positive one stays as given. With a 1024x768 camera, -2
    // by 100 becomes 512x100.
    if (width < 1 || height < 1) {
        int32_t rect[4] = {};
        if (cube || !GetRenderTextureCameraHooks().currentCameraPixelRect(rect))
            return nullptr;
        if (width < 1)
            width = SideFromCamera(width, rect[2]);
        if (height < 1)
            height = SideFromCamera(height, rect[3]);
    }
    // Cube faces must be square with a power-of-two side: 96 fails because 96 & 95 is 64, while 64
    // & 63 is 0.
    if (cube && (width != height || !IsPowerOfTwoSize(width)))
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    const int32_t dimension = cube ? kTexDimCUBE : kTexDim2D;
    const bool depthOption = (options & kDepthOption) != 0;
    const bool script = (options & kScriptRequest) != 0;

    // Takes the oldest match. An entry whose texture no longer exists is passed over and left for
    // Purge.
    for (Entry* entry = m_Oldest; entry != nullptr; entry = entry->next) {
        RenderTexture* texture = FindRenderTexture(entry->instanceID);
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != format ||
            texture->GetDimension() != dimension || texture->GetSRGBReadWrite() != sRGB ||
            texture->GetAntiAliasing() != antiAliasing || texture->GetDepthOption() != depthOption ||
            texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        // The ID is read from the entry before Unlink frees it.
        AddInUse(entry->instanceID);
        Unlink(entry);
        // The previous borrower may have changed the sampling settings, so they go back to
        // defaults with clamped wrapping and no anisotropy.
        texture->GetSettings() = GLTextureSettings();
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        texture->GetSettings().m_Aniso = 0;
        texture->ApplySettings();
        texture->SetCreatedFromScript(script);
        if (script)
            texture->DiscardContents(true, true);
        return texture;
    }

    // Counts creations, not reuses or rejected requests, so the first texture is named with 1.
    ++m_CreationCount;
    RenderTexture* texture = static_cast<RenderTexture*>(
        CreateObjectFromClassID(RenderTexture::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    // The fields set here are those the search above compares, so the texture can be found again
    // once released. They are in place before AwakeFromLoad.
    texture->Reset();
    texture->SetHideFlags(kPooledTextureHideFlags);
    texture->SetName(FormatString("TempBuffer %d %ix%i", m_CreationCount, width, height).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(format);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(TextureDimension(dimension));
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthOption(depthOption);
    texture->SetCreatedFromScript(script);
    texture->AwakeFromLoad(kInstantiateAwakeFromLoad);
    AddInUse(texture->GetInstanceID());
    return texture;
}

// Removing the ID from m_InUse doubles as the ownership check, so a second release of the same
// texture fails just like a foreign one.
void TemporaryRenderTexturePool::Release(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    VEXIL_FAIL_IF_OBJECT(!RemoveInUse(texture->GetInstanceID()), texture->GetInstanceID(),
                         "Attempting to release RenderTexture that were not gotten as a temp buffer");
    if (m_EntryPool == nullptr)
        m_EntryPool =
            std::make_unique<FixedBlockPool>(false, "mempoolalloc", uint32_t(sizeof(Entry)), 32768u, kMemPoolAlloc);
    // Appending at the newest end keeps the list in release order, stamped with the current frame.
    Entry* entry = static_cast<Entry*>(m_EntryPool->AllocateBlock());
    if (entry == nullptr)
        return;
    *entry = {m_Newest, nullptr, m_Frame, texture->GetInstanceID()};
    (m_Newest ? m_Newest->next : m_Oldest) = entry;
    m_Newest = entry;
}

// The frame advances before ages are taken, so a texture released just before the call already has
// age 1. Purge(0) therefore destroys it, while with 15 it survives ages 1 to 15 and goes at 16. A
// negative age also counts as expired.
void TemporaryRenderTexturePool::Purge(int32_t maxUnusedFrames)
{
    ++m_Frame;
    for (Entry* entry = m_Oldest; entry != nullptr;) {
        // Read first, because Unlink may free the entry.
        Entry* next = entry->next;
        const int32_t age = m_Frame - entry->releaseFrame;
        if (age > maxUnusedFrames || age < 0) {
            const int32_t instanceID = entry->instanceID;
            Unlink(entry);
            DestroyObjectByInstanceID(instanceID);
        }
        entry = next;
    }
}

void TemporaryRenderTexturePool::ReleaseAll()
{
    // The list is moved out and the member emptied before anything is destroyed, so the loop walks
    // an array that no other pool call can change.
    const dynamic_array<int32_t> inUse(std::move(m_InUse));
    m_InUse = dynamic_array<int32_t>();
    for (int32_t instanceID : inUse)
        DestroyObjectByInstanceID(instanceID);
    // Unlink moves m_Oldest on to the next entry, which ends the loop. The frame and creation
    // counters are not reset.
    while (m_Oldest != nullptr) {
        const int32_t instanceID = m_Oldest->instanceID;
        Unlink(m_Oldest);
        DestroyObjectByInstanceID(instanceID);
    }
}

TemporaryRenderTexturePool& GetTemporaryRenderTexturePool()
{
    if (Instance() == nullptr)
        Instance() = std::make_unique<TemporaryRenderTexturePool>();
    return *Instance();
}

void CreateTemporaryRenderTexturePool() { GetTemporaryRenderTexturePool(); }

// Runs the destructor and leaves the pointer null, so a later GetTemporaryRenderTexturePool starts
// a new pool with its counters at zero.
void DestroyTemporaryRenderTexturePool() { Instance().reset(); }
