#pragma once
// Skinning on OpenGL ES 3.0 through transform feedback: a pose buffer hands a mesh's bone matrices to a
// generated vertex shader (as a uniform array, a uniform block or a float texture, by bone count and device
// limits); skinning jobs are queued and run in one batch with rasterisation off, grouped by program, writing
// skinned positions, normals and tangents into the destination buffer. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

class Matrix4x4f;

// The device-independent face of a pose buffer.
class GPUSkinPoseBuffer {
public:
    virtual SInt32 GetBoneCount() const = 0;
    virtual ~GPUSkinPoseBuffer() = default;
};

// How bone matrices reach the shader: 0 uniform array, 1 uniform block, 2 texture.
class TFMethod {
public:
    explicit TFMethod(SInt32 kind) : kind(kind) {}
    virtual ~TFMethod() = default;
    virtual float* BeginUpdate(SInt32 floatCount) = 0;
    virtual void EndUpdate() = 0;
    virtual void Bind(SInt32 location) = 0;
    virtual void AfterDraw() = 0;
    virtual bool Supports(SInt32 boneCount) const = 0;
    // The texture the next draw reads, for the method that rotates three; 0 for the others.
    virtual SInt32 CurrentIndex() const { return 0; }
    const SInt32 kind;
};

class TransformFeedbackSkinPoseBuffer final : public GPUSkinPoseBuffer {
public:
    SInt32 GetBoneCount() const override { return boneCount; }
    ~TransformFeedbackSkinPoseBuffer() override;

    SInt32 boneCount = 0;  // rounded up to a multiple of 8
    TFMethod* method = nullptr;
};

// Rounds the count up, changes the method when the current one cannot hold it, and writes the first three rows
// of each bone.
void UpdateSkinPoseBuffer(TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* bones, SInt32 boneCount);

// One skinning job: the source vertex buffer (position, then normal and tangent as the mask says), the skin
// stream (weights then indices, 4, 16 or 32 bytes a vertex for 1, 2, 4 bones), and the destination buffer,
// which receives storage for the vertex count. Runs every queued job when flushNow is set.
void SkinOnGPU(UInt32 destination, UInt32 sourceBuffer, SInt32 sourceStride, TransformFeedbackSkinPoseBuffer& pose,
               UInt32 skinBuffer, SInt32 vertexCount, SInt32 bonesPerVertex, UInt32 channelMask, bool flushNow);
void FlushTFSkinningJobs();
// Empties the shader cache and the queued jobs, deleting the programs and shaders; when they went with a lost
// context, their names are only forgotten.
void ClearTFSkinningCache(bool contextLost = false);

// The skinning vertex shader of a rounded bone count, method kind, bones per vertex and channel mask.
std::string GenerateTFSkinningShader(SInt32 boneCount, SInt32 kind, SInt32 bonesPerVertex, UInt32 channelMask);
size_t GetTFSkinningCacheSize();
