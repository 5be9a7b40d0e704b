#pragma once
// The OpenGL ES device (2.0 and 3.0 differ only in creation and capabilities): frames, clears, depth states,
// texture parameters, deferred render-target binding through a framebuffer cache, the back buffer that the
// shell owns, read-back and the screen blit. Main thread, on the context the platform made current.
#include "Runtime/GraphicsDevice/GLES/BuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/FixedFunctionGLES.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxFrameFences.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class GfxDeviceGLES : public GfxThreadableDevice, public GfxFrameFences {
public:
    explicit GfxDeviceGLES(SInt32 renderer);
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    void CreateConstantBuffer(SInt32 nameID, SInt32 size) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    // A plug-in draws into the target the engine means: the pending set-up and its clears are applied first.
    void BeforePluginRender() override;
    void Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil) override;
    const DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, SInt32 stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(GfxCullMode mode) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetOddNegativeScale(bool oddNegativeScale) override;
    void SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height) override;
    void GetViewport(SInt32 rect[4]) const override;
    void SetScissorRect(SInt32 x, SInt32 y, SInt32 width, SInt32 height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    void GetScissorRect(SInt32 rect[4]) const override;
    TextureCombinersHandle CreateTextureCombiners(SInt32 count, const Tessary::TextureStage* stages,
                                                  const Tessary::PropertySheet*, bool, bool) override;
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle combiners, const Tessary::PropertySheet* props) override;
    void SetTexture(ShaderType stage, SInt32 unit, SInt32 samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, TextureFilterMode filter, TextureWrapMode wrap,
                          SInt32 anisotropy, bool hasMipMaps, TextureColorSpace colorSpace) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    // OpenGL ES programs have vertex and fragment stages only: no geometry or tessellation stage is ever active.
    bool IsShaderActive(ShaderType stage) const override
    {
        return (stage == kShaderVertex || stage == kShaderFragment) && m_Program != nullptr;
    }
    void DestroySubProgram(Tessary::SubProgram*) override {}
    void SetFixedFunctionLighting(const GfxFixedFunctionLighting& lighting) override;
    void SetMaterial(const GfxMaterialParams& material) override;
    void SetColor(const float color[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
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
    RenderSurfaceBase* CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                SInt32 volumeDepth, TextureDimension dimension,
                                                RenderTextureFormat format, UInt32 flags) override;
    RenderSurfaceBase* CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                                TextureDimension dimension, DepthBufferFormat format,
                                                UInt32 flags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    RenderTextureFormat GetDefaultRTFormat() const override;
    RenderTextureFormat GetDefaultHDRRTFormat() const override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(SInt32 index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return m_PendingSetup.depth; }
    SInt32 GetActiveRenderTargetCount() override { return m_PendingSetup.colorCount; }
    // The size of the target the next draw goes to: its first colour surface, else its depth surface.
    SInt32 GetCurrentTargetWidth() const override { return CurrentTargetSurface() ? CurrentTargetSurface()->width : 0; }
    SInt32 GetCurrentTargetHeight() const override
    {
        return CurrentTargetSurface() ? CurrentTargetSurface()->height : 0;
    }
    void SetRenderSurfaceFlags(RenderSurfaceBase*, UInt32, UInt32) override {}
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
    bool IsValidForRendering() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    // With a frames-in-flight limit (GetGfxFramesInFlightLimit) the present ends with a frame fence and waits
    // on the one before last.
    void PresentFrame() override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireContext() override;
    void ReleaseContext() override;
    bool CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32) override;
    bool ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width, SInt32 height, SInt32 destX,
                       SInt32 destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, SInt32 x, SInt32 y, SInt32 width,
                               SInt32 height) override;
    void BeforeDrawCall() override;
    void ReleaseResourcesForLostContext() override;
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* bones, SInt32 boneCount) override;
    void SkinOnGPU(VertexBuffer* destination, const VertexStreamSource& source, GPUSkinPoseBuffer* poseBuffer,
                   VertexBuffer* skinStream, SInt32 vertexCount, SInt32 bonesPerVertex, UInt32 channelMask,
                   bool flushNow) override;
    DynamicVBO* CreateDynamicVBO() override;
    void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const GfxTextureBinding* textures,
                                       const Vector4f* textureScales, const Vector4f* colors) override;
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const UInt8* const paramsBuffer[kShaderTypeCount]) override;
    // The fixed-function state the next draw without a program builds its emulation key from.
    const FFPStateGLES& GetFixedFunctionState() const { return m_FFP; }

    // Render targets. A set-up becomes pending; it is bound (framebuffer, viewport, scissor, load actions) at
    // the next draw, clear or read-back.
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void MakeSetupPending(const RenderTargetSetup& setup);
    // Binds the pending set-up, then clears what its load actions left to clear (see m_LoadClear).
    void ApplyTargets();
    const RenderTargetSetup& GetPendingSetup() const { return m_PendingSetup; }
    const RenderSurfaceBase* CurrentTargetSurface() const
    {
        return m_PendingSetup.colorCount > 0 && m_PendingSetup.color[0] != nullptr ? m_PendingSetup.color[0]
                                                                                   : m_PendingSetup.depth;
    }
    UInt32 GetPendingFramebuffer() const { return m_PendingFramebuffer; }
    UInt32 GetBoundFramebuffer() const { return m_BoundFramebuffer; }
    // Binding this colour/depth pair binds the given framebuffer, which stays its owner's.
    void RegisterFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, UInt32 framebuffer);
    // The shell's surfaces become the back buffer: their values are copied into the device's back-buffer
    // records, whose framebuffer is the one cached (or built) for the shell's pair.
    void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // Drops every cache entry that uses the surface (before its handle is freed); the framebuffers the
    // device built are deleted, registered ones are left to their owner.
    void ForgetSurface(const RenderSurfaceBase* surface);
    size_t GetFramebufferCacheSize() const { return m_FramebufferCache.size(); }

    // Draws the texture over the whole current target (flipped vertically when asked).
    void BlitTexture(SInt32 textureID, bool flipVertically);
    // Binds the texture's GL name (generated and registered when missing) on unit 0.
    UInt32 BindTextureID(SInt32 textureID, SInt32 dimension);
    // Binds a GL texture name on the unit through the unit records, as SetTexture does for a texture ID: for GL
    // textures the device has no ID of (the skinning's bone textures), so that the next draw's texture there is
    // bound again rather than taken for the one GL holds.
    void BindTextureName(SInt32 unit, SInt32 dimension, UInt32 name);
    // Code outside the device bound or deleted textures (the shell, the video texture cache): what the units
    // hold is forgotten, and the next bind on each reaches GL.
    void ForgetTextureUnits();
    // The sampler values the GL texture of this name was given are no longer known (set around
    // SetTextureParams, or a new texture under the name): its next SetTextureParams sends them all.
    void ForgetTextureParams(UInt32 name) { m_AppliedSamplers.erase(name); }

    // Frame fences: a sync object each; without sync objects (OpenGL ES 2.0 without GL_APPLE_sync) a wait
    // finishes every command issued (glFinish).
    UInt32 InsertFrameFence() override;
    void WaitOnFrameFence(UInt32 fence) override;
    size_t GetFrameFenceCount() const { return m_FrameFences.size(); }

