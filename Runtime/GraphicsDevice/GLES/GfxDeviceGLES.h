#pragma once
// The OpenGL ES device (2.0 and 3.0 differ only in creation and capabilities): frames, clears, depth states,
// texture parameters, deferred render-target binding through a framebuffer cache, the back buffer that the
// shell owns, read-back and the screen blit. Main thread, on the context the platform made current.
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <map>
#include <memory>

class GfxDeviceGLES : public GfxDevice {
public:
    explicit GfxDeviceGLES(SInt32 renderer);
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    void Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height) override;
    void SetTextureParams(SInt32 textureID, SInt32 dimension, SInt32 filter, SInt32 wrap, SInt32 anisotropy,
                          float mipBias, bool hasMipMaps, SInt32 colorSpace) override;
    bool IsValidForRendering() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireContext() override;
    void ReleaseContext() override;
    bool CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32) override;

    // Render targets. A set-up becomes pending; it is bound (framebuffer, viewport, scissor, load actions) at
    // the next draw, clear or read-back.
    void SetRenderTargets(const RenderTargetSetup& setup);
    void MakeSetupPending(const RenderTargetSetup& setup);
    void ApplyTargets();
    const RenderTargetSetup& GetPendingSetup() const { return m_PendingSetup; }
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
    void ClearBound(UInt32 flags, const float color[4], float depth, SInt32 stencil);
    void DiscardBoundDepth();

    std::map<UInt16, std::unique_ptr<DeviceDepthState>> m_DepthStates;
    const DeviceDepthState* m_CurrentDepthState = nullptr;
    SInt32 m_Viewport[4] = {};

    RenderSurfaceBase m_BackBufferColorRecord;
    RenderSurfaceBase m_BackBufferDepthRecord;
    RenderTargetSetup m_BackBufferSetup;
    RenderTargetSetup m_PendingSetup;
    RenderTargetSetup m_BoundSetup;
    bool m_TargetsApplied = false;
    UInt32 m_PendingFramebuffer = 0;
    UInt32 m_BoundFramebuffer = 0;
    SInt32 m_PendingViewport[4] = {};
    SInt32 m_PendingScissor[4] = {};
    SInt32 m_AppliedViewport[4] = {-1, -1, -1, -1};
    SInt32 m_AppliedScissor[4] = {-1, -1, -1, -1};
    std::map<RenderTargetSetup, CachedFramebuffer, SetupLess> m_FramebufferCache;

    std::unique_ptr<BlitProgram> m_Blit;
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
