/*
 * Implements the kit's allocator, its load checks and queries, and the writers that produce stored
 * objects for fixtures. A writer emits magic, version, header and blocks; a loader fills an object
 * from those bytes, and FinishLoad then compares the header with the blocks. The queries read the
 * raw header bytes on each call, so there is no parsed copy to keep in step. The state shared
 * between calls is the live allocation count, which Allocate raises and Free lowers.
 */
#include "Platform/GIKit/GIKit.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace gikit {

namespace {

// Relaxed order is enough: the count guards no other memory, it only has to add up.
std::atomic<int64_t> g_LiveAllocations{0};

// Joins the bytes low first, so the offset needs no alignment and the host's byte order does not
// matter: 00 01 00 00 reads as 256. The shifts are done unsigned, and the cast at the end brings
// back negative values.
int32_t HeaderInt(const uint8_t* header, size_t offset)
{
    uint32_t value = uint32_t(header[offset]) | uint32_t(header[offset + 1]) << 8 | uint32_t(header[offset + 2]) << 16 |
                     uint32_t(header[offset + 3]) << 24;
    return int32_t(value);
}

void PutInt(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutGuid(std::vector<uint8_t>& out, const Guid& guid)
{
    for (uint32_t word : guid.words)
        PutInt(out, word);
}

// Stored form of a block: the two 16-bit values (1 and 0), the int32 length, then the data. An
// empty block still takes these 8 bytes, so a reader can step over it.
void PutBlock(std::vector<uint8_t>& out, const std::vector<uint8_t>& data)
{
    out.push_back(1);
    out.push_back(0);
    out.push_back(0);
    out.push_back(0);
    PutInt(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// Copies the bytes into kit memory, so the buffer counts as one live allocation until FreeBuffer.
// If the allocation fails, data is null while size keeps the byte count.
ByteBuffer ToBuffer(const std::vector<uint8_t>& bytes)
{
    ByteBuffer buffer{static_cast<uint8_t*>(Allocate(bytes.size(), 16, "fixture")), bytes.size()};
    if (buffer.data)
        memcpy(buffer.data, bytes.data(), bytes.size());
    return buffer;
}

// Both limits are inclusive of 1 and 4096. Bounding the sides first also keeps the products of
// width and height small in the checks that follow.
bool ValidSize(int32_t width, int32_t height)
{
    return width > 0 && height > 0 && width <= int32_t(kMaxTextureSide) && height <= int32_t(kMaxTextureSide);
}

// The block data are separate allocations, so they must go before the object that holds their
// pointers. Works for the types that have kBlockCount.
template <typename T>
void FreeBlocks(T* object)
{
    if (!object)
        return;
    for (int i = T::kBlockCount - 1; i >= 0; --i)
        FreeBlock(object->blocks[i]);
    Free(object);
}

}  // namespace

// The alignment must be a power of two, because the rounding below masks with alignment - 1. A
// request for 0 bytes still yields a distinct pointer that has to be freed. Returns null on
// failure, and then the live count stays as it was.
void* Allocate(size_t size, size_t alignment, const char*)
{
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    if (size == 0)
        size = 1;
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become 128,
    // 3 bytes at 16 become 16. A size near the top of size_t wraps to a smaller number, which the
    // next test catches.
    const size_t rounded = (size + alignment - 1) & ~(alignment - 1);
    if (rounded < size)
        return nullptr;
    void* pointer = std::aligned_alloc(alignment, rounded);
    if (pointer)
        g_LiveAllocations.fetch_add(1, std::memory_order_relaxed);
    return pointer;
}

void Free(void* pointer)
{
    if (!pointer)
        return;
    g_LiveAllocations.fetch_sub(1, std::memory_order_relaxed);
    std::free(pointer);
}

int64_t GetLiveAllocationCount() { return g_LiveAllocations.load(std::memory_order_relaxed); }

// Zeroing the block leaves its pointer null, so freeing the same block again does nothing.
void FreeBlock(DataBlock& block)
{
    Free(block.data);
    block = DataBlock{};
}

// Our format is little-endian as the device reads it: the first stage has nothing to convert.
void ConvertHeader(InputWorkspace&) {}
void ConvertHeader(TextureAlbedoWorkspaceMaterialData&) {}
void ConvertHeader(RadSystemCore&) {}
void ConvertHeader(RadProbeSetCore&) {}

// The header holds only the GUID and the point count comes from the length of block 0, so there
// are no two values that could disagree.
bool FinishLoad(InputWorkspace&) { return true; }

bool FinishLoad(TextureAlbedoWorkspaceMaterialData& object)
{
    const DataBlock& sizes = object.blocks[0];
    if (sizes.length != 8 || !sizes.data)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(sizes.data);
    return ValidSize(HeaderInt(bytes, 0), HeaderInt(bytes, 4));
}

// UpdateMaterialInAlbedoTextures indexes the material block by the header's sizes without looking
// at its length, so a core has to pass here first. A 4 by 2 output needs exactly 4 * 2 * 4 = 32
// bytes of materials.
bool FinishLoad(RadSystemCore& core)
{
    int32_t width = 0, height = 0, albedoWidth = 0, albedoHeight = 0;
    if (!GetOutputSize(core, width, height) || !GetTextureAlbedoSize(core, albedoWidth, albedoHeight))
        return false;
    if (!ValidSize(width, height) || !ValidSize(albedoWidth, albedoHeight))
        return false;
    if (GetEnvironmentResolution(core) != int32_t(kEnvironmentResolution))
        return false;
    if (int64_t(core.blocks[0].length) != int64_t(width) * height * 4 || !core.blocks[0].data)
        return false;
    const int32_t points = HeaderInt(core.header, 36);
    // Multiplied in 64 bits: a count of 2^28 would need 2^32 bytes, which in 32 bits would wrap to
    // 0 and match an empty block.
    if (points < 0 || int64_t(core.blocks[1].length) != int64_t(points) * 16)
        return false;
    return true;
}

// Zero probes are accepted, with an empty block 0; four probes need 64 bytes.
bool FinishLoad(RadProbeSetCore& core)
{
    const int32_t probes = GetProbeCount(core);
    if (probes < 0 || GetEnvironmentResolution(core) != int32_t(kEnvironmentResolution))
        return false;
    return int64_t(core.blocks[0].length) == int64_t(probes) * 16;
}

bool FinishVisibilityLoad(DataBlock&) { return true; }

void FreeObject(InputWorkspace* object) { FreeBlocks(object); }
void FreeObject(TextureAlbedoWorkspaceMaterialData* object) { FreeBlocks(object); }
void FreeObject(RadSystemCore* object) { FreeBlocks(object); }
void FreeObject(RadProbeSetCore* object) { FreeBlocks(object); }

// This type has no kBlockCount, so its two blocks are freed by hand, in the same last-first order
// as FreeBlocks.
void FreeObject(RadCubeMapCore* object)
{
    if (!object)
        return;
    FreeBlock(object->blocks[1]);
    FreeBlock(object->blocks[0]);
    Free(object);
}

Guid GetGuid(const uint8_t* header)
{
    Guid guid;
    for (int i = 0; i < 4; ++i)
        guid.words[i] = uint32_t(HeaderInt(header, size_t(i) * 4));
    return guid;
}

bool GetOutputSize(const RadSystemCore& core, int32_t& width, int32_t& height)
{
    width = HeaderInt(core.header, 16);
    height = HeaderInt(core.header, 20);
    return true;
}

bool GetTextureAlbedoSize(const RadSystemCore& core, int32_t& width, int32_t& height)
{
    width = HeaderInt(core.header, 24);
    height = HeaderInt(core.header, 28);
    return true;
}

int32_t GetEnvironmentResolution(const RadSystemCore& core) { return HeaderInt(core.header, 32); }
int32_t GetEnvironmentResolution(const RadProbeSetCore& core) { return HeaderInt(core.header, 20); }
int32_t GetProbeCount(const RadProbeSetCore& core) { return HeaderInt(core.header, 16); }

// The header's count is given only when block 1 has data, so GetDebugPoints never pairs a positive
// count with a null pointer.
int32_t GetDebugPointCount(const RadSystemCore& core) { return core.blocks[1].data ? HeaderInt(core.header, 36) : 0; }

const float* GetDebugPoints(const RadSystemCore& core)
{
    return GetDebugPointCount(core) > 0 ? static_cast<const float*>(core.blocks[1].data) : nullptr;
}

// Whole points only: a block of 40 bytes holds 2 points, and the 8 bytes left over are ignored.
int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace& workspace)
{
    const DataBlock& points = workspace.blocks[0];
    return points.data && points.length > 0 ? points.length / 16 : 0;
}

// Copies the three coordinates and leaves out the fourth float of the stored point.
bool GetInputWorkspaceDebugPoint(const InputWorkspace& workspace, int32_t index, DebugPoint& point)
{
    if (index < 0 || index >= GetNumberOfPointsInInputWorkspace(workspace))
        return false;
    memcpy(point.position, static_cast<const uint8_t*>(workspace.blocks[0].data) + size_t(index) * 16,
           sizeof(point.position));
    return true;
}

// The colour is the system's one input lighting value, whatever the index. On false the lit point
// is left untouched, as the position is first read into a local.
bool GetInputWorkspaceLitDebugPoint(const InputWorkspace& workspace, const float* inputLighting, int32_t index,
                                    LitDebugPoint& point)
{
    DebugPoint position;
    if (!inputLighting || !GetInputWorkspaceDebugPoint(workspace, index, position))
        return false;
    memcpy(point.position, position.position, sizeof(point.position));
    memcpy(point.color, inputLighting, sizeof(point.color));
    return true;
}

// One uint32 per output texel, 32 bytes for 4 by 2. Sizes below 1 give 0, since a negative side
// cast to size_t would become huge.
size_t CalcMaterialGuidsLookupWorkspaceSize(const RadSystemCore& core)
{
    int32_t width = 0, height = 0;
    GetOutputSize(core, width, height);
    return width > 0 && height > 0 ? size_t(width) * size_t(height) * sizeof(uint32_t) : 0;
}

int32_t UpdateMaterialInAlbedoTextures(const RadSystemCore& core, uint32_t materialId, const uint8_t albedo[4],
                                       uint8_t* pixels)
{
    int32_t width = 0, height = 0, albedoWidth = 0, albedoHeight = 0;
    GetOutputSize(core, width, height);
    GetTextureAlbedoSize(core, albedoWidth, albedoHeight);
    if (!pixels || !core.blocks[0].data || width <= 0 || height <= 0 || albedoWidth <= 0 || albedoHeight <= 0)
        return 0;
    const uint32_t* materials = static_cast<const uint32_t*>(core.blocks[0].data);
    int32_t written = 0;
    // Each albedo texel takes the material of the output texel it falls in.
    for (int32_t y = 0; y < albedoHeight; ++y) {
        // Scales down with 64-bit products. As y is below albedoHeight, the result stays below
        // height. With 8 albedo columns over 4 output columns, x = 2 and x = 3 both give column 1;
        // with 2 over 4, columns 1 and 3 are not sampled, so a material found only there writes
        // nothing.
        const int32_t outputY = int32_t(int64_t(y) * height / albedoHeight);
        for (int32_t x = 0; x < albedoWidth; ++x) {
            const int32_t outputX = int32_t(int64_t(x) * width / albedoWidth);
            if (materials[size_t(outputY) * size_t(width) + size_t(outputX)] != materialId)
                continue;
            memcpy(pixels + (size_t(y) * size_t(albedoWidth) + size_t(x)) * 4, albedo, 4);
            ++written;
        }
    }
    return written;
}

namespace {

// These 8 bytes come before the object's header and are not counted in kHeaderSize.
std::vector<uint8_t> ObjectStart(uint32_t version)
{
    std::vector<uint8_t> out;
    PutInt(out, kDataMagic);
    PutInt(out, version);
    return out;
}

}  // namespace

ByteBuffer WriteInputWorkspace(const Guid& guid, int32_t pointCount, const float* positions)
{
    std::vector<uint8_t> out = ObjectStart(InputWorkspace::kVersion);
    PutGuid(out, guid);
    std::vector<uint8_t> points;
    for (int32_t i = 0; i < pointCount; ++i) {
        const float* at3 = positions ? positions + size_t(i) * 3 : nullptr;
        // Without positions the points form rows of four along x: point 5 lands at (1, 0, 1).
        const float position[4] = {at3 ? at3[0] : float(i % 4), at3 ? at3[1] : 0.0f, at3 ? at3[2] : float(i / 4), 1.0f};
        const size_t at = points.size();
        points.resize(at + sizeof(position));
        memcpy(points.data() + at, position, sizeof(position));
    }
    PutBlock(out, points);
    // Gives each further block its own length and fill: block 3 is 12 bytes of value 3.
    for (int i = 1; i < InputWorkspace::kBlockCount; ++i)
        PutBlock(out, std::vector<uint8_t>(size_t(i) * 4, uint8_t(i)));
    return ToBuffer(out);
}

ByteBuffer WriteAlbedoWorkspace(const SystemDescription& system)
{
    std::vector<uint8_t> out = ObjectStart(TextureAlbedoWorkspaceMaterialData::kVersion);
    PutGuid(out, system.guid);
    std::vector<uint8_t> sizes;
    PutInt(sizes, uint32_t(system.albedoWidth));
    PutInt(sizes, uint32_t(system.albedoHeight));
    PutBlock(out, sizes);
    PutBlock(out, std::vector<uint8_t>(16, 0x5a));
    return ToBuffer(out);
}

// Sizes are stored as given, negative ones included, so that a fixture can hold a core which
// FinishLoad refuses. A product of sides below 1 leaves the material block empty.
ByteBuffer WriteSystemCore(const SystemDescription& system)
{
    std::vector<uint8_t> out = ObjectStart(RadSystemCore::kVersion);
    PutGuid(out, system.guid);
    PutInt(out, uint32_t(system.outputWidth));
    PutInt(out, uint32_t(system.outputHeight));
    PutInt(out, uint32_t(system.albedoWidth));
    PutInt(out, uint32_t(system.albedoHeight));
    PutInt(out, uint32_t(system.environmentResolution));
    PutInt(out, uint32_t(system.debugPointCount));
    // The GUID and six values fill 40 of the 48 header bytes; zeros fill the rest. The 8 accounts
    // for magic and version, already in out.
    out.resize(8 + RadSystemCore::kHeaderSize, 0);
    std::vector<uint8_t> materials;
    const int64_t texels = int64_t(system.outputWidth) * system.outputHeight;
    for (int64_t i = 0; i < texels; ++i)
        PutInt(materials, uint32_t(i % 4));
    PutBlock(out, materials);
    std::vector<uint8_t> points;
    for (int32_t i = 0; i < system.debugPointCount; ++i) {
        const float point[4] = {float(i), 0.5f * float(i), 1.0f, 1.0f};
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(point);
        points.insert(points.end(), bytes, bytes + sizeof(point));
    }
    PutBlock(out, points);
    PutBlock(out, {});
    return ToBuffer(out);
}

ByteBuffer WriteProbeSetCore(const Guid& guid, int32_t probeCount, int32_t environmentResolution)
{
    std::vector<uint8_t> out = ObjectStart(RadProbeSetCore::kVersion);
    PutGuid(out, guid);
    PutInt(out, uint32_t(probeCount));
    PutInt(out, uint32_t(environmentResolution));
    // 24 is what has been written of the header: 16 for the GUID and 4 for each of the two values.
    // That leaves 104 zero bytes.
    out.resize(out.size() + RadProbeSetCore::kHeaderSize - 24, 0);
    // A negative count gives an empty block while the header keeps the negative number.
    std::vector<uint8_t> probes(size_t(probeCount > 0 ? probeCount : 0) * 16, 0);
    for (size_t i = 0; i < probes.size(); ++i)
        probes[i] = uint8_t(i);
    PutBlock(out, probes);
    for (int i = 1; i < RadProbeSetCore::kBlockCount; ++i)
        PutBlock(out, {});
    return ToBuffer(out);
}

void FreeBuffer(ByteBuffer& buffer)
{
    Free(buffer.data);
    buffer = ByteBuffer{};
}

}  // namespace gikit
