#pragma once
// The threaded front of the graphics device: a GfxDevice that the engine uses in place of the real device and
// that either writes every operation into a command stream for the device worker (threaded: a worker thread
// owns the real device and its context) or forwards it to the real device on the caller's thread. Queries never
// wait for the worker: every value a caller reads back (matrices, viewport, scissor, targets, flags, shader
// activity, statistics) is mirrored here. While a display list is recorded, operations go to the recording's
// stream instead (ThreadedDisplayList.h). One caller thread (the main thread); not safe for concurrent callers.
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <memory>

class CommandStreamBuffer;
class GfxDeviceWorker;
class GfxDisplayList;
struct GpuProgramPatchLists;

// Creation flags of CreateClientGfxDevice.
enum GfxClientCreateFlags : UInt32 {
    kGfxClientThreaded = 1,        // a worker thread consumes the client's live ring
    kGfxClientFactoryFlag = 2,     // passed on to the real device's factory
    kGfxClientCreateDirectly = 4,  // no client: the real device itself
    kGfxClientNoWorker = 8,        // neither worker nor real device
    kGfxClientNoThread = 16,       // a worker object but no thread
};

// Makes the real device of a renderer type; CreateRealGfxDevice unless a test gives another.
typedef GfxDevice* (*GfxRealDeviceFactory)(SInt32 type, bool flag);

// A client in front of a real device of the type, or the real device itself with kGfxClientCreateDirectly;
// null when the real device cannot be made.
GfxDevice* CreateClientGfxDevice(SInt32 type, UInt32 flags, GfxRealDeviceFactory factory = &CreateRealGfxDevice);

class GfxDeviceClient : public GfxDevice {
public:
    GfxDeviceClient(bool threaded, bool noWorker);
    ~GfxDeviceClient() override;

