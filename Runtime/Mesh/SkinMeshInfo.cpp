/*
 * Deforms mesh vertices on the CPU, first by blend shapes and then by bones, from a single work
 * block that carries the job's settings, matrices and weights. The job entry point picks the
 * destination, runs the deformation and frees the block; a direct call to DeformSkinnedMesh leaves
 * the block to its caller. Blend shapes are added to a temporary copy of the source, which then
 * becomes the input for skinning. The pose job's fence is waited on before matrices are read and
 * again before the block is freed.
 */
#include "Runtime/Mesh/SkinMeshInfo.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/Mesh.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Rounded up to a multiple of 64, so that in a block aligned to 64 the matrices are aligned to 64
// too. A struct of 200 bytes would take 256.
constexpr size_t kHeaderBytes = (sizeof(SkinMeshInfo) + 63) / 64 * 64;
// Applies both to channel weights and to the share of a single frame.
constexpr float kMinBlendWeight = 0.0001f;

inline float* At(void* vertices, SInt32 stride, UInt32 index, SInt32 offset)
{
    return reinterpret_cast<float*>(static_cast<UInt8*>(vertices) + size_t(index) * size_t(stride) + size_t(offset));
}

// Positions; positions and normals; positions, normals and tangents.
template <int Channels>
void AddFrameDeltas(const BlendShapeVertex* deltas, UInt32 count, void* output, const SkinMeshInfo& info, float weight)
{
    // Each delta names its own vertex, so a frame need not list the whole mesh.
    for (UInt32 k = 0; k < count; ++k) {
        const BlendShapeVertex& d = deltas[k];
        float* p = At(output, info.inStride, d.index, 0);
        p[0] += weight * d.vertex.x;
        p[1] += weight * d.vertex.y;
        p[2] += weight * d.vertex.z;
        if constexpr (Channels >= 1) {
            float* n = At(output, info.inStride, d.index, info.normalOffset);
            n[0] += weight * d.normal.x;
            n[1] += weight * d.normal.y;
            n[2] += weight * d.normal.z;
        }
        if constexpr (Channels >= 2) {
            float* t = At(output, info.inStride, d.index, info.tangentOffset);
            // The fourth float of the tangent keeps its source value.
            t[0] += weight * d.tangent.x;
            t[1] += weight * d.tangent.y;
            t[2] += weight * d.tangent.z;
        }
    }
}
}  // namespace

// One allocation holds the struct, then the matrices, then the weights, so one free releases them
// all. At least one matrix is reserved, because the path without bones can still read
// boneMatrices[0]. Just the two array pointers are set here; the caller fills in the rest.
SkinMeshInfo* AllocateSkinMeshInfo(SInt32 bones, SInt32 blendShapes)
{
    const size_t matrixBytes = size_t(std::max(bones, 1)) * sizeof(Matrix4x4f);
    const size_t weightBytes = size_t(std::max(blendShapes, 0)) * sizeof(float);
    const size_t total = kHeaderBytes + matrixBytes + weightBytes;
    void* memory = MallocWithLabel(total, 64, kMemTempJobAlloc, 0, __FILE__, __LINE__);
    // Must come before the constructor, whose initial values it would otherwise wipe out. The
    // arrays behind the struct start as zeros.
    std::memset(memory, 0, total);
    SkinMeshInfo* info = new (memory) SkinMeshInfo();
    UInt8* bytes = static_cast<UInt8*>(memory);
    info->boneMatrices = reinterpret_cast<Matrix4x4f*>(bytes + kHeaderBytes);
    if (blendShapes > 0)
        info->blendShapeWeights = reinterpret_cast<float*>(bytes + kHeaderBytes + matrixBytes);
    return info;
}

void FreeSkinMeshInfo(SkinMeshInfo* info)
{
    if (info == nullptr)
        return;
    // The wait comes first, so that the pose job has finished before anything it might use is
    // released.
    if (!info->poseJobFence.IsEmpty())
        WaitForJobGroup(info->poseJobFence);
    if (info->acquiredMeshData != nullptr)
        info->acquiredMeshData->Release(kMemVertexData);
    // The object was built with placement new, so its destructor has to be called by hand before
    // the memory is returned.
    info->~SkinMeshInfo();
    FreeWithLabel(info, kMemTempJobAlloc);
}

