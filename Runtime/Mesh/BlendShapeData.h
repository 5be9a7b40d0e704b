#pragma once
// A mesh's blend shapes: named channels, each a run of frames; each frame a run of sparse per-vertex deltas of
// position, normal and tangent, applied fully at the frame's full weight. Records and their serialized walk.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <vector>

// 40 bytes in memory and in the stream.
struct BlendShapeVertex {
    Vector3f vertex = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f tangent = Vector3f(0, 0, 0);
    UInt32 index = 0;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(BlendShapeVertex) == 40, "blend-shape vertices are 40 bytes");

// One frame: 12 bytes in the stream, the two bools followed by two pad bytes.
struct MeshBlendShape {
    UInt32 firstVertex = 0;
    UInt32 vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct MeshBlendShapeChannel {
    ConstantString name;
    UInt32 nameHash = 0;  // stored as found
    SInt32 frameIndex = 0;
    SInt32 frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class BlendShapeData {
public:
    explicit BlendShapeData(MemoryLabel label = kMemGeometry);

    dynamic_array<BlendShapeVertex> vertices;  // frame after frame
    dynamic_array<MeshBlendShape> shapes;      // channel after channel
    std::vector<MeshBlendShapeChannel> channels;
    dynamic_array<float> fullWeights;  // parallel to shapes

    // Frees the records' storage and releases the channel names, the last channel's first.
    void Clear();
    SInt32 GetChannelCount() const { return SInt32(channels.size()); }
    // "" for an index outside the channels.
    const char* GetChannelName(SInt32 index) const;
    // The first channel with that name or name hash; -1 when none.
    SInt32 GetChannelIndex(const char* name) const;
    SInt32 GetChannelIndexFromHash(UInt32 hash) const;
    bool IsEmpty() const { return vertices.empty() && shapes.empty() && channels.empty() && fullWeights.empty(); }
    // The readers' invariants against a mesh of vertexCount vertices: every frame's deltas inside vertices, every
    // delta's index below vertexCount, one full weight per frame, every channel's frames inside shapes. Null
    // when they hold, else what failed.
    const char* Validate(UInt32 vertexCount) const;

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
