#pragma once
// CPU deformation of one skinned mesh for one frame: blend shapes first, then bones, from stream 0 of the mesh's
// vertex data into the destination (a mapped device buffer or a CPU copy). The record is made by the skinned
// mesh renderer and usually freed by the job that deforms it.
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class BlendShapeData;
class SharedMeshData;

// One allocation, 64-byte aligned: this header, then the bone matrices (one slot even without bones, for the
// cloth placement), then one weight per blend-shape channel applied.
struct SkinMeshInfo {
    void* mappedDestination = nullptr;  // set by the device before the job runs; replaces destination
    SInt32 bonesPerVertex = 0;          // 1, 2 or 4
    const void* boneInfluences = nullptr;
    SInt32 boneCount = 0;  // 0: no skinning
    const void* source = nullptr;
    void* destination = nullptr;
    SInt32 inStride = 0;
    SInt32 outStride = 0;
    SInt32 normalOffset = 0;
    SInt32 tangentOffset = 0;
    UInt8 hasNormals = 0;
    UInt8 hasTangents = 0;
    SInt32 vertexCount = 0;
    Matrix4x4f* boneMatrices = nullptr;
    float* blendShapeWeights = nullptr;
    SInt32 blendShapeCount = 0;
    const BlendShapeData* blendShapes = nullptr;
    JobGroupRef poseJobFence;  // the job that writes the matrices
    UInt8 skinOnGPU = 0;
    VertexBuffer* gpuBoneWeights = nullptr;
    SharedMeshData* acquiredMeshData = nullptr;  // released with the record
    // Without bones: whether boneMatrices[0] holds the cloth placement (rotation and scale) for the positions.
    UInt8 hasClothPlacement = 0;
};

SkinMeshInfo* AllocateSkinMeshInfo(SInt32 bones, SInt32 blendShapes);
// Waits for the pose job, releases the acquired mesh data and frees the record. Null is ignored.
void FreeSkinMeshInfo(SkinMeshInfo* info);
// The job: deforms into the mapped destination when there is one, then frees the record.
void DeformSkinnedMeshJob(void* info);
// Deforms into the destination; the caller keeps the record.
void DeformSkinnedMesh(SkinMeshInfo& info);

// The stream-0 layout every mesh with bone weights or blend shapes keeps (Mesh::HasSkinnedVertexLayout): float
// x3 position at 0, float x3 normal at 12, float x4 tangent behind them, nothing else; 12, 24, 28 or 40 bytes a
// vertex. The packed kernels and blend shapes read and write nothing else.
bool HasPackedSkinLayout(const SkinMeshInfo& info);

// Any stride and channel offsets. Tangents without normals: positions only.
bool SkinVerticesScalar(const SkinMeshInfo& info);
// The packed stream-0 layouts (12, 24 or 40 bytes a vertex); false for tangents without normals.
bool SkinVerticesPacked(const SkinMeshInfo& info);

// The source vertices with the first blendShapeCount channels added at their weights, into output (inStride x
// vertexCount bytes).
void ApplyBlendShapes(const SkinMeshInfo& info, void* output);
void ApplyBlendShapeFrame(UInt32 shape, const BlendShapeData& data, const SkinMeshInfo& info, void* output,
                          float weight);