private:
    struct SetupLess {
        bool operator()(const RenderTargetSetup& a, const RenderTargetSetup& b) const;
    };
    struct CachedFramebuffer {
        UInt32 name = 0;
        bool owned = false;  // built by the device (deleted with its surfaces), else registered
    };
    struct BlitProgram;

    // A placeholder record for the back buffer: no storage until the shell hands its buffers over.
    static void InitBackBufferRecord(RenderSurfaceBase& record, bool color);
    UInt32 FramebufferForSetup(const RenderTargetSetup& setup);
    UInt32 BuildFramebuffer(const RenderTargetSetup& setup);
    void LabelFramebuffer(const RenderTargetSetup& setup, UInt32 framebuffer);
    void ClearBound(UInt32 flags, const float color[4], float depth, SInt32 stencil);
    // GL's scissor test switched to the one set. A light's passes set the scissor and put it back around each of
    // their draws: consecutive ones then leave the test on instead of switching it twice a draw.
    void ApplyScissorTest();
    // Applying without the load clear: Clear first takes off what it clears itself.
    void BindPendingTargets();
    void ClearLoadActions();
    bool ClearsWholeTarget() const;
    // Sends the clear of the bound depth and stencil kept back since (see m_DeferredDepthClear); nothing without.
    void ClearDeferredDepthStencil();
    // Textures and surfaces.
    void UploadTexture(TextureID texture, SInt32 dimension, const UInt8* data, SInt32 dataSize, SInt32 faceSize,
                       SInt32 width, SInt32 height, SInt32 depth, TextureFormat format, SInt32 mipCount, bool srgb);
    RenderSurfaceBase* CreateSurface(bool color, TextureID texture, SInt32 width, SInt32 height, SInt32 samples,
                                     SInt32 dimension, UInt32 internal, UInt32 flags);
    void BlitBetween(UInt32 source, UInt32 destination, SInt32 width, SInt32 height, UInt32 mask);
    UInt32 FramebufferOfColor(RenderSurfaceBase* color);
    RenderSurfaceBase* ResolvedCopyOfTarget();
    // What texture storage was made with, by GL texture name.
    struct StorageShape {
        UInt32 internal;
        SInt32 width, height, depth, levels;
        bool operator==(const StorageShape&) const = default;
    };
    std::map<UInt32, StorageShape> m_ImmutableStorage;
    // The sampler values each GL texture holds from SetTextureParams, by name: a texture set up again as it is
    // (a pooled render texture reused every frame) costs no GL call. -1: not sent.
    struct AppliedSampler {
        SInt32 anisotropy = -1, wrap = -1, magnify = -1, minify = -1;
    };
    std::unordered_map<UInt32, AppliedSampler> m_AppliedSamplers;
    void DiscardBoundDepth();
    void DiscardBound(UInt32 colorMask, bool depth);

    // Interned states, keyed on the description's bytes.
    template <class Desc, class State>
    struct StateMap {
        struct Less {
            bool operator()(const Desc& a, const Desc& b) const { return std::memcmp(&a, &b, sizeof(Desc)) < 0; }
        };
        std::map<Desc, std::unique_ptr<State>, Less> states;
        const State* Intern(const Desc& desc);
    };
    StateMap<GfxBlendStateDesc, DeviceBlendState> m_BlendStates;
    StateMap<GfxDepthStateDesc, DeviceDepthState> m_DepthStates;
    StateMap<GfxStencilStateDesc, DeviceStencilState> m_StencilStates;
    StateMap<GfxRasterStateDesc, DeviceRasterState> m_RasterStates;
    // The states GL holds (never null after construction), the one a raster state was derived from, and the
    // references last sent.
    const DeviceDepthState* m_CurrentDepthState = nullptr;
    // The bound target's depth holds nothing but a whole clear to the far plane: no draw, blit or other target
    // has written it since. A draw that then only tests less-or-equal (or always) without writing passes every
    // fragment, so GL_DEPTH_TEST is left off for it (m_DepthTestSkipped: off while the current state has it
    // on), which spares the rasterizer the depth reads of every 2D frame drawn over a cleared camera.
    bool m_DepthAtFar = false;
    bool m_DepthTestSkipped = false;
    void SkipDepthTestAtFar();
    const DeviceBlendState* m_CurrentBlendState = nullptr;
    const DeviceStencilState* m_CurrentStencilState = nullptr;
    const DeviceRasterState* m_CurrentRasterState = nullptr;
    const DeviceRasterState* m_RequestedRasterState = nullptr;
    float m_AlphaRef = -1.0f;
    SInt32 m_StencilRef = -1;
    bool m_OddNegativeScale = false;
    bool m_ScissorEnabled = false;  // as set; GL's test follows before the next draw, clear, blit or present
    bool m_GLScissorTest = false;   // GL's scissor test
    SInt32 m_Scissor[4] = {};
    const DeviceDepthState* m_DefaultDepthState = nullptr;       // no write, no test
    const DeviceBlendState* m_NoColorWriteBlendState = nullptr;  // mask 0, no blending
    void CreateDefaultStates();
    void SendDefaultStates();
    void ApplyBlendState(const DeviceBlendState* state, float alphaRef);
    void ApplyRasterState(const DeviceRasterState* state);
    void ApplyFrontFace();
    SInt32 m_Viewport[4] = {};
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    mutable Matrix4x4f m_WorldView;
    // GfxMatrixDirtyBits: the matrices changed since the world-view was made.
    mutable UInt32 m_MatrixDirty = kMatrixDirtyAll;
    // Advances with every matrix change; a program holds the per-draw matrices of the generation it last got.
    UInt64 m_MatrixGeneration = 1;

    // The texture units as GL holds them (name ~0u: unknown).
    struct TextureUnit {
        UInt32 name = ~0u;
        SInt32 dimension = 0;
        Vector4f color = Vector4f(-1, -1, -1, -1);
        Vector4f scaleOffset = Vector4f(1, 1, 0, 0);
    };
    static constexpr SInt32 kTextureUnits = 32;
    TextureUnit m_Units[kTextureUnits];
    SInt32 m_UnitsUsed = 0;
    SInt32 m_ActiveUnit = -1;
    void ResetTextureUnits();

    // The pass bound by SetShadersThreadable (none: fixed-function emulation) and its prepared values.
    GlslGpuProgramGLES* m_Program = nullptr;
    const GpuProgramParameterSet* m_ProgramParams = nullptr;
    std::vector<UInt8> m_ProgramValues;
    // The parameters whose per-draw matrices the draw sends: the bound program's or the emulation program's.
    const GpuProgramParameterSet* m_MatrixParams = nullptr;
    UniformCacheGLES* m_MatrixProgram = nullptr;

    FFPStateGLES m_FFP;
    GfxMaterialParams m_Material = {};
    float m_FFColor[4] = {1, 1, 1, 1};
    VertexDeclarationCacheGLES m_VertexDeclarations;
    void UploadDrawMatrices();

    // The vertex input last set up, skipped while the attributes stay as it left them.
    struct VertexInput {
        const VertexDeclaration* declaration = nullptr;
        ShaderChannelAssignment channels;
        UInt32 names[kMaxVertexStreams] = {};
        UInt32 strides[kMaxVertexStreams] = {};
        SInt32 streamCount = -1;
        UInt64 generation = 0;
        bool operator==(const VertexInput& other) const
        {
            return declaration == other.declaration && channels == other.channels &&
                   std::memcmp(names, other.names, sizeof(names)) == 0 &&
                   std::memcmp(strides, other.strides, sizeof(strides)) == 0 && streamCount == other.streamCount &&
                   generation == other.generation;
        }
    };
    VertexInput m_VertexInput;
    // The draw's input is the one m_VertexInput holds (which it holds only for an input it could reuse).
    bool IsLastVertexInput(const VertexDeclaration* declaration, const VertexStreamSource* streams, SInt32 streamCount,
                           const ShaderChannelAssignment& channels) const;

    // Values GL holds for clears and the framebuffer bound (known: sent since the last invalidation).
    float m_GLClearColor[4] = {};
    float m_GLClearDepth = 0.0f;
    SInt32 m_GLClearStencil = -1;
    UInt32 m_GLFramebuffer = ~0u;
    // The draw buffers each framebuffer was given (bit i: colour attachment i; count in the bits from 16).
    std::map<UInt32, UInt32> m_DrawBuffersOf;

    RenderSurfaceBase m_BackBufferColorRecord;
    RenderSurfaceBase m_BackBufferDepthRecord;
    RenderTargetSetup m_BackBufferSetup;
    RenderTargetSetup m_PendingSetup;
    RenderTargetSetup m_BoundSetup;
    bool m_TargetsApplied = false;
    // The kGfxClear bits the bound set-up's load actions still ask to clear (to opaque black, depth 1, stencil
    // 0). Done at the first use of the target, unless that use is a clear of the whole target covering them: a
    // frame whose camera clears the screen clears it once, not once black and once in the camera's colour.
    UInt32 m_LoadClear = 0;
    // The kGfxClearDepth / kGfxClearStencil bits of a clear of the whole bound target kept back, with their
    // values: sent when something first reads or writes them (a draw testing depth or stencil, a copy, a change
    // of target, a plug-in, the present), dropped when the bound depth is discarded first. A frame whose draws
    // never test depth (a 2D screen) then never clears it.
    UInt32 m_DeferredDepthClear = 0;
    float m_DeferredDepth = 1.0f;
    SInt32 m_DeferredStencil = 0;
    UInt32 m_PendingFramebuffer = 0;
    UInt32 m_BoundFramebuffer = 0;
    SInt32 m_PendingViewport[4] = {};
    SInt32 m_PendingScissor[4] = {};
    SInt32 m_AppliedViewport[4] = {-1, -1, -1, -1};
    SInt32 m_AppliedScissor[4] = {-1, -1, -1, -1};
    std::map<RenderTargetSetup, CachedFramebuffer, SetupLess> m_FramebufferCache;

    std::unique_ptr<BlitProgram> m_Blit;

    struct FrameFence {
        UInt32 fence;
        void* sync;  // the GLsync; null without sync objects
    };
    std::deque<FrameFence> m_FrameFences;  // the oldest first
    UInt32 m_LastFrameFence = 0;
    GfxFramePacer m_FramePacer;
};

// The two API levels differ only in how they are created (renderer 8 and 11).
class GfxDeviceGLES20 final : public GfxDeviceGLES {
public:
    GfxDeviceGLES20() : GfxDeviceGLES(kGfxRendererOpenGLES20) {}
};
class GfxDeviceGLES30 final : public GfxDeviceGLES {
public:
    GfxDeviceGLES30() : GfxDeviceGLES(kGfxRendererOpenGLES30) {}
};

// Prepare the main display for the API level, fill the capabilities from its context and make the device;
// null (logged) when no OpenGL ES context is current afterwards.
GfxDeviceGLES20* CreateGfxDeviceGLES20();
GfxDeviceGLES30* CreateGfxDeviceGLES30();
// The installed device when it is an OpenGL ES one, else null.
GfxDeviceGLES* GetGfxDeviceGLES();
