#pragma once
// The Metal form of a display's render surface and the code that sets up, frames, presents and releases it. Each
// frame the display takes a drawable from its layer; the engine draws into a target of targetW x targetH pixels
// (multisampled when asked), which is the drawable itself when the sizes are equal, else a texture drawn over
// the drawable before the present. Depth and stencil are separate textures, always made. The frame's command
// buffer is the Metal device's; the shell commits it with a completion handler that reports the frame number
// back. The Metal framework is reached at run time; without it Metal is never selected. Main thread, except the
// completion handler.
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Platform/Metal/Metal.h"

#include <cstdint>

struct VexilDisplaySurfaceMTL : VexilDisplaySurfaceBase {
    MTL::Ref<MTL::MetalLayer> layer;
    MTL::Ref<MTL::Device> device;
    MTL::Ref<MTL::CommandQueue> commandQueue;
    MTL::Ref<MTL::Drawable> drawable;        // the current frame's; nil between frames
    MTL::Ref<MTL::Texture> systemColorRB;    // the drawable's texture; nil between frames
    MTL::Ref<MTL::Texture> targetColorRT;    // nil when the target is the drawable itself
    MTL::Ref<MTL::Texture> targetAAColorRT;  // nil without multisampling
    MTL::Ref<MTL::Texture> depthRB;          // Depth32Float
    MTL::Ref<MTL::Texture> stencilRB;        // Stencil8
    uint32_t colorFormat = 0;                // 80, or 81 with srgb
};

// The process-wide frame counter, incremented by each PrepareFrameMTL.
int32_t MetalFrameCounter();

void InitRenderingMTL();
void SetUpSystemBuffersMTL(VexilDisplaySurfaceMTL* surface);
void ReleaseSystemBuffersMTL(VexilDisplaySurfaceMTL* surface);
void SetUpTargetBuffersMTL(VexilDisplaySurfaceMTL* surface);
void ReleaseTargetBuffersMTL(VexilDisplaySurfaceMTL* surface);
void SetUpDepthBufferMTL(VexilDisplaySurfaceMTL* surface);
void ReleaseDepthBufferMTL(VexilDisplaySurfaceMTL* surface);
void BindEngineSurfacesMTL(VexilDisplaySurfaceMTL* surface);
void ReleaseEngineSurfacesMTL(VexilDisplaySurfaceMTL* surface);
// Takes a pending screenshot and draws a target over the drawable.
void PreparePresentMTL(VexilDisplaySurfaceMTL* surface);
void PresentMTL(VexilDisplaySurfaceMTL* surface);
// Per display at the start and end of each engine frame: the drawable is taken, then let go.
void BeginDisplayFrameMTL(VexilDisplaySurfaceMTL* surface);
void EndDisplayFrameMTL(VexilDisplaySurfaceMTL* surface);
// Once per frame, before and after the player loop, with the main display's surface.
void PrepareFrameMTL(VexilDisplaySurfaceMTL* surface);
void TeardownFrameMTL();
