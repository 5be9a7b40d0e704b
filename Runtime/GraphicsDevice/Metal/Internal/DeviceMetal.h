/*
 * State setters record what a draw will need. DrawBuffers turns that record into byte-compared
 * keys, which find or build the pipeline and depth-stencil objects in the device's maps. The bound
 * programs, either set by the caller or generated from a fixed-function key, have their values
 * written into the block the constant ring holds for the draw. The shell starts a frame with its
 * surfaces and a number, takes the command buffer and commits it, and later reports the same
 * number as completed. The ring needs that report to know which of its buffers can be written
 * again.
 */
#pragma once
// The Metal device: one command buffer per frame (the shell commits it), the render command encoder of the
// current pass, and every Metal object made for drawing. Render passes open lazily (a clear right after a
// target change becomes the pass's load action); pipeline and depth-stencil states are built once per key;
// program constants go through a ring of four shared buffers that follows the frames in flight. Main thread,
// except the completed-frame number the completion handler stores.
#include "Platform/Metal/Metal.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/Internal/FixedFunctionProgram.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GpuProgramParameterSet;

// A surface and its Metal storage: the texture, and the second texture (the resolve texture of a multisampled
// colour surface, or the stencil texture of a depth surface).
struct RenderSurfaceMetal : RenderSurfaceBase {
    MTL::Ref<MTL::Texture> texture;
    MTL::Ref<MTL::Texture> secondTexture;
};

// Compared as bytes: keys are zero-filled before use.
template <class Key>
struct BytesLess {
    // The order has no meaning beyond being consistent, which is all std::map needs. Padding bytes
    // take part as well: with 8-byte pointers, DepthStencilKey uses 17 bytes but has a sizeof of
    // 24, so seven stray bytes could make equal keys look different and build the same object
    // twice. Floats are compared by their bits too, so 0.0 and -0.0 are two keys.
    bool operator()(const Key& a, const Key& b) const { return std::memcmp(&a, &b, sizeof(Key)) < 0; }
};

class GpuProgramMetal;
using VertexDeclarationMetal = LayoutVertexDeclaration;
using VertexDeclarationCacheMetal = LayoutVertexDeclarationCache;

// Derives from the engine's own buffer type, so the device can hand out a VertexBuffer or
// IndexBuffer pointer and cast it back, with one body of code for both kinds.
template <class Kind>
class BufferMetalImpl : public Kind {
public:
    SInt32 usage = 0;
    SInt32 further = 0;  // the value passed after the usage; stored, not used
    // Recreate takes its length from here, so the size has to be set before that call.
    SInt32 size = 0;     // the length of the storage
    MTL::Ref<MTL::Buffer> storage;
    // A new uninitialised buffer of the recorded size.
    void Recreate(MTL::Device& device);
};
typedef BufferMetalImpl<VertexBuffer> VertexBufferMetal;
typedef BufferMetalImpl<IndexBuffer> IndexBufferMetal;

