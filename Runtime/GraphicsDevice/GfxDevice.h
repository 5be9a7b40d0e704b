#pragma once
// The one interface through which the engine draws: render loops, meshes, textures, materials and the shader
// runtime never touch OpenGL ES or Metal directly. The virtual operations are declared in their slot order,
// 0-201 here and 202-205 in GfxThreadableDevice: a threaded front forwards them by position, so the order is
// part of the contract (the tests pin it). "Base" marks what this class does itself; pure operations are the
// concrete device's. Everything runs on the main thread unless stated otherwise; exactly one device exists
// while graphics are up.
#include "Runtime/Foundation/HandleAllocator.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>
#include <vector>

class DynamicVBO;
class GpuProgram;
class GpuProgramParameters;
class GPUSkinPoseBuffer;
class ImmediateModeGeometry;
class MaterialPropertyBlock;
class PixelImageView;
class ThreadSharedObject;
struct BatchMeshVertexData;
struct BatchSpriteData;
struct CreateGpuProgramOutput;
struct VexilFrameStats;
namespace Tessary {
class PropertySheet;
class SubProgram;
struct FloatVal;
struct VectorVal;
struct TextureStage;
}  // namespace Tessary

// Transform type bits of SetWorldMatrixAndType; bit 2 is a mirroring (odd negative) scale.
enum : UInt32 { kTransformOddNegativeScale = 1u << 2 };

// The device matrices changed since a device last multiplied its world-view matrix (the devices' m_MatrixDirty).
enum GfxMatrixDirtyBits : UInt32 {
    kMatrixDirtyWorld = 1u << 0,
    kMatrixDirtyView = 1u << 1,
    kMatrixDirtyProjection = 1u << 2,
    kMatrixDirtyWorldView = kMatrixDirtyWorld | kMatrixDirtyView,
    kMatrixDirtyAll = kMatrixDirtyWorld | kMatrixDirtyView | kMatrixDirtyProjection,
};

