#pragma once
// What the platform layer calls to hand the shell's buffers to the OpenGL ES device and make them targets.
// Each does nothing while no OpenGL ES device exists.
struct RenderSurfaceBase;

// This colour/depth pair (one colour target, mip 0, no cube face) is drawn through the shell's framebuffer.
void CacheFramebufferForSurfacesGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, unsigned framebuffer);
// The pair becomes the back buffer: copied into the device's records, bound at the next draw.
void SetBackBufferSurfacesGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The pair becomes the current target, with viewport and scissor of the colour surface's size.
void SetRenderTargetsGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth);
