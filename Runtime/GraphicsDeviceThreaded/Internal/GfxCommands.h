/*
 * Defines the identifiers, record layouts and small helpers with which one thread hands graphics
 * work to another as raw bytes. The client's Send writes an identifier and then its items through
 * WriteValueType; the reader takes them back with GfxRead and GfxReadPointer in the same order and
 * with the same types. Many records carry addresses instead of data, so what they point at has to
 * live until the command has been executed, which for a recorded list means until its last
 * playback. Large data blocks take one of two routes, chosen by GfxBlockGoesInChunks from the
 * stream's mode and the block's size.
 */
#pragma once
// The command stream between the threaded device client (writer) and the device worker (reader), also the
// bytes of a recorded display list. A command is its identifier (int32 at alignment 4) followed by its items in
// a fixed order; no lengths are stored, so both sides must ask the stream for exactly the same (size,
// alignment) sequence. Records below are written as one item each: their sizes and field offsets are the
// layout both sides agree on (pinned by static_assert where the layout is fixed by the format).
#include "Runtime/Foundation/CommandStreamBuffer.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <cstddef>
#include <cstdint>

// The records hold these types behind pointers, so declarations are enough here. Code that follows
// such a pointer has to include the type's own header.
class GpuProgram;
class GpuProgramParameters;
class GPUSkinPoseBuffer;
class PixelImageView;
struct CreateGpuProgramOutput;