class GfxDevice {
public:
    GfxDevice();
    // Slots 0-1.
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // ---- Life cycle and plug-ins (2-7) ----
    // Forget every cached state so that the next state call re-sends it. Base: the user back-face flag, the
    // forced cull mode, the cached fog and the immediate current vertex.
    virtual void InvalidateState();
    virtual void BeforePluginRender();  // Base: InvalidateState
    virtual void AfterPluginRender();   // Base: InvalidateState
    virtual void SetStoredModeValue(SInt32 value);
    // flags: 1 colour, 2 depth, 4 stencil, on the current targets.
    virtual void Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil) = 0;
    // Render-to-texture Y flip. Base: flips "_ProjectionParams".x and the built-in projection's second row.
    virtual void SetInvertProjectionMatrix(bool invert);

    // ---- Render state (8-23) ----
    virtual const DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) = 0;
    virtual const DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) = 0;
    virtual const DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) = 0;
    virtual const DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) = 0;
    // Display-list variant of SetBlendState. Base: logs that recording is not supported.
    virtual void RecordSetBlendState(const DeviceBlendState* state, const Tessary::FloatVal& alphaRef,
                                     const Tessary::PropertySheet* props);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    // Honours the forced cull mode and the depth bias of SetDepthBias.
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, SInt32 stencilRef) = 0;
    // Extra reference bits render loops OR into every reference they pass to SetStencilState. Base: stores.
    virtual void SetStencilRefBits(SInt32 bits);
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool enable) = 0;
    // kCullUnknown (-1) stops forcing; the current raster state is applied again.
    virtual void SetForceCullMode(GfxCullMode mode) = 0;
    virtual void SetWireframe(bool wire) = 0;
    virtual bool GetWireframe() const = 0;

    // ---- Matrices (24-35) ----
    // Base: SetWorldMatrix, then SetOddNegativeScale with bit 2 of the type.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, UInt32 transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetWorldViewMatrix() const = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    // Base: "vexil_LODFade" = (fade, quantised fade, 0, 0).
    virtual void SetLODFade(float fade);
    // Base: "vexil_LightmapST" and "vexil_LightmapMatrix" from scale (x, y) and offset (z, w).
    virtual void SetScaleOffsetVector(const Vector4f& scaleOffset);
    virtual void SetOddNegativeScale(bool oddNegativeScale) = 0;

    // ---- Fixed function (36-43); base: no effect, the recording variants log ----
    virtual void SetFixedFunctionLighting(const GfxFixedFunctionLighting& lighting);
    virtual void RecordSetMaterial(const Tessary::VectorVal& ambient, const Tessary::VectorVal& diffuse,
                                   const Tessary::VectorVal& specular, const Tessary::VectorVal& emissive,
                                   const Tessary::FloatVal& shininess, const Tessary::PropertySheet* props);
    virtual void SetMaterial(const GfxMaterialParams& material);
    virtual void RecordSetColor(const Tessary::VectorVal& color, const Tessary::PropertySheet* props);
    virtual void SetColor(const float color[4]);
    virtual void RecordEnableFog(SInt32 fogMode, const Tessary::FloatVal& fogStart, const Tessary::FloatVal& fogEnd,
                                 const Tessary::FloatVal& fogDensity, const Tessary::VectorVal& fogColor,
                                 const Tessary::PropertySheet* props);
    virtual void EnableFog(const GfxFogParams& fog);
    virtual void DisableFog();

    // ---- Viewport and scissor (44-49) ----
    virtual void SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height) = 0;
    virtual void GetViewport(SInt32 rect[4]) const = 0;
    virtual void SetScissorRect(SInt32 x, SInt32 y, SInt32 width, SInt32 height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(SInt32 rect[4]) const = 0;

    // ---- Textures, combiners and programs (50-61) ----
    // Null when the device cannot perform the stages.
    virtual TextureCombinersHandle CreateTextureCombiners(SInt32 count, const Tessary::TextureStage* stages,
                                                          const Tessary::PropertySheet* props, bool hasVertexColor,
                                                          bool usesAddSpecular) = 0;
    virtual void DeleteTextureCombiners(TextureCombinersHandle& combiners) = 0;  // clears the handle
    virtual void SetTextureCombiners(TextureCombinersHandle combiners, const Tessary::PropertySheet* props);
    // mipBias: infinity keeps the current bias.
    virtual void SetTexture(ShaderType stage, SInt32 unit, SInt32 samplerUnit, TextureID texture,
                            TextureDimension dimension, float mipBias) = 0;
    // anisotropy is clamped by the device to its maximum.
    virtual void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter,
                                  TextureWrapMode wrap, SInt32 anisotropy, bool hasMipMaps,
                                  TextureColorSpace colorSpace) = 0;
    virtual void SetMaterialProperties(const MaterialPropertyBlock& block) = 0;
    // Base (GpuProgram.cpp): the program class of the device's renderer from a source, or null.
    virtual GpuProgram* CreateGpuProgram(const char* source, CreateGpuProgramOutput& output);
    virtual void SetShadersMainThread(Tessary::SubProgram* const programs[kShaderTypeCount],
                                      const Tessary::PropertySheet* props) = 0;
    virtual bool IsShaderActive(ShaderType stage) const = 0;
    virtual void DestroySubProgram(Tessary::SubProgram* subProgram) = 0;
    // Base: deletes it through its virtual destructor; null is allowed.
    virtual void DestroyGpuProgramParameters(GpuProgramParameters* params);
    virtual void CreateConstantBuffer(SInt32 nameID, SInt32 size);

    // ---- Lights (62-64) ----
    virtual void DisableLights(SInt32 startLight) = 0;  // from this index up to 8
    // Devices store the type and call SetBuiltinLight.
    virtual void SetLight(SInt32 light, const GfxVertexLight& data) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;

    // ---- Buffers and drawing (65-80) ----
    // Base: null results and no effect; every device overrides them. usage 0 static, 1 dynamic; mode is 1 in
    // every base call; data may be null to size the buffer only.
    virtual IndexBuffer* CreateIndexBuffer();
    virtual void UpdateIndexBuffer(IndexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                                   UInt32 flags);
    virtual void* BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size);
    virtual void EndIndexBufferWrite(IndexBuffer* buffer, size_t bytesWritten);
    virtual void DeleteIndexBuffer(IndexBuffer* buffer);
    virtual VertexBuffer* CreateVertexBuffer();
    virtual void UpdateVertexBuffer(VertexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                                    UInt32 flags);
    virtual void* BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size);
    virtual void EndVertexBufferWrite(VertexBuffer* buffer, size_t bytesWritten);
    virtual void DeleteVertexBuffer(VertexBuffer* buffer);
    // Cached and owned by the device. Base: null.
    virtual VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& channels);
    // Base: no effect.
    virtual void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, SInt32 streamCount,
                             const DrawBuffersRange* ranges, SInt32 rangeCount, VertexDeclaration* declaration,
                             const ShaderChannelAssignment& channels);
    // Base: copies the indices into the growable custom index buffer and draws one triangle list.
    virtual void DrawCustomIndexed(const UInt16* indices, UInt32 indexCount, UInt32 unused,
                                   const VertexStreamSource* streams, SInt32 streamCount, UInt32 firstVertex,
                                   UInt32 vertexCount, VertexDeclaration* declaration,
                                   const ShaderChannelAssignment& channels);
    // Base: maps each write and schedules its job on the job scheduler (null mapped pointer on failure).
    virtual void ExecuteAsync(JobFunc* function, const GfxAsyncVertexWrite* writes, SInt32 count);
    // Waits for one write's job and unmaps its buffer; an invalid or stale handle does nothing.
    virtual void FinishAsyncJob(UInt32 handle);
    virtual void FinishAllAsyncJobs();

    // ---- Batching and statistics (81-90) ----
    virtual void AddBatchingStats(SInt32 primitives, SInt32 vertices, SInt32 objects);
    virtual void BeginDynamicBatching(const ShaderChannelAssignment& channels, UInt32 channelMask, size_t stride,
                                      VertexDeclaration* vertexFormat, size_t maxVertices, size_t maxIndices,
                                      GfxPrimitiveType topology);
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const BatchMeshVertexData& vertices, UInt32 firstVertex,
                                  UInt32 vertexCount, const UInt16* indices, UInt32 indexCount, UInt32 transformFlags);
    // One mesh range `instances` times, instance i under the matrix `matrixStride` x i bytes after firstMatrix: what
    // as many DynamicBatchMesh calls write, without the per-call set-up (runs of sprites and particles of one mesh).
    // A device that is not a GfxThreadableDevice gets the DynamicBatchMesh calls.
    void DynamicBatchMeshInstances(const Matrix4x4f* firstMatrix, size_t matrixStride, size_t instances,
                                   const BatchMeshVertexData& vertices, UInt32 firstVertex, UInt32 vertexCount,
                                   const UInt16* indices, UInt32 indexCount, UInt32 transformFlags);
    virtual void EndDynamicBatching(UInt32 transformType);
    virtual void DynamicBatchBillboards(const void* billboards, SInt32 count);
    virtual void DynamicBatchSprite(const Matrix4x4f& matrix, const BatchSpriteData& sprite, UInt32 color);
    // Particle systems report here: one batch in the dynamic-batching group.
    virtual void AddStaticBatchingStats(SInt32 primitives, SInt32 vertices, SInt32 objects);
    virtual void IncrementStatCounter();
    virtual void ReleaseSharedMeshData(ThreadSharedObject* data);
    virtual void ReleaseSharedTextureData(ThreadSharedObject* data);

    // ---- GPU skinning (91-94); base: none and no effect ----
    virtual GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer();
    virtual void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer);
    virtual void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* bones, SInt32 boneCount);
    virtual void SkinOnGPU(VertexBuffer* destination, const VertexStreamSource& source, GPUSkinPoseBuffer* poseBuffer,
                           VertexBuffer* skinStream, SInt32 vertexCount, SInt32 bonesPerVertex, UInt32 channelMask,
                           bool flushNow);

    // ---- Render surfaces (95-112) ----
    virtual RenderSurfaceBase* CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                        SInt32 volumeDepth, TextureDimension dimension,
                                                        RenderTextureFormat format, UInt32 createFlags) = 0;
    virtual RenderSurfaceBase* CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                        TextureDimension dimension, DepthBufferFormat depthFormat,
                                                        UInt32 createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceBase*& surface) = 0;  // clears the caller's pointer
    virtual void SetRenderTargets(const RenderTargetSetup& setup) = 0;
    virtual void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) = 0;
    virtual void DiscardContents(RenderSurfaceBase* surface) = 0;
    virtual void RenderTargetHint(const RenderTargetSetup& setup);  // advisory
    virtual void RenderSurfaceHint(RenderSurfaceBase* surface);     // advisory
    virtual void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    virtual RenderSurfaceBase* GetActiveRenderColorSurface(SInt32 index) = 0;
    virtual RenderSurfaceBase* GetActiveRenderDepthSurface() = 0;
    virtual SInt32 GetActiveRenderTargetCount() = 0;
    // The placeholders that stand for the back buffer. Base: stores and returns them.
    virtual RenderSurfaceBase* GetBackBufferColorSurface();
    virtual RenderSurfaceBase* GetBackBufferDepthSurface();
    virtual void SetBackBufferColorSurface(RenderSurfaceBase* surface);
    virtual void SetBackBufferDepthSurface(RenderSurfaceBase* surface);
    // Base: both sides at most the maximum render-texture size of the capabilities.
    virtual bool IsRenderTargetSizeSupported(SInt32 width, SInt32 height, RenderTextureFormat colorFormat,
                                             DepthBufferFormat depthFormat);
    virtual void SetRenderSurfaceFlags(RenderSurfaceBase* surface, UInt32 setFlags, UInt32 clearFlags) = 0;

    // ---- Texture objects (113-123) ----
    // A new ID from the process-wide counter (the first is 1); safe from any thread.
    virtual TextureID AllocateTextureID();
    virtual void FreeTextureID(TextureID texture);  // no effect
    // The process-wide table from texture ID to native handle; registering again replaces the handle.
    virtual void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture);
    virtual void UnregisterNativeTexture(TextureID texture);
    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const UInt8* data, SInt32 dataSize,
                                 SInt32 width, SInt32 height, TextureFormat format, SInt32 mipCount, UInt32 uploadFlags,
                                 TextureUsageMode usage, TextureColorSpace colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 mipLevel,
                                        SInt32 x, SInt32 y, SInt32 width, SInt32 height, TextureFormat format,
                                        TextureColorSpace colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const UInt8* data, SInt32 totalSize, SInt32 faceDataSize,
                                   SInt32 size, TextureFormat format, SInt32 mipCount, UInt32 uploadFlags,
                                   TextureColorSpace colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 width, SInt32 height,
                                 SInt32 depth, TextureFormat format, SInt32 mipCount, UInt32 uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    // Every device of this system answers (1, 1).
    virtual GfxTextureValue QueryTextureValue(TextureID texture, SInt32 a, SInt32 b, SInt32 c, SInt32 d, SInt32 e);
    virtual void UploadTextureData(TextureID texture, SInt32 a, SInt32 b, SInt32 c, const void* data, SInt32 length);

    // ---- Frame (124-137) ----
    virtual bool IsValidForRendering() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    // Base: ignores the record and presents; the player loop passes null.
    virtual void PresentFrameWithCount(const VexilFrameStats* record);
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState();  // recovery; false: skip the frame. Base: true
    virtual void ResetDynamicResources();
    virtual void FinishRendering() = 0;  // waits until the GPU is idle
    // A device that executes its own commands never waits: base 0, 0 and no wait.
    virtual UInt32 InsertCPUFence();
    virtual UInt32 GetNextCPUFence();
    virtual void WaitOnCPUFence(UInt32 fence);
    virtual void AcquireContext();
    virtual void ReleaseContext();

    // ---- Immediate mode (138-145) ----
    // shape 0 cube, 1 sphere approximation, around (x, y, z) with half-size / radius size.
    virtual void DrawImmediateShape(SInt32 shape, float x, float y, float z, float size);
    virtual void ImmediateVertex(float x, float y, float z);
    virtual void ImmediateNormal(float x, float y, float z);
    virtual void ImmediateColor(float r, float g, float b, float a);
    virtual void ImmediateTexCoordAll(float x, float y, float z);
    virtual void ImmediateTexCoord(SInt32 unit, float x, float y, float z);  // units 0-3
    virtual void ImmediateBegin(GfxPrimitiveType topology, const ShaderChannelAssignment* channels);
    virtual void ImmediateEnd();

    // ---- Read-back (146-151) ----
    // width x height RGBA bytes of the current target at (x, y), bottom row first.
    virtual bool CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32) = 0;
    virtual bool ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width, SInt32 height,
                               SInt32 destX, SInt32 destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 x, SInt32 y,
                                       SInt32 width, SInt32 height) = 0;
    // Applies pending matrices, built-in values and fixed-function emulation; every draw path calls it first.
    virtual void BeforeDrawCall() = 0;
    virtual void Reserved150();
    virtual void Reserved151(void* data);

    // ---- Statistics (152-157) ----
    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveStats();
    virtual void RestoreStats();
    virtual void CollectWorkerStats();

    // ---- Miscellaneous (158-175) ----
    // Added to the biases of the raster state the next SetRasterState applies.
    virtual void SetDepthBias(float constantBias, float slopeBias);
    virtual void SetTextureName(TextureID texture, const char* name);
    virtual void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name);
    virtual void SetVertexBufferName(VertexBuffer* buffer, const char* name);
    virtual void SetIndexBufferName(IndexBuffer* buffer, const char* name);
    virtual void SetGpuProgramName(GpuProgram* program, const char* name);
    virtual SInt32 GetCurrentTargetWidth() const;  // base 0
    virtual SInt32 GetCurrentTargetHeight() const;
    virtual void Reserved166();
    virtual void Reserved167();
    // Adapts a projection to the device's clip space: with bit 0 of deviceNative set it is left alone;
    // otherwise the second row is negated when flipping, then depth is mapped from [-w, w] to [0, w].
    virtual void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, UInt32 deviceNative, bool flipY) const;
    virtual void ReleaseResourcesForLostContext() = 0;
    virtual RenderTextureFormat GetDefaultRTFormat() const;     // base 0
    virtual RenderTextureFormat GetDefaultHDRRTFormat() const;  // base 2
    virtual void* GetNativeDevicePointer();
    virtual void* GetNativeTexturePointer(TextureID texture);
    virtual intptr_t GetRegisteredNativeTexture(TextureID texture) const;  // 0 when absent
    // Every registered rendering plug-in's callback with the event, each between BeforePluginRender and
    // AfterPluginRender.
    virtual void IssuePluginEvent(SInt32 eventID);

    // ---- Compute and random-write targets (176-201); no effect on this system's devices ----
    virtual ComputeBufferID CreateComputeBufferID();  // process-wide atomic counter
    virtual void FreeComputeBufferID(ComputeBufferID id);
    virtual void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size);
    virtual void Reserved179(void* data, size_t size, size_t offset);
    virtual void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, UInt32 offset);
    virtual void Reserved181(SInt32 a, SInt32 b);
    virtual void SetRandomWriteTargetBuffer(SInt32 index, ComputeBufferID id);
    virtual void ClearRandomWriteTargets();
    virtual SInt32 Reserved184();  // 0
    virtual void Reserved185();
    virtual void Reserved186();
    virtual void Reserved187();
    virtual void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, UInt32 flags);
    virtual void DestroyComputeBuffer(ComputeBufferID id);
    virtual void Reserved190();
    virtual void Reserved191();
    virtual void Reserved192();
    virtual void Reserved193();
    virtual void DrawProcedural(GfxPrimitiveType topology, SInt32 vertexCount, SInt32 instanceCount);
    virtual void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID argsBuffer, UInt32 argsOffset);
    virtual void SetStereoTarget(SInt32 eye);
    virtual bool Reserved197();                // true
    virtual SInt32 Reserved198();              // 0; a threaded front copies the real device's answer
    virtual SInt32 Reserved199(SInt32 value);  // 0
    virtual SInt32 Reserved200(SInt32 value);  // 0
    // Reached through GetDynamicVBO, which creates it on first use.
    virtual DynamicVBO* CreateDynamicVBO() = 0;

    // ---- Not slots: state every device shares ----
    SInt32 GetRenderer() const { return m_Renderer; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    DynamicVBO& GetDynamicVBO();
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    // Fills the light entries of the built-in values from a light, in view space of "vexil_MatrixV".
    void SetBuiltinLight(SInt32 light, const GfxVertexLight& data);
    // The render texture the render-texture code made active; null for the back buffer.
    void* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(void* texture) { m_ActiveRenderTexture = texture; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    SInt32 GetStencilRefBits() const { return m_StencilRefBits; }
    SInt32 GetForcedCullMode() const { return m_ForcedCullMode; }
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    void GetDepthBias(float& constantBias, float& slopeBias) const;
    const GfxFogParams& GetCachedFog() const { return m_FogParams; }
    // The byte budget the dynamic batching loop reads for one batch.
    static SInt32 GetDynamicBatchByteBudget() { return 49152; }
    // Handles for ExecuteAsync writes: allocate one, keep it, finish it.
    HandleAllocator& GetAsyncJobHandles() { return m_AsyncJobHandles; }
    // A stream of 8-byte vertices for a channel a mesh lacks: group 0 holds 00 00 00 00 FF FF FF FF per vertex,
    // group 1 FF 00 00 00 00 00 FF 00. Device-owned, refilled when it holds fewer than max(count, 1) vertices.
    VertexStreamSource GetDefaultVertexBuffer(SInt32 group, SInt32 vertexCount);
    // The live buffers of each kind, for restoring after a lost context.
    template <class Visit>
    void ForEachVertexBuffer(Visit visit)
    {
        for (GfxBuffer* b = m_VertexBuffers.m_ListNext; b != &m_VertexBuffers; b = b->m_ListNext)
            visit(static_cast<VertexBuffer*>(b));
    }
    template <class Visit>
    void ForEachIndexBuffer(Visit visit)
    {
        for (GfxBuffer* b = m_IndexBuffers.m_ListNext; b != &m_IndexBuffers; b = b->m_ListNext)
            visit(static_cast<IndexBuffer*>(b));
    }

protected:
    // The threaded front copies the record of the device behind it.
    friend class GfxDeviceClient;
    // For the concrete devices: list a buffer they made (and unlist it before deleting it), record its
    // usage, mode and size, release the allocator, and finish the asynchronous writes and free what the base made
    // through the device's own operations (each concrete destructor calls these two first: the base destructor
    // no longer reaches the device's operations).
    void LinkBuffer(VertexBuffer* buffer);
    void LinkBuffer(IndexBuffer* buffer);
    static void UnlinkBuffer(GfxBuffer* buffer);
    static void RecordBufferShape(GfxBuffer* buffer, SInt32 usage, SInt32 mode, size_t size);
    void ReleaseDynamicVBO();
    void ReleaseBaseGPUObjects();
    // A lost context: kind bit 2 textures, bit 1 shaders, bit 0 render textures, in that order.
    static void ReleaseGfxResources(UInt32 kinds);

    SInt32 m_Renderer = kGfxRendererNone;
    bool m_InsideFrame = false;
    UInt8 m_FrameState = 0;
    bool m_InvertProjectionMatrix = false;
    bool m_UserBackfaceMode = false;
    SInt32 m_ForcedCullMode = kCullUnknown;
    SInt32 m_StencilRefBits = 0;
    SInt32 m_StoredModeValue = 0;
    float m_DepthBias = 0.0f;
    float m_SlopeDepthBias = 0.0f;
    GfxFogParams m_FogParams;  // the cached fog; mode -1 after InvalidateState
    // Copied from the real device by a threaded front.
    UInt8 m_CapabilityBytes[2] = {};
    SInt32 m_CapabilityValue = 0;
    // Maintained by the render-texture code.
    void* m_ActiveRenderTexture = nullptr;
    SInt32 m_ActiveRenderTextureIndex = -1;
    BuiltinShaderParamValues m_BuiltinParamValues;
    BuiltinInstanceMatrixParam m_BuiltinInstanceMatrices[kBuiltinInstanceMatrixCount];
    RenderSurfaceBase* m_BackBufferColor = nullptr;
    RenderSurfaceBase* m_BackBufferDepth = nullptr;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    ImmediateModeGeometry* m_Immediate = nullptr;

private:
    struct AsyncWrite {
        VertexBuffer* buffer = nullptr;
        UInt32 size = 0;
        JobGroupRef job;
    };
    void FinishAsyncEntry(AsyncWrite& entry);

    IndexBuffer* m_CustomIndexBuffer = nullptr;
    VertexBuffer* m_DefaultVertexBuffers[2] = {};
    DynamicVBO* m_DynamicVBO = nullptr;
    GfxBuffer m_VertexBuffers;  // list heads
    GfxBuffer m_IndexBuffers;
    std::vector<AsyncWrite> m_AsyncWrites;
    HandleAllocator m_AsyncJobHandles;
};

// The base of the devices that can run behind a threaded front: the OpenGL ES and Metal devices.
class GfxThreadableDevice : public GfxDevice {
public:
    // Logs: the pass binding path of a threadable device is SetShadersThreadable.
    void SetShadersMainThread(Tessary::SubProgram* const programs[kShaderTypeCount],
                              const Tessary::PropertySheet* props) override;

    // ---- 202-205 ----
    virtual void OnCreatedBehindFront();
    virtual bool IsCombinerSupported(UInt32 combiner);  // true
    virtual void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const GfxTextureBinding* textures,
                                               const Vector4f* textureScales, const Vector4f* colors) = 0;
    virtual void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                      const GpuProgramParameters* const params[kShaderTypeCount],
                                      const UInt8* const paramsBuffer[kShaderTypeCount]) = 0;
};

