#pragma once
// The one interface through which the engine draws. The base class keeps what every device shares (frame
// state, statistics, the texture-ID counter and the registry of native textures, the back-buffer surfaces);
// the OpenGL ES device implements the rest. Exactly one device exists while graphics are up.
#include "Runtime/GraphicsDevice/RenderSurface.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstdint>

// Device renderer values, also the types requested at creation.
enum GfxDeviceRenderer : SInt32 {
    kGfxRendererNone = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES30 = 11,
    kGfxRendererMetal = 16,
};

enum GfxCompareFunction : UInt8 {
    kGfxCompareDisabled = 0,
    kGfxCompareNever,
    kGfxCompareLess,
    kGfxCompareEqual,
    kGfxCompareLessEqual,
    kGfxCompareGreater,
    kGfxCompareNotEqual,
    kGfxCompareGreaterEqual,
    kGfxCompareAlways,
};

struct GfxDepthStateDesc {
    UInt8 depthWrite = 1;
    UInt8 depthFunc = kGfxCompareLessEqual;
};

// An interned depth state: equal descriptions give the same object for the device's lifetime.
struct DeviceDepthState {
    GfxDepthStateDesc sourceState;
};

// The per-frame counters the present path hands on.
struct GfxDeviceStats {
    SInt32 drawCalls = 0;
    SInt32 renderTargetChanges = 0;
    bool insideFrame = false;
    UInt64 frameStartTicks = 0;
    UInt64 frameTicks = 0;
};

class GfxDevice {
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    SInt32 GetRenderer() const { return m_Renderer; }

    virtual void InvalidateState() = 0;
    // flags: kGfxClearColor | kGfxClearDepth | kGfxClearStencil, on the current targets.
    virtual void Clear(UInt32 flags, const float color[4], float depth, SInt32 stencil) = 0;
    virtual const DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetViewport(SInt32 x, SInt32 y, SInt32 width, SInt32 height) = 0;
    // filter 0 point, 1 bilinear, 2 trilinear; wrap 0 repeat, 1 clamp.
    virtual void SetTextureParams(SInt32 textureID, SInt32 dimension, SInt32 filter, SInt32 wrap, SInt32 anisotropy,
                                  float mipBias, bool hasMipMaps, SInt32 colorSpace) = 0;

    virtual bool IsValidForRendering() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() { return true; }  // recovery; false: skip the frame
    virtual void FinishRendering() = 0;
    virtual void AcquireContext() {}
    virtual void ReleaseContext() {}
    // Reads width x height pixels at (x, y) of the current target as RGBA bytes, bottom row first.
    virtual bool CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32) = 0;
    // The player's draw-completion stamp: a device that executes its own commands never waits on one.
    virtual UInt32 InsertCPUFence() { return 0; }

    bool IsInsideFrame() const { return m_InsideFrame; }
    void ResetFrameStats();
    void BeginFrameStats();
    void EndFrameStats();
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }

    RenderSurfaceBase* GetBackBufferColorSurface() const { return m_BackBufferColor; }
    RenderSurfaceBase* GetBackBufferDepthSurface() const { return m_BackBufferDepth; }
    void SetBackBufferColorSurface(RenderSurfaceBase* surface) { m_BackBufferColor = surface; }
    void SetBackBufferDepthSurface(RenderSurfaceBase* surface) { m_BackBufferDepth = surface; }

    // Texture IDs come from one process-wide counter (the first is 1), safe from any thread.
    static SInt32 AllocateTextureID();
    // The process-wide table from texture ID to native handle (OpenGL ES: the GL texture name); registering
    // an ID again replaces its handle. Main thread.
    static void RegisterNativeTexture(SInt32 textureID, uintptr_t handle);
    static void UnregisterNativeTexture(SInt32 textureID);
    static uintptr_t GetRegisteredNativeTexture(SInt32 textureID);  // 0 when absent

protected:
    SInt32 m_Renderer = kGfxRendererNone;
    bool m_InsideFrame = false;
    GfxDeviceStats m_Stats;
    RenderSurfaceBase* m_BackBufferColor = nullptr;
    RenderSurfaceBase* m_BackBufferDepth = nullptr;
};

bool IsGfxDevice();
GfxDevice& GetGfxDevice();             // only while IsGfxDevice
GfxDevice* GetUncheckedGfxDevice();    // null when none
void SetGfxDevice(GfxDevice* device);  // takes ownership of nothing: see DestroyGfxDevice

// Creates the device for the shell's rendering API (2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal) and installs
// it; false when none could be made.
bool CreateGfxDevice();
bool InitializeGfxDevice();
// The device for a renderer type, or null (Metal and unknown types: none on this machine).
GfxDevice* CreateRealGfxDevice(SInt32 type);
// Destroys and uninstalls the device; nothing when there is none.
void DestroyGfxDevice();
