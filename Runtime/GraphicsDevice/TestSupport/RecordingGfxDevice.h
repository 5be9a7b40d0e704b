/*
 * Gives a test a device whose effects can be read as plain data: public members hold the call
 * names, the draws, the live buffer counts and the switches that change its behaviour. The base
 * class drives the overridden slots, and the private templates do the work common to vertex and
 * index buffers. A test typically sets its switches, exercises the code, then reads calls and
 * draws, using ClearRecord to drop what set-up left behind. Slots without an effect on this data
 * are still overridden so that the class can be instantiated.
 */
#pragma once
// A device for tests of the base device's behaviour: it implements every pure slot, keeps buffers in CPU
// memory, and records the calls the base makes (name, and what was drawn) so that a test checks the calls.
// Failures can be switched on per operation. No GPU, no context.
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"

#include <memory>
#include <string>
#include <vector>

// A program for a test device to hand out: applying it does nothing, and it is supported or not as it was made.
class RecordingGpuProgram : public GpuProgram {
public:
    explicit RecordingGpuProgram(bool supported) : m_Supported(supported) {}
    void ApplyGpuProgram(const GpuProgramParameterSet&, const UInt8*) override {}
    bool IsSupported() const override { return m_Supported; }

private:
    bool m_Supported;
};

// A vertex buffer whose contents are ordinary bytes. It is empty when created and takes its size
// from each update, so mapping a non-empty range before the first update fails.
class RecordingVertexBuffer : public VertexBuffer {
public:
    std::vector<UInt8> data;
};
// The index counterpart. Its bytes are read as 16-bit indices when a draw is recorded.
class RecordingIndexBuffer : public IndexBuffer {
public:
    std::vector<UInt8> data;
};

// One DrawBuffers call as the device saw it.
struct RecordedDraw {
    // Kept for identity only: the buffer may be deleted after the draw, so compare this pointer
    // but do not follow it. The same holds for the buffer pointers inside streams.
    IndexBuffer* indexBuffer = nullptr;
    std::vector<VertexStreamSource> streams;
    std::vector<DrawBuffersRange> ranges;
    // Owned by the device and never dropped before it, so this pointer stays usable as long as the
    // device exists.
    VertexDeclaration* declaration = nullptr;
    ShaderChannelAssignment channels;
    // The ranges follow one another in draw order: ranges of 6 and 3 indices give 9 entries, the
    // second range starting at entry 6. Values are as stored in the buffer, with nothing added.
    // Empty for a draw without an index buffer.
    std::vector<UInt16> indices;  // the bytes of the index buffer the ranges use, as indices
    // Empty if the draw had no stream or its first stream had no buffer.
    std::vector<UInt8> vertices;  // a copy of the first stream's buffer
    Matrix4x4f view;              // the device's view matrix when it drew
};

// Builds on the threadable device, so the base's own logic runs for real and only the slots
// underneath it are replaced.
class RecordingGfxDevice : public GfxThreadableDevice {
public:
    RecordingGfxDevice();
    ~RecordingGfxDevice() override;

    // ---- What a test reads ----
    std::vector<std::string> calls;
    // One entry per DrawBuffers call, oldest first. The vector may reallocate on the next draw, so
    // do not hold a reference to an entry across one.
    std::vector<RecordedDraw> draws;
    // How many times the exact name stands in calls since the last ClearRecord; 0 for a name that
    // is not there.
    size_t Count(const std::string& call) const;
    void ClearRecord();
    // Failures to switch on.
    bool failCreateBuffers = false;
    // The call is still recorded, and the old contents stay as well.
    bool failUpdateBuffers = false;  // buffers keep their size
    // Mapping returns null, the same answer as for a range that does not fit.
    bool failMapBuffers = false;
    // Created minus deleted vertex buffers of this device. Failed creations do not count, so 0 at
    // the end means each one made was deleted.
    SInt32 liveVertexBuffers = 0;
    SInt32 liveIndexBuffers = 0;
    // Covers vertex and index buffers together. It is static because the per-device counts
    // disappear with their device. Nothing resets it, so a buffer left behind in one test still
    // shows in the next one of the same process.
    static SInt32 s_LiveBuffers;  // of every recording device, for checks after one is destroyed
    // The last value given to SetOddNegativeScale; ClearRecord does not reset it.
    bool oddNegativeScale = false;
    // Render textures get surfaces of their size (freed when destroyed); off: none, as on a device without them.
    bool makeRenderSurfaces = false;

