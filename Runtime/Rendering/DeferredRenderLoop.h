#pragma once
// The deferred shading path: one geometry pass writes every opaque object's surface into the four G-buffer
// targets at once (emission and ambient into the fourth), the lighting stage adds the lights into the fourth
// (the lighting library draws them, DeferredLightingHooks), and an LDR camera copies it into its target with
// pass 1 of the lighting material. Records whose shader has no deferred sub-shader come back as leftovers. Main thread.
#include "Runtime/Rendering/PrePassRenderLoop.h"

// Without the deferred lighting material of the graphics settings no opaque object is drawn and no leftover
// returned; the camera's clear still is.
void DoDeferredRenderLoop(CameraRenderLoop& loop, dynamic_array<RenderObjectRecord>& opaque,
                          dynamic_array<RenderObjectRecord>& leftovers, bool linear, DeferredPathOutputs& outputs);

// The render loop's step for paths 2 (light pre-pass) and 3 (deferred shading): the path's run into the
// camera target, then its depth textures bound for the rest of the camera's draws.
void RenderDeferredPath(CameraRenderLoop& loop, int32_t renderingPath, dynamic_array<RenderObjectRecord>& opaque,
                        dynamic_array<RenderObjectRecord>& leftovers);
