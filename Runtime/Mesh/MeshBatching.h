#pragma once
// Drawing a group of mesh renderers at once: sub-meshes of one combined (statically batched) mesh as one draw
// of several index ranges, small meshes transformed on the CPU into the device's dynamic batch, the rest one by
// one. The RenderBatch of mesh renderers and mesh intermediate renderers. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

class Mesh;
struct BatchGroup;
struct ShaderChannelAssignment;

// Dynamic batching limits: vertices of one mesh, vertex-channel products of one mesh, vertices of a batch
// (below), indices of a batch (at most), indices of one mesh, indices of one static run.
enum : UInt32 {
    kDynamicBatchMaxMeshVertices = 300,
    kDynamicBatchMaxVertexChannels = 900,
    kDynamicBatchMaxVertices = 65536,
    kDynamicBatchMaxIndices = 32000,
    kDynamicBatchMaxMeshIndices = 31999,
    kStaticBatchMaxIndices = 49152,
};

// Whether a sub-mesh of vertexCount vertices is small enough for the channels.
bool CanDynamicBatch(const Mesh& mesh, UInt32 channelMask, UInt32 vertexCount);
void DynamicBatchMeshes(const BatchGroup& group, const ShaderChannelAssignment& channels);
