#pragma once
// Stand-in for the realtime GI kit: its allocator, its stream interface, and the precomputed data objects with
// their queries, in a format of our own. It solves no real GI. Depends on nothing of the engine.
//
// Data objects (header bytes as read from the files, then data blocks). Every header starts with the object's
// 16-byte GUID; the rest, little-endian int32 values:
//   InputWorkspace (16 bytes, 6 blocks)                   the GUID only; block 0: 16 bytes per input sample
//                                                         point (position x, y, z, then 1)
//   TextureAlbedoWorkspaceMaterialData (16 bytes, 2)      the GUID only; block 0: albedo width, height (2 int32)
//   RadSystemCore (48 bytes, 3 blocks)                    16 output width, 20 output height, 24 albedo width,
//                                                         28 albedo height, 32 environment resolution (8),
//                                                         36 debug point count; block 0: one uint32 material per
//                                                         output texel; block 1: 16 bytes per debug point
//   RadProbeSetCore (128 bytes, 5 blocks)                 16 probe count, 20 environment resolution (8);
//                                                         block 0: 16 bytes per probe
#include <cstddef>
#include <cstdint>

namespace Geo {

// The kit's stream. Read and Write return the number of elements transferred.
class IGeoStream {
public:
    virtual ~IGeoStream() = default;
    virtual size_t Write(const void* source, size_t elementSize, size_t count) = 0;
    virtual size_t Read(void* destination, size_t elementSize, size_t count) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual bool SetPosition(uint64_t position) = 0;
    virtual bool IsEof() const = 0;
    virtual bool IsOk() const = 0;
};

}  // namespace Geo

namespace gikit {

enum : uint32_t {
    kDataMagic = 0xAD105174u,
    kEnvironmentResolution = 8,
    kMaxTextureSide = 4096,  // the largest output or albedo side the kit accepts
};

// Aligned, tagged allocation; the live count lets tests see that everything was freed.
void* Allocate(size_t size, size_t alignment, const char* tag);
void Free(void* pointer);  // null ignored
int64_t GetLiveAllocationCount();

// One data block: {data, length, the two 16-bit values}. Data is 16-byte aligned, null when length < 1.
struct DataBlock {
    void* data;
    int32_t length;
    uint16_t first;
    uint16_t second;
};
void FreeBlock(DataBlock& block);  // frees the data and zeroes the block

struct Guid {
    uint32_t words[4];
};
inline bool operator==(const Guid& a, const Guid& b)
{
    return a.words[0] == b.words[0] && a.words[1] == b.words[1] && a.words[2] == b.words[2] && a.words[3] == b.words[3];
}

struct InputWorkspace {
    static constexpr uint32_t kVersion = 15;
    static constexpr size_t kHeaderSize = 16;
    static constexpr int kBlockCount = 6;
    static constexpr size_t kAlignment = 8;
    static constexpr const char* kTypeName = "InputWorkspace";
    uint8_t header[kHeaderSize];
    DataBlock blocks[kBlockCount];
};

struct TextureAlbedoWorkspaceMaterialData {
    static constexpr uint32_t kVersion = 3;
    static constexpr size_t kHeaderSize = 16;
    static constexpr int kBlockCount = 2;
    static constexpr size_t kAlignment = 8;
    static constexpr const char* kTypeName = "TextureAlbedoWorkspaceMaterialData";
    uint8_t header[kHeaderSize];
    DataBlock blocks[kBlockCount];
};

struct RadSystemCore {
    static constexpr uint32_t kVersion = 32;
    static constexpr size_t kHeaderSize = 48;
    static constexpr int kBlockCount = 3;
    static constexpr size_t kAlignment = 8;
    static constexpr const char* kTypeName = "RadSystemCore";
    uint8_t header[kHeaderSize];
    DataBlock blocks[kBlockCount];
};

struct RadProbeSetCore {
    static constexpr uint32_t kVersion = 27;
    static constexpr size_t kHeaderSize = 128;
    static constexpr int kBlockCount = 5;
    static constexpr size_t kAlignment = 16;
    static constexpr const char* kTypeName = "RadProbeSetCore";
    uint8_t header[kHeaderSize];
    DataBlock blocks[kBlockCount];
};

// Freed only: no operation of the engine makes one.
struct RadCubeMapCore {
    uint8_t header[16];
    DataBlock blocks[2];
};

// Two-stage load fix-up: the first converts the header after it was read, the second checks the whole object
// (header against blocks) and returns false for an object the kit cannot use.
void ConvertHeader(InputWorkspace& object);
void ConvertHeader(TextureAlbedoWorkspaceMaterialData& object);
void ConvertHeader(RadSystemCore& object);
void ConvertHeader(RadProbeSetCore& object);
bool FinishLoad(InputWorkspace& object);
bool FinishLoad(TextureAlbedoWorkspaceMaterialData& object);
bool FinishLoad(RadSystemCore& object);
bool FinishLoad(RadProbeSetCore& object);
// The visibility block's fix-up: any length is accepted.
bool FinishVisibilityLoad(DataBlock& block);

// Frees every block, then the object (null ignored). Blocks are freed last first.
void FreeObject(InputWorkspace* object);
void FreeObject(TextureAlbedoWorkspaceMaterialData* object);
void FreeObject(RadSystemCore* object);
void FreeObject(RadProbeSetCore* object);
void FreeObject(RadCubeMapCore* object);

// Queries.
Guid GetGuid(const uint8_t* header);
bool GetOutputSize(const RadSystemCore& core, int32_t& width, int32_t& height);
bool GetTextureAlbedoSize(const RadSystemCore& core, int32_t& width, int32_t& height);
int32_t GetEnvironmentResolution(const RadSystemCore& core);
int32_t GetEnvironmentResolution(const RadProbeSetCore& core);
int32_t GetProbeCount(const RadProbeSetCore& core);
int32_t GetDebugPointCount(const RadSystemCore& core);
const float* GetDebugPoints(const RadSystemCore& core);  // 4 floats per point; null when none
// The input workspace's sample points: the lit points the kit gathers light at. The stand-in's input lighting of
// a system (kInputLightingFloats floats, a linear colour and 1) lights all its points alike.
enum : int32_t { kInputLightingFloats = 4 };
struct DebugPoint {
    float position[3];
};
struct LitDebugPoint {
    float position[3];
    float color[4];  // linear
};
int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace& workspace);
// False for an index outside the points (the point untouched).
bool GetInputWorkspaceDebugPoint(const InputWorkspace& workspace, int32_t index, DebugPoint& point);
bool GetInputWorkspaceLitDebugPoint(const InputWorkspace& workspace, const float* inputLighting, int32_t index,
                                    LitDebugPoint& point);