// Four 512 KiB shared buffers, one per frame in flight; a draw's constants are a block in the current one.
class MetalConstantBufferRing {
public:
    static constexpr SInt32 kBufferSize = 0x80000;
    // Together the buffers take 4 x 524288 bytes, or 2 MiB. The count also sets how far the slot
    // index runs before it wraps from 3 to 0.
    static constexpr SInt32 kBufferCount = 4;
    void Init(MTL::Device* device) { m_Device = device; }
    void StartFrame(SInt32 frame);
    void NextBuffer();
    // Starts the constants of one draw. The stages' sizes are reserved next and AlignBlock then
    // settles whether the total fits, so StageData gives usable addresses only after that.
    // CommitBlock closes the block, and the next one must start behind it because the GPU reads
    // these bytes long after the draw was encoded.
    void BeginBlock();
    void Reserve(SInt32 stage, SInt32 size);
    // False (logged) when the block cannot fit one buffer: the draw's constants are refused.
    bool AlignBlock();
    void BindStage(SInt32 stage, MTL::RenderCommandEncoder* encoder);
    void CommitBlock();
    // Called from the completion handler's thread. The release store pairs with the acquire load
    // below, and this number is the one ring field that may be touched off the main thread; the
    // others have no synchronisation. The last number stored wins, not the highest, so numbers
    // have to arrive in rising order.
    void SetCompletedFrame(SInt32 frame) { m_CompletedFrame.store(frame, std::memory_order_release); }
    SInt32 GetCompletedFrame() const { return m_CompletedFrame.load(std::memory_order_acquire); }
    // Where a stage's constants of the current block start; null without a buffer or for an oversized block.
    UInt8* StageData(SInt32 stage);
    // The stage is used as an index without a check here and in GetBlockOffset, so it must lie in
    // 0 to 5.
    SInt32 GetStageSize(SInt32 stage) const { return m_StageSizes[stage]; }
    // A borrowed pointer. Before the first NextBuffer the index is 3 and that slot is still empty,
    // so there is no buffer to return.
    MTL::Buffer* CurrentBuffer() const { return m_Buffers[m_Index].get(); }
    SInt32 GetUsed() const { return m_Used; }
    SInt32 GetBlockSize() const { return m_BlockSize; }
    SInt32 GetBlockOffset(SInt32 stage) const { return m_BlockOffsets[stage]; }
    SInt32 GetCurrentIndex() const { return m_Index; }
    void Release();

private:
    // Not retained. The owning device declares its own reference ahead of the ring, so the ring is
    // destroyed first.
    MTL::Device* m_Device = nullptr;
    // Bytes of the current buffer already given to blocks. It belongs to one buffer, so it has to
    // restart whenever the ring moves to another slot.
    SInt32 m_Used = 0;
    SInt32 m_BlockOffsets[6] = {};
    SInt32 m_StageSizes[6] = {};
    SInt32 m_BlockSize = 0;
    // Remembers that the current block was too large, so StageData can answer null for it. Code
    // that writes constants has to test for that null before storing anything.
    bool m_BlockRefused = false;
    MTL::Ref<MTL::Buffer> m_Buffers[kBufferCount];
    // The CPU address of the current buffer's bytes. It must change together with m_Index, or
    // constants would be written into a buffer an earlier frame may still be reading.
    UInt8* m_Contents = nullptr;
    SInt32 m_Index = kBufferCount - 1;  // the first NextBuffer takes slot 0
    SInt32 m_CurrentFrame = 0;
    std::atomic<SInt32> m_CompletedFrame{0};
    // The frame that last wrote each slot; a slot is reused only when that frame is not above the
    // completed number. With nothing completed, frame 4 comes round to slot 0, last used by frame
    // 0, and 0 <= 0 keeps the buffer. Frame 5 comes to slot 1, last used by frame 1, and 1 > 0
    // means a new buffer, since the GPU may still read the old one.
    SInt32 m_LastUsedFrame[kBufferCount] = {};
};

// A Metal program: its entry function and stage (1 vertex, 2 fragment).
class GpuProgramMetal : public GpuProgram {
public:
    explicit GpuProgramMetal(SInt32 stage);
    ~GpuProgramMetal() override;
    void ApplyGpuProgram(const GpuProgramParameterSet& params, const UInt8* preparedValues) override;
    SInt32 GetStage() const { return m_Stage; }
    // Borrowed; the program keeps the reference, so the pointer is good only while the program
    // lives.
    MTL::Function* GetFunction() const { return m_Function.get(); }
    const std::string& GetName() const { return m_Name; }
    // Null becomes an empty name, because assigning a null pointer to a std::string is undefined.
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    // Takes the entry function from the library; false (logged) without it.
    bool TakeEntry(MTL::Library* library, const char* entry);
    void SetNotSupported() { m_NotSupported = true; }

private:
    std::string m_Name;
    MTL::Ref<MTL::Function> m_Function;
    // Also the index into the per-stage tables of the device and the ring, which is why the
    // numbers cannot be changed here alone.
    SInt32 m_Stage;
};