// The fixed SInt32 base keeps an identifier at four bytes on both sides. Values are written out
// one by one, so adding a command does not renumber the others. The numbering has holes, for
// example 10002, 10008 and 10120 to 10125, so a value between kGfxCmd_First and kGfxCmd_Last is
// not necessarily a command.
enum GfxCommand : SInt32 {
    kGfxCmd_InvalidateState = 10001,
    kGfxCmd_SetStoredModeValue = 10003,
    kGfxCmd_Clear = 10004,
    kGfxCmd_SetUserBackfaceMode = 10005,
    kGfxCmd_SetForceCullMode = 10006,
    kGfxCmd_SetInvertProjectionMatrix = 10007,
    kGfxCmd_CreateBlendState = 10009,
    kGfxCmd_CreateDepthState = 10010,
    kGfxCmd_CreateStencilState = 10011,
    kGfxCmd_CreateRasterState = 10012,
    kGfxCmd_SetBlendState = 10013,
    kGfxCmd_SetDepthState = 10014,
    kGfxCmd_SetStencilState = 10015,
    kGfxCmd_SetRasterState = 10016,
    kGfxCmd_SetSRGBWrite = 10017,
    kGfxCmd_SetWorldMatrix = 10018,
    kGfxCmd_SetViewMatrix = 10019,
    kGfxCmd_SetProjectionMatrix = 10020,
    kGfxCmd_SetLODFade = 10021,
    kGfxCmd_SetScaleOffsetVector = 10022,
    kGfxCmd_SetOddNegativeScale = 10023,
    kGfxCmd_SetFixedFunctionLighting = 10024,
    kGfxCmd_SetMaterial = 10025,
    kGfxCmd_SetColor = 10026,
    kGfxCmd_SetViewport = 10027,
    kGfxCmd_SetScissorRect = 10028,
    kGfxCmd_DisableScissor = 10029,
    kGfxCmd_CreateTextureCombiners = 10030,
    kGfxCmd_DeleteTextureCombiners = 10031,
    kGfxCmd_SetTextureCombiners = 10032,
    kGfxCmd_SetTexture = 10033,
    kGfxCmd_SetTextureParams = 10034,
    kGfxCmd_SetMaterialProperties = 10035,
    kGfxCmd_CreateGpuProgram = 10036,
    kGfxCmd_SetShaders = 10037,
    kGfxCmd_DestroySubProgram = 10038,
    kGfxCmd_CreateConstantBuffer = 10039,
    kGfxCmd_DisableLights = 10040,
    kGfxCmd_SetLight = 10041,
    kGfxCmd_SetAmbient = 10042,
    kGfxCmd_EnableFog = 10043,
    kGfxCmd_DisableFog = 10044,
    kGfxCmd_FinishAllAsyncJobs = 10045,
    kGfxCmd_FinishAsyncJob = 10046,
    kGfxCmd_ExecuteAsync = 10047,
    kGfxCmd_BeginDynamicBatching = 10048,
    kGfxCmd_AddBatchingStats = 10049,
    kGfxCmd_DynamicBatchMesh = 10050,
    kGfxCmd_DynamicBatchBillboards = 10051,
    kGfxCmd_DynamicBatchSprite = 10052,
    kGfxCmd_EndDynamicBatching = 10053,
    kGfxCmd_AddStaticBatchingStats = 10054,
    kGfxCmd_IncrementStatCounter = 10055,
    kGfxCmd_ReleaseSharedMeshData = 10056,
    kGfxCmd_ReleaseSharedTextureData = 10057,
    kGfxCmd_CreateGPUSkinPoseBuffer = 10058,
    kGfxCmd_DeleteGPUSkinPoseBuffer = 10059,
    kGfxCmd_UpdateSkinPoseBuffer = 10060,
    kGfxCmd_SkinOnGPU = 10061,
    kGfxCmd_CreateColorRenderSurface = 10062,
    kGfxCmd_CreateDepthRenderSurface = 10063,
    kGfxCmd_DestroyRenderSurface = 10064,
    kGfxCmd_DiscardContents = 10065,
    kGfxCmd_SetRenderTargets = 10066,
    kGfxCmd_ResolveColorSurface = 10067,
    kGfxCmd_ResolveDepthIntoTexture = 10068,
    kGfxCmd_SetRenderSurfaceFlags = 10069,
    kGfxCmd_RegisterNativeTexture = 10070,
    kGfxCmd_UnregisterNativeTexture = 10071,
    kGfxCmd_UploadTexture2D = 10072,
    kGfxCmd_UploadTextureSubData2D = 10073,
    kGfxCmd_UploadTextureCube = 10074,
    kGfxCmd_UploadTexture3D = 10075,
    kGfxCmd_DeleteTexture = 10076,
    kGfxCmd_QueryTextureValue = 10077,
    kGfxCmd_UploadTextureData = 10078,
    kGfxCmd_BeginFrame = 10079,
    kGfxCmd_EndFrame = 10080,
    kGfxCmd_PresentFrame = 10081,
    kGfxCmd_HandleInvalidState = 10082,
    kGfxCmd_FinishRendering = 10083,
    kGfxCmd_InsertCPUFence = 10084,
    kGfxCmd_ImmediateVertex = 10085,
    kGfxCmd_ImmediateNormal = 10086,
    kGfxCmd_ImmediateColor = 10087,
    kGfxCmd_ImmediateTexCoordAll = 10088,
    kGfxCmd_ImmediateTexCoord = 10089,
    kGfxCmd_ImmediateBegin = 10090,
    kGfxCmd_ImmediateEnd = 10091,
    kGfxCmd_CaptureScreenshot = 10092,
    kGfxCmd_ReadbackImage = 10093,
    kGfxCmd_GrabIntoRenderTexture = 10094,
    kGfxCmd_Reserved151 = 10095,
    kGfxCmd_ResetFrameStats = 10096,
    kGfxCmd_BeginFrameStats = 10097,
    kGfxCmd_EndFrameStats = 10098,
    kGfxCmd_SaveStats = 10099,
    kGfxCmd_RestoreStats = 10100,
    kGfxCmd_CollectWorkerStats = 10101,
    kGfxCmd_SetDepthBias = 10102,
    kGfxCmd_SetWireframe = 10104,
    kGfxCmd_Quit = 10105,
    kGfxCmd_CreateIndexBuffer = 10106,
    kGfxCmd_UpdateIndexBuffer = 10107,
    kGfxCmd_EndIndexBufferWrite = 10108,
    kGfxCmd_DeleteIndexBuffer = 10109,
    kGfxCmd_CreateVertexBuffer = 10110,
    kGfxCmd_UpdateVertexBuffer = 10111,
    kGfxCmd_EndVertexBufferWrite = 10112,
    kGfxCmd_DeleteVertexBuffer = 10113,
    kGfxCmd_GetVertexDeclaration = 10114,
    kGfxCmd_DrawBuffers = 10115,
    kGfxCmd_DynamicVBOChunk = 10116,
    kGfxCmd_DynamicVBODraw = 10117,
    kGfxCmd_DisplayList = 10118,
    kGfxCmd_DisplayListEnd = 10119,
    kGfxCmd_AcquireThreadOwnership = 10126,
    kGfxCmd_ReleaseThreadOwnership = 10127,
    kGfxCmd_IssuePluginEvent = 10137,
    kGfxCmd_SetComputeBufferData = 10138,
    kGfxCmd_Reserved179 = 10139,
    kGfxCmd_CopyComputeBufferCount = 10140,
    kGfxCmd_Reserved181 = 10141,
    kGfxCmd_SetRandomWriteTargetBuffer = 10142,
    kGfxCmd_ClearRandomWriteTargets = 10143,
    kGfxCmd_Reserved184 = 10144,
    kGfxCmd_Reserved185 = 10145,
    kGfxCmd_Reserved186 = 10146,
    kGfxCmd_Reserved187 = 10147,
    kGfxCmd_CreateComputeBuffer = 10148,
    kGfxCmd_DestroyComputeBuffer = 10149,
    kGfxCmd_Reserved190 = 10150,
    // The number in a Reserved name does not follow the value: 192 is 10151 here and 191 is 10152
    // below. Go by the value.
    kGfxCmd_Reserved192 = 10151,
    kGfxCmd_Reserved191 = 10152,
    kGfxCmd_Reserved193 = 10153,
    kGfxCmd_DrawProcedural = 10154,
    kGfxCmd_DrawProceduralIndirect = 10155,
    kGfxCmd_SetStereoTarget = 10158,
    kGfxCmd_SetTextureName = 10159,
    kGfxCmd_SetRenderSurfaceName = 10160,
    kGfxCmd_SetVertexBufferName = 10161,
    kGfxCmd_SetIndexBufferName = 10162,
    kGfxCmd_SetGpuProgramName = 10163,
    kGfxCmd_Reserved200 = 10164,