    void InvalidateState() override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    void SetStoredModeValue(SInt32 value) override;
    void Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    const DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void RecordSetBlendState(const DeviceBlendState* state, const Tessary::FloatVal& alphaRef,
                             const Tessary::PropertySheet* props) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, SInt32 stencilRef) override;
    void SetStencilRefBits(SInt32 bits) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(GfxCullMode mode) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override;
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override;
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetLODFade(float fade) override;
    void SetScaleOffsetVector(const Vector4f& scaleOffset) override;
    void SetOddNegativeScale(bool oddNegativeScale) override;
    void SetFixedFunctionLighting(const GfxFixedFunctionLighting& lighting) override;
    void RecordSetMaterial(const Tessary::VectorVal& ambient, const Tessary::VectorVal& diffuse,
                           const Tessary::VectorVal& specular, const Tessary::VectorVal& emissive,
                           const Tessary::FloatVal& shininess, const Tessary::PropertySheet* props) override;
    void SetMaterial(const GfxMaterialParams& material) override;
    void RecordSetColor(const Tessary::VectorVal& color, const Tessary::PropertySheet* props) override;
    void SetColor(const float color[4]) override;
    void RecordEnableFog(SInt32 fogMode, const Tessary::FloatVal& fogStart, const Tessary::FloatVal& fogEnd,
                         const Tessary::FloatVal& fogDensity, const Tessary::VectorVal& fogColor,
                         const Tessary::PropertySheet* props) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    void SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height) override;
    void GetViewport(SInt32 rect[4]) const override;
    void SetScissorRect(SInt32 x, SInt32 y, SInt32 width, SInt32 height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    void GetScissorRect(SInt32 rect[4]) const override;
    TextureCombinersHandle CreateTextureCombiners(SInt32 count, const Tessary::TextureStage* stages,
                                                  const Tessary::PropertySheet* props, bool hasVertexColor,
                                                  bool usesAddSpecular) override;
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle combiners, const Tessary::PropertySheet* props) override;
    void SetTexture(ShaderType stage, SInt32 unit, SInt32 samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap,
                          SInt32 anisotropy, bool hasMipMaps, TextureColorSpace colorSpace) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    GpuProgram* CreateGpuProgram(const char* source, CreateGpuProgramOutput& output) override;
    void SetShadersMainThread(Tessary::SubProgram* const programs[kShaderTypeCount],
                              const Tessary::PropertySheet* props) override;
    bool IsShaderActive(ShaderType stage) const override;
    void DestroySubProgram(Tessary::SubProgram* subProgram) override;
    void CreateConstantBuffer(SInt32 nameID, SInt32 size) override;
    void DisableLights(SInt32 startLight) override;
    void SetLight(SInt32 light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                           UInt32 flags) override;
    void* BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size) override;
    void EndIndexBufferWrite(IndexBuffer* buffer, size_t bytesWritten) override;
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                            UInt32 flags) override;
    void* BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size) override;
    void EndVertexBufferWrite(VertexBuffer* buffer, size_t bytesWritten) override;
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& channels) override;
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, SInt32 streamCount,
                     const DrawBuffersRange* ranges, SInt32 rangeCount, VertexDeclaration* declaration,
                     const ShaderChannelAssignment& channels) override;
    void ExecuteAsync(JobFunc* function, const GfxAsyncVertexWrite* writes, SInt32 count) override;
    void FinishAsyncJob(UInt32 handle) override;
    void FinishAllAsyncJobs() override;
    void AddBatchingStats(SInt32 primitives, SInt32 vertices, SInt32 objects) override;
    void BeginDynamicBatching(const ShaderChannelAssignment& channels, UInt32 channelMask, size_t stride,
                              VertexDeclaration* vertexFormat, size_t maxVertices, size_t maxIndices,
                              GfxPrimitiveType topology) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const BatchMeshVertexData& vertices, UInt32 firstVertex,
                          UInt32 vertexCount, const UInt16* indices, UInt32 indexCount, UInt32 transformFlags) override;
    void EndDynamicBatching(UInt32 transformType) override;
    void DynamicBatchBillboards(const void* billboards, SInt32 count) override;
    void DynamicBatchSprite(const Matrix4x4f& matrix, const BatchSpriteData& sprite, UInt32 color) override;
    void AddStaticBatchingStats(SInt32 primitives, SInt32 vertices, SInt32 objects) override;
    void IncrementStatCounter() override;
    void ReleaseSharedMeshData(ThreadSharedObject* data) override;
    void ReleaseSharedTextureData(ThreadSharedObject* data) override;
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* bones, SInt32 boneCount) override;
    void SkinOnGPU(VertexBuffer* destination, const VertexStreamSource& source, GPUSkinPoseBuffer* poseBuffer,
                   VertexBuffer* skinStream, SInt32 vertexCount, SInt32 bonesPerVertex, UInt32 channelMask,
                   bool flushNow) override;
    RenderSurfaceBase* CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                SInt32 volumeDepth, TextureDimension dimension,
                                                RenderTextureFormat format, UInt32 createFlags) override;
    RenderSurfaceBase* CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                TextureDimension dimension, DepthBufferFormat depthFormat,
                                                UInt32 createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    void RenderTargetHint(const RenderTargetSetup& setup) override;
    void RenderSurfaceHint(RenderSurfaceBase* surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(SInt32 index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    SInt32 GetActiveRenderTargetCount() override;
    bool IsRenderTargetSizeSupported(SInt32 width, SInt32 height, RenderTextureFormat colorFormat,
                                     DepthBufferFormat depthFormat) override;
    void SetRenderSurfaceFlags(RenderSurfaceBase* surface, UInt32 setFlags, UInt32 clearFlags) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const UInt8* data, SInt32 dataSize,
                         SInt32 width, SInt32 height, TextureFormat format, SInt32 mipCount, UInt32 uploadFlags,
                         TextureUsageMode usage, TextureColorSpace colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 mipLevel, SInt32 x,
                                SInt32 y, SInt32 width, SInt32 height, TextureFormat format,
                                TextureColorSpace colorSpace) override;
    void UploadTextureCube(TextureID texture, const UInt8* data, SInt32 totalSize, SInt32 faceDataSize, SInt32 size,
                           TextureFormat format, SInt32 mipCount, UInt32 uploadFlags,
                           TextureColorSpace colorSpace) override;
    void UploadTexture3D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 width, SInt32 height,
                         SInt32 depth, TextureFormat format, SInt32 mipCount, UInt32 uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    GfxTextureValue QueryTextureValue(TextureID texture, SInt32 a, SInt32 b, SInt32 c, SInt32 d, SInt32 e) override;
    void UploadTextureData(TextureID texture, SInt32 a, SInt32 b, SInt32 c, const void* data, SInt32 length) override;
    bool IsValidForRendering() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void PresentFrameWithCount(const VexilFrameStats* record) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void ResetDynamicResources() override;
    void FinishRendering() override;
    UInt32 InsertCPUFence() override;
    UInt32 GetNextCPUFence() override;
    void WaitOnCPUFence(UInt32 fence) override;
    void AcquireContext() override;
    void ReleaseContext() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(SInt32 unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType topology, const ShaderChannelAssignment* channels) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32) override;
    bool ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width, SInt32 height, SInt32 destX,
                       SInt32 destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 x, SInt32 y, SInt32 width,
                               SInt32 height) override;
    void BeforeDrawCall() override;
    void Reserved151(void* data) override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveStats() override;
    void RestoreStats() override;
    void CollectWorkerStats() override;
    void SetDepthBias(float constantBias, float slopeBias) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetVertexBufferName(VertexBuffer* buffer, const char* name) override;
    void SetIndexBufferName(IndexBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void ReleaseResourcesForLostContext() override;
    RenderTextureFormat GetDefaultRTFormat() const override;
    RenderTextureFormat GetDefaultHDRRTFormat() const override;
    void* GetNativeDevicePointer() override;
    void* GetNativeTexturePointer(TextureID texture) override;
    intptr_t GetRegisteredNativeTexture(TextureID texture) const override;
    void IssuePluginEvent(SInt32 eventID) override;
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void Reserved179(void* data, size_t size, size_t offset) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, UInt32 offset) override;
    void Reserved181(SInt32 a, SInt32 b) override;
    void SetRandomWriteTargetBuffer(SInt32 index, ComputeBufferID id) override;
    void ClearRandomWriteTargets() override;
    SInt32 Reserved184() override;
    void Reserved185() override;
    void Reserved186() override;
    void Reserved187() override;
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, UInt32 flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    void Reserved190() override;
    void Reserved191() override;
    void Reserved192() override;
    void Reserved193() override;
    void DrawProcedural(GfxPrimitiveType topology, SInt32 vertexCount, SInt32 instanceCount) override;
    void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID argsBuffer, UInt32 argsOffset) override;
    void SetStereoTarget(SInt32 eye) override;
    bool Reserved197() override;
    SInt32 Reserved198() override;
    SInt32 Reserved200(SInt32 value) override;
    DynamicVBO* CreateDynamicVBO() override;

    // ---- After the interface's slots ----
    virtual bool BeginRecording();
    // Ends the recording, calls the new list once with the property values and hands it over (one reference,
    // released with Release(kMemGfxThread)); false and no list when it held what a list cannot hold.
    virtual bool EndRecording(GfxDisplayList** outList, const Tessary::PropertySheet* values);

    // ---- Not slots ----
    void AttachRealDevice(GfxThreadableDevice* device);
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    GfxThreadableDevice* GetRealDevice() const { return m_RealDevice; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_Serializing; }
    SInt32 GetRecordingDepth() const { return m_RecordingDepth; }
    // The stream commands go to now: the live ring, or the recording's stream.
    CommandStreamBuffer& GetCurrentStream() { return *m_CurrentStream; }
    CommandStreamBuffer& GetMainStream();
    bool IsPresentPending() const { return m_PresentPending; }

    struct RecordingContext;
    struct Objects;
    friend class ThreadedDisplayList;
    friend class ThreadedDynamicVBO;