    // ---- Slots ----
    void Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil) override;
    // The four create slots return objects owned by the device and shared between equal
    // descriptions. They add no entry to calls.
    const DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, SInt32 stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(GfxCullMode mode) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    // Returns a reference to a cached member that the next call rewrites.
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override;
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override;
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetOddNegativeScale(bool odd) override;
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
    void SetTexture(ShaderType stage, SInt32 unit, SInt32 samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap,
                          SInt32 anisotropy, bool hasMipMaps, TextureColorSpace colorSpace) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    bool IsShaderActive(ShaderType stage) const override;
    void DestroySubProgram(Tessary::SubProgram* subProgram) override;
    void DisableLights(SInt32 startLight) override;
    void SetLight(SInt32 light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                           UInt32 flags) override;
    // Returns a pointer into the buffer's own storage, or null when mapping is switched to fail or
    // the range goes beyond the current size. Callers must handle null.
    void* BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size) override;
    void EndIndexBufferWrite(IndexBuffer* buffer, size_t bytesWritten) override;
    // The buffer must come from this device's CreateIndexBuffer: it is cast unchecked, and this
    // device's counters go down.
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                            UInt32 flags) override;
    void* BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size) override;
    void EndVertexBufferWrite(VertexBuffer* buffer, size_t bytesWritten) override;
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& channels) override;
    // Copies what it needs from streams and ranges during the call, so both arrays may be
    // temporaries.
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, SInt32 streamCount,
                     const DrawBuffersRange* ranges, SInt32 rangeCount, VertexDeclaration* declaration,
                     const ShaderChannelAssignment& channels) override;
    RenderSurfaceBase* CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                SInt32 volumeDepth, TextureDimension dimension,
                                                RenderTextureFormat format, UInt32 createFlags) override;
    RenderSurfaceBase* CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                TextureDimension dimension, DepthBufferFormat depthFormat,
                                                UInt32 createFlags) override;
    // Takes the pointer by reference and sets it to null, even when there was no surface to free.
    // Active render targets are not updated, so a destroyed surface remains in the setup until new
    // targets are set.
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(SInt32 index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    SInt32 GetActiveRenderTargetCount() override;
    void SetRenderSurfaceFlags(RenderSurfaceBase* surface, UInt32 setFlags, UInt32 clearFlags) override;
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
    bool IsValidForRendering() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override;
    void FinishRendering() override;
    // Always false; rgba32 is not written.
    bool CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32) override;
    bool ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width, SInt32 height, SInt32 destX,
                       SInt32 destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 x, SInt32 y, SInt32 width,
                               SInt32 height) override;
    void BeforeDrawCall() override;
    void ReleaseResourcesForLostContext() override;
    DynamicVBO* CreateDynamicVBO() override;
    void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const GfxTextureBinding* textures,
                                       const Vector4f* textureScales, const Vector4f* colors) override;
    // The threadable setters do nothing, so programs and their parameters leave no trace in the
    // record.
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const UInt8* const paramsBuffer[kShaderTypeCount]) override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;

private:
    // Adds the channel array to the base declaration, so that GetVertexDeclaration can find an
    // equal one by comparing bytes.
    struct Declaration : VertexDeclaration {
        ChannelInfoArray channels;
    };
    // Appends to calls. The name is passed as a literal, so it has to be kept equal to what tests
    // count.
    void Record(const char* call) { calls.emplace_back(call); }
    // What the vertex and index buffer slots share, after recording the call: Recording is the buffer's class.
    template <class Recording>
    Recording* NewBuffer(SInt32& live);
    // Sets size and contents together, then reports the shape to the base; neither happens when
    // updates are switched to fail.
    template <class Recording>
    void UpdateBuffer(Recording* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data);
    template <class Recording>
    void* MapBuffer(Recording* buffer, size_t offset, size_t size);
    // live must be the counter that NewBuffer raised for this buffer's kind.
    template <class Recording>
    void DeleteBuffer(Recording* buffer, SInt32& live);

    // Owners of the interned objects. Entries are only added, which is what keeps the returned raw
    // pointers valid; removing one would leave callers with a dangling pointer.
    std::vector<std::unique_ptr<DeviceBlendState>> m_BlendStates;
    std::vector<std::unique_ptr<DeviceDepthState>> m_DepthStates;
    std::vector<std::unique_ptr<DeviceStencilState>> m_StencilStates;
    std::vector<std::unique_ptr<DeviceRasterState>> m_RasterStates;
    std::vector<std::unique_ptr<Declaration>> m_Declarations;
    Matrix4x4f m_World, m_View, m_Projection;
    // Mutable because the const getter writes its result here in order to return a reference.
    mutable Matrix4x4f m_WorldView;
    // Order is x, y, width, height, for the scissor too. Both read as zeros until they are set.
    SInt32 m_Viewport[4] = {};
    SInt32 m_Scissor[4] = {};
    // Kept apart from the rectangle, so that switching the scissor off does not lose it.
    bool m_ScissorEnabled = false;
    // The last setup passed to SetRenderTargets, and the source of all three active-target
    // getters. It does not own its surfaces.
    RenderTargetSetup m_Setup;
};