    // These two are aliases, not further commands. A table indexed by command minus kGfxCmd_First
    // needs 10164 - 10001 + 1 = 164 slots, including those for the holes.
    kGfxCmd_First = 10001,
    // Has to move along when a command with a higher value is added.
    kGfxCmd_Last = 10164,
};

// The live ring of a threaded client, and the chunk size of blocks sent in pieces.
enum : UInt32 { kGfxCommandRingSize = 8388608, kGfxCommandChunkSize = 4096 };

// ---- Records (one stream item each) ----

struct GfxCmdClear {  // 28 bytes
    // No member needs more than 4-byte alignment, so the record is 4 + 16 + 4 + 4 = 28 bytes
    // without gaps. A pointer or 64-bit member would raise the alignment to 8 and change the size.
    SInt32 flags;
    float color[4];
    float depth;
    SInt32 stencil;
};
static_assert(sizeof(GfxCmdClear) == 28);

struct GfxCmdFixedFunctionLighting {  // 8 bytes
    UInt8 lighting;
    UInt8 separateSpecular;
    // The gap before the 4-byte member is a named member, so aggregate initialisation clears it;
    // an unnamed gap could carry leftover bytes into the stream.
    UInt8 padding[2];
    SInt32 colorMaterial;
};
static_assert(sizeof(GfxCmdFixedFunctionLighting) == 8);

struct GfxCmdRect {
    SInt32 x, y, width, height;
};

// A 12-byte item with no fourth lane. It cannot be read back as GfxCmdFloat4, which takes 16 bytes
// and would swallow the start of the next item.
struct GfxCmdFloat3 {
    float x, y, z;
};
struct GfxCmdFloat4 {
    float v[4];
};