private:
    // Writing commands.
    template <class T>
    void Write(const T& value);
    void WriteCommand(SInt32 command);
    void Submit();
    // n bytes after a record: by address (the caller keeps them alive), inline, or in chunks (see GfxCommands.h).
    void WriteDataBlock(const void* data, size_t size, bool byAddress);
    void WriteName(SInt32 command, UInt64 object, const char* name);
    // The stream's byte offset of an item just reserved at pointer, for display-list patches.
    size_t RecordingOffset(const void* pointer) const;
    void WaitForWorker();
    // Writes a command whose answer the caller needs to the live ring, publishes it and waits for the reply.
    template <class WriteItems>
    void SendSynchronous(WriteItems write);
    // No worker thread reads the ring, or this thread borrows the context: the real device answers here.
    bool AnswersDirectly() const { return !m_Threaded || !m_Serializing; }
    bool HasWorkerThread() const;
    void MarkRecordingFailed();
    void WriteSetRenderTargets(const RenderTargetSetup& setup);
    // Fills the texture bindings, scales and colours of a combiner set's stages from the sheets; while
    // recording, with patches measured from the given offsets.
    void PrepareCombinerValues(const struct ClientDeviceTextureCombiners& set, const Tessary::PropertySheet* props,
                               GfxTextureBinding* textures, Vector4f* scales, Vector4f* colors, bool* failed);
    void SetRecordingContext(SInt32 depth);
    // While serializing, the command with its items (one stream item each), published when asked; otherwise the
    // operation on the real device.
    enum Publish { kNoPublish, kPublish };
    template <class Forward, class... Items>
    void Send(Publish publish, SInt32 command, Forward forward, const Items&... items);
    // A fixed-function record of a recording variant: in the stream while serializing (offset: where it starts),
    // else the local one, which the caller forwards.
    template <class Record>
    Record* RecordTarget(SInt32 command, Record& local, size_t& offset);
    // The patch lists of the recording in progress, or none.
    GpuProgramPatchLists* RecordingPatches();
    template <class Map, class Desc, class CreateReal>
    auto* InternState(Map& map, const Desc& desc, SInt32 command, CreateReal createReal);
    // The index and vertex buffer operations share their bodies.
    template <class Buffer, class Real>
    void UpdateBuffer(SInt32 command, Buffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                      UInt32 flags, Real forward);
    template <class Staged, class CreateReal>
    Staged* CreateBuffer(SInt32 command, CreateReal createReal);
    template <class Staged, class Real>
    void DeleteBuffer(SInt32 command, Staged* buffer, Real deleteReal);
    template <class Staged, class Real>
    void EndBufferWrite(SInt32 command, Staged& buffer, size_t bytesWritten, Real forward);

    GfxDeviceWorker* m_Worker = nullptr;
    GfxThreadableDevice* m_RealDevice = nullptr;
    bool m_Threaded;
    bool m_Serializing;
    SInt32 m_RecordingDepth = 0;
    CommandStreamBuffer* m_CurrentStream = nullptr;
    std::unique_ptr<RecordingContext> m_Contexts[2];
    RecordingContext* m_CurrentContext = nullptr;
    std::unique_ptr<Objects> m_Objects;  // interned states, the declaration cache, the back-buffer wrappers

    Matrix4x4f m_World, m_View, m_Projection, m_DeviceProjection, m_ViewProjection;
    mutable Matrix4x4f m_WorldView;
    mutable UInt32 m_MatrixDirty = kMatrixDirtyAll;  // GfxMatrixDirtyBits
    SInt32 m_Viewport[4] = {};
    SInt32 m_Scissor[4] = {};
    SInt32 m_ScissorState = -1;  // -1 never set, 1 enabled, 0 disabled
    RenderSurfaceBase* m_ActiveColor[kMaxSupportedRenderTargets] = {};
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    SInt32 m_ActiveColorCount = 1;
    SInt32 m_TargetFlags = 0;
    SInt32 m_CurrentTargetWidth = 0;
    SInt32 m_CurrentTargetHeight = 0;
    bool m_PresentPending = false;
    SInt32 m_PresentNumber = 0;
    UInt32 m_CPUFence = 0;
    SInt32 m_ContextBorrows = 0;
    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    SInt32 m_Reserved198 = 0;
    double m_FrameWaitStart = 0.0;  // the stream's writer wait time when the frame's statistics began
    GfxVertexLight m_Lights[kMaxSupportedVertexLights] = {};
    float m_Ambient[4] = {};
    std::vector<UInt8> m_TemporaryValues;  // prepared program values on the forwarding path
};