// Takes ownership of the block: whoever schedules the job must not use or free info afterwards.
void DeformSkinnedMeshJob(void* userData)
{
    SkinMeshInfo* info = static_cast<SkinMeshInfo*>(userData);
    if (info->mappedDestination != nullptr)
        info->destination = info->mappedDestination;
    DeformSkinnedMesh(*info);
    FreeSkinMeshInfo(info);
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    if (!info.poseJobFence.IsEmpty())
        WaitForJobGroup(info.poseJobFence);
    if (info.destination == nullptr || info.vertexCount <= 0)
        return;
    const size_t bytes = size_t(info.inStride) * size_t(info.vertexCount);
    const bool blendShapes = info.blendShapeCount > 0 && info.blendShapes != nullptr;
    if (!blendShapes && info.boneCount == 0) {
        std::memcpy(info.destination, info.source, bytes);
        if (info.hasClothPlacement)
            TransformDirectionsStrided(info.boneMatrices[0], info.destination, size_t(info.outStride), info.destination,
                                       size_t(info.outStride), size_t(info.vertexCount));
        return;
    }
    // Blend shapes and the kernels read floats at fixed offsets: any other stride or offset would send them past
    // the vertices and the bone weights.
    if constexpr (kVexilValidate)
        VEXIL_ASSERT(HasPackedSkinLayout(info));
    void* block = nullptr;
    if (blendShapes) {
        block = MallocWithLabel(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        ApplyBlendShapes(info, block);
        if (info.boneCount == 0) {
            std::memcpy(info.destination, block, bytes);
            FreeWithLabel(block, kMemTempAlloc);
            return;
        }
    }
    // A copy, so that source can point at the blended vertices while the caller's info keeps its
    // own.
    SkinMeshInfo skinned = info;
    if (block != nullptr)
        skinned.source = block;
    // The packed kernels return false when they do not handle the case, and the scalar version
    // then does the work.
    if (!SkinVerticesPacked(skinned))
        SkinVerticesScalar(skinned);
    if (block != nullptr)
        FreeWithLabel(block, kMemTempAlloc);
}

// With all three channels the stride is 12 + 12 + 16 = 40 and tangents start at 24; without
// normals it is 28 and they start at 12. The offset of an absent channel is ignored.
bool HasPackedSkinLayout(const SkinMeshInfo& info)
{
    const SInt32 stride = 12 + (info.hasNormals ? 12 : 0) + (info.hasTangents ? 16 : 0);
    return info.inStride == stride && info.outStride == stride && (!info.hasNormals || info.normalOffset == 12) &&
           (!info.hasTangents || info.tangentOffset == (info.hasNormals ? 24 : 12));
}

void ApplyBlendShapes(const SkinMeshInfo& info, void* output)
{
    // Vertices without deltas must still reach the output, so it starts as a full copy.
    std::memcpy(output, info.source, size_t(info.inStride) * size_t(info.vertexCount));
    const BlendShapeData& data = *info.blendShapes;
    const SInt32 count = std::min(info.blendShapeCount, data.GetChannelCount());
    for (SInt32 c = 0; c < count; ++c) {
        const float w = info.blendShapeWeights[c];
        // Written as a negated comparison so that NaN is skipped along with negative and tiny
        // weights.
        if (!(w > kMinBlendWeight))
            continue;
        const MeshBlendShapeChannel& channel = data.channels[size_t(c)];
        const SInt32 first = channel.frameIndex;
        const SInt32 n = channel.frameCount;
        if (n <= 0)
            continue;
        const float* fw = data.fullWeights.data() + first;
        // Below the first frame the shape fades in from the base mesh: weight 25 against a full
        // weight of 50 applies half of it.
        if (w < fw[0] || n == 1) {
            // A full weight of 0 would divide by zero: the frame then counts as fully applied.
            ApplyBlendShapeFrame(UInt32(first), data, info, output, fw[0] > 0 ? w / fw[0] : 1.0f);
            continue;
        }
        // Finds the pair of frames around w, given ascending full weights. For 50 and 100, a
        // weight of 75 gives t = 0.5 and half of each frame. A weight of 120 keeps this last pair
        // with t = 1.4: the first share is negative and skipped, the second is capped at 1, so the
        // last frame holds.
        SInt32 j = n - 2;
        for (SInt32 k = 0; k <= n - 2; ++k)
            if (!(fw[k + 1] < w)) {
                j = k;
                break;
            }
        const float span = fw[j + 1] - fw[j];
        // Frames of equal full weight: the later one is reached at once.
        const float t = span > 0 ? (w - fw[j]) / span : 1.0f;
        ApplyBlendShapeFrame(UInt32(first + j), data, info, output, 1.0f - t);
        ApplyBlendShapeFrame(UInt32(first + j + 1), data, info, output, t);
    }
}

void ApplyBlendShapeFrame(UInt32 shape, const BlendShapeData& data, const SkinMeshInfo& info, void* output,
                          float weight)
{
    if (!(weight > kMinBlendWeight))
        return;
    weight = std::min(weight, 1.0f);
    const MeshBlendShape& frame = data.shapes[shape];
    const BlendShapeVertex* deltas = data.vertices.data() + frame.firstVertex;
    // A channel is changed when both the mesh and the frame have it, and tangent deltas are
    // applied only together with normal deltas.
    if (info.hasNormals && frame.hasNormals) {
        if (info.hasTangents && frame.hasTangents)
            AddFrameDeltas<2>(deltas, frame.vertexCount, output, info, weight);
        else
            AddFrameDeltas<1>(deltas, frame.vertexCount, output, info, weight);
    } else {
        AddFrameDeltas<0>(deltas, frame.vertexCount, output, info, weight);
    }
}