struct GfxCmdCombinerShape {  // 8 bytes
    SInt32 count;
    UInt8 hasVertexColor;
    UInt8 usesAddSpecular;
    UInt8 padding[2];
};

struct GfxCmdSetTexture {  // 32 bytes
    SInt32 stage, unit, samplerUnit;
    // Three SInt32 end at 12; this fills up to 16, where the 64-bit texture must start.
    SInt32 padding;
    SInt64 texture;
    SInt32 dimension;
    float mipBias;
};
static_assert(sizeof(GfxCmdSetTexture) == 32);

struct GfxCmdSetTextureParams {  // 32 bytes
    SInt64 texture;
    SInt32 dimension, filter, wrap, anisotropy;
    UInt8 hasMipMaps;
    UInt8 padding[3];
    SInt32 colorSpace;
};
static_assert(sizeof(GfxCmdSetTextureParams) == 32);

// The source text is not in the stream, just its address. The two other pointers are places to
// write to, so they must stay valid, and their contents must not be relied on, until the worker
// has run the command.
struct GfxCmdCreateGpuProgram {  // 24 bytes
    const char* source;
    CreateGpuProgramOutput* output;
    GpuProgram** result;
};
static_assert(sizeof(GfxCmdCreateGpuProgram) == 24);

// Three parallel arrays share one index, the shader type. With six types they take 48 + 48 + 24 =
// 120 bytes; a seventh would give 140, rounded up to 144, and stop the build at the assertion
// below.
struct GfxCmdSetShaders {  // 120 bytes
    GpuProgram* programs[kShaderTypeCount];
    const GpuProgramParameters* params[kShaderTypeCount];
    SInt32 valueSizes[kShaderTypeCount];
};
static_assert(sizeof(GfxCmdSetShaders) == 120);

// The channels take 36 bytes, the mask and stride bring that to 44, and the compiler adds 4 so
// that the declaration starts at 48. The topology ends at 76 and the tail is rounded up to 80.
struct GfxCmdBeginDynamicBatching {  // 80 bytes
    ShaderChannelAssignment channels;
    UInt32 channelMask;
    UInt32 stride;
    VertexDeclaration* declaration;
    UInt64 maxVertices;
    UInt64 maxIndices;
    SInt32 topology;
};
static_assert(sizeof(GfxCmdBeginDynamicBatching) == 80);

// The matrix and channels travel by value, but vertices and indices are addresses: the mesh memory
// must remain unchanged until the batch has been built from it.
struct GfxCmdDynamicBatchMesh {
    Matrix4x4f matrix;
    const UInt8* vertices;
    UInt32 stride;
    ChannelInfoArray channels;
    UInt32 firstVertex;
    UInt32 vertexCount;
    const UInt16* indices;
    UInt32 indexCount;
    UInt32 transformFlags;
};

struct GfxCmdDynamicBatchSprite {  // 96 bytes
    Matrix4x4f matrix;
    const UInt8* vertices;
    UInt32 vertexCount;
    UInt32 padding;
    const UInt16* indices;
    UInt32 indexCount;
    UInt32 color;
};
static_assert(sizeof(GfxCmdDynamicBatchSprite) == 96);

struct GfxCmdSkinOnGPU {  // 56 bytes
    VertexStreamSource source;
    VertexBuffer* destination;
    GPUSkinPoseBuffer* poseBuffer;
    VertexBuffer* skinStream;
    SInt32 vertexCount;
    SInt32 bonesPerVertex;
    UInt32 channelMask;
    // Ends at 53; three unnamed bytes round the record up to 56.
    UInt8 flushNow;
};
static_assert(sizeof(GfxCmdSkinOnGPU) == 56);

struct GfxCmdCreateColorSurface {  // 40 bytes
    SInt64 texture;
    SInt32 width, height, samples, volumeDepth, dimension, format;
    UInt32 flags;
};
static_assert(sizeof(GfxCmdCreateColorSurface) == 40);

struct GfxCmdCreateDepthSurface {  // 32 bytes
    SInt64 texture;
    SInt32 width, height, samples, dimension, depthFormat;
    UInt32 flags;
};
static_assert(sizeof(GfxCmdCreateDepthSurface) == 32);

