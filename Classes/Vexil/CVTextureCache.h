#pragma once
// Video texture caches: turn pixel buffers (video frames, camera frames, render targets) into GPU textures of
// the selected API's context, and the per-stream sampling record that does so for each decoded frame.
// Main thread only. Caches, textures and buffers are untyped here, as the records that keep them are.
#include <cstdint>

// The texture cache of the selected API: OpenGL ES over the main display's context (Metal has none here).
// Null, after "Error at CVOpenGLESTextureCacheCreate: %d", when none can be made.
void* CreateCVTextureCache();
void FlushCVTextureCache(void* cache);
// A texture of the image buffer's BGRA pixels; null, after "Error at
// CVOpenGLESTextureCacheCreateTextureFromImage: %d", on failure.
void* CreateTextureFromCVTextureCache(void* cache, void* image, unsigned width, unsigned height);
unsigned GetGLTextureFromCVTextureCache(void* texture);  // OpenGL ES only (asserted)
void* GetMetalTextureFromCVTextureCache(void* texture);  // Metal only (asserted)
uintptr_t GetTextureFromCVTextureCache(void* texture);   // the selected API's handle
bool IsCVTextureFlipped(void* texture);
// A BGRA pixel buffer of the size, for the selected API; null on failure.
void* CreateCVPixelBuffer(unsigned width, unsigned height);
// A pixel buffer (through pixelBuffer) and a texture of it; null texture on failure.
void* CreateCVTargetTexture(void* cache, unsigned width, unsigned height, void** pixelBuffer);

// Turns each decoded video frame of one stream into a texture; keeps the latest frame's texture only.
struct CMVideoSampling {
    void* cvTextureCache;         // made once per stream
    void* cvTextureCacheTexture;  // texture of the latest frame
    void* cvImageBuffer;          // pixel buffer of the latest frame, retained
};

// Zeroes the record, then makes its cache.
void VideoSamplingInit(CMVideoSampling* sampling);
// Releases the image buffer, texture and cache where set; a zeroed or released record is left as it is.
void VideoSamplingRelease(CMVideoSampling* sampling);
// The sample buffer's image becomes the latest frame (retained even when no texture can be made); its size
// goes through width and height. The frame's texture handle, 0 on failure.
intptr_t VideoSamplingTakeFrame(CMVideoSampling* sampling, void* sampleBuffer, int* width, int* height);
// The latest frame's texture handle; 0 before the first frame.
intptr_t VideoSamplingCurrentTexture(CMVideoSampling* sampling);