// Bytes of the lookup workspace that maps material GUIDs for UpdateMaterialInAlbedoTextures.
size_t CalcMaterialGuidsLookupWorkspaceSize(const RadSystemCore& core);
// Writes albedo (RGBA8) into pixels (the albedo size) for every texel whose material is materialId; returns
// the number of texels written.
int32_t UpdateMaterialInAlbedoTextures(const RadSystemCore& core, uint32_t materialId, const uint8_t albedo[4],
                                       uint8_t* pixels);

// The stored form of each kind, as the fixture writer produces it (a growable byte buffer the caller frees with
// Free). Sizes are in texels; materialOf gives a texel's material (null: texel index modulo 4).
struct SystemDescription {
    Guid guid;
    int32_t outputWidth;
    int32_t outputHeight;
    int32_t albedoWidth;
    int32_t albedoHeight;
    int32_t environmentResolution;
    int32_t debugPointCount;
    int32_t inputPointCount = 0;  // the input workspace's sample points
};
struct ByteBuffer {
    uint8_t* data;
    size_t size;
};
// Point i of the input workspace at positions[3i..3i+2], or (i % 4, 0, i / 4) without positions.
ByteBuffer WriteInputWorkspace(const Guid& guid, int32_t pointCount = 0, const float* positions = nullptr);
ByteBuffer WriteAlbedoWorkspace(const SystemDescription& system);
ByteBuffer WriteSystemCore(const SystemDescription& system);
ByteBuffer WriteProbeSetCore(const Guid& guid, int32_t probeCount, int32_t environmentResolution);
void FreeBuffer(ByteBuffer& buffer);

}  // namespace gikit