struct GfxCmdSurfacePair {  // 16 bytes
    RenderSurfaceBase* first;
    RenderSurfaceBase* second;
};

// Two masks instead of one new value let a command name the bits it changes without knowing the
// surface's other flags.
struct GfxCmdSurfaceFlags {  // 16 bytes
    RenderSurfaceBase* surface;
    UInt32 setFlags;
    UInt32 clearFlags;
};

struct GfxCmdRegisterNativeTexture {  // 24 bytes
    SInt64 texture;
    SInt64 nativeTexture;
    // Counts towards the item's 24 bytes although it has no named content; dropping it would
    // change what both sides must ask for.
    UInt8 reserved[8];
};
static_assert(sizeof(GfxCmdRegisterNativeTexture) == 24);

struct GfxCmdUploadTexture2D {  // 48 bytes
    SInt64 texture;
    SInt32 dimension, dataSize, width, height, format, mipCount;
    UInt32 uploadFlags;
    SInt32 usage, colorSpace;
    SInt32 padding;
};
static_assert(sizeof(GfxCmdUploadTexture2D) == 48);

struct GfxCmdUploadTextureSubData2D {  // 40 bytes
    SInt64 texture;
    SInt32 dataSize, mipLevel, x, y, width, height, format, colorSpace;
};
static_assert(sizeof(GfxCmdUploadTextureSubData2D) == 40);

struct GfxCmdUploadTextureCube {  // 40 bytes, upload flags at 28
    SInt64 texture;
    SInt32 dataSize, faceDataSize, size, format, mipCount;
    UInt32 uploadFlags;
    SInt32 colorSpace;
    SInt32 padding;
};
// The cube and 3D records are both 40 bytes but keep their upload flags at 28 and 32. Size alone
// would not reveal a mix-up or a moved member, so the offset is checked as well.
static_assert(sizeof(GfxCmdUploadTextureCube) == 40 && offsetof(GfxCmdUploadTextureCube, uploadFlags) == 28);

struct GfxCmdUploadTexture3D {  // 40 bytes, upload flags at 32
    SInt64 texture;
    SInt32 dataSize, width, height, depth, format, mipCount;
    UInt32 uploadFlags;
    SInt32 padding;
};
static_assert(sizeof(GfxCmdUploadTexture3D) == 40 && offsetof(GfxCmdUploadTexture3D, uploadFlags) == 32);

struct GfxCmdQueryTextureValue {  // 40 bytes
    SInt64 texture;
    SInt32 a, b, c, d, e;
    // The five integers end at 28; this takes the result pointer to 32.
    SInt32 padding;
    GfxTextureValue* result;
};
static_assert(sizeof(GfxCmdQueryTextureValue) == 40);

struct GfxCmdUploadTextureData {  // 32 bytes
    SInt64 texture;
    SInt32 a, b, c;
    SInt32 dataSize;
    // Ends at 28; the 64-bit texture makes the compiler round the record up to 32.
    SInt32 reserved;
};
static_assert(sizeof(GfxCmdUploadTextureData) == 32);

struct GfxCmdPresent {  // 8 bytes
    UInt8 signal;
    UInt8 hasRecord;
    UInt8 padding[2];
    SInt32 presentNumber;
};
static_assert(sizeof(GfxCmdPresent) == 8);

struct GfxCmdImmediateBegin {  // 8 bytes
    SInt32 topology;
    UInt8 hasChannels;
    UInt8 padding[3];
};

struct GfxCmdCaptureScreenshot {  // 32 bytes
    SInt32 x, y, width, height;
    UInt8* destination;
    bool* result;
};
static_assert(sizeof(GfxCmdCaptureScreenshot) == 32);

// Both the image and the result flag belong to the caller and are reached by address. The caller
// has to wait for the worker before using them, as SendSynchronous does by submitting and then
// waiting.
struct GfxCmdReadbackImage {  // 40 bytes
    PixelImageView* image;
    SInt32 left, bottom, width, height, destX, destY;
    bool* result;
};
static_assert(sizeof(GfxCmdReadbackImage) == 40);