// The library Metal compiled from the source (null when it failed; the errors and the source are printed).
MTL::Ref<MTL::Library> CompileMetalLibrary(const char* source);
// Null (and nothing kept) when the source does not compile or has no such entry point.
GpuProgramMetal* CreateGpuProgramMetalFromSource(SInt32 stage, const char* source, const char* entry);
// Takes a library that is already compiled, so two entry points of one source, such as the pair
// written by GenerateFixedFunctionSource, need a single compilation.
GpuProgramMetal* CreateGpuProgramMetalFromLibrary(SInt32 stage, MTL::Library* library, const char* entry);

// The program texts and helpers of the fixed-function emulation (FixedFunctionMetal.cpp).
struct MetalFixedFunctionKey {
    // The key holds what changes the program text. Colours, texture scales and shininess live in
    // FixedFunctionState and are left out, so changing them does not call for another program. The
    // fields fill 42 bytes and sizeof is 44, so a comparison by bytes also reads the last two and
    // needs them zeroed.
    UInt32 colorCombiners[4] = {};
    UInt32 alphaCombiners[4] = {};
    UInt32 lightTypes = 0;
    UInt8 unitCount = 0;
    UInt8 lightCount = 0;
    UInt8 cubeUnits = 0;
    UInt8 fogMode = 0;
    UInt8 alphaTest = 0;
    UInt8 flags = 0;
};
// The bits of both devices' keys (Runtime/GraphicsDevice/Internal/FixedFunctionProgram.h).
enum : UInt8 {
    // The underlying type matches the key's one-byte flags field. A shared constant that outgrew
    // eight bits would fail to compile here instead of losing its top bits.
    kFFLighting = kFixedFunctionLighting,
    kFFSeparateSpecular = kFixedFunctionSpecular,
    kFFAllDirectional = kFixedFunctionAllDirectional,
    kFFNoVertexColor = kFixedFunctionConstantColor,
    kFFColorMaterialAmbientDiffuse = kFixedFunctionColorMaterialAmbientDiffuse,
    kFFColorMaterialEmission = kFixedFunctionColorMaterialEmission,
    kFFHasNormals = kFixedFunctionHasNormals,
};
bool TexcoordUsedByUnit(const MetalFixedFunctionKey& key, int unit);
// This text and the fragment one come without the common header. Either has to pass through
// WithMetalHeader before it is compiled alone.
std::string GenerateFixedFunctionVertexSource(const MetalFixedFunctionKey& key);    // one program text
std::string GenerateFixedFunctionFragmentSource(const MetalFixedFunctionKey& key);  // one program text
// With the header, both programs.
std::string GenerateFixedFunctionSource(const MetalFixedFunctionKey& key);
// The header and one program's text.
std::string WithMetalHeader(const std::string& program);
// The two uniform layouts, built once per process.
const GpuProgramParameterSet& FixedFunctionVertexLayout();
const GpuProgramParameterSet& FixedFunctionFragmentLayout();
// The cached programs (entries never removed before DestroyFixedFunctionProgramsMetal).
size_t FixedFunctionProgramCountMetal();
// The cache belongs to the process, not to a device, while a device's m_Programs are plain
// pointers. No draw may use a generated program that was bound before this call.
void DestroyFixedFunctionProgramsMetal();

class GfxDeviceMetal final : public GfxThreadableDevice {
public:
    GfxDeviceMetal(MTL::Device* device, MTL::Bundle* bundle);
    ~GfxDeviceMetal() override;