// The process-wide texture registry behind the base slots, also usable while no device exists.
TextureID AllocateGfxTextureID();
void RegisterGfxNativeTexture(TextureID texture, intptr_t nativeTexture);
void UnregisterGfxNativeTexture(TextureID texture);
intptr_t GetGfxRegisteredNativeTexture(TextureID texture);

bool IsGfxDevice();
GfxDevice& GetGfxDevice();           // only while IsGfxDevice
GfxDevice* GetUncheckedGfxDevice();  // null when none
// The real device when a threaded front owns one, else the installed device: texture uploads and the OpenGL ES
// internals use it to reach the device that owns the GPU objects.
GfxDevice& GetRealGfxDevice();
void SetGfxDevice(GfxDevice* device);      // takes no ownership: see DestroyGfxDevice
void SetRealGfxDevice(GfxDevice* device);  // and makes the calling thread the render thread
void SetGfxRenderThread();
void DestroyRealGfxDevice();
// 0 no front, 1 threaded front, 2 front without a worker thread.
void SetGfxThreadingMode(SInt32 mode);
SInt32 GetGfxThreadingMode();

// Creates the device for the shell's rendering API (2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal), installs it
// and completes the capabilities; false when none could be made.
bool CreateGfxDevice();
bool InitializeGfxDevice();
// 8 OpenGL ES 2.0, 11 OpenGL ES 3.0, 16 Metal (none on this machine); null for every other type.
GfxDevice* CreateRealGfxDevice(SInt32 type, bool flag = false);
// Destroys and uninstalls the device; nothing when there is none.
void DestroyGfxDevice();

// Advisory, from a caller whose next draw on this thread puts its geometry over the whole viewport (a blit's
// quad): a device that clears a target for its load action may leave the colour out when that draw writes
// every pixel of it anyway. Kept beside the device, not in it, so the interface's slots and the device's record
// stay as they are; a device that does not take it (a threaded front, whose device draws on another thread)
// clears as ever. Taking it resets it.
void HintNextDrawCoversViewport();
bool TakeNextDrawCoversViewportHint();