struct GfxCmdGrab {  // 32 bytes
    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
    SInt32 x, y, width, height;
};
static_assert(sizeof(GfxCmdGrab) == 32);

struct GfxCmdUpdateBuffer {  // 32 bytes
    GfxBuffer* buffer;
    SInt32 usage;
    SInt32 mode;
    UInt64 size;
    UInt32 flags;
    SInt32 hasData;
};
static_assert(sizeof(GfxCmdUpdateBuffer) == 32);

struct GfxCmdBufferRange {  // 24 bytes
    GfxBuffer* buffer;
    UInt64 offset;
    UInt64 size;
};
static_assert(sizeof(GfxCmdBufferRange) == 24);

struct GfxCmdDrawBuffers {  // 64 bytes
    IndexBuffer* indexBuffer;
    SInt32 streamCount;
    SInt32 rangeCount;
    VertexDeclaration* declaration;
    // Starts at 24 and ends at 60, so four tail bytes bring the record to 64.
    ShaderChannelAssignment channels;
};
static_assert(sizeof(GfxCmdDrawBuffers) == 64);
static_assert(sizeof(VertexStreamSource) == 16);

struct GfxCmdDynamicChunk {  // 16 bytes
    UInt32 stride;
    UInt32 vertexCount;
    UInt32 indexCount;
    SInt32 renderMode;
};

struct GfxCmdDynamicDraw {  // 48 bytes
    ShaderChannelAssignment channels;
    // The 36-byte channels would leave the pointer misaligned; this moves it to 40.
    UInt32 padding;
    VertexDeclaration* declaration;
};
static_assert(sizeof(GfxCmdDynamicDraw) == 48);

struct GfxCmdName {  // 16 bytes, then the characters with their zero, padded to 4
    // Wide enough for either a texture's 64-bit identifier or an object's address.
    UInt64 object;
    SInt32 length;
    SInt32 padding;
};
static_assert(sizeof(GfxCmdName) == 16);

// These types are defined in other headers. Checking their sizes here makes a change over there
// fail to compile instead of silently shifting the items that follow in the stream.
static_assert(sizeof(RenderTargetSetup) == 112, "set-ups travel as 112 bytes");
static_assert(sizeof(GfxAsyncVertexWrite) == 32);
static_assert(sizeof(ShaderChannelAssignment) == 36);

// How a data block of n bytes travels on a stream: a threaded ring takes blocks above half its size in chunks;
// a recording or a recorded list holds every block inline.
inline bool GfxBlockGoesInChunks(const CommandStreamBuffer& stream, UInt64 size)
{
    // The comparison is strict: if HalfSize is 4194304, a block of exactly that size stays inline
    // and one of 4194305 goes in chunks. Writer and reader need the same answer for a block, or
    // the reader asks for items that were not written.
    return stream.GetMode() == CommandStreamMode::Threaded && size > stream.HalfSize();
}

// Rounds up to a multiple of 4: 6 becomes 9, and clearing the low two bits gives 8, while 8
// becomes 11 and returns to 8. Zero stays zero. The result is 32 bits wide, so it holds for sizes
// up to 4294967292.
inline UInt32 GfxAlign4(UInt64 size) { return UInt32((size + 3) & ~UInt64(3)); }

// The reader's items: a value copied out of the stream, and an address.
template <class T>
T GfxRead(CommandStreamBuffer& stream)
{
    // T must match the type given to Send in size and alignment. Read each item in its own
    // statement: C++ does not fix the order in which function arguments are evaluated, so two
    // reads in one argument list could swap items.
    return stream.ReadValueType<T>();
}
template <class T>
T* GfxReadPointer(CommandStreamBuffer& stream)
{
    // The cast from void* adjusts nothing, so T should be the pointer's type at the time of
    // writing. An address written as a base class and read as a derived one can be off where the
    // base is not at the start.
    return static_cast<T*>(stream.ReadValueType<void*>());
}
