#pragma once
// The device's immediate-mode state: vertices are streamed one at a time into one 768-vertex chunk, drawn when
// the chunk is full (strips carry their last vertices over) and at the end of the batch.
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/ImmediateVertex.h"
#include "Runtime/GraphicsDevice/VertexLayout.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <vector>

class GfxDevice;

class ImmediateModeGeometry {
public:
    enum : UInt32 { kMaxVertices = 768, kQuadIndexCount = kMaxVertices / 4 * 6 };

    ImmediateModeGeometry(GfxDevice& device, bool useDynamicVBO, bool writeInPlace);
    // Frees the own buffers through the device.
    void Release();

    GfxDevice& device;
    ShaderChannelAssignment channels;
    ShaderChannelAssignment defaultChannels;
    VertexLayout layout;
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* quadIndexBuffer = nullptr;
    UInt8* write = nullptr;  // non-null exactly while a batch is open
    ImmediateVertex current;
    ImmediateVertex saved;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    UInt32 count = 0;
    bool useDynamicVBO;
    bool writeInPlace;  // the chunk is gathered in staging and uploaded at the draw
    std::vector<UInt8> staging;

    void ResetCurrent();
    bool OpenChunk();
    void DrawChunk();
};
