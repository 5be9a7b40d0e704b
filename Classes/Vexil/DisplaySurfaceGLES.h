#pragma once
// The render surface record of one display and the OpenGL ES code that builds, rebuilds, presents and frees
// its buffers. The engine draws into a target of targetW x targetH pixels (multisampled when asked); when it
// differs from the on-screen drawable (systemW x systemH), or lives in a video pixel buffer, it is a texture
// drawn over the whole drawable before the present. The engine sees the buffers only as render-surface handles
// made by the surface bridges (Runtime/Platform/iOS/SurfaceBridges.h). Main thread only; every function that
// issues GL calls does so in the surface's context and restores the current context afterwards.
//
// The drawable-backed renderbuffer is the stand-in's: plain storage of the layer's drawable size, which the
// present blits to the window's framebuffer 0. So systemFB is a framebuffer of ours: 0 means "not set up".
#include <cstdint>
#include <memory>

struct RenderSurfaceBase;
namespace iOS {
class GLESContext;
class Layer;
}  // namespace iOS

// The rendering APIs the shell can select.
enum : int32_t { apiOpenGLES2 = 2, apiOpenGLES3 = 3, apiMetal = 4 };

// Fields shared by the OpenGL ES and Metal forms, zero-filled when made.
struct VexilDisplaySurfaceBase {
    virtual ~VexilDisplaySurfaceBase() = default;
    RenderSurfaceBase* renderColorBuffer = nullptr;  // what the engine draws frames into
    RenderSurfaceBase* renderDepthBuffer = nullptr;  // a placeholder when there is no depth buffer
    RenderSurfaceBase* systemColorBuffer = nullptr;  // on-screen colour, only while frames go through a target
    RenderSurfaceBase* systemDepthBuffer = nullptr;  // placeholder paired with systemColorBuffer
    void* cvTextureCache = nullptr;                  // video texture cache behind a pixel-buffer target
    void* cvTextureCacheTexture = nullptr;
    void* cvPixelBuffer = nullptr;
    uint32_t targetW = 0, targetH = 0;  // pixels the engine draws
    uint32_t systemW = 0, systemH = 0;  // pixels of the drawable
    int32_t msaaSamples = 0;            // 0 or 1: no multisampling
    int32_t useCVTextureCache = 0;
    int32_t srgb = 0;
    int32_t disableDepthAndStencil = 0;
    int32_t allowScreenshot = 0;  // the main display's, once graphics are up
    int32_t api = 0;              // apiOpenGLES2, apiOpenGLES3 or apiMetal
};

struct VexilDisplaySurfaceGLES : VexilDisplaySurfaceBase {
    iOS::Layer* layer = nullptr;                // the view's layer (the view keeps it)
    std::shared_ptr<iOS::GLESContext> context;  // in the start-up context's share group
    uint32_t systemFB = 0;                      // framebuffer of the drawable's renderbuffer
    uint32_t systemColorRB = 0;                 // renderbuffer backed by the layer's drawable
    uint32_t targetFB = 0;                      // framebuffer of the target texture; 0 without a target
    uint32_t targetColorRT = 0;                 // target colour texture
    uint32_t msaaFB = 0;                        // multisampled framebuffer; 0 without multisampling
    uint32_t msaaColorRB = 0;
    uint32_t depthRB = 0;  // depth (or packed depth-stencil); 0 when depth and stencil are disabled
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
};

// Set by InitRenderingGLES once graphics are initialised; false before.
extern bool supportsDiscard;
extern bool supportsMSAA;
extern bool supportsPackedDepthStencil;
// The program shows its frames nowhere (a headless run on a virtual screen, whose present only counts): a
// multisampled frame is then resolved only when a screenshot reads it, and a target is not drawn over the
// drawable. False by default, when the drawable holds each presented frame.
extern bool framesUnseen;
// With framesUnseen, a frame no screenshot takes has its primitives discarded before rasterization (OpenGL ES 3):
// every call, state change and error check is made as in a drawn frame, and no pixel is shaded. The frame a
// screenshot takes is drawn whole. False by default (every frame drawn); the whole-game tests set it
// (VEXIL_UNSEEN_FRAMES=discard). A discarded frame leaves nothing drawn: a texture rendered once and kept, the
// colour a camera that does not clear draws over and pixels read back are not what a drawn frame gives. A run whose
// pictures or checks need any of these draws every frame (the game's and the scene tests' scenes draw all they show
// within each frame).
extern bool unseenFramesDiscarded;

// A context of the given context's API in its share group; with no context, of api in a group of its own.
std::shared_ptr<iOS::GLESContext> CreateSharedEAGLContext(iOS::GLESContext* context, int api);
void SetCurrentEAGLContext(iOS::GLESContext* context);

// Makes the context current for the scope's life when it is not already, then restores the previous one.
class EAGLCurrentContextScope {
public:
    explicit EAGLCurrentContextScope(iOS::GLESContext* context);
    ~EAGLCurrentContextScope();
    EAGLCurrentContextScope(const EAGLCurrentContextScope&) = delete;
    EAGLCurrentContextScope& operator=(const EAGLCurrentContextScope&) = delete;

private:
    iOS::GLESContext* m_Previous;
    bool m_Changed;
};

// The bound renderbuffer gets (or, detached, loses) the layer's drawable as storage. The context is current.
bool AttachDrawableStorageGLES(iOS::GLESContext* context, iOS::Layer* layer);
bool DetachDrawableStorageGLES(iOS::GLESContext* context);
// Prints "OpenGLES error 0x%04X in %s:%i\n" for a pending GL error and goes on.
void CheckGLESError(const char* file, int line);

// The capability flags, by the selected API: ES 3 has all three; ES 2 asks for the extensions.
void InitRenderingGLES();

void SetUpSystemBuffersGLES(VexilDisplaySurfaceGLES* surface);
void ReleaseSystemBuffersGLES(VexilDisplaySurfaceGLES* surface);
void SetUpTargetBuffersGLES(VexilDisplaySurfaceGLES* surface);
void ReleaseTargetBuffersGLES(VexilDisplaySurfaceGLES* surface);
void SetUpDepthBufferGLES(VexilDisplaySurfaceGLES* surface);
void ReleaseDepthBufferGLES(VexilDisplaySurfaceGLES* surface);
void BindEngineSurfacesGLES(VexilDisplaySurfaceGLES* surface);
void ReleaseEngineSurfacesGLES(VexilDisplaySurfaceGLES* surface);
// Resolves the multisampled buffer, takes a pending screenshot, draws a target over the drawable and discards
// what the frame no longer needs.
void PreparePresentGLES(VexilDisplaySurfaceGLES* surface);
void PresentGLES(VexilDisplaySurfaceGLES* surface);
// The main display's render buffers become the device's back buffer.
void PrepareFrameGLES(VexilDisplaySurfaceGLES* surface);