    // ---- Core, frames and passes ----
    void InvalidateState() override;
    void Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(SInt32 index) override;
    // Null when the current setup has no depth surface, and also before the first targets are set,
    // since m_Setup starts zeroed.
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return m_Setup.depth; }
    SInt32 GetActiveRenderTargetCount() override { return m_Setup.count; }
    void DiscardContents(RenderSurfaceBase* surface) override;
    void SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height) override;
    void GetViewport(SInt32 rect[4]) const override;
    void SetScissorRect(SInt32 x, SInt32 y, SInt32 width, SInt32 height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return false; }
    void GetScissorRect(SInt32 rect[4]) const override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    SInt32 GetCurrentTargetWidth() const override;
    SInt32 GetCurrentTargetHeight() const override;
    void* GetNativeDevicePointer() override { return m_Device.get(); }
    DynamicVBO* CreateDynamicVBO() override;
    bool IsValidForRendering() override { return true; }
    bool IsValidState() override { return true; }
    bool IsCombinerSupported(UInt32) override { return true; }
    // Nothing to switch: in Metal the conversion to sRGB on write follows from the pixel format of
    // the attachment.
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetRenderSurfaceFlags(RenderSurfaceBase*, UInt32, UInt32) override {}
    void ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) override {}
    void FinishRendering() override {}
    void ReleaseResourcesForLostContext() override {}
    void CreateConstantBuffer(SInt32, SInt32) override {}
    SInt32 Reserved199(SInt32) override { return 0; }
    SInt32 Reserved200(SInt32) override { return 0; }

    // ---- Render state and drawing ----
    const DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    // The alpha reference comes apart from the state object, so materials that differ only in it
    // share one blend state and one pipeline. The stencil reference of SetStencilState is kept
    // apart for the same reason.
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, SInt32 stencilRef) override;
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(GfxCullMode mode) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetOddNegativeScale(bool oddNegativeScale) override;
    void SetDepthBias(float constantBias, float slopeBias) override;
    void SetInvertProjectionMatrix(bool invert) override;
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, SInt32 streamCount,
                     const DrawBuffersRange* ranges, SInt32 rangeCount, VertexDeclaration* declaration,
                     const ShaderChannelAssignment& channels) override;

    // ---- Buffers ----
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                           UInt32 flags) override;
    void* BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size) override;
    // Empty, so no copy or flush follows a write. The pointer from BeginIndexBufferWrite has to
    // lead straight to the bytes that draws will read; the vertex pair below works the same way.
    void EndIndexBufferWrite(IndexBuffer*, size_t) override {}
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, SInt32 usage, SInt32 mode, size_t size, const void* data,
                            UInt32 flags) override;
    void* BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size) override;
    void EndVertexBufferWrite(VertexBuffer*, size_t) override {}
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    void SetVertexBufferName(VertexBuffer* buffer, const char* name) override;
    void SetIndexBufferName(IndexBuffer* buffer, const char* name) override;
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray& channels) override;

    // ---- Programs and matrices ----
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const UInt8* const paramsBuffer[kShaderTypeCount]) override;
    bool IsShaderActive(ShaderType stage) const override;
    void DestroySubProgram(Tessary::SubProgram* subProgram) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    void BeforeDrawCall() override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    // The view matrix has no member of its own. It is read from the built-in shader values, where
    // it is matrix 0, so the getter and the shaders cannot disagree.
    const Matrix4x4f& GetViewMatrix() const override { return m_BuiltinParamValues.GetMatrixParam(0); }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_DeviceProjection; }
    void SetGpuProgramName(GpuProgram* program, const char* name) override;

    // ---- Fixed function ----
    void SetFixedFunctionLighting(const GfxFixedFunctionLighting& lighting) override;
    void SetLight(SInt32 light, const GfxVertexLight& data) override;
    void DisableLights(SInt32 startLight) override;
    void SetAmbient(const float ambient[4]) override;
    void SetMaterial(const GfxMaterialParams& material) override;
    void SetColor(const float color[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    TextureCombinersHandle CreateTextureCombiners(SInt32 count, const Tessary::TextureStage* stages,
                                                  const Tessary::PropertySheet* props, bool hasVertexColor,
                                                  bool usesAddSpecular) override;
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle combiners, const Tessary::PropertySheet* props) override;
    void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const GfxTextureBinding* textures,
                                       const Vector4f* textureScales, const Vector4f* colors) override;
    // Reads m_FF and changes nothing. The vertex channels come from the draw call, so the key, and
    // with it the program, can differ between two draws with the same fixed-function state.
    MetalFixedFunctionKey BuildFixedFunctionKey(const ShaderChannelAssignment& channels) const;

    // ---- Textures, surfaces and read-back ----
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
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap,
                          SInt32 anisotropy, bool hasMipMaps, TextureColorSpace colorSpace) override;
    // The texture unit and the sampler unit are separate numbers because Metal keeps textures and
    // samplers in separate argument tables, and the sampler table is the smaller one.
    void SetTexture(ShaderType stage, SInt32 unit, SInt32 samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void SetTextureName(TextureID texture, const char* name) override;
    RenderSurfaceBase* CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                SInt32 volumeDepth, TextureDimension dimension,
                                                RenderTextureFormat format, UInt32 flags) override;
    RenderSurfaceBase* CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                TextureDimension dimension, DepthBufferFormat format,
                                                UInt32 flags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    bool CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32) override;
    bool ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width, SInt32 height, SInt32 destX,
                       SInt32 destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 x, SInt32 y, SInt32 width,
                               SInt32 height) override;
    // The video texture code's placeholder: a 4x4 texture made once per process.
    void RegisterPlaceholderTexture(TextureID texture);

    // ---- The shell's entry points ----
    void StartFrameRendering(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 frameNumber);
    void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    void SetActiveColorDepth(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // Hands the frame's buffer to the shell, which commits it and then releases the reference it
    // was given. The render encoder has to be ended by then, because Metal does not allow a commit
    // while an encoder is open.
    MTL::CommandBuffer* TakeCommandBuffer();
    MTL::CommandBuffer* CurrentCommandBuffer() const { return m_CommandBuffer.get(); }
    void SetCompletedFrame(SInt32 frame) { m_Ring.SetCompletedFrame(frame); }
    void EndRenderPass();

    // ---- For the tests ----
    SInt32 GetPassState() const { return m_PassState; }
    MTL::RenderCommandEncoder* GetEncoder() const { return m_Encoder.get(); }
    MetalConstantBufferRing& GetRing() { return m_Ring; }
    size_t GetPipelineCount() const { return m_Pipelines.size(); }
    size_t GetDepthStencilCount() const { return m_DepthStencils.size(); }
    size_t GetSamplerCount() const { return m_Samplers.size(); }
    RenderSurfaceMetal& GetBackBufferColor() { return m_BackColor; }
    RenderSurfaceMetal& GetBackBufferDepth() { return m_BackDepth; }
    SInt32 GetFrameNumber() const { return m_FrameNumber; }
    MTL::Texture* GetTexture(TextureID texture) const;
    // The stage is not checked; the result is null when no program is bound there.
    GpuProgramMetal* GetBoundProgram(SInt32 stage) const { return m_Programs[stage]; }
    MTL::Device& GetMTLDevice() { return *m_Device; }
    // Makes the device's frame texture binding table think an id is bound at a (stage, unit) (tests).
    TextureID GetBoundTextureID(SInt32 stage, SInt32 unit) const { return m_BoundTextures[stage][unit]; }

private:
    // Lets ApplyGpuProgram reach the private constant-writing methods such as WriteStageValues.
    friend class GpuProgramMetal;
    // The targets of a pass, copied as a whole. The surface pointers are not owned, so a surface
    // must not be destroyed while a setup that is still in use names it.
    struct Setup {
        RenderSurfaceMetal* color[kMaxSupportedRenderTargets];
        RenderSurfaceMetal* depth;
        SInt32 count, mip, face;
    };
    struct TextureEntry {
        MTL::Ref<MTL::Texture> texture;
        // All eight bytes identify a sampler, so the four unused ones must stay zero or equal
        // settings would no longer match.
        UInt8 settings[8] = {};  // 4 zero bytes, filter, wrap, anisotropy, flags (bit 0 mipmapped)
    };
    // Everything Metal fixes when a pipeline is built, plus what selects the vertex layout.
    // Programs, declaration and blend state are compared by address, so an entry is meaningful
    // only as long as the objects it points at exist.
    struct PipelineKey {
        GpuProgramMetal* vertex;
        GpuProgramMetal* fragment;
        VertexDeclarationMetal* declaration;
        const DeviceBlendState* blend;
        UInt32 targetMap, sourceMap;
        SInt8 slots[kVertexAttributeCount];
        // One byte per stream, so strides have to stay below 256; a stride of 256 would be stored
        // as 0. The four entries also limit how many vertex streams a draw can use.
        UInt8 strides[4];
        // The formats and the sample count must equal those of the open pass, or Metal rejects the
        // draw. The same material drawn into two kinds of target therefore needs two pipelines.
        // Unused entries stay zero so that they compare equal.
        UInt64 colorFormats[8];
        UInt64 depthFormat, stencilFormat;
        SInt32 samples;
        UInt8 depthWrite, hasStencil, fixedFunctionLayout, needsDefaultAttribute;
    };
    struct DepthStencilKey {
        const DeviceDepthState* depth;
        const DeviceStencilState* stencil;
        // Part of the key because one depth and stencil pair needs a different Metal object when
        // the projection is inverted.
        UInt8 invertedProjection;
    };
    // The values as last set by the caller. Some select the generated program through the key, and
    // the others reach it as constants.
    struct FixedFunctionState {
        bool lighting = false, separateSpecular = false;
        UInt8 colorMaterial = 0;
        SInt32 lightCount = 0;
        SInt32 lightTypes[8] = {};
        Vector4f ambient, diffuse, specular, emission;
        float shininess = 0;
        struct Unit {
            Vector4f color, scaleOffset;
            UInt32 colorCombiner = 0, alphaCombiner = 0;
            UInt8 dimension = 0, lightmap = 0;
        } units[4];
        SInt32 unitCount = 0;
        GfxFogParams fog;
        bool vertexColor = false;
    };

    // Core.
    void MakeSetupCurrent(const Setup& setup);
    // Takes the clear values because Metal has no clear command inside an open encoder: a clear is
    // the load action of an attachment, fixed when the pass begins. Attachments left out of the
    // flags need their contents loaded if they are still wanted.
    void BeginRenderPass(UInt32 clearFlags, const float color[4], float depth, SInt32 stencil);
    // For work that needs an open encoder, whether or not a Clear came first. An encoder that is
    // already open must be kept, since ending it would cost a store and a load of every target.
    void EnsureRenderPass();
    void EnsureCommandBuffer();
    // Mip levels are generated by a blit encoder, and a command buffer can have one encoder open
    // at a time, so the render encoder has to be closed first.
    void EncodeMipGeneration();
    // The back buffer records are members of the device and not heap objects, so they are reset in
    // place and must never be deleted like other surfaces.
    static void ResetBackBufferRecord(RenderSurfaceMetal& record, bool color);
    // State.
    MTL::RenderPipelineState* GetPipeline(const PipelineKey& key);
    // The returned pointer is borrowed from the map, which keeps the reference.
    MTL::DepthStencilState* GetDepthStencil(const DepthStencilKey& key);
    // Fills the caller's key in place. The key must be zeroed first, padding included, because the
    // map compares it by bytes.
    void BuildPipelineKey(PipelineKey& key, VertexDeclarationMetal* declaration,
                          const ShaderChannelAssignment& channels, const VertexStreamSource* streams,
                          SInt32 streamCount) const;
    // Programs.
    void WriteStageValues(SInt32 stage, const GpuProgramParameterSet& set, const UInt8* prepared, bool builtins);
    // The byte offset counts from the start of the stage's constants in the current block, not
    // from the start of the buffer.
    void WriteValue(SInt32 stage, const GpuProgramParameterSet& set, SInt32 type, SInt32 byteOffset,
                    const float* values, SInt32 count);
    bool ApplyFixedFunction(const ShaderChannelAssignment& channels);
    // Textures.
    TextureEntry* FindEntry(TextureID texture) const;
    // Returns a reference, so unlike FindEntry it cannot report an unknown id and has to make the
    // entry. The reference stays good when other ids are added, since std::map does not move its
    // elements.
    TextureEntry& EntryFor(TextureID texture);
    void SetEntryTexture(TextureID texture, MTL::Ref<MTL::Texture> native);
    void BindTexture(SInt32 stage, SInt32 unit, SInt32 samplerIndex, TextureID texture);
    MTL::SamplerState* GetSampler(const UInt8 settings[8]);
    // The slice selects a cube face or array layer and z a depth layer of a 3D texture; Metal
    // addresses the two separately. Width and height are those of the level itself, so level 3 of
    // a 256-wide texture is 32 wide.
    void UploadLevel(MTL::Texture* texture, const UInt8* data, SInt32 width, SInt32 height, SInt32 level, SInt32 slice,
                     SInt32 z, TextureFormat format);
    MTL::Ref<MTL::Texture> MakeUploadTexture(TextureID id, MTL::TextureType type, SInt32 width, SInt32 height,
                                             SInt32 depth, TextureFormat format, SInt32 levels, bool srgb);
    RenderSurfaceMetal* CreateSurface(bool color, TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                      SInt32 dimension, MTL::PixelFormat format, UInt32 flags, bool stencil);
    // Reads a region of a surface into memory of its read-back format (bottom row first); false for nothing.
    bool ReadPixels(RenderSurfaceMetal* surface, SInt32 x, SInt32 y, SInt32 width, SInt32 height,
                    std::vector<UInt8>& pixels, TextureFormat& format, SInt32& outWidth, SInt32& outHeight);
    // Closes the encoder but leaves m_Setup alone, so later draws can go on into the same targets.
    // The pass that follows must load their contents, or what was drawn before would be lost.
    void EndEncoderKeepingTargets();
    // The CPU can read rendered pixels only after the GPU has completed the commands, so this
    // waits for it. A committed command buffer takes no further commands, and rendering goes on in
    // a new one.
    void FinishCommandBufferForReadback();

    // Declared before the other Metal objects, so it is destroyed after them.
    MTL::Ref<MTL::Device> m_Device;
    MTL::Ref<MTL::CommandQueue> m_Queue;
    MTL::Ref<MTL::CommandBuffer> m_CommandBuffer;
    MTL::Ref<MTL::RenderCommandEncoder> m_Encoder;
    const MTL::Class* m_Classes[14] = {};
    SInt32 m_PassState = 0;
    Setup m_Setup = {};
    SInt32 m_Viewport[4] = {};
    SInt32 m_Scissor[4] = {};
    RenderSurfaceMetal m_BackColor;
    RenderSurfaceMetal m_BackDepth;
    SInt32 m_FrameNumber = 0;
    // Starts at -1 so that frame 0 does not look as if it had already been started.
    SInt32 m_LastStartedFrame = -1;

    // State.
    std::map<GfxBlendStateDesc, std::unique_ptr<DeviceBlendState>, BytesLess<GfxBlendStateDesc>> m_BlendStates;
    // These maps own the state objects through unique_ptr, so an object's address never changes
    // while its entry exists. Equal descriptions share one address, which lets PipelineKey and
    // DepthStencilKey compare pointers instead of contents.
    std::map<GfxDepthStateDesc, std::unique_ptr<DeviceDepthState>, BytesLess<GfxDepthStateDesc>> m_DepthStates;
    std::map<GfxStencilStateDesc, std::unique_ptr<DeviceStencilState>, BytesLess<GfxStencilStateDesc>> m_StencilStates;
    std::map<GfxRasterStateDesc, std::unique_ptr<DeviceRasterState>, BytesLess<GfxRasterStateDesc>> m_RasterStates;
    std::map<PipelineKey, MTL::Ref<MTL::RenderPipelineState>, BytesLess<PipelineKey>> m_Pipelines;
    std::map<DepthStencilKey, MTL::Ref<MTL::DepthStencilState>, BytesLess<DepthStencilKey>> m_DepthStencils;
    const DeviceBlendState* m_Blend = nullptr;
    const DeviceRasterState* m_Raster = nullptr;
    const DeviceDepthState* m_Depth = nullptr;
    const DeviceStencilState* m_Stencil = nullptr;
    // No real stencil reference is negative, so the first one set differs from this, even 0.
    SInt32 m_StencilRef = -1;
    // A new encoder inherits no state from the last one, so both flags have to be raised again for
    // each encoder. The pipeline and stream records below must be forgotten at the same moment, or
    // a needed bind would be skipped.
    bool m_RasterDirty = true, m_DepthStencilDirty = true;
    bool m_OddNegativeScale = false, m_Wireframe = false;
    float m_ExtraBias = 0, m_ExtraSlopeBias = 0;
    MTL::RenderPipelineState* m_LastPipeline = nullptr;
    MTL::Buffer* m_StreamBuffers[4] = {};
    // -1 is not a possible offset, so the first bind at offset 0 still counts as a change.
    SInt64 m_StreamOffsets[4] = {-1, -1, -1, -1};

    // Buffers.
    VertexDeclarationCacheMetal m_Declarations;
    MetalConstantBufferRing m_Ring;
    // Supplies a vertex attribute that the program reads but the mesh does not have;
    // needsDefaultAttribute in the pipeline key marks such draws.
    MTL::Ref<MTL::Buffer> m_DefaultAttribute;

    // Programs and matrices.
    GpuProgramMetal* m_Programs[kShaderTypeCount] = {};
    // Pointers to the callers' parameter layouts, not copies, so a layout has to outlive the time
    // its program is bound.
    const GpuProgramParameterSet* m_ProgramParams[kShaderTypeCount] = {};
    // The projection as the caller gave it is kept beside the form the device uses, so
    // GetProjectionMatrix returns exactly what was set.
    Matrix4x4f m_World, m_Projection, m_DeviceProjection;
    // Worked out on demand from the world and view matrices. It and the dirty bits are mutable
    // because the const getter may have to bring it up to date; whatever changes either matrix
    // must set the matching bit.
    mutable Matrix4x4f m_WorldView;
    mutable UInt32 m_MatrixDirty = kMatrixDirtyAll;  // GfxMatrixDirtyBits

    // Fixed function: the state, and whether the bound programs are the generated ones (made again per draw).
    FixedFunctionState m_FF;
    bool m_FixedFunctionBound = false;

    // Textures.
    std::map<TextureID, TextureEntry> m_Textures;
    // One sampler per distinct settings value, shared by all textures that have it. The key is the
    // eight settings bytes as one number: filter 1, wrap 0, anisotropy 4 and the mipmapped bit
    // give 0x0104000100000000 in little-endian order.
    std::map<UInt64, MTL::Ref<MTL::SamplerState>> m_Samplers;
    // Holds ids and not Metal textures, so an id that is given a new texture is looked up afresh
    // at the next bind. Stages must lie in 0 to 5 and units in 0 to 31.
    TextureID m_BoundTextures[6][32] = {};
    // Starts true because an encoder begins with empty texture tables; each new encoder needs the
    // bindings made again.
    bool m_TexturesDirty = true;
};
